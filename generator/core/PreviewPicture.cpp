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
// show as full ink, as they count in a generated file.
void KeepTwoColours(const TPixels& image, uint32_t background, uint32_t ink) {
    // In locals: a store through line may alias the fields' ints, which would have them read
    // again for every pixel and keep the loop from being vectorised.
    const int width = image.Width;
    const int height = image.Height;
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<uint32_t*>(image.Line(y));
        for (int x = 0; x < width; ++x) {
            line[x] = line[x] == background ? background : ink;
        }
    }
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
    for (size_t k = 0; k < chars.size(); ++k) {
        const int index = int(k);
        canvas.TextOut(index % columns * cell.Width, index / columns * cell.Height,
                       chars.substr(k, 1));
    }
    if (!bitmap.Pixels().Empty()) {
        KeepTwoColours(bitmap.Pixels(), canvas.PixelValue(background),
                       canvas.PixelValue(font.Color));
    }
}

} // namespace gdf::generator
