#pragma once

#include <string>
#include <string_view>

namespace gdf::codepage {

// UTF-8 as the names and texts of the core are held. A byte sequence that is not UTF-8 (a
// stray continuation byte, an overlong form, a surrogate, a sequence cut short) reads as one
// U+FFFD for each maximal part of a sequence, as the Unicode standard recommends.
std::u32string DecodeUtf8(std::string_view text);
// A character that is no Unicode scalar value (a surrogate, beyond U+10FFFF) becomes U+FFFD.
std::string EncodeUtf8(std::u32string_view text);
void AppendUtf8(std::string& text, char32_t character);

} // namespace gdf::codepage
