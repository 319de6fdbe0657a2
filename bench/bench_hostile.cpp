// Fonts and sizes from outside that once froze a window: each measured from a cold start, as
// the program meets them, every cache of the text layer emptied before each pass.

#include "MadeFonts.h"

#include "converter/core/GlyphCells.h"
#include "gdfont/GdFontCodes.h"
#include "generator/core/CellMeasure.h"
#include "generator/core/PreviewPicture.h"
#include "text/FontFamilies.h"
#include "text/TBitmap.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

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

// The made hostile fonts in a folder of the run's own, added once: a checkered strike of 3000
// pixels (glyphs of 4.5 million runs) and a packed PCF just under the limit, its tables 6 MB
// apart (30 MB unpacked).
const std::string& MadeFolder() {
    static const std::string folder = [] {
        char path[] = "/tmp/gdf-bench-hostile-XXXXXX";
        const std::string made = mkdtemp(path) ? path : "/tmp";
        WriteHostileFonts(made);
        MadeBitmapFont packed;
        packed.Family = "Gdf Packed";
        packed.Gap = uint64_t{6} << 20;
        WriteBytes(made + "/packed-30mb.pcf.gz", Gzipped(MadePcf(packed)));
        AddFontFile(made + "/checkered-3000.pcf");
        return made;
    }();
    return folder;
}

// Tavrel's rebuild of its cells in the checkered strike of 3000 pixels: from a cold start
// (0), as after a change of font, and with the glyphs kept from the last rebuild (1), as a
// change of a toggle rebuilds. Once 1.4 s each.
void BM_ConverterCellsCheckeredStrike(benchmark::State& state) {
    MadeFolder();
    CellSettings settings;
    settings.Face = "Gdf Checkered 3000";
    settings.Height = 24;
    settings.Width = 12;
    TCellList cells = CreateCells();
    RenderCells(settings, cells);
    for (auto _ : state) {
        if (state.range(0) == 0) {
            ClearFontCaches();
        }
        RenderCells(settings, cells);
        benchmark::DoNotOptimize(cells.front().get());
    }
}

// A drop of the packed PCF just under the limit: unpacked, listed and drawn into Tavrel's
// cells, from a cold start.
void BM_DropPackedFontAtTheLimit(benchmark::State& state) {
    const std::string file = MadeFolder() + "/packed-30mb.pcf.gz";
    CellSettings settings;
    settings.Face = "Gdf Packed";
    settings.Height = 24;
    settings.Width = 12;
    TCellList cells = CreateCells();
    for (auto _ : state) {
        ForgetFontFiles();
        ClearFontCaches();
        AddFontFile(file);
        RenderCells(settings, cells);
        benchmark::DoNotOptimize(cells.front().get());
    }
    ForgetFontFiles();
    AddFontFile(MadeFolder() + "/checkered-3000.pcf");
}

} // namespace

BENCHMARK(BM_ConverterCellsCheckeredStrike)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DropPackedFontAtTheLimit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MeasureCellHugeSize)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GeneratorPreviewHostile)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConverterCellsFlatCell)->Unit(benchmark::kMillisecond);
