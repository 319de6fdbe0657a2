#include "text/FontSizes.h"

#include "text/TFont.h"

int LargestFontSize() {
    const int dpi = ScreenPixelsPerInch();
    // Sizes convert to heights with rounding, so the plain quotient may be one off.
    int points = MulDiv(MaxFontHeight, 72, dpi);
    while (MulDiv(points + 1, dpi, 72) <= MaxFontHeight)
        ++points;
    while (MulDiv(points, dpi, 72) > MaxFontHeight)
        --points;
    return points;
}
