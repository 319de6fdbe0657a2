/*
 * Reads a 32-bit integer from text in a single pass over spaces, sign, base prefix and digits.
 * TryStrToInt does the parsing and stores a result only once the whole text is accepted; StrToInt
 * turns its refusal into an EConvertError.
 */
#include "platform/core/StrToInt.h"

#include "codepage/Ascii.h"

using namespace gdf::codepage;

namespace gdf::platform {

namespace {

// Text is UTF-8: a byte of a character beyond ASCII is no digit, as the character is none.
int DigitValue(char c, int base) {
    const int digit = HexDigitValue(static_cast<unsigned char>(c));
    // A digit too large for the base is refused as well: "A" is 10, which counts in base 16 but
    // not in base 10.
    return digit < base ? digit : -1;
}

} // namespace

bool TryStrToInt(std::string_view text, int32_t& value) {
    const size_t n = text.size();
    size_t i = 0;
    while (i < n && text[i] == ' ') {
        ++i;
    }
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    int base = 10;
    if (i < n && (text[i] == '$' || text[i] == 'x' || text[i] == 'X')) {
        base = 16;
        i += 1;
    } else if (i + 1 < n && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    // A text that ends before its first digit, such as "", "-" or "$", is no number.
    if (i == n) {
        return false;
    }

    // A negative decimal may be one larger, since the smallest int32_t has no positive
    // counterpart.
    const uint64_t limit = base == 16 ? 0xFFFFFFFFu : negative ? 2147483648u : 2147483647u;
    uint64_t magnitude = 0;
    for (; i < n; ++i) {
        int digit = DigitValue(text[i], base);
        if (digit < 0) {
            return false;
        }
        // Cannot overflow 64 bits: the check below holds magnitude to at most 0xFFFFFFFF before
        // the next digit, however long the text is.
        magnitude = magnitude * static_cast<uint64_t>(base) + static_cast<uint64_t>(digit);
        if (magnitude > limit) {
            return false;
        }
    }
    // Negating the 32-bit pattern makes "-$10" -16 and "-2147483648" the smallest int32_t.
    uint32_t bits = static_cast<uint32_t>(magnitude);
    if (negative) {
        bits = 0u - bits;
    }
    value = static_cast<int32_t>(bits);
    return true;
}

std::string NotAnIntegerMessage(std::string_view text) {
    return "'" + std::string(text) + "' is not a valid integer value";
}

int32_t StrToInt(std::string_view text) {
    int32_t value = 0;
    if (!TryStrToInt(text, value)) {
        throw EConvertError(NotAnIntegerMessage(text));
    }
    return value;
}

} // namespace gdf::platform
