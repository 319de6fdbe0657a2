#include "text/PixelInk.h"

#include <cstddef>

namespace gdf::text {

namespace {

// One row, in blocks of a fixed length, of rows that cannot overlap, which the compiler turns
// into compares of a block at a time.
template <typename Pixel, Pixel Mask, Pixel White>
void InkRow(const Pixel* __restrict row, uint8_t* __restrict out, size_t width) {
    constexpr size_t Block = 32;
    size_t x = 0;
    for (; x + Block <= width; x += Block) {
        for (size_t i = 0; i < Block; ++i) {
            out[x + i] = uint8_t((row[x + i] & Mask) != White);
        }
    }
    for (; x < width; ++x) {
        out[x] = uint8_t((row[x] & Mask) != White);
    }
}

} // namespace

void PixelInk(const TPixels& pixels, uint8_t* out) {
    if (pixels.Empty()) {
        return;
    }
    const size_t width = size_t(pixels.Width);
    for (int y = 0; y < pixels.Height; ++y) {
        uint8_t* row = out + size_t(y) * width;
        if (pixels.Gray()) {
            InkRow<uint8_t, 0xFF, 0xFF>(pixels.Line(y), row, width);
        } else {
            InkRow<uint32_t, 0xFFFFFF, 0xFFFFFF>(reinterpret_cast<const uint32_t*>(pixels.Line(y)),
                                                 row, width);
        }
    }
}

} // namespace gdf::text
