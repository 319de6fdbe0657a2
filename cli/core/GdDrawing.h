#pragma once

#include "cli/core/Picture.h"
#include "gdfont/GdFont.h"

#include <cstdint>
#include <string_view>

namespace gdf::cli {

// Drawing as libgd's gdImageChar and PHP's imagestring() do, on a 32-bit picture, with every
// font pixel drawn as a scale x scale block.

// The cell of code c with its top-left corner at (x, y): every non-zero byte of the cell
// is ink; every other pixel stays as it was. A code outside the font draws nothing.
void DrawChar(TPicture& picture, const gdf::gdfont::GdFont& font, int x, int y, int64_t code,
              TRgb ink, int scale = 1);

// Each byte's cell at the pen, which then moves on by the cell width; a byte outside the
// font is a blank step, and a zero byte ends the string.
void DrawString(TPicture& picture, const gdf::gdfont::GdFont& font, int x, int y,
                std::string_view bytes, TRgb ink, int scale = 1);

// The part of bytes DrawString draws: everything before the first zero byte.
std::string_view DrawnPart(std::string_view bytes);

} // namespace gdf::cli
