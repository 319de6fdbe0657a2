#pragma once

#include "text/TFont.h"

#include <QString>

#include <string>
#include <vector>

namespace gdf::platform {

// What the font dialog shows of a face, its letters judged by Qt's Unicode tables: the family
// fontconfig draws for a name, and the character sets whose scripts that face covers.
struct FaceCoverage {
    QString DrawnFamily; // the name's own family, or the one drawn in place of it
    std::vector<text::TFontCharset> Charsets; // in the order of Charsets()
};

// The face drawn for family with the style and height, as the renderer matches it (a face
// listed under the name, else fontconfig's substitute), and its coverage. A character set counts
// when the face has every letter its code page puts at the bytes 128 to 255; for the double-byte
// code pages (Japanese, Korean, Chinese), whose upper bytes mostly lead characters, when fontconfig
// gives the face the script's language. "Default (system)" and "OEM/DOS" follow the system's code
// pages. A face with a symbol character map covers the symbol set alone.
FaceCoverage CoverageOf(const std::string& family, bool bold, bool italic, int height);

} // namespace gdf::platform
