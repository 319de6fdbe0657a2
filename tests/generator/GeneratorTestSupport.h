#pragma once

#include "BitmapPictures.h"
#include "FontFileMetrics.h"
#include "FontOf.h"
#include "gdfont/GdFont.h"
#include "gdfont/GdFontCodes.h"
#include "generator/core/CellMeasure.h"
#include "generator/core/PreviewPicture.h"
#include "text/TBitmap.h"

#include <algorithm>
#include <string>
#include <vector>

// The file a test font resolves to in the test font folder, and the Python codec its bytes
// are drawn in: the sources of the sizes and the ink the tests expect, read without the
// text layer.
struct FontSource {
    std::string file;
    std::string codec;
    std::string Path() const { return GDF_TEST_FONT_DIR "/" + file; }
};

// The cell fitting every string the generator measures, from the font file's own metrics:
// the widest advance among code 0 and the codes 32 to 255, and the Windows ascent plus
// descent.
inline gdf::generator::TCellSize ExpectedCellSize(const FontFileMetrics& metrics, int pixelsPerEm) {
    int width = metrics.Pixels(metrics.advances[0], pixelsPerEm);
    for (int code = 32; code <= 255; ++code) {
        width = std::max(width, metrics.Pixels(metrics.advances[size_t(code)], pixelsPerEm));
    }
    return {width, metrics.Pixels(metrics.winAscent, pixelsPerEm) +
                       metrics.Pixels(metrics.winDescent, pixelsPerEm)};
}

inline std::vector<uint8_t> CellOf(const gdf::gdfont::GdFont& font, int code) {
    const auto cell = font.CellForCode(code);
    return {cell.begin(), cell.end()};
}

// Ondrix's preview picture of the characters in the font.
inline Picture PreviewOf(const gdf::text::TFont& font, std::string_view chars, int width,
                         int height) {
    gdf::text::TBitmap picture(gdf::text::TPixelFormat::pf32bit);
    gdf::generator::RenderPreviewPicture(picture, font, chars, width, height);
    return PictureOf(picture);
}
