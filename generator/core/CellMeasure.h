#pragma once

#include "text/TCanvas.h"

#include <string_view>

namespace gdf::generator {

struct TCellSize {
    int Width = 0;
    int Height = 0;
    friend bool operator==(const TCellSize&, const TCellSize&) = default;
};

// The cell that fits every character of the canvas's font: the largest
// TextWidth and, separately, the largest TextHeight among the one-character
// strings of code 0 and of each character of chars. A font too large to draw
// raises CheckFontSize's error.
TCellSize MeasureCell(gdf::text::TCanvas& canvas, std::string_view chars);

// Raises an error for the user, naming the font's size in points and the
// largest size that can be drawn, when the font is too large to draw.
void CheckFontSize(const gdf::text::TFont& font);

} // namespace gdf::generator
