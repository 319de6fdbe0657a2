// Any text, read by StrToInt and TryStrToInt and by a reading of the same rules written
// apart from them here: leading spaces, a sign, then decimal digits that fit 32 signed bits,
// or hexadecimal digits after "$", "x", "X", "0x" or "0X" taken as a 32-bit pattern.

#include "FuzzTarget.h"

#include "platform/core/StrToInt.h"

#include <optional>
#include <string>
#include <string_view>

using namespace gdf::platform;

namespace {

int Digit(char c, int base) {
    const char* digits = "0123456789abcdef";
    for (int d = 0; d < base; ++d) {
        if (c == digits[d] || (d >= 10 && c == digits[d] - 'a' + 'A')) {
            return d;
        }
    }
    return -1;
}

std::optional<int32_t> Expected(std::string_view text) {
    size_t i = text.find_first_not_of(' ');
    if (i == std::string_view::npos) {
        return std::nullopt;
    }
    const bool negative = text[i] == '-';
    if (text[i] == '-' || text[i] == '+') {
        ++i;
    }
    int base = 10;
    if (text.compare(i, 2, "0x") == 0 || text.compare(i, 2, "0X") == 0) {
        base = 16;
        i += 2;
    } else if (i < text.size() && (text[i] == '$' || text[i] == 'x' || text[i] == 'X')) {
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

// The input is the text's bytes, UTF-8 or not.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<int32_t> expected = Expected(text);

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
