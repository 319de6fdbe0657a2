/*
 * Runs the gdfont program as a child process for tests, and makes the font files and the working
 * folder they need. Both public runners go through Run, which sets the child's environment and
 * limits and turns its result into a GdfontRun. WriteFont asks a pixel rule, such as Pattern, for
 * each byte of a cell.
 */
#include "CliTestSupport.h"

#include "ChildProgram.h"
#include "SupportFailure.h"
#include "gdfont/TGdFontWriter.h"

#include <cstdlib>

#include <unistd.h>

using namespace gdf::gdfont;

namespace {

GdfontRun Run(const std::vector<std::string>& arguments, const std::string& outputFile, int seconds,
              uint64_t dataBytes) {
    ProgramOptions options;
    // Zero means no bound, which is also what RunGdfont passes.
    options.DataBytes = DataBoundsApply() ? dataBytes : 0;
    options.Unset = {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"};
    options.Set = {{"QT_QPA_PLATFORM_PLUGIN_PATH", "/nonexistent"}};
    options.OutputFile = outputFile;
    options.Seconds = seconds;
    std::vector<std::string> command = BuiltProgram(GDFONT_CLI_PATH);
    command.insert(command.end(), arguments.begin(), arguments.end());
    const ProgramRun program = RunProgram(command, options);
    GdfontRun run;
    if (!program.Finished) {
        run.err =
            (program.Late ? "gdfont was still running after " + std::to_string(seconds) + " s: "
                          : "gdfont did not finish normally: ") +
            program.Err;
        // exitCode is still -1 here and out empty; output the child had already written is
        // dropped.
        return run;
    }
    run.exitCode = program.ExitCode;
    run.out = program.Out;
    run.err = program.Err;
    return run;
}

} // namespace

GdfontRun RunGdfont(const std::vector<std::string>& arguments, const std::string& outputFile,
                    int seconds) {
    return Run(arguments, outputFile, seconds, 0);
}

GdfontRun RunGdfontWithin(const std::vector<std::string>& arguments, uint64_t dataBytes) {
    return Run(arguments, {}, 120, dataBytes);
}

bool DataBoundsApply() {
#if defined(__SANITIZE_ADDRESS__)
    return false;
#else
    return true;
#endif
}

void WriteFont(const std::string& path, int32_t nchars, int32_t offset, int32_t w, int32_t h,
               int cells, const PixelRule& pixel) {
    TGdFontWriter writer(path);
    writer.WriteHeader(nchars, offset, w, h);
    std::vector<uint8_t> cell;
    for (int i = 0; i < cells; ++i) {
        cell.clear();
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                // Row by row, a byte per pixel; the code is summed in 64 bits, so an offset near
                // the int32_t limit cannot overflow.
                cell.push_back(pixel(int64_t{offset} + i, x, y));
            }
        }
        writer.AppendCell(cell);
    }
    writer.Close();
}

uint8_t Pattern(int64_t code, int x, int y) {
    // Code 3 at x 1, y 0 gives 21 + 3 = 24, divisible by 4, so ink, and 255 because 3 divides the
    // code.
    if ((code * 7 + x * 3 + y * 5 + x * y) % 4 != 0) {
        return 0;
    }
    return code % 3 == 0 ? 255 : 1;
}

WorkingFolder::WorkingFolder(const std::string& folder) {
    // getcwd allocates the buffer, hence the free. If either call fails, FChanged stays false and
    // the destructor does nothing.
    if (char* before = getcwd(nullptr, 0)) {
        FBefore = before;
        free(before);
        FChanged = chdir(folder.c_str()) == 0;
    }
}

WorkingFolder::~WorkingFolder() {
    if (FChanged && chdir(FBefore.c_str()) != 0) {
        GDF_SUPPORT_FAIL("cannot return to " + FBefore);
    }
}
