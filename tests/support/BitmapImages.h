#pragma once

// Pictures of the text layer as QImages for the tests' checks, and QImages as pictures to
// draw from (for tests that link the platform's widgets, which wrap a bitmap's pixels).

#include "platform/widgets/BitmapImage.h"
#include "text/TPixels.h"

#include <QImage>

// A view of an 8-bit grey or 32-bit RGB image's pixels, for as long as the image lives
// unchanged.
inline gdf::text::TPixels PixelsOf(const QImage& image) {
    if (image.isNull()) {
        return gdf::text::TPixels{};
    }
    return gdf::text::TPixels{const_cast<uint8_t*>(image.constBits()), image.width(),
                              image.height(), ptrdiff_t(image.bytesPerLine()),
                              image.format() == QImage::Format_Grayscale8
                                  ? gdf::text::TPixelFormat::pf8bit
                                  : gdf::text::TPixelFormat::pf32bit};
}

// The number of pixels of an 8-bit grey or 32-bit RGB image that are not white.
inline int InkPixels(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            count += (image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
        }
    }
    return count;
}
