#include "GlyphCells.h"

#include "StrToInt.h"

#include <algorithm>

namespace {

// The low 8 bits of the integer the text holds; 0 when it holds none.
int CellSide(const QString& text, bool& valid) {
    int32_t value = 0;
    if (!TryStrToInt(text, value)) {
        valid = false;
        return 0;
    }
    return int(uint32_t(value) & 0xFF);
}

TFontStyles StylesOf(const CellSettings& settings) {
    TFontStyles styles;
    styles.Set(TFontStyle::fsBold, settings.Bold);
    styles.Set(TFontStyle::fsItalic, settings.Italic);
    styles.Set(TFontStyle::fsUnderline, settings.Underline);
    styles.Set(TFontStyle::fsStrikeOut, settings.Strikeout);
    return styles;
}

// Whitens the cell but for the rectangle that StretchDraw is about to cover whole (it is
// empty when there is nothing to draw), which is the same as whitening all of it first.
void FillAround(TCanvas& cell, const TRect& drawn) {
    cell.Brush.Color = clWhite;
    const TRect all = cell.ClipRect();
    if (drawn.Width() <= 0 || drawn.Height() <= 0) {
        cell.FillRect(all);
        return;
    }
    cell.FillRect(Rect(0, 0, drawn.Left, drawn.Bottom));
    cell.FillRect(Rect(drawn.Right, 0, all.Right, drawn.Bottom));
    cell.FillRect(Rect(0, drawn.Bottom, all.Right, all.Bottom));
}

} // namespace

TCellList CreateCells() {
    TCellList cells;
    cells.reserve(CellCount);
    for (int i = 0; i < CellCount; ++i)
        cells.push_back(std::make_unique<TBitmap>(TPixelFormat::pf8bit));
    return cells;
}

CellBuild RenderCells(const CellSettings& settings, TCellList& cells) {
    CellBuild build;
    build.SaveEnabled = true;
    // Both texts are always converted; a valid width does not undo an invalid height.
    build.Height = CellSide(settings.HeightText, build.SaveEnabled);
    build.Width = CellSide(settings.WidthText, build.SaveEnabled);
    const int W = build.Width;
    const int H = build.Height;

    TBitmap scratch(TPixelFormat::pf8bit);
    TCanvas& canvas = scratch.Canvas();
    canvas.Brush.Color = clWhite;
    for (size_t i = 0; i < cells.size(); ++i) {
        const char code = char(FirstCode + int(i));
        const std::string_view character(&code, 1);
        TBitmap& cell = *cells[i];
        cell.SetSize(W, H);

        canvas.Font.Style = StylesOf(settings);
        canvas.Font.Name = settings.Face;
        canvas.Font.Height = H;
        canvas.Font.Color = clBlack;
        const int height = canvas.TextHeight(character);
        int width = canvas.TextWidth(character);
        if (canvas.Font.Style.Contains(TFontStyle::fsItalic))
            width *= 2;
        // The scratch image is to be white at its new size. Taking a new size afresh gives
        // that at once, where keeping the old (whitened) content would copy it.
        if (scratch.Width() == width && scratch.Height() == height) {
            canvas.FillRect(canvas.ClipRect());
        } else {
            scratch.SetSize(0, 0);
            scratch.SetSize(width, height);
        }
        // On white, the text's own white background would change nothing.
        canvas.Brush.Style = TBrushStyle::bsClear;
        canvas.TextOut(0, 0, character);
        canvas.Brush.Style = TBrushStyle::bsSolid;

        TRect rect = Rect(0, 0, std::min(scratch.Width(), W), std::min(scratch.Height(), H));
        if (cell.Width() > rect.Right) {
            const int d = (cell.Width() - rect.Right) / 2;
            rect.Left = d;
            rect.Right += d;
        }
        FillAround(cell.Canvas(), rect);
        cell.Canvas().StretchDraw(rect, scratch.Image());
    }
    return build;
}
