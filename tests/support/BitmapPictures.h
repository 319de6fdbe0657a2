#pragma once

// Pictures of the text layer as the tests compare them (Picture.h), without Qt; for tests that
// link the text layer.

#include "Picture.h"
#include "text/TBitmap.h"
#include "text/TPixels.h"

// A copy of 8-bit grey or 32-bit RGB pixels; a null picture when they are empty.
inline Picture PictureOf(const gdf::text::TPixels& pixels) {
    Picture picture;
    if (pixels.Empty()) {
        return picture;
    }
    picture.Width = pixels.Width;
    picture.Height = pixels.Height;
    picture.Gray = pixels.Gray();
    picture.Pixels.reserve(size_t(pixels.Width) * size_t(pixels.Height));
    for (int y = 0; y < pixels.Height; ++y) {
        const uint8_t* line = pixels.Line(y);
        for (int x = 0; x < pixels.Width; ++x) {
            if (pixels.Gray()) {
                picture.Pixels.push_back(0xFF000000u | line[x] * 0x010101u);
            } else {
                picture.Pixels.push_back(0xFF000000u | reinterpret_cast<const uint32_t*>(line)[x]);
            }
        }
    }
    return picture;
}

inline Picture PictureOf(const gdf::text::TBitmap& bitmap) {
    return PictureOf(bitmap.Pixels());
}

// The pixels of a bitmap to write, row y, for pictures a test draws from.
inline uint8_t* WritableLine(const gdf::text::TBitmap& bitmap, int y) {
    return bitmap.Pixels().Line(y);
}
