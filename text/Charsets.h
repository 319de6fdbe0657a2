#pragma once

#include "text/TFont.h"

#include <vector>

namespace gdf::text {

// The code page text in a font of that character set is in.
int CharsetToCodePage(TFontCharset charset);
// The code page the font's text is in: its own, else its character set's.
int CodePageOf(const TFont& font);

// One entry per character set the font dialog offers.
struct CharsetInfo {
    TFontCharset Charset;
    const char* Name;       // "Western", "Cyrillic", ...
    const char* Identifier; // "ANSI_CHARSET", "RUSSIAN_CHARSET", ...
};
const std::vector<CharsetInfo>& Charsets();

} // namespace gdf::text
