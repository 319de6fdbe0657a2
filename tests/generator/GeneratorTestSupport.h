#pragma once

#include "AllChars.h"
#include "GdFont.h"
#include "TBitmap.h"

#include <string>
#include <vector>

inline TFont FontOf(const QString& name, int height, TFontStyles style = {},
                    TFontCharset charset = DEFAULT_CHARSET, TColor color = clBlack) {
    TFont font;
    font.Name = name;
    font.Height = height;
    font.Style = style;
    font.Charset = charset;
    font.Color = color;
    return font;
}

// The ink of one string drawn alone at (0, 0) on a white picture of w x h:
// 1 where a pixel is not pure white, row by row.
inline std::vector<uint8_t> InkOf(const TFont& font, int w, int h, std::string_view text) {
    TBitmap bitmap;
    bitmap.SetSize(w, h);
    bitmap.Canvas().Font = font;
    bitmap.Canvas().TextOut(0, 0, text);
    std::vector<uint8_t> ink;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            ink.push_back(bitmap.Canvas().Pixel(x, y) != clWhite);
    return ink;
}

inline std::vector<uint8_t> CellOf(const GdFont& font, int code) {
    const auto cell = font.cellForCode(code);
    return {cell.begin(), cell.end()};
}
