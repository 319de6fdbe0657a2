#include "text/FontSizes.h"

#include "text/TFont.h"

namespace gdf::text {

int LargestFontSize() {
    const int dpi = ScreenPixelsPerInch();
    // Sizes convert to heights with rounding, so the plain quotient may be one off.
    int points = RoundedMulDiv(MaxFontHeight, 72, dpi);
    while (RoundedMulDiv(points + 1, dpi, 72) <= MaxFontHeight) {
        ++points;
    }
    while (RoundedMulDiv(points, dpi, 72) > MaxFontHeight) {
        --points;
    }
    return points;
}

} // namespace gdf::text
