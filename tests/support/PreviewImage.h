#pragma once

// Ondrix's preview picture as a QImage, for tests that link the generator's core and the
// platform's widgets.

#include "generator/core/PreviewPicture.h"
#include "platform/widgets/BitmapImage.h"

#include <QImage>

inline QImage PreviewImage(const gdf::text::TFont& font, std::string_view chars, int width,
                           int height) {
    gdf::text::TBitmap picture(gdf::text::TPixelFormat::pf32bit);
    gdf::generator::RenderPreviewPicture(picture, font, chars, width, height);
    return gdf::platform::ImageOf(picture);
}
