#include "BenchFonts.h"
#include "BenchProcess.h"

#include "text/FontFamilies.h"
#include "text/TBitmap.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

using namespace gdf::text;

// What a start costs on the tests' font set and on a designer's desktop of fonts
// (bench/big-font-set), each iteration in a process of its own, as each start is one.

namespace {

// In a forked child: the configuration of the set loaded, then timed what a start does with
// a name or the list. The face names kept between runs are in the build folder's cache.
void InChild(benchmark::State& state, const std::string& configuration,
             const std::function<void()>& job) {
    if (configuration.empty()) {
        state.SkipWithError(NoBigSetMessage);
        return;
    }
    const auto prepare = [&] {
        setenv("FONTCONFIG_FILE", configuration.c_str(), 1);
        setenv("XDG_CACHE_HOME", GDF_BINARY_DIR "/bench-cache", 1);
        LoadFontConfiguration();
    };
    for (auto _ : state) {
        state.SetIterationTime(SecondsInChild(prepare, job));
    }
}

// The face a start draws "DejaVu Sans" with, as gdfont convert and a window's first cells
// find it: the listed name, then the face opened and sized.
void ResolveFace() {
    benchmark::DoNotOptimize(ResolvedFamily("DejaVu Sans"));
    TBitmap cell(TPixelFormat::pf8bit);
    cell.SetSize(24, 24);
    cell.Canvas().Font.Name = "DejaVu Sans";
    cell.Canvas().Font.Height = 24;
    benchmark::DoNotOptimize(cell.Canvas().TextWidth("A"));
}

void ListFamilies() {
    benchmark::DoNotOptimize(FontFamilies());
}

void BM_ResolveFaceTestSet(benchmark::State& state) {
    InChild(state, TestSetConfiguration, ResolveFace);
}

void BM_ResolveFaceBigSet(benchmark::State& state) {
    InChild(state, BigSetConfiguration(), ResolveFace);
}

void BM_FamilyListTestSet(benchmark::State& state) {
    InChild(state, TestSetConfiguration, ListFamilies);
}

void BM_FamilyListBigSet(benchmark::State& state) {
    InChild(state, BigSetConfiguration(), ListFamilies);
}

#ifdef GDF_FIRST_PAINT_PATH
// From the exec of a window's start (gdf_first_paint, which starts as Tavrel and Ondrix do) to
// its first painted frame, on the display or platform of this run (offscreen from bench/run);
// "empty" is a plain Qt program with an empty window, the baseline.
void FirstPaint(benchmark::State& state, const char* window, const std::string& configuration) {
    if (configuration.empty()) {
        state.SkipWithError(NoBigSetMessage);
        return;
    }
    for (auto _ : state) {
        state.SetIterationTime(SecondsToReport(
            GDF_FIRST_PAINT_PATH, {window},
            {"FONTCONFIG_FILE=" + configuration, "XDG_CACHE_HOME=" GDF_BINARY_DIR "/bench-cache",
             "XDG_CONFIG_HOME=" GDF_BINARY_DIR "/bench-config"}));
    }
}

void BM_FirstPaintEmptyWindow(benchmark::State& state) {
    FirstPaint(state, "empty", TestSetConfiguration);
}
void BM_FirstPaintTavrelTestSet(benchmark::State& state) {
    FirstPaint(state, "tavrel", TestSetConfiguration);
}
void BM_FirstPaintTavrelBigSet(benchmark::State& state) {
    FirstPaint(state, "tavrel", BigSetConfiguration());
}
void BM_FirstPaintOndrixTestSet(benchmark::State& state) {
    FirstPaint(state, "ondrix", TestSetConfiguration);
}
void BM_FirstPaintOndrixBigSet(benchmark::State& state) {
    FirstPaint(state, "ondrix", BigSetConfiguration());
}
#endif

} // namespace

BENCHMARK(BM_ResolveFaceTestSet)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ResolveFaceBigSet)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FamilyListTestSet)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FamilyListBigSet)->UseManualTime()->Unit(benchmark::kMillisecond);
#ifdef GDF_FIRST_PAINT_PATH
BENCHMARK(BM_FirstPaintEmptyWindow)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstPaintTavrelTestSet)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstPaintTavrelBigSet)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstPaintOndrixTestSet)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstPaintOndrixBigSet)->UseManualTime()->Unit(benchmark::kMillisecond);
#endif
