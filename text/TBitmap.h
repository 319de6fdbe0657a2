#pragma once

#include "text/TCanvas.h"

#include <QImage>

enum class TPixelFormat { pf8bit, pf32bit };

// A picture with a canvas. Setting a size keeps the old content at the top
// left and fills the new area with the canvas's brush colour.
class TBitmap {
public:
    explicit TBitmap(TPixelFormat format = TPixelFormat::pf32bit);
    TBitmap(const TBitmap&) = delete;
    TBitmap& operator=(const TBitmap&) = delete;

    int Width() const { return width_; }
    int Height() const { return height_; }
    void SetWidth(int width) { SetSize(width, height_); }
    void SetHeight(int height) { SetSize(width_, height); }
    void SetSize(int width, int height);

    TPixelFormat PixelFormat() const { return format_; }
    void SetPixelFormat(TPixelFormat format);

    TCanvas& Canvas() { return canvas_; }
    // Null while either side is 0.
    const QImage& Image() const { return image_; }
    const uint8_t* ScanLine(int y) const { return image_.constScanLine(y); }

private:
    TPixelFormat format_;
    int width_ = 0;
    int height_ = 0;
    QImage image_;
    TCanvas canvas_{image_};
};
