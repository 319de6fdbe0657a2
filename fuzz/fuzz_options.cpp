// Any command line for each of gdfont's commands, taken apart against that command's own
// option table, then run as gdfont runs it with the values it was given (render's text,
// scale and colours, sheet's, thumbnail's size, export-c's name, inspect's and faces' flags)
// but with every file it names replaced by one of this run's own: a small font to read, and
// an output in a private folder on tmpfs. convert and generate, whose files can be gigabytes,
// have their options read as they read them, and are not run. A command ends with its exit
// status, 0, 1 or 2, and what it writes is the whole of one file or nothing.
//
// Input: one byte choosing the command, then its arguments, separated by NUL bytes.

#include "FuzzTarget.h"

#include "cli/core/BatchOptions.h"
#include "cli/core/Commands.h"
#include "cli/core/EUsageError.h"
#include "cli/core/FontOptions.h"
#include "cli/core/Gdfont.h"
#include "cli/core/OptionValues.h"
#include "cli/core/TArguments.h"
#include "converter/core/CellSide.h"
#include "gdfont/TGdFontWriter.h"

#include <cstdlib>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

using namespace gdf::cli;
using namespace gdf::converter;

namespace {

std::string Folder;   // private, on tmpfs
std::string FontFile; // 224 cells of 3 x 5
std::string FaceFile; // a small TrueType font

// The command line rebuilt from what the parser read, with this run's files in place of the
// ones it names: the command's positionals are read first, then written (thumbnail's second).
std::vector<std::string> Rebuilt(const TCommand& command, const TArguments& parsed) {
    std::vector<std::string> line{command.Name};
    for (const TOption& option : command.Options) {
        const auto value = parsed.Value(option.Name);
        if (!value) {
            continue;
        }
        line.push_back(option.Name);
        if (!option.ValueName.empty()) {
            line.push_back(option.Name == "--output"      ? Folder + "/out"
                           : option.Name == "--font-file" ? FaceFile
                                                          : *value);
        }
    }
    line.push_back("--");
    for (size_t i = 0; i < parsed.Positionals().size(); ++i) {
        line.push_back(i == 0 ? FontFile : Folder + "/out");
    }
    return line;
}

// convert's and generate's values, read by the parsers those commands read them with.
void ReadSizeOptions(const TArguments& parsed) {
    (void)StyleOptions(parsed);
    (void)CodePageOption(parsed, 1252);
    for (const char* list : {"--height", "--size", "--em-pixels"}) {
        if (const auto text = parsed.Value(list)) {
            for (const std::string& item : SplitList(list, *text)) {
                if (std::string_view(list) == "--height") {
                    (void)ParseCellSide(item);
                } else {
                    (void)NumberValue(list, item, 1, 32767);
                }
            }
        }
    }
    if (const auto width = parsed.Value("--width")) {
        (void)ParseCellSide(*width);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("FONTCONFIG_FILE", GDF_FUZZ_FONTS_CONF, 1);
    char folder[] = "/dev/shm/gdf-fuzz-options-XXXXXX";
    if (!mkdtemp(folder)) {
        __builtin_trap();
    }
    Folder = folder;
    FontFile = Folder + "/font.gdf";
    gdf::gdfont::TGdFontWriter writer(FontFile);
    writer.WriteHeader(224, 32, 3, 5);
    std::vector<uint8_t> cell(15);
    for (int code = 32; code < 256; ++code) {
        for (size_t i = 0; i < cell.size(); ++i) {
            cell[i] = uint8_t((code >> (i % 8)) & 1);
        }
        writer.AppendCell(cell);
    }
    writer.Close();
    FaceFile = GDF_SOURCE_DIR "/tests/fonts/spare/GdfSpare.ttf";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) {
        return 0;
    }
    const std::vector<const TCommand*>& commands = Commands();
    const TCommand& command = *commands[data[0] % commands.size()];
    std::vector<std::string> arguments(1);
    for (size_t i = 1; i < size; ++i) {
        if (data[i] == 0) {
            arguments.emplace_back();
        } else {
            arguments.back() += char(data[i]);
        }
    }
    TArguments parsed;
    try {
        parsed = TArguments::Parse(command.Options, arguments);
    } catch (const EUsageError&) {
        return 0;
    }
    if (command.Name == "convert" || command.Name == "generate") {
        try {
            ReadSizeOptions(parsed);
        } catch (const std::runtime_error&) {
        }
        return 0;
    }
    std::ostringstream out;
    std::ostringstream err;
    const int status = RunGdfont(Rebuilt(command, parsed), out, err);
    if (status < 0 || status > 2 || (status != 0 && err.str().empty())) {
        __builtin_trap();
    }
    unlink((Folder + "/out").c_str());
    unlink((Folder + "/out.h").c_str());
    return 0;
}
