#include "cli/core/Commands.h"

#include "cli/core/BatchOptions.h"
#include "cli/core/EUsageError.h"
#include "cli/core/FontOptions.h"
#include "cli/core/OptionValues.h"
#include "cli/core/ParallelSizes.h"
#include "codepage/Ascii.h"
#include "codepage/CodePage.h"
#include "gdfont/GdFontCodes.h"
#include "generator/core/CellMeasure.h"
#include "generator/core/FontFileGeneration.h"
#include "generator/core/GdfFileName.h"
#include "text/Charsets.h"
#include "text/FontFamilies.h"
#include "text/FontSizes.h"
#include "text/TBitmap.h"

#include <algorithm>
#include <stdexcept>

using namespace gdf::gdfont;
using namespace gdf::text;
using namespace gdf::generator;
using namespace gdf::codepage;

namespace gdf::cli {

namespace {

// The font dialog's range of sizes, and the same at 96 dpi in pixels per em.
constexpr int MinPoints = MinDialogFontSize;
constexpr int MaxPoints = MaxDialogFontSize;
constexpr int MaxEmPixels = MaxDialogFontSize * 96 / 72;
// The bytes of cells a list of sizes may hold in memory while it is drawn.
constexpr size_t BatchMemory = size_t(512) << 20;

// The character set whose identifier (RUSSIAN_CHARSET) or name (Cyrillic) is given, in any
// case of its letters.
TFontCharset CharsetOption(const std::string& text) {
    for (const CharsetInfo& info : Charsets()) {
        if (EqualIgnoringAsciiCase(text, info.Identifier) ||
            EqualIgnoringAsciiCase(text, info.Name)) {
            return info.Charset;
        }
    }
    // The usage error's last line points to the help, which lists them.
    throw EUsageError("--charset: '" + text + "' is no character set");
}

int Generate(const TArguments& arguments, TConsole& console) {
    const std::string pattern = arguments.Required("--output");
    if (arguments.Has("--size") && arguments.Has("--em-pixels")) {
        throw EUsageError("--size and --em-pixels exclude each other");
    }
    if (arguments.Has("--charset") && arguments.Has("--codepage")) {
        throw EUsageError("--charset and --codepage exclude each other");
    }
    const bool inPixels = arguments.Has("--em-pixels");
    const char* sizeOption = inPixels ? "--em-pixels" : "--size";
    std::vector<int> sizes;
    for (const std::string& item :
         SplitList(sizeOption, arguments.Value(sizeOption).value_or("10"))) {
        sizes.push_back(NumberValue(sizeOption, item, inPixels ? 1 : MinPoints,
                                    inPixels ? MaxEmPixels : MaxPoints));
    }

    TFont font;
    font.Color = clBlack;
    font.Style = StyleOptions(arguments);
    if (const std::optional<std::string> charset = arguments.Value("--charset")) {
        font.Charset = CharsetOption(*charset);
    }
    font.CodePage = CodePageOption(arguments, 0);
    const int codePage = CodePageOf(font);
    LoadFontConfigurationFor(arguments);
    font.Name = FaceOption(arguments, console, "generate");

    // The cell size is known only once measured, and the names need it.
    const std::string chars = AllCodes();
    std::vector<TFont> fonts;
    std::vector<TOutputFields> items;
    TBitmap measure;
    for (int size : sizes) {
        if (inPixels) {
            font.Height = -size;
        } else {
            font.SetSize(size);
        }
        measure.Canvas().Font = font;
        const TCellSize cell = MeasureCell(measure.Canvas(), chars);
        // Every size before any file is written, so that a list is written whole or not at all.
        try {
            CheckCellSize(cell);
            if (cell.Width == 0 || cell.Height == 0) {
                throw std::runtime_error(
                    "The cells of this font are " + std::to_string(cell.Width) + " x " +
                    std::to_string(cell.Height) + " pixels. " + EmptyCellsMessage());
            }
        } catch (const std::runtime_error& error) {
            throw std::runtime_error(std::string(sizeOption) + " " + std::to_string(size) + ": " +
                                     error.what());
        }
        fonts.push_back(font);
        items.push_back({font.Name, cell.Width, cell.Height, size, codePage});
    }
    const std::vector<gdf::files::OutputFile> files =
        OutputFiles(pattern, items, ForceGdfExtension);
    if (const std::optional<std::string> fontFile = arguments.Value("--font-file")) {
        RequireNoInputReplaced(files, {*fontFile});
    }
    // A list draws one size a task, the cells in memory, and writes the files here in the
    // list's order, so messages and a failure come as they would one size at a time. Cells
    // drawn ahead wait for their turn, up to twice as many as threads: large cells draw on
    // fewer threads, and where even two would not fit, or for a single size, each file is
    // drawn and written cell by cell, as Ondrix does.
    size_t largest = 0;
    for (const TOutputFields& item : items) {
        largest = std::max(largest, size_t(*item.Width) * size_t(*item.Height) * size_t(CellCount));
    }
    const size_t threads = BatchMemory / (2 * std::max<size_t>(largest, 1));
    if (files.size() == 1 || threads < 2) {
        for (size_t i = 0; i < files.size(); ++i) {
            GenerateFontFile(files[i], fonts[i], chars);
        }
        return 0;
    }
    WriteFilesInOrder<TGeneratedCells>(
        files, [&](size_t i) { return GenerateFontCells(fonts[i], chars); },
        [](gdf::gdfont::TGdFontWriter& writer, const TGeneratedCells& cells) {
            WriteGeneratedCells(writer, cells);
        },
        threads);
    return 0;
}

std::string CharsetList() {
    std::string list;
    for (const CharsetInfo& info : Charsets()) {
        const std::string codePage = std::to_string(CharsetToCodePage(info.Charset));
        list += "  " + std::string(info.Identifier) + " (" + info.Name + "), code page ";
        if (info.Charset == DEFAULT_CHARSET) {
            list += "the system's ANSI one, here " + codePage;
        } else if (info.Charset == OEM_CHARSET) {
            list += "the system's OEM one, here " + codePage;
        } else {
            list += codePage;
        }
        list += "\n";
    }
    return list;
}

} // namespace

const TCommand& GenerateCommand() {
    static const TCommand command = [] {
        TCommand generate{
            "generate",
            "-o FILE [options]",
            "write a font as a GD font file whose cells fit it, as Ondrix does",
            "The cell is as wide as the widest and as high as the tallest character of the\n"
            "font; each character of codes 32 to 255 is drawn at the cell's top-left corner,\n"
            "and whatever reaches beyond the cell is cut off. The file is the one Ondrix's\n"
            "\"Generate fontfile\" writes for the same font.\n"
            "\n"
            "The size is in points at 96 dpi (--size), or in pixels per em (--em-pixels).\n"
            "Characters are bytes of the character set's code page, or of --codepage. The\n"
            "character sets, by identifier or by name in any case (default DEFAULT_CHARSET):\n" +
                CharsetList() +
                "\n"
                "--size and --em-pixels take a comma list (8,10,12) to write one file per size;\n"
                "FILE is then a pattern with {face}, {w}, {h}, {size} and {cp} for the face, the\n"
                "cell size, the size as given and the code page (\"{{\" and \"}}\" for braces),\n"
                "e.g. -o '{face}-{size}pt.gdf'. Every name is checked before a file is written.\n"
                "FILE gets \".gdf\" unless it ends in \".gdf\" already, in any case.\n",
            {
                {"--output", "-o", "FILE",
                 "the GD font file to write, a pattern, or - for the standard output (required)"},
                FaceOptionHelp(),
                FontFileOptionHelp(),
                {"--size", "", "POINTS",
                 "the size, 1 to 1638 points, or a comma list (default 10)"},
                {"--em-pixels", "", "N", "the size in pixels per em, 1 to 2184, or a comma list"},
            },
            0,
            0,
            Generate,
        };
        for (const TOption& option : StyleOptionsHelp()) {
            generate.Options.push_back(option);
        }
        generate.Options.push_back(
            {"--charset", "", "NAME", "the character set, e.g. RUSSIAN_CHARSET or Cyrillic"});
        generate.Options.push_back(CodePageOptionHelp());
        return generate;
    }();
    return command;
}

} // namespace gdf::cli
