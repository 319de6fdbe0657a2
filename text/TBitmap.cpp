/*
 * Keeps a pixel buffer and the description of it that the canvas draws through. A change of size
 * or format allocates a fresh buffer, points that shared description at it, then redraws the old
 * picture through the canvas. The old buffer is held locally until that redraw is done.
 */
#include "text/TBitmap.h"

#include <algorithm>
#include <new>
#include <stdexcept>
#include <string>
#include <utility>

namespace gdf::text {

namespace {

// Rows padded to whole 32-bit words, as a window's picture lays them out.
ptrdiff_t StrideOf(int width, TPixelFormat format) {
    const ptrdiff_t bytes = ptrdiff_t(width) * (format == TPixelFormat::pf8bit ? 1 : 4);
    // Rounds up to a multiple of 4: 5 pixels of pf8bit take 5 bytes, and (5 + 3) & ~3 gives 8.
    return (bytes + 3) & ~ptrdiff_t(3);
}

std::shared_ptr<uint8_t[]> NewBuffer(int width, int height, ptrdiff_t stride) {
    try {
        return std::shared_ptr<uint8_t[]>(new uint8_t[size_t(stride) * size_t(height)]);
    } catch (const std::bad_alloc&) {
        throw std::runtime_error("Not enough memory for a picture of " + std::to_string(width) +
                                 " x " + std::to_string(height) + " pixels.");
    }
}

} // namespace

TBitmap::TBitmap(TPixelFormat format) {
    FPixels.Format = format;
}

void TBitmap::SetSize(int width, int height) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width == FPixels.Width && height == FPixels.Height) {
        return;
    }
    TPixels resized;
    resized.Format = FPixels.Format;
    std::shared_ptr<uint8_t[]> buffer;
    if (width > 0 && height > 0) {
        resized.Stride = StrideOf(width, resized.Format);
        // Allocated before any member changes, so a throw here leaves the bitmap as it was.
        buffer = NewBuffer(width, height, resized.Stride);
        resized.Bits = buffer.get();
    }
    resized.Width = width;
    resized.Height = height;
    const std::shared_ptr<uint8_t[]> oldBuffer = std::exchange(FBuffer, std::move(buffer));
    const TPixels old = std::exchange(FPixels, resized);
    if (FPixels.Empty()) {
        return;
    }
    // The new buffer starts uninitialised, so it is filled first, with the style forced to solid
    // for this one fill and the canvas's own brush put back.
    const TBrush brush = FCanvas.Brush;
    FCanvas.Brush.Style = TBrushStyle::bsSolid;
    FCanvas.FillRect(FCanvas.ClipRect());
    FCanvas.Brush = brush;
    if (!old.Empty()) {
        FCanvas.Draw(0, 0, old);
    }
}

void TBitmap::SetPixelFormat(TPixelFormat format) {
    if (format == FPixels.Format) {
        return;
    }
    // With no pixels to convert, the format is just recorded; SetSize works out the stride when it
    // allocates.
    if (FPixels.Empty()) {
        FPixels.Format = format;
        return;
    }
    const std::shared_ptr<uint8_t[]> oldBuffer = FBuffer;
    const TPixels old = FPixels;
    FPixels.Format = format;
    FPixels.Stride = StrideOf(FPixels.Width, format);
    FBuffer = NewBuffer(FPixels.Width, FPixels.Height, FPixels.Stride);
    FPixels.Bits = FBuffer.get();
    FCanvas.Draw(0, 0, old);
}

} // namespace gdf::text
