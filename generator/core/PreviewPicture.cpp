#include "generator/core/PreviewPicture.h"

#include "generator/core/CellMeasure.h"
#include "text/TBitmap.h"

#include <algorithm>
#include <cstdint>

using namespace gdf::text;

namespace gdf::generator {

TColor PreviewBackground(TColor fontColor) {
    return TColor(~uint32_t(fontColor) & 0x00FFFFFFu);
}

int PreviewColumns(int pictureWidth, int cellWidth) {
    if (cellWidth <= 0) {
        return 1;
    }
    return std::max(pictureWidth / cellWidth, 1);
}

namespace {

// Whatever is not the background becomes ink, so edge pixels of smoothed text
// show as full ink, as they count in a generated file. Only the part text was drawn in can
// hold anything but the background the picture was filled with.
void KeepTwoColours(const TPixels& image, const TRect& drawn, uint32_t background, uint32_t ink) {
    const int left = std::max(drawn.Left, 0);
    const int right = std::min(drawn.Right, image.Width);
    const int top = std::max(drawn.Top, 0);
    const int bottom = std::min(drawn.Bottom, image.Height);
    for (int y = top; y < bottom; ++y) {
        auto* line = reinterpret_cast<uint32_t*>(image.Line(y));
        for (int x = left; x < right; ++x) {
            line[x] = line[x] == background ? background : ink;
        }
    }
}

TRect Union(const TRect& a, const TRect& b) {
    if (a.Width() <= 0 || a.Height() <= 0) {
        return b;
    }
    if (b.Width() <= 0 || b.Height() <= 0) {
        return a;
    }
    return MakeRect(std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right),
                    std::max(a.Bottom, b.Bottom));
}

} // namespace

void RenderPreviewPicture(TBitmap& bitmap, const TFont& font, std::string_view chars, int width,
                          int height) {
    const TColor background = PreviewBackground(font.Color);
    bitmap.SetPixelFormat(TPixelFormat::pf32bit);
    bitmap.SetSize(0, 0);
    TCanvas& canvas = bitmap.Canvas();
    canvas.Font = font;
    canvas.Brush.Color = background;
    canvas.Brush.Style = TBrushStyle::bsSolid;
    // A new bitmap comes filled with the brush colour.
    bitmap.SetSize(width, height);

    const TCellSize cell = MeasureCell(canvas, chars);
    const int columns = PreviewColumns(width, cell.Width);
    TRect drawn;
    for (size_t k = 0; k < chars.size(); ++k) {
        const int index = int(k);
        canvas.TextOut(index % columns * cell.Width, index / columns * cell.Height,
                       chars.substr(k, 1));
        drawn = Union(drawn, canvas.LastTextRect);
    }
    if (!bitmap.Pixels().Empty()) {
        KeepTwoColours(bitmap.Pixels(), drawn, canvas.PixelValue(background),
                       canvas.PixelValue(font.Color));
    }
}

} // namespace gdf::generator
