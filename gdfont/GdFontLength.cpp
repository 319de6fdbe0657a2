/*
 * Works out a font file's promised length in unsigned 64-bit arithmetic, giving nothing instead of
 * a wrapped result.
 */
#include "gdfont/GdFontLength.h"

namespace gdf::gdfont {

std::optional<uint64_t> GdFontFileLength(int64_t nchars, int64_t w, int64_t h) {
    if (nchars < 0 || w < 0 || h < 0) {
        return std::nullopt;
    }
    uint64_t cells = 0;
    // Three fields of 2^31 - 1 multiply to about 2^93, hence a check at each step.
    if (__builtin_mul_overflow(uint64_t(nchars), uint64_t(w), &cells) ||
        __builtin_mul_overflow(cells, uint64_t(h), &cells) || cells > UINT64_MAX - HeaderSize) {
        return std::nullopt;
    }
    return HeaderSize + cells;
}

} // namespace gdf::gdfont
