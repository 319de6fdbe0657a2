// Any text, read by StrToInt and TryStrToInt and by a reading of the same rules written
// apart from them here: leading spaces, a sign, then decimal digits that fit 32 signed bits,
// or hexadecimal digits after "$", "x", "X", "0x" or "0X" taken as a 32-bit pattern.

#include "FuzzTarget.h"

#include "platform/core/StrToInt.h"

#include <QString>

#include <optional>

using namespace gdf::platform;

namespace {

int Digit(char16_t c, int base) {
    const char16_t* digits = u"0123456789abcdef";
    for (int d = 0; d < base; ++d) {
        if (c == digits[d] || (d >= 10 && c == digits[d] - u'a' + u'A')) {
            return d;
        }
    }
    return -1;
}

std::optional<int32_t> Expected(const std::u16string& text) {
    size_t i = text.find_first_not_of(u' ');
    if (i == std::u16string::npos) {
        return std::nullopt;
    }
    const bool negative = text[i] == u'-';
    if (text[i] == u'-' || text[i] == u'+') {
        ++i;
    }
    int base = 10;
    if (text.compare(i, 2, u"0x") == 0 || text.compare(i, 2, u"0X") == 0) {
        base = 16;
        i += 2;
    } else if (i < text.size() && (text[i] == u'$' || text[i] == u'x' || text[i] == u'X')) {
        base = 16;
        i += 1;
    }
    if (i >= text.size()) {
        return std::nullopt;
    }
    unsigned __int128 value = 0;
    for (; i < text.size(); ++i) {
        const int digit = Digit(text[i], base);
        if (digit < 0) {
            return std::nullopt;
        }
        value = value * unsigned(base) + unsigned(digit);
        if (value > 0xFFFFFFFFu) {
            return std::nullopt;
        }
    }
    if (base == 10 && value > (negative ? 2147483648u : 2147483647u)) {
        return std::nullopt;
    }
    const uint32_t bits = negative ? uint32_t(0) - uint32_t(value) : uint32_t(value);
    return int32_t(bits);
}

} // namespace

// The input is UTF-16, so that any character can stand in the text.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::u16string units(size / 2, u'\0');
    for (size_t i = 0; i < units.size(); ++i) {
        units[i] = char16_t(data[2 * i] | data[2 * i + 1] << 8);
    }
    // Taken unit by unit: fromUtf16 would drop a leading byte order mark.
    const QString text(reinterpret_cast<const QChar*>(units.data()), qsizetype(units.size()));
    const std::optional<int32_t> expected = Expected(units);

    int32_t value = 0x5A5A5A5A;
    const bool read = TryStrToInt(text, value);
    if (read != expected.has_value() || value != expected.value_or(0x5A5A5A5A)) {
        __builtin_trap();
    }
    try {
        if (StrToInt(text) != value || !read) {
            __builtin_trap();
        }
    } catch (const EConvertError&) {
        if (read) {
            __builtin_trap();
        }
    }
    return 0;
}
