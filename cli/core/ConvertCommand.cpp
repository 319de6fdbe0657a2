#include "cli/core/Commands.h"

#include "cli/core/BatchOptions.h"
#include "cli/core/EUsageError.h"
#include "cli/core/FontOptions.h"
#include "cli/core/ParallelSizes.h"
#include "codepage/CodePage.h"
#include "converter/core/CellFile.h"
#include "converter/core/CellSide.h"
#include "converter/core/GlyphCells.h"
#include "generator/core/GdfFileName.h"
#include "platform/core/StrToInt.h"
#include "text/FontFamilies.h"

#include <ostream>

using namespace gdf::codepage;
using namespace gdf::text;
using namespace gdf::platform;
using namespace gdf::converter;
using namespace gdf::generator;

namespace gdf::cli {

namespace {

// A size text as the window's size boxes take it; the low 8 bits of its number are the
// cell side. A text the window would not save with is a usage error with the box's reason,
// and so is a side of 0, which the window saves as a file that PHP does not load.
int CellSide(std::string_view option, const std::string& text) {
    const std::optional<int> side = ParseCellSide(text);
    if (!side) {
        throw EUsageError(std::string(option) + ": " + NotAnIntegerMessage(text));
    }
    if (*side == 0) {
        throw EUsageError(
            std::string(option) + ": '" + Printable(text) +
            "' gives a side of 0 pixels (only the low 8 bits count): " + EmptyCellsMessage());
    }
    return *side;
}

// As the save dialog does with its default extension: ".gdf" goes onto a file name
// without a dot.
std::string WithGdfExtension(const std::string& name) {
    // "out" becomes "out.gdf", while "out.fnt" stays as it is.
    return FileExtension(name).empty() ? name + ".gdf" : name;
}

int Convert(const TArguments& arguments, TConsole& console) {
    const std::string pattern = arguments.Required("--output");
    CellSettings settings;
    const int width = CellSide("--width", arguments.Value("--width").value_or("12"));
    settings.Width = width;
    const std::vector<std::string> heights =
        SplitList("--height", arguments.Value("--height").value_or("24"));
    std::vector<int> cellHeights;
    for (const std::string& height : heights) {
        cellHeights.push_back(CellSide("--height", height));
    }
    const TFontStyles styles = StyleOptions(arguments);
    settings.Bold = styles.Contains(TFontStyle::fsBold);
    settings.Italic = styles.Contains(TFontStyle::fsItalic);
    settings.Underline = styles.Contains(TFontStyle::fsUnderline);
    settings.Strikeout = styles.Contains(TFontStyle::fsStrikeOut);
    settings.CodePage = CodePageOption(arguments, SystemAnsiCodePage());
    LoadFontConfigurationFor(arguments);
    settings.Face = FaceOption(arguments, console, "convert");

    std::vector<TOutputFields> items;
    for (int height : cellHeights) {
        items.push_back({settings.Face, width, height, std::nullopt, settings.CodePage});
    }
    const std::vector<gdf::files::OutputFile> files = OutputFiles(pattern, items, WithGdfExtension);
    if (const std::optional<std::string> fontFile = arguments.Value("--font-file")) {
        RequireNoInputReplaced(files, {*fontFile});
    }

    // One height a task, each with cells of its own; the files are put in place here, in the
    // list's order, so messages and a failure come as they would one height at a time.
    WriteFilesInOrder<TCellList>(
        files,
        [&](size_t i) {
            CellSettings sized = settings;
            sized.Height = cellHeights[i];
            TCellList cells = CreateCells();
            RenderCells(sized, cells);
            return cells;
        },
        [](gdf::gdfont::TGdFontWriter& writer, const TCellList& cells) {
            WriteCells(cells, writer);
        });
    return 0;
}

} // namespace

const TCommand& ConvertCommand() {
    static const TCommand command = [] {
        TCommand convert{
            "convert",
            "-o FILE [options]",
            "write a font as a GD font file of a given cell size, as Tavrel does",
            "Each character of codes 32 to 255 is drawn at the cell height and fitted into a\n"
            "cell of exactly WIDTH x HEIGHT pixels: copied and centred where it fits,\n"
            "squeezed where it is wider or taller, always from the cell's top row. The file\n"
            "is the one Tavrel's \"Save to File\" writes for the same settings.\n"
            "\n"
            "HEIGHT and WIDTH are read as Tavrel's size boxes read them: leading blanks, an\n"
            "optional sign, then decimal digits, or hexadecimal digits after \"$\", \"x\" or\n"
            "\"0x\"; of the number only the low 8 bits count, so 300 gives 44. A side of 0 (0,\n"
            "256, 512) is refused and nothing is written, as PHP loads no font of empty\n"
            "cells. Characters are bytes of the code page (default: the system's ANSI code\n"
            "page, from LC_ALL, LC_CTYPE or LANG).\n"
            "\n"
            "--height takes a comma list (12,16,24) to write one file per height; FILE is\n"
            "then a pattern with {face}, {w}, {h} and {cp} for the face, the cell size and\n"
            "the code page (\"{{\" and \"}}\" for braces), e.g. -o '{face}-{h}.gdf'. Every name\n"
            "is checked before a file is written. A FILE whose name has no dot gets \".gdf\".\n",
            {
                {"--output", "-o", "FILE",
                 "the GD font file to write, a pattern, or - for the standard output (required)"},
                FaceOptionHelp(),
                FontFileOptionHelp(),
                {"--height", "", "HEIGHT", "the cell height, or a comma list (default 24)"},
                {"--width", "", "WIDTH", "the cell width (default 12)"},
            },
            0,
            0,
            Convert,
        };
        for (const TOption& option : StyleOptionsHelp()) {
            convert.Options.push_back(option);
        }
        convert.Options.push_back(CodePageOptionHelp());
        return convert;
    }();
    return command;
}

} // namespace gdf::cli
