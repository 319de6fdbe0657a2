#include "cli/core/Commands.h"

#include "cli/core/BatchOptions.h"
#include "cli/core/CSource.h"
#include "cli/core/EUsageError.h"
#include "cli/core/FontInput.h"
#include "files/ReplacingFile.h"

using namespace gdf::files;
using namespace gdf::gdfont;

namespace gdf::cli {

namespace {

// Views the same characters as bytes without a copy, so the result is valid only while the text
// behind it lives. A temporary string passed within one full expression, as for the header below,
// lives long enough.
std::span<const uint8_t> Bytes(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// OUT.c gets OUT.h beside it; a name without ".c" gets ".h" appended.
std::string HeaderPath(const std::string& source) {
    // "src/font.c" gives "src/font.h" and "font" gives "font.h". A name that is nothing but ".c",
    // as in "src/.c", has no stem to keep and gives "src/.c.h".
    const bool dotC =
        source.size() > 2 && source.ends_with(".c") && source[source.size() - 3] != '/';
    return (dotC ? source.substr(0, source.size() - 2) : source) + ".h";
}

// The C source of the font file, made as its cells are read.
void WriteSource(const std::string& file, const GdFontHeader& header, const std::string& name,
                 const std::function<void(std::string_view)>& sink) {
    CSourceWriter writer(header, name, sink);
    if (!(ReadFontCells(file, [&](std::span<const uint8_t> cells) { writer.AddCells(cells); }) ==
          header)) {
        throw EGdFontError("GD font file \"" + file + "\" changed while it was read");
    }
    writer.Finish();
}

int ExportC(const TArguments& arguments, TConsole&) {
    const std::string name = arguments.Required("--name");
    if (!IsCIdentifier(name)) {
        throw EUsageError("--name: '" + name + "' is not a C identifier");
    }
    const std::string source = arguments.Required("--output");
    if (source == "-") {
        throw EUsageError("-o -: export-c writes two files, OUT.c and OUT.h; give OUT.c");
    }
    const std::string header = HeaderPath(source);

    const std::string& file = arguments.Positionals()[0];
    RequireNoInputReplaced({source, header}, {file});
    const GdFontHeader fontHeader = LoadFontHeader(file);
    const std::string headerText = CHeader(fontHeader, name);
    // Both files are complete in their temporaries before either replaces anything. A file
    // written in place is checked for room first, the source's length found by making it
    // once without writing it; the cells are read as they are written, never held whole.
    ReplacingFile headerFile(header);
    ReplacingFile sourceFile(source);
    headerFile.ExpectSize(headerText.size());
    if (sourceFile.InPlace()) {
        uint64_t length = 0;
        WriteSource(file, fontHeader, name,
                    [&](std::string_view piece) { length += piece.size(); });
        sourceFile.ExpectSize(length);
    }
    headerFile.Write(Bytes(headerText));
    WriteSource(file, fontHeader, name,
                [&](std::string_view piece) { sourceFile.Write(Bytes(piece)); });
    headerFile.Commit();
    sourceFile.Commit();
    return 0;
}

} // namespace

const TCommand& ExportCCommand() {
    static const TCommand command{
        "export-c",
        "FILE --name NAME -o OUT.c",
        "write a GD font file as C source for GD's built-in font structure",
        "Writes OUT.c, which defines the font as a gdFont with its data array and the\n"
        "getter \"gdFontPtr NAME(void)\", and OUT.h beside it, which declares the getter\n"
        "(an OUT without \".c\" gets OUT.h). Compile OUT.c with gd.h from libgd and draw\n"
        "with gdImageString(image, NAME(), x, y, text, colour). NAME must be a C\n"
        "identifier: letters, digits and '_', not starting with a digit, no keyword.\n",
        {
            {"--name", "", "NAME", "the name of the getter (required)"},
            {"--output", "-o", "OUT.c", "the C source file to write (required)"},
        },
        1,
        1,
        ExportC,
    };
    return command;
}

} // namespace gdf::cli
