/*
 * Draws text through the text layer and hands it over as a QImage, so that tests can compare whole
 * pictures or look at the colours in them.
 */
#pragma once

#include "BitmapImages.h"
#include "FontOf.h"
#include "text/TBitmap.h"

#include <QImage>
#include <QSet>

#include <string>

// A white RGB32 picture with one string drawn at (x, y) in black.
inline QImage Drawn(const gdf::text::TFont& font, const std::string& text, int width = 200,
                    int height = 100, int x = 0, int y = 0) {
    gdf::text::TBitmap bitmap(gdf::text::TPixelFormat::pf32bit);
    bitmap.SetSize(width, height);
    gdf::text::TCanvas& canvas = bitmap.Canvas();
    canvas.Font = font;
    canvas.Font.Color = gdf::text::clBlack;
    canvas.TextOut(x, y, text);
    return gdf::platform::ImageOf(bitmap);
}

// The distinct pixel values: black text without smoothing on white gives two at most, and smoothed
// edges add more.
inline QSet<QRgb> PixelValues(const QImage& image) {
    QSet<QRgb> values;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            values.insert(image.pixel(x, y));
        }
    }
    return values;
}
