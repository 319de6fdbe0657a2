#include "converter/core/GlyphCells.h"

#include <algorithm>
#include <string>

using namespace gdf::gdfont;
using namespace gdf::text;

namespace gdf::converter {

namespace {

TFontStyles StylesOf(const CellSettings& settings) {
    TFontStyles styles;
    styles.Set(TFontStyle::fsBold, settings.Bold);
    styles.Set(TFontStyle::fsItalic, settings.Italic);
    styles.Set(TFontStyle::fsUnderline, settings.Underline);
    styles.Set(TFontStyle::fsStrikeOut, settings.Strikeout);
    return styles;
}

} // namespace

TCellList CreateCells() {
    TCellList cells;
    cells.reserve(CellCount);
    for (int i = 0; i < CellCount; ++i) {
        cells.push_back(std::make_unique<TBitmap>(TPixelFormat::pf8bit));
    }
    return cells;
}

void RenderCells(const CellSettings& settings, TCellList& cells) {
    const int W = settings.Width;
    const int H = settings.Height;

    // One canvas draws into each cell in turn, so that the font is resolved once.
    TPixels target;
    TCanvas canvas(target);
    canvas.Font.Style = StylesOf(settings);
    canvas.Font.Name = settings.Face;
    canvas.Font.Height = H;
    canvas.Font.Color = clBlack;
    canvas.Font.CodePage = settings.CodePage;
    canvas.Brush.Color = clWhite;
    for (size_t i = 0; i < cells.size(); ++i) {
        const char code = char(FirstCode + int(i));
        const std::string_view character(&code, 1);
        TBitmap& cell = *cells[i];
        // Every pixel of the cell is drawn below, so a new size need not keep the old cell.
        if (cell.Width() != W || cell.Height() != H) {
            cell.SetSize(0, 0);
        }
        cell.SetSize(W, H);
        target = cell.Pixels();

        // The character's own picture is its text extent, twice as wide for italic; it is
        // never made, only what the cell samples of it is drawn.
        const int height = canvas.TextHeight(character);
        int width = canvas.TextWidth(character);
        if (canvas.Font.Style.Contains(TFontStyle::fsItalic)) {
            width *= 2;
        }
        TRect rect = MakeRect(0, 0, std::min(width, W), std::min(height, H));
        if (cell.Width() > rect.Right) {
            const int d = (cell.Width() - rect.Right) / 2;
            rect.Left = d;
            rect.Right += d;
        }
        canvas.Brush.Style = TBrushStyle::bsSolid;
        canvas.FillRect(canvas.ClipRect());
        // On white, the text's own white background would change nothing.
        canvas.Brush.Style = TBrushStyle::bsClear;
        canvas.StretchTextOut(rect, width, height, character);
    }
}

} // namespace gdf::converter
