#include "converter/core/CellPreview.h"

using namespace gdf::gdfont;
using namespace gdf::text;

namespace {

// The drawing position of the next cell, moving on as the cells are set.
class Pen {
public:
    Pen(TCanvas& canvas, int width, int y) : canvas_(canvas), width_(width), y_(y) {}

    int Y() const { return y_; }
    void SetY(int y) { y_ = y; }
    void NewRow() { x_ = PreviewMargin; }
    // Nothing can be drawn once the pen has passed the bottom edge, as it never moves up.
    bool Below(int height) const { return y_ >= height; }

    void Set(const TBitmap& cell) {
        canvas_.Draw(x_, y_, cell.Pixels());
        x_ += cell.Width();
        // The test follows the drawing, so the last cell of a row may reach past the edge.
        if (x_ > width_ - PreviewRightMargin) {
            x_ = PreviewMargin;
            y_ += cell.Height() + PreviewRowGap;
        }
    }

private:
    TCanvas& canvas_;
    int width_;
    int x_ = PreviewMargin;
    int y_;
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
    for (const auto& cell : cells)
        pen.Set(*cell);
    if (text.empty() || cells.empty())
        return;

    const TBitmap& space = *cells.front();
    pen.SetY(pen.Y() + 2 * (space.Height() + PreviewRowGap));
    pen.NewRow();
    for (const char byte : text) {
        if (pen.Below(height))
            break;
        const int index = static_cast<unsigned char>(byte) - FirstCode;
        pen.Set(index >= 0 && size_t(index) < cells.size() ? *cells[size_t(index)] : space);
    }
}
