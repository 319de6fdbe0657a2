#pragma once

#include "text/TCanvas.h"
#include "text/TPixels.h"

#include <cstdint>
#include <memory>

namespace gdf::text {

// A picture with a canvas. Setting a size keeps the old content at the top
// left and fills the new area with the canvas's brush colour.
//
// The pixels live in a buffer of shared ownership: a window may wrap them without copying
// and keep them alive for as long as it shows them (Buffer()); a new size draws into a new
// buffer and leaves the old one to whoever still holds it.
class TBitmap {
public:
    explicit TBitmap(TPixelFormat format = TPixelFormat::pf32bit);
    TBitmap(const TBitmap&) = delete;
    TBitmap& operator=(const TBitmap&) = delete;

    int Width() const { return FPixels.Width; }
    int Height() const { return FPixels.Height; }
    void SetWidth(int width) { SetSize(width, FPixels.Height); }
    void SetHeight(int height) { SetSize(FPixels.Width, height); }
    void SetSize(int width, int height);

    void SetPixelFormat(TPixelFormat format);

    TCanvas& Canvas() { return FCanvas; }
    // Empty while either side is 0.
    const TPixels& Pixels() const { return FPixels; }
    const uint8_t* ScanLine(int y) const { return FPixels.Line(y); }
    // The buffer the pixels are in, for holding them beyond this bitmap's life.
    std::shared_ptr<const uint8_t[]> Buffer() const { return FBuffer; }

private:
    std::shared_ptr<uint8_t[]> FBuffer;
    TPixels FPixels;
    TCanvas FCanvas{FPixels};
};

} // namespace gdf::text
