#pragma once

#include "gdfont/GdFontCodes.h"
#include "text/TBitmap.h"

#include <memory>
#include <string>
#include <vector>

namespace gdf::converter {

// The glyph cells, in code order: cell i holds character code FirstCode + i, 8 bits per
// pixel, white = 255. All cells share one width and one height.
using TCellList = std::vector<std::unique_ptr<gdf::text::TBitmap>>;

TCellList CreateCells();

// What the cells are rendered from: the window's face, cell size and style toggles, and
// the code page the character codes are in.
struct CellSettings {
    std::string Face; // UTF-8
    int Height = 0;   // H, 0 to 255
    int Width = 0;    // W, 0 to 255
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool Strikeout = false;
    int CodePage = 0; // 0: the system's ANSI code page, which the window always uses
};

// Renders every cell at W x H. Each character (a byte of the settings' code page) is
// drawn at height H on a scratch image of its own text extent, twice as wide for italic,
// and that image is fitted into its cell: copied 1:1 and centred horizontally (the odd
// pixel to the right) where it fits, squeezed by sampling where it is wider than W or
// taller than H, always from the cell's top row.
void RenderCells(const CellSettings& settings, TCellList& cells);

} // namespace gdf::converter
