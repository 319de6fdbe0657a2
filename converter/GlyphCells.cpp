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
        cell.Canvas().Brush.Color = clWhite;
        cell.Canvas().FillRect(cell.Canvas().ClipRect());

        canvas.FillRect(canvas.ClipRect());
        canvas.Font.Style = StylesOf(settings);
        canvas.Font.Name = settings.Face;
        canvas.Font.Height = H;
        canvas.Font.Color = clBlack;
        // The scratch image is all white, so one resize gives what setting the height, the
        // width and the doubled width one after the other would.
        const int height = canvas.TextHeight(character);
        int width = canvas.TextWidth(character);
        if (canvas.Font.Style.Contains(TFontStyle::fsItalic))
            width *= 2;
        scratch.SetSize(width, height);
        canvas.TextOut(0, 0, character);

        TRect rect = Rect(0, 0, std::min(scratch.Width(), W), std::min(scratch.Height(), H));
        if (cell.Width() > rect.Right) {
            const int d = (cell.Width() - rect.Right) / 2;
            rect.Left = d;
            rect.Right += d;
        }
        cell.Canvas().StretchDraw(rect, scratch.Image());
    }
    return build;
}
