#pragma once

#include "text/TFont.h"

#include <functional>

// Ondrix's design font, what the window starts with before any settings: bold
// "MS Sans Serif" of 10 points at 96 DPI in the window-text colour.
inline TFont DesignFont() {
    TFont font;
    font.Name = "MS Sans Serif";
    font.Height = -13;
    font.Style = TFontStyle::fsBold;
    font.Color = clWindowText;
    return font;
}

// The design font with one change made to it.
inline TFont Font(const std::function<void(TFont&)>& change) {
    TFont font = DesignFont();
    change(font);
    return font;
}
