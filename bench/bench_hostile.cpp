// Fonts and sizes from outside that once froze a window: each measured from a cold start, as
// the program meets them, every cache of the text layer emptied before each pass.

#include "converter/core/GlyphCells.h"
#include "gdfont/GdFontCodes.h"
#include "generator/core/CellMeasure.h"
#include "generator/core/PreviewPicture.h"
#include "text/FontFamilies.h"
#include "text/TBitmap.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace gdf::gdfont;
using namespace gdf::text;
using namespace gdf::converter;
using namespace gdf::generator;

namespace {

// The hostile faces of the fixture script, added once for the run.
void AddHostileFaces() {
    static const bool added = [] {
        AddFontFile(GDF_SOURCE_DIR "/tests/fonts/spare/GdfTinyEm.ttf");
        AddFontFile(GDF_SOURCE_DIR "/tests/fonts/spare/GdfFlatCell.ttf");
        return true;
    }();
    benchmark::DoNotOptimize(added);
}

TFont FontOf(const char* name, int height) {
    TFont font;
    font.Name = name;
    font.Height = height;
    font.Color = clBlack;
    return font;
}

// Ondrix's cell measurement of DejaVu Sans at 24000 points, which a settings file can ask
// for.
void BM_MeasureCellHugeSize(benchmark::State& state) {
    TBitmap bitmap(TPixelFormat::pf32bit);
    bitmap.Canvas().Font = FontOf("DejaVu Sans", -32000);
    const std::string chars = AllCodes();
    for (auto _ : state) {
        ClearFontCaches();
        benchmark::DoNotOptimize(MeasureCell(bitmap.Canvas(), chars));
    }
}

// Ondrix's preview, 471 x 180 pixels as the window starts: DejaVu Sans at 24000 points (0),
// and the face of 16 units per em at 10 points (1).
void BM_GeneratorPreviewHostile(benchmark::State& state) {
    AddHostileFaces();
    const TFont font =
        state.range(0) == 0 ? FontOf("DejaVu Sans", -32000) : FontOf("Gdf Tiny Em", -13);
    const std::string chars = AllCodes();
    for (auto _ : state) {
        ClearFontCaches();
        TBitmap picture(TPixelFormat::pf32bit);
        RenderPreviewPicture(picture, font, chars, 471, 180);
        benchmark::DoNotOptimize(picture.ScanLine(0));
    }
}

// Tavrel's cells at its default 12 x 24 in the face whose cell is one unit high.
void BM_ConverterCellsFlatCell(benchmark::State& state) {
    AddHostileFaces();
    CellSettings settings;
    settings.Face = "Gdf Flat Cell";
    settings.Height = 24;
    settings.Width = 12;
    TCellList cells = CreateCells();
    for (auto _ : state) {
        ClearFontCaches();
        RenderCells(settings, cells);
        benchmark::DoNotOptimize(cells.front().get());
    }
}

} // namespace

BENCHMARK(BM_MeasureCellHugeSize)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GeneratorPreviewHostile)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConverterCellsFlatCell)->Unit(benchmark::kMillisecond);
