#include "converter/app/ConverterWindow.h"
#include "converter/core/CellFile.h"
#include "converter/core/CellPreview.h"
#include "converter/core/CellSide.h"
#include "converter/core/GlyphCells.h"
#include "converter/core/TestTexts.h"
#include "platform/widgets/TApplication.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace gdf::text;
using namespace gdf::platform;
using namespace gdf::converter;

namespace {

CellSettings Settings(const char* height, const char* width, bool italic) {
    CellSettings settings;
    settings.Face = "DejaVu Sans";
    settings.Height = ParseCellSide(height).value_or(0);
    settings.Width = ParseCellSide(width).value_or(0);
    settings.Italic = italic;
    return settings;
}

// One rebuild as the window runs it: every cell, then the 742 x 222 preview with the first
// test text. The first pass outside the timing fills the text layer's caches.
void Rebuild(benchmark::State& state, const CellSettings& settings) {
    TCellList cells = CreateCells();
    const std::string text = TestTextCodes(FoxText());
    TBitmap picture(TPixelFormat::pf32bit);
    RenderCells(settings, cells);
    PaintPreview(picture, cells, text, 742, 222);
    for (auto _ : state) {
        RenderCells(settings, cells);
        TBitmap preview(TPixelFormat::pf32bit);
        PaintPreview(preview, cells, text, 742, 222);
        benchmark::DoNotOptimize(preview.ScanLine(0));
    }
}

void BM_ConverterRebuildDefault(benchmark::State& state) {
    Rebuild(state, Settings("24", "12", false));
}

void BM_ConverterRebuildMax(benchmark::State& state) {
    Rebuild(state, Settings("255", "255", true));
}

// The 224 cells of 255 x 255 pixels as a file's bytes, as a save writes them.
void BM_CellToBytes(benchmark::State& state) {
    TCellList cells = CreateCells();
    RenderCells(Settings("255", "255", true), cells);
    std::vector<uint8_t> bytes;
    for (auto _ : state) {
        for (const auto& cell : cells) {
            CellToBytes(*cell, bytes);
            benchmark::DoNotOptimize(bytes.data());
        }
    }
}

// Kept for the life of the program: widgets need it, and it must outlive every form.
void EnsureApplication() {
    static int argc = 1;
    static char name[] = "gdf_bench";
    static char* argv[] = {name, nullptr};
    static TApplication* application = new TApplication(argc, argv);
    benchmark::DoNotOptimize(application);
}

// Creating the main window through FormCreate: the controls, the face list, the cells and
// the first preview.
void BM_ConverterStartup(benchmark::State& state) {
    EnsureApplication();
    for (auto _ : state) {
        Tavrel::TForm1 form;
        benchmark::DoNotOptimize(form.Cells());
    }
}

} // namespace

BENCHMARK(BM_CellToBytes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ConverterRebuildDefault)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ConverterRebuildMax)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ConverterStartup)->Unit(benchmark::kMicrosecond);
