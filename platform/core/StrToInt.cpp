#include "platform/core/StrToInt.h"

#include "codepage/Ascii.h"

using namespace gdf::codepage;

namespace gdf::platform {

namespace {

int DigitValue(QChar c, int base) {
    const int digit = HexDigitValue(c.unicode());
    return digit < base ? digit : -1;
}

} // namespace

bool TryStrToInt(const QString& text, int32_t& value) {
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n && text[i] == u' ') {
        ++i;
    }
    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    int base = 10;
    if (i < n && (text[i] == u'$' || text[i] == u'x' || text[i] == u'X')) {
        base = 16;
        i += 1;
    } else if (i + 1 < n && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
        base = 16;
        i += 2;
    }
    if (i == n) {
        return false;
    }

    const uint64_t limit = base == 16 ? 0xFFFFFFFFu : negative ? 2147483648u : 2147483647u;
    uint64_t magnitude = 0;
    for (; i < n; ++i) {
        int digit = DigitValue(text[i], base);
        if (digit < 0) {
            return false;
        }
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

std::string NotAnIntegerMessage(const QString& text) {
    return ("'" + text + "' is not a valid integer value").toStdString();
}

int32_t StrToInt(const QString& text) {
    int32_t value = 0;
    if (!TryStrToInt(text, value)) {
        throw EConvertError(NotAnIntegerMessage(text));
    }
    return value;
}

} // namespace gdf::platform
