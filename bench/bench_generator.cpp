#include "gdfont/GdFontCodes.h"
#include "generator/app/GeneratorWindow.h"
#include "generator/core/FontFileGeneration.h"
#include "platform/widgets/TApplication.h"
#include "platform/widgets/TImage.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include <unistd.h>

using namespace gdf::gdfont;
using namespace gdf::text;
using namespace gdf::platform;
using namespace gdf::generator;

namespace {

// The main window needs the application object; made once for the run.
TApplication& App() {
    static int argc = 1;
    static char name[] = "gdf_bench";
    static char* argv[] = {name, nullptr};
    static TApplication application(argc, argv);
    return application;
}

// The design font into a full-HD picture, the copy into Image1 included.
void BM_GeneratorRenderPreviewLarge(benchmark::State& state) {
    App();
    Ondrix::TForm1 form;
    form.Image1->resize(1920, 1080);
    for (auto _ : state) {
        form.RenderPreview();
        benchmark::DoNotOptimize(form.Image1->Picture().constBits());
    }
}

// The 224 cells of DejaVu Sans at 24 pixels per em, rendered, thresholded
// and written, without the save dialog.
void BM_GeneratorGenerate(benchmark::State& state) {
    char folder[] = "/tmp/gdf_bench_XXXXXX";
    if (mkdtemp(folder) == nullptr) {
        state.SkipWithError("cannot create a temporary folder");
        return;
    }
    const std::string name = std::string(folder) + "/font.gdf";
    TFont font;
    font.Name = "DejaVu Sans";
    font.Height = -24;
    font.Color = clBlack;
    const std::string chars = AllCodes();
    for (auto _ : state) {
        benchmark::DoNotOptimize(GenerateFontFile(name, font, chars));
    }
    unlink(name.c_str());
    rmdir(folder);
}

} // namespace

BENCHMARK(BM_GeneratorRenderPreviewLarge)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GeneratorGenerate)->Unit(benchmark::kMicrosecond);
