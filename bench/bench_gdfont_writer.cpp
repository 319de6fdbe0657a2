#include "TGdFontWriter.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

// One save as both programs make it: header, 224 cells of 12 x 24, Close (fsync and rename).
static void BM_WriteFont12x24(benchmark::State& state) {
    char folder[] = "/tmp/gdf_bench_XXXXXX";
    if (mkdtemp(folder) == nullptr) {
        state.SkipWithError("cannot create a temporary folder");
        return;
    }
    const std::string name = std::string(folder) + "/font.gdf";
    const std::vector<uint8_t> cell(12 * 24, 1);
    for (auto _ : state) {
        TGdFontWriter writer(name);
        writer.WriteHeader(224, 32, 12, 24);
        for (int i = 0; i < 224; ++i) {
            writer.AppendCell(cell);
        }
        writer.Close();
    }
    unlink(name.c_str());
    rmdir(folder);
}
BENCHMARK(BM_WriteFont12x24)->Unit(benchmark::kMicrosecond);
