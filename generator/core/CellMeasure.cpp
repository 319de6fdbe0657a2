/*
 * Sizes one cell to suit a whole set of characters, after refusing a font whose height is beyond
 * the drawable limit.
 */
#include "generator/core/CellMeasure.h"

#include "text/FontSizes.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <string>

using namespace gdf::text;

namespace gdf::generator {

void CheckFontSize(const TFont& font) {
    // Widened first, since the absolute value of the lowest int does not fit an int; heights -13
    // and 13 are judged alike.
    if (std::abs((long long)font.Height) <= MaxFontHeight) {
        return;
    }
    throw std::runtime_error("A font of " + std::to_string(font.Size()) +
                             " points cannot be drawn: the largest size that can be drawn is " +
                             std::to_string(LargestFontSize()) + " points.");
}

TCellSize MeasureCell(TCanvas& canvas, std::string_view chars) {
    CheckFontSize(canvas.Font);
    const char nul = '\0';
    const std::string_view first(&nul, 1);
    TCellSize cell{canvas.TextWidth(first), canvas.TextHeight(first)};
    for (size_t i = 0; i < chars.size(); ++i) {
        const std::string_view one = chars.substr(i, 1);
        // The maxima are independent: characters of 5 x 12 and 9 x 10 give 9 x 12.
        cell.Height = std::max(cell.Height, canvas.TextHeight(one));
        cell.Width = std::max(cell.Width, canvas.TextWidth(one));
    }
    return cell;
}

} // namespace gdf::generator
