/*
 * Measures characters one at a time and keeps the largest width and height, which may come from
 * different characters.
 */
#include "CellMeasure.h"

#include <algorithm>

TCellSize MeasureCell(TCanvas& canvas, std::string_view chars) {
    const char nul = '\0';
    const std::string_view first(&nul, 1);
    // Code 0 sets the minimum, even when chars is empty.
    TCellSize cell{canvas.TextWidth(first), canvas.TextHeight(first)};
    for (size_t i = 0; i < chars.size(); ++i) {
        const std::string_view one = chars.substr(i, 1);
        cell.Height = std::max(cell.Height, canvas.TextHeight(one));
        cell.Width = std::max(cell.Width, canvas.TextWidth(one));
    }
    return cell;
}
