#pragma once

#include <cstddef>
#include <cstdint>

namespace gdf::text {

enum class TPixelFormat { pf8bit, pf32bit };

// Rows of pixels in memory someone else owns: 8-bit grey, or 32-bit 0xFFRRGGBB in host
// order (the layouts of QImage's Format_Grayscale8 and Format_RGB32, so that a window can
// show them without copying). Empty while either side is 0.
struct TPixels {
    uint8_t* Bits = nullptr;
    int Width = 0;
    int Height = 0;
    ptrdiff_t Stride = 0; // bytes from one row to the next
    TPixelFormat Format = TPixelFormat::pf32bit;

    bool Empty() const { return Bits == nullptr || Width <= 0 || Height <= 0; }
    bool Gray() const { return Format == TPixelFormat::pf8bit; }
    int BytesPerPixel() const { return Gray() ? 1 : 4; }
    uint8_t* Line(int y) const { return Bits + ptrdiff_t(y) * Stride; }
};

// The grey value of an RGB pixel, weighted as the eye sees the three channels.
constexpr uint8_t GrayOf(uint32_t red, uint32_t green, uint32_t blue) {
    return uint8_t((red * 11 + green * 16 + blue * 5) / 32);
}

} // namespace gdf::text
