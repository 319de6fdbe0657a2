#include "generator/core/PreviewPicture.h"

#include "generator/core/CellMeasure.h"
#include "text/TBitmap.h"

#include <algorithm>
#include <cstdint>

TColor PreviewBackground(TColor fontColor) {
    return TColor(~uint32_t(fontColor) & 0x00FFFFFFu);
}

int PreviewColumns(int pictureWidth, int cellWidth) {
    if (cellWidth <= 0)
        return 1;
    return std::max(pictureWidth / cellWidth, 1);
}

namespace {

// Whatever is not the background becomes ink, so edge pixels of smoothed text
// show as full ink, as they count in a generated file.
void KeepTwoColours(QImage& image, uint32_t background, uint32_t ink) {
    const int width = image.width();
    uchar* bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<uint32_t*>(bits + y * stride);
        for (int x = 0; x < width; ++x)
            line[x] = line[x] == background ? background : ink;
    }
}

} // namespace

QImage RenderPreviewPicture(const TFont& font, std::string_view chars, int width, int height) {
    const TColor background = PreviewBackground(font.Color);
    QImage picture;
    uint32_t backgroundValue = 0;
    uint32_t inkValue = 0;
    {
        TBitmap bitmap(TPixelFormat::pf32bit);
        TCanvas& canvas = bitmap.Canvas();
        canvas.Font = font;
        canvas.Brush.Color = background;
        // A new bitmap comes filled with the brush colour.
        bitmap.SetSize(width, height);

        const TCellSize cell = MeasureCell(canvas, chars);
        const int columns = PreviewColumns(width, cell.Width);
        for (size_t k = 0; k < chars.size(); ++k) {
            const int index = int(k);
            canvas.TextOut(index % columns * cell.Width, index / columns * cell.Height,
                           chars.substr(k, 1));
        }
        backgroundValue = canvas.PixelValue(background);
        inkValue = canvas.PixelValue(font.Color);
        picture = bitmap.Image();
    }
    // The bitmap is gone, so the pass works on the only copy of the pixels.
    if (!picture.isNull())
        KeepTwoColours(picture, backgroundValue, inkValue);
    return picture;
}
