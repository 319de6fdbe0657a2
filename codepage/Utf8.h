#pragma once

#include <string>
#include <string_view>

namespace gdf::codepage {

// UTF-8 as the names and texts of the core are held. A byte that does not begin a well-formed
// sequence (a stray continuation byte, the lead of an overlong form, a surrogate or a sequence
// cut short) reads as one U+FFFD, and reading goes on at the next byte, as Qt reads UTF-8.
std::u32string DecodeUtf8(std::string_view text);
// A character that is no Unicode scalar value (a surrogate, beyond U+10FFFF) becomes U+FFFD.
std::string EncodeUtf8(std::u32string_view text);
void AppendUtf8(std::string& text, char32_t character);
// UTF-16 code units as UTF-8: a surrogate pair is one character, a surrogate without its
// partner U+FFFD.
std::string Utf8FromUtf16(std::u16string_view units);
// UTF-8 as UTF-16 code units, for a text that must be UTF-8: false where DecodeUtf8 would read
// a U+FFFD that the bytes do not spell (overlong forms and surrogates included).
bool Utf8ToUtf16(std::string_view text, std::u16string& out);

} // namespace gdf::codepage
