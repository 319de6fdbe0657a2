#pragma once

#include "text/TFont.h"

#include <functional>

// Ondrix's design font, what the window starts with before any settings: bold
// "MS Sans Serif" of 10 points at 96 DPI in the window-text colour.
inline gdf::text::TFont DesignFont() {
    gdf::text::TFont font;
    font.Name = "MS Sans Serif";
    font.Height = -13;
    font.Style = gdf::text::TFontStyle::fsBold;
    font.Color = gdf::text::clWindowText;
    return font;
}

// The design font with one change made to it.
inline gdf::text::TFont DesignFontWith(const std::function<void(gdf::text::TFont&)>& change) {
    gdf::text::TFont font = DesignFont();
    change(font);
    return font;
}
