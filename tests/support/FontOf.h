#pragma once

#include "text/TFont.h"

#include <string>

// A font of the given face, height (in the text layer's sense: > 0 a cell, < 0 pixels per em)
// and styles, in the character set and colour given; black unless told.
inline gdf::text::TFont FontOf(const std::string& name, int height,
                               gdf::text::TFontStyles style = {},
                               gdf::text::TFontCharset charset = gdf::text::DEFAULT_CHARSET,
                               gdf::text::TColor color = gdf::text::clBlack) {
    gdf::text::TFont font;
    font.Name = name;
    font.Height = height;
    font.Style = style;
    font.Charset = charset;
    font.Color = color;
    return font;
}

inline gdf::text::TFont FontOf(const char* name, int height, gdf::text::TFontStyles style = {},
                               gdf::text::TFontCharset charset = gdf::text::DEFAULT_CHARSET,
                               gdf::text::TColor color = gdf::text::clBlack) {
    return FontOf(std::string(name), height, style, charset, color);
}
