#pragma once

#include "BitmapPictures.h"
#include "FontOf.h"
#include "text/TBitmap.h"

#include <string>

// A white RGB32 picture with one string drawn at (x, y) in black.
inline Picture Drawn(const gdf::text::TFont& font, const std::string& text, int width = 200,
                     int height = 100, int x = 0, int y = 0) {
    gdf::text::TBitmap bitmap(gdf::text::TPixelFormat::pf32bit);
    bitmap.SetSize(width, height);
    gdf::text::TCanvas& canvas = bitmap.Canvas();
    canvas.Font = font;
    canvas.Font.Color = gdf::text::clBlack;
    canvas.TextOut(x, y, text);
    return PictureOf(bitmap);
}
