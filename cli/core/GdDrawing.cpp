/*
 * Paints text from a GD font into a picture, clipped to its edges. DrawString walks the bytes up
 * to the first zero and moves a pen, DrawChar goes through the cell of one code, and FillBlock
 * paints each inked font pixel as a square. Positions are computed in 64 bits, so large scales do
 * not overflow before the clipping.
 */
#include "cli/core/GdDrawing.h"

#include <algorithm>
#include <cstdint>

using namespace gdf::gdfont;

namespace gdf::cli {

namespace {

void FillBlock(TPicture& picture, int64_t x, int64_t y, int scale, TRgb ink) {
    // With x = -1 and a scale of 3, left is 0 and right is 2, so two columns remain.
    const int64_t left = std::max<int64_t>(x, 0);
    const int64_t right = std::min<int64_t>(x + scale, picture.Width());
    const int64_t top = std::max<int64_t>(y, 0);
    const int64_t bottom = std::min<int64_t>(y + scale, picture.Height());
    for (int64_t row = top; row < bottom; ++row) {
        TRgb* line = picture.Line(static_cast<int>(row));
        // A block wholly off one side has right below left; the max then makes the range empty
        // instead of reversed.
        std::fill(line + left, line + std::max(left, right), ink);
    }
}

} // namespace

void DrawChar(TPicture& picture, const GdFont& font, int x, int y, int64_t code, TRgb ink,
              int scale) {
    if (!font.HasCode(code)) {
        return;
    }
    const GdFontHeader& header = font.Header();
    const auto cell = font.CellForCode(code);
    for (int cy = 0; cy < header.h; ++cy) {
        for (int cx = 0; cx < header.w; ++cx) {
            // The cell is stored row by row: at a width of 8, row 2 and column 3 are byte 19.
            if (cell[static_cast<size_t>(cy) * static_cast<size_t>(header.w) +
                     static_cast<size_t>(cx)] != 0) {
                FillBlock(picture, x + int64_t{cx} * scale, y + int64_t{cy} * scale, scale, ink);
            }
        }
    }
}

void DrawString(TPicture& picture, const GdFont& font, int x, int y, std::string_view bytes,
                TRgb ink, int scale) {
    int64_t pen = x;
    const int64_t step = int64_t{font.Header().w} * scale;
    for (char byte : DrawnPart(bytes)) {
        // Beyond the picture's right edge nothing more can show.
        if (pen >= picture.Width()) {
            break;
        }
        // The pen is below the picture's width here, so it fits an int. The unsigned cast makes
        // byte 0xE0 code 224 rather than -32 where char is signed.
        DrawChar(picture, font, static_cast<int>(pen), y, static_cast<unsigned char>(byte), ink,
                 scale);
        pen += step;
    }
}

std::string_view DrawnPart(std::string_view bytes) {
    return bytes.substr(0, bytes.find('\0'));
}

} // namespace gdf::cli
