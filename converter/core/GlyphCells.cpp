#include "converter/core/GlyphCells.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <stdexcept>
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

// Whitens the cell but for the rectangle that StretchDraw is about to cover whole (it is
// empty when there is nothing to draw), which is the same as whitening all of it first.
void FillAround(TCanvas& cell, const TRect& drawn) {
    cell.Brush.Color = clWhite;
    const TRect all = cell.ClipRect();
    if (drawn.Width() <= 0 || drawn.Height() <= 0) {
        cell.FillRect(all);
        return;
    }
    cell.FillRect(MakeRect(0, 0, drawn.Left, drawn.Bottom));
    cell.FillRect(MakeRect(drawn.Right, 0, all.Right, drawn.Bottom));
    cell.FillRect(MakeRect(0, drawn.Bottom, all.Right, all.Bottom));
}

// The scratch image of one character: white but for what the last character drew there.
// It is a view of the top-left corner of one buffer that only grows, so a new size for
// every character costs neither an allocation nor whitening the whole picture again.
class ScratchImage {
public:
    TCanvas& Canvas() { return FCanvas; }
    const TPixels& Pixels() const { return FView; }

    // The image at its new size, all white.
    void SetSize(int width, int height) {
        const TRect drawn = FCanvas.LastTextRect;
        for (int row = drawn.Top; row < drawn.Bottom; ++row) {
            std::memset(FView.Line(row) + drawn.Left, 255, size_t(drawn.Width()));
        }
        FCanvas.LastTextRect = TRect{};
        // A zero advance or extent draws nothing and needs no pixels: the cell stays white.
        if (width <= 0 || height <= 0) {
            FView.Width = 0;
            FView.Height = 0;
            return;
        }
        if (width > FBufferWidth || height > FBufferHeight) {
            const int newWidth = std::max(width, FBufferWidth);
            const int newHeight = std::max(height, FBufferHeight);
            const ptrdiff_t stride = (ptrdiff_t(newWidth) + 3) & ~ptrdiff_t(3);
            try {
                // Left uninitialised, as every row is filled before it is read; spelt out for the
                // C++ libraries that lack make_unique_for_overwrite (Emscripten's).
                FBuffer.reset(new uint8_t[size_t(stride) * size_t(newHeight)]);
            } catch (const std::bad_alloc&) {
                throw std::runtime_error("Not enough memory for a picture of " +
                                         std::to_string(width) + " x " + std::to_string(height) +
                                         " pixels.");
            }
            std::memset(FBuffer.get(), 255, size_t(stride) * size_t(newHeight));
            FBufferWidth = newWidth;
            FBufferHeight = newHeight;
            FView.Bits = FBuffer.get();
            FView.Stride = stride;
        }
        FView.Width = width;
        FView.Height = height;
    }

private:
    std::unique_ptr<uint8_t[]> FBuffer;
    int FBufferWidth = 0;
    int FBufferHeight = 0;
    TPixels FView{nullptr, 0, 0, 0, TPixelFormat::pf8bit};
    TCanvas FCanvas{FView};
};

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

    ScratchImage scratch;
    TCanvas& canvas = scratch.Canvas();
    for (size_t i = 0; i < cells.size(); ++i) {
        const char code = char(FirstCode + int(i));
        const std::string_view character(&code, 1);
        TBitmap& cell = *cells[i];
        // Every pixel of the cell is drawn below, so a new size need not keep the old cell.
        if (cell.Width() != W || cell.Height() != H) {
            cell.SetSize(0, 0);
        }
        cell.SetSize(W, H);

        canvas.Font.Style = StylesOf(settings);
        canvas.Font.Name = settings.Face;
        canvas.Font.Height = H;
        canvas.Font.Color = clBlack;
        canvas.Font.CodePage = settings.CodePage;
        const int height = canvas.TextHeight(character);
        int width = canvas.TextWidth(character);
        if (canvas.Font.Style.Contains(TFontStyle::fsItalic)) {
            width *= 2;
        }
        scratch.SetSize(width, height);
        // On white, the text's own white background would change nothing.
        canvas.Brush.Style = TBrushStyle::bsClear;
        canvas.TextOut(0, 0, character);

        TRect rect = MakeRect(0, 0, std::min(width, W), std::min(height, H));
        if (cell.Width() > rect.Right) {
            const int d = (cell.Width() - rect.Right) / 2;
            rect.Left = d;
            rect.Right += d;
        }
        FillAround(cell.Canvas(), rect);
        cell.Canvas().StretchDraw(rect, scratch.Pixels());
    }
}

} // namespace gdf::converter
