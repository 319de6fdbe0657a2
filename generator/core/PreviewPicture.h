#pragma once

#include "text/TBitmap.h"
#include "text/TFont.h"

#include <string_view>

namespace gdf::generator {

// The preview's background: each of the three low bytes of the colour as
// stored replaced by 255 minus that byte, the top byte 0. A system colour is
// not resolved first, so clWindowText ($FF000008) gives red 247, green 255,
// blue 255.
gdf::text::TColor PreviewBackground(gdf::text::TColor fontColor);

// Columns of the character sheet: whole cells across the picture, and one
// column where not even one cell fits or the cells have no width.
int PreviewColumns(int pictureWidth, int cellWidth);

// The character sheet of the font in `picture`, made a 32-bit picture of the given size:
// chars in rows of PreviewColumns cells of the measured size from the top left, ink in
// the font's colour (resolved) on PreviewBackground, every pixel one of those two. Empty
// when either side is 0.
void RenderPreviewPicture(gdf::text::TBitmap& picture, const gdf::text::TFont& font,
                          std::string_view chars, int width, int height);

} // namespace gdf::generator
