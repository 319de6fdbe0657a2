/*
 * Converts text between UTF-8 and UTF-16 or UTF-32. Both readers rely on ReadSequence, which
 * accepts well-formed sequences only, but they treat malformed input differently: DecodeUtf8 puts
 * U+FFFD and goes on, Utf8ToUtf16 stops and returns false. Both writers rely on AppendUtf8, which
 * replaces what UTF-8 cannot hold, so they have no failure to report.
 */
#include "codepage/Utf8.h"

namespace gdf::codepage {

namespace {

constexpr char32_t Replacement = 0xFFFD;

bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// The range the second byte of a sequence must fall in: narrower after E0, ED, F0 and F4, so
// that no overlong form, surrogate or value past U+10FFFF is read.
bool SecondByteFits(unsigned char lead, unsigned char second) {
    switch (lead) {
    case 0xE0:
        return second >= 0xA0 && second <= 0xBF;
    case 0xED:
        return second >= 0x80 && second <= 0x9F;
    case 0xF0:
        return second >= 0x90 && second <= 0xBF;
    case 0xF4:
        return second >= 0x80 && second <= 0x8F;
    default:
        return IsContinuation(second);
    }
}

// The character of the well-formed sequence at text[i], and its length; a length of 0 where
// no such sequence begins there.
size_t ReadSequence(std::string_view text, size_t i, char32_t& value) {
    const auto lead = static_cast<unsigned char>(text[i]);
    size_t length = 0;
    if (lead < 0x80) {
        value = lead;
        return 1;
    }
    // C0 and C1 could only begin overlong forms, so two-byte leads start at C2. Continuation bytes
    // and F5 to FF begin nothing and end in the 0 below.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07;
    } else {
        return 0;
    }
    size_t taken = 1;
    while (taken < length && i + taken < text.size()) {
        const auto next = static_cast<unsigned char>(text[i + taken]);
        if (taken == 1 ? !SecondByteFits(lead, next) : !IsContinuation(next)) {
            break;
        }
        // Each further byte adds six bits: E2 82 AC goes from 0x2 through 0x82 to 0x20AC.
        value = value << 6 | (next & 0x3F);
        ++taken;
    }
    // After a sequence cut short, value holds only part of a character, so callers must look at
    // the length first.
    return taken == length ? length : 0;
}

} // namespace

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string characters;
    characters.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        char32_t value = 0;
        const size_t length = ReadSequence(text, i, value);
        characters.push_back(length != 0 ? value : Replacement);
        // Stepping a single byte keeps a good character after a broken sequence: E2 82 41 gives
        // two U+FFFD and then "A".
        i += length != 0 ? length : 1;
    }
    return characters;
}

bool Utf8ToUtf16(std::string_view text, std::u16string& out) {
    out.clear();
    size_t i = 0;
    while (i < text.size()) {
        char32_t value = 0;
        const size_t length = ReadSequence(text, i, value);
        if (length == 0) {
            // The characters before the malformed sequence remain in out.
            return false;
        }
        if (value >= 0x10000) {
            // U+1F600 less 0x10000 is 0xF600: the upper ten bits, 0x3D, give D83D and the lower
            // ten, 0x200, give DE00.
            out += static_cast<char16_t>(0xD800 + ((value - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((value - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(value);
        }
        i += length;
    }
    return true;
}

void AppendUtf8(std::string& text, char32_t character) {
    // Has to come before the length is chosen, or a surrogate would be written as three bytes that
    // ReadSequence rejects.
    if ((character >= 0xD800 && character <= 0xDFFF) || character > 0x10FFFF) {
        character = Replacement;
    }
    if (character < 0x80) {
        text += char(character);
    } else if (character < 0x800) {
        text += char(0xC0 | character >> 6);
        text += char(0x80 | (character & 0x3F));
    } else if (character < 0x10000) {
        text += char(0xE0 | character >> 12);
        text += char(0x80 | (character >> 6 & 0x3F));
        text += char(0x80 | (character & 0x3F));
    } else {
        text += char(0xF0 | character >> 18);
        text += char(0x80 | (character >> 12 & 0x3F));
        text += char(0x80 | (character >> 6 & 0x3F));
        text += char(0x80 | (character & 0x3F));
    }
}

std::string Utf8FromUtf16(std::u16string_view units) {
    std::string text;
    text.reserve(units.size());
    for (size_t i = 0; i < units.size(); ++i) {
        const char32_t unit = units[i];
        if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] < 0xE000) {
            AppendUtf8(text, 0x10000 + ((unit - 0xD800) << 10) + (char32_t(units[i + 1]) - 0xDC00));
            // The low surrogate is already used; visited again, it would add a U+FFFD.
            ++i;
            continue;
        }
        AppendUtf8(text, unit); // a lone surrogate becomes U+FFFD there
    }
    return text;
}

std::string EncodeUtf8(std::u32string_view text) {
    std::string bytes;
    bytes.reserve(text.size());
    for (char32_t character : text) {
        AppendUtf8(bytes, character);
    }
    return bytes;
}

} // namespace gdf::codepage
