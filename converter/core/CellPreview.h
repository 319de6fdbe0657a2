#pragma once

#include "converter/core/GlyphCells.h"

#include <string_view>

namespace gdf::converter {

constexpr int PreviewMargin = 10;      // left and top of the grid, left of every row
constexpr int PreviewRightMargin = 20; // a row ends as soon as x passes width - 20
constexpr int PreviewRowGap = 5;

// Paints a width x height preview into `preview` (resized to it): on white, every cell in
// code order as a grid, and below it the text (bytes, one code each) set in the same cells;
// a code without a cell of its own takes the space cell. Cells are drawn whole at their own
// size; what falls outside the preview is clipped.
void PaintPreview(gdf::text::TBitmap& preview, const TCellList& cells, std::string_view text,
                  int width, int height);

} // namespace gdf::converter
