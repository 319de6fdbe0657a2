#include "gdfont/TGdFontWriter.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

using namespace gdf::gdfont;

// One save as both programs make it: header, 224 cells of 12 x 24, Close (fsync, and the
// unnamed temporary linked and renamed). With an argument of 1 the old file has a second
// hard link, so that it is written in place instead (room check, truncate, fsync).
static void BM_WriteFont12x24(benchmark::State& state) {
    char folder[] = "/tmp/gdf_bench_XXXXXX";
    if (mkdtemp(folder) == nullptr) {
        state.SkipWithError("cannot create a temporary folder");
        return;
    }
    const std::string name = std::string(folder) + "/font.gdf";
    const std::string other = std::string(folder) + "/other.gdf";
    const std::vector<uint8_t> cell(12 * 24, 1);
    if (state.range(0) == 1) {
        TGdFontWriter first(name);
        first.Close();
        if (link(name.c_str(), other.c_str()) != 0) {
            state.SkipWithError("cannot make a hard link");
            return;
        }
    }
    for (auto _ : state) {
        TGdFontWriter writer(name);
        writer.WriteHeader(224, 32, 12, 24);
        for (int i = 0; i < 224; ++i) {
            writer.AppendCell(cell);
        }
        writer.Close();
    }
    unlink(name.c_str());
    unlink(other.c_str());
    rmdir(folder);
}
BENCHMARK(BM_WriteFont12x24)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
