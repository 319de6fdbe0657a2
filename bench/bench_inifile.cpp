/*
 * Measures a settings file's round trip through TIniFile when the file is about 10 MB of unhelpful
 * content. A generator builds the content in one of four shapes, and the benchmark writes it to a
 * temporary folder before each pass. The reads, the writes and the final update all fall inside
 * the timing.
 */
#include "platform/inifile/TIniFile.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include <unistd.h>

using namespace gdf::platform;

namespace {

// The values 0 to 3 double as the benchmark's argument. A new shape needs its own case in
// TenMegabytes and must fall inside the DenseRange at the registration.
enum Shape { ManyKeys, ManySections, OneLongLine, LineBreaks };

// The loops stop at the first size at or above 10485760 bytes, so the result may run slightly
// over: "[Font]\n" is 7 bytes, and 1497966 of them make 10485762.
std::string TenMegabytes(Shape shape) {
    const size_t size = 10 * 1024 * 1024;
    std::string text;
    switch (shape) {
    case ManyKeys:
        text = "[Other]\n";
        while (text.size() < size) {
            // The growing length makes each key unique: the first is Key8, after the 8 bytes of
            // the section line, and the next is Key19.
            text += "Key" + std::to_string(text.size()) + "=value\n";
        }
        break;
    case ManySections:
        while (text.size() < size) {
            text += "[Font]\n";
        }
        break;
    case OneLongLine:
        text = "[Other]\nLong=" + std::string(size, 'x');
        break;
    case LineBreaks:
        text = std::string(size, '\n');
        break;
    }
    return text;
}

// What the generator does with its settings file, on a 10 MB file: open it, read the
// twelve keys, write them, update the file.
void BM_IniFileTenMegabytes(benchmark::State& state) {
    char folder[] = "/tmp/gdf_bench_XXXXXX";
    if (mkdtemp(folder) == nullptr) {
        state.SkipWithError("cannot create a temporary folder");
        return;
    }
    const std::string name = std::string(folder) + "/settings.ini";
    const std::string content = TenMegabytes(Shape(state.range(0)));
    const char* keys[] = {"Name", "Size", "Bold", "Italic", "Underline", "Strikeout", "Color"};
    for (auto _ : state) {
        state.PauseTiming();
        // Each pass starts from the made content, not from what the last update left. The
        // temporary stream is closed at the end of this statement, so the data is written out
        // before the timing resumes.
        std::ofstream(name, std::ios::binary) << content;
        state.ResumeTiming();
        TIniFile ini(name);
        for (const char* key : keys) {
            benchmark::DoNotOptimize(ini.ReadInteger("Font", key, 0));
        }
        for (const char* key : {"Left", "Top", "Width", "Height", "WindowState"}) {
            benchmark::DoNotOptimize(ini.ReadInteger("Window", key, 0));
        }
        for (const char* key : keys) {
            ini.WriteInteger("Font", key, 1);
        }
        for (const char* key : {"Left", "Top", "Width", "Height", "WindowState"}) {
            ini.WriteInteger("Window", key, 1);
        }
        ini.UpdateFile();
    }
    unlink(name.c_str());
    rmdir(folder);
}
BENCHMARK(BM_IniFileTenMegabytes)
    ->ArgName("shape")
    ->DenseRange(ManyKeys, LineBreaks)
    ->Unit(benchmark::kMillisecond);

} // namespace
