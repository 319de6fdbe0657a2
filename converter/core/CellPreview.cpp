#include "converter/core/CellPreview.h"

using namespace gdf::gdfont;
using namespace gdf::text;

namespace gdf::converter {

namespace {

// The drawing position of the next cell, moving on as the cells are set.
class Pen {
public:
    Pen(TCanvas& canvas, int width, int y) : FCanvas(canvas), FWidth(width), FY(y) {}

    int Y() const { return FY; }
    void SetY(int y) { FY = y; }
    void NewRow() { FX = PreviewMargin; }
    // Nothing can be drawn once the pen has passed the bottom edge, as it never moves up.
    bool Below(int height) const { return FY >= height; }

    void Set(const TBitmap& cell) {
        FCanvas.Draw(FX, FY, cell.Pixels());
        FX += cell.Width();
        // The test follows the drawing, so the last cell of a row may reach past the edge.
        if (FX > FWidth - PreviewRightMargin) {
            FX = PreviewMargin;
            FY += cell.Height() + PreviewRowGap;
        }
    }

private:
    TCanvas& FCanvas;
    int FWidth;
    int FX = PreviewMargin;
    int FY;
};

} // namespace

void PaintPreview(TBitmap& preview, const TCellList& cells, std::string_view text, int width,
                  int height) {
    preview.SetHeight(height);
    preview.SetWidth(width);
    TCanvas& canvas = preview.Canvas();
    canvas.Brush.Color = clWhite;
    canvas.FillRect(MakeRect(0, 0, width, height));

    Pen pen(canvas, width, PreviewMargin);
    for (const auto& cell : cells) {
        pen.Set(*cell);
    }
    if (text.empty() || cells.empty()) {
        return;
    }

    const TBitmap& space = *cells.front();
    pen.SetY(pen.Y() + 2 * (space.Height() + PreviewRowGap));
    pen.NewRow();
    for (const char byte : text) {
        if (pen.Below(height)) {
            break;
        }
        const int index = static_cast<unsigned char>(byte) - FirstCode;
        pen.Set(index >= 0 && size_t(index) < cells.size() ? *cells[size_t(index)] : space);
    }
}

} // namespace gdf::converter
