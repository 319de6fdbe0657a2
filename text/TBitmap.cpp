#include "text/TBitmap.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace {

QImage::Format ImageFormat(TPixelFormat format) {
    return format == TPixelFormat::pf8bit ? QImage::Format_Grayscale8 : QImage::Format_RGB32;
}

} // namespace

TBitmap::TBitmap(TPixelFormat format) : format_(format) {}

void TBitmap::SetSize(int width, int height) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width == width_ && height == height_)
        return;
    QImage resized;
    if (width > 0 && height > 0) {
        resized = QImage(width, height, ImageFormat(format_));
        if (resized.isNull())
            throw std::runtime_error("Not enough memory for a picture of " + std::to_string(width) +
                                     " x " + std::to_string(height) + " pixels.");
    }
    const QImage old = std::exchange(image_, std::move(resized));
    width_ = width;
    height_ = height;
    if (image_.isNull())
        return;
    const TBrush brush = canvas_.Brush;
    canvas_.Brush.Style = TBrushStyle::bsSolid;
    canvas_.FillRect(canvas_.ClipRect());
    canvas_.Brush = brush;
    if (!old.isNull())
        canvas_.Draw(0, 0, old);
}

void TBitmap::SetPixelFormat(TPixelFormat format) {
    if (format == format_)
        return;
    format_ = format;
    if (!image_.isNull())
        image_ = image_.convertToFormat(ImageFormat(format));
}
