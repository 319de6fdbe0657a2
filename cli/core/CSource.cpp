/*
 * Turns a GD font into C text that builds it into a program: a header declaring the getter, and a
 * source holding the cell bytes as a static array, a gdFont around it and the getter. The source
 * has to be made in order: the constructor opens the array, AddCells fills it, and Finish closes
 * it and adds the rest. These steps share one text buffer, which goes to the sink piece by piece.
 * The name is pasted in as it is, so it must have passed IsCIdentifier first.
 */
#include "cli/core/CSource.h"

#include <algorithm>
#include <array>

using namespace gdf::gdfont;

namespace gdf::cli {

namespace {

// Text is handed to the sink once it has grown to this size.
constexpr size_t PieceSize = 64 * 1024;

std::string Description(const GdFontHeader& h, const std::string& name) {
    return "/* GD font " + name + ": " + std::to_string(h.nchars) + " characters from " +
           std::to_string(h.offset) + ", " + std::to_string(h.w) + " x " + std::to_string(h.h) +
           " pixels. Made by gdfont export-c. */\n";
}

// A printable ASCII character to show beside its code; none that could end the comment
// or splice the line.
std::string Shown(int64_t code) {
    // The range leaves out the space and the control characters, and it makes the cast to char
    // below exact. Code 65 gives " 'A'", code 42 gives nothing.
    if (code < 33 || code > 126 || code == '\\' || code == '*' || code == '/') {
        return "";
    }
    return std::string(" '") + static_cast<char>(code) + "'";
}

} // namespace

bool IsCIdentifier(std::string_view name) {
    // The match is exact because C tells case apart: "int" is refused, "Int" passes. The array's
    // size is spelled out, so adding a keyword means raising the 59 too.
    static constexpr std::array<std::string_view, 59> Keywords = {
        "alignas",
        "alignof",
        "auto",
        "bool",
        "break",
        "case",
        "char",
        "const",
        "constexpr",
        "continue",
        "default",
        "do",
        "double",
        "else",
        "enum",
        "extern",
        "false",
        "float",
        "for",
        "goto",
        "if",
        "inline",
        "int",
        "long",
        "nullptr",
        "register",
        "restrict",
        "return",
        "short",
        "signed",
        "sizeof",
        "static",
        "static_assert",
        "struct",
        "switch",
        "thread_local",
        "true",
        "typedef",
        "typeof",
        "typeof_unqual",
        "union",
        "unsigned",
        "void",
        "volatile",
        "while",
        "_Alignas",
        "_Alignof",
        "_Atomic",
        "_BitInt",
        "_Bool",
        "_Complex",
        "_Decimal128",
        "_Decimal32",
        "_Decimal64",
        "_Generic",
        "_Imaginary",
        "_Noreturn",
        "_Static_assert",
        "_Thread_local",
    };
    auto letter = [](char c) {
        return c == '_' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    };
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    // The empty test comes first, since name[0] may not be read from an empty view. Letters and
    // digits are compared as ASCII ranges, so the locale has no say.
    if (name.empty() || !letter(name[0]) ||
        !std::all_of(name.begin(), name.end(), [&](char c) { return letter(c) || digit(c); })) {
        return false;
    }
    return std::find(Keywords.begin(), Keywords.end(), name) == Keywords.end();
}

std::string CHeader(const GdFontHeader& header, const std::string& name) {
    // The name keeps its case and is part of the guard, so the headers of two fonts can be
    // included together.
    const std::string guard = "GDFONT_" + name + "_H";
    return Description(header, name) + "#ifndef " + guard + "\n#define " + guard +
           "\n"
           "\n"
           "#include \"gd.h\"\n"
           "\n"
           "#ifdef __cplusplus\n"
           "extern \"C\" {\n"
           "#endif\n"
           "\n"
           "gdFontPtr " +
           name +
           "(void);\n"
           "\n"
           "#ifdef __cplusplus\n"
           "}\n"
           "#endif\n"
           "\n"
           "#endif\n";
}

CSourceWriter::CSourceWriter(const GdFontHeader& header, const std::string& name,
                             std::function<void(std::string_view)> sink)
    : FHeader(header), FName(name), FSink(std::move(sink)) {
    // The text ends inside the open array, so it is not valid C until Finish has run. The data is
    // static, which leaves the getter as the name other sources link to.
    FText = Description(header, name) + "#include \"gd.h\"\n\ngdFontPtr " + name +
            "(void);\n\nstatic const unsigned char " + name + "_data[] = {\n";
}

// The place in the font comes from FAdded alone, so a call may start or stop in the middle of a
// row or cell. Width and height must not be 0 once a byte arrives, as both divide.
void CSourceWriter::AddCells(std::span<const uint8_t> bytes) {
    const int64_t w = FHeader.w;
    const int64_t cellSize = w * FHeader.h;
    for (const uint8_t byte : bytes) {
        const int64_t inCell = FAdded % cellSize;
        if (inCell == 0) {
            // With 8 x 16 cells a cell takes 128 bytes. If the offset is 32, byte 4224 starts cell
            // 33, whose line reads 65 'A'.
            const int64_t code = int64_t{FHeader.offset} + FAdded / cellSize;
            FText += "\t/* " + std::to_string(code) + Shown(code) + " */\n";
        }
        if (inCell % w == 0) {
            FText += '\t';
        }
        // The byte in decimal, without the cost of a string of its own.
        if (byte >= 100) {
            // Leading zeros must be left out, because C reads 010 as octal 8. So 7 gives "7", and
            // 205 gives "2", then 20 % 10 = "0", then "5".
            FText += char('0' + byte / 100);
        }
        if (byte >= 10) {
            FText += char('0' + byte / 10 % 10);
        }
        FText += char('0' + byte % 10);
        FText += ',';
        if (inCell % w == w - 1) {
            FText += '\n';
        }
        ++FAdded;
        // Tested after each byte, so a piece runs only a few characters over PieceSize. It can end
        // in mid-line, and the sink has to join the pieces without anything between them.
        if (FText.size() >= PieceSize) {
            Flush();
        }
    }
}

// To be called once, after the last cell: each call appends the closing text again. The comma
// after the last number is allowed in a C initializer.
void CSourceWriter::Finish() {
    const GdFontHeader& h = FHeader;
    // gd.h declares the data as plain char *; GD only reads it.
    FText += "};\n\nstatic gdFont " + FName + "_font = {" + std::to_string(h.nchars) + ", " +
             std::to_string(h.offset) + ", " + std::to_string(h.w) + ", " + std::to_string(h.h) +
             ", (char *)" + FName + "_data};\n\ngdFontPtr " + FName + "(void)\n{\n\treturn &" +
             FName + "_font;\n}\n";
    Flush();
}

void CSourceWriter::Flush() {
    if (!FText.empty()) {
        // The sink gets a view of FText, which is cleared right after, so a sink that needs the
        // text later must copy it.
        FSink(FText);
        FText.clear();
    }
}

void WriteCSource(const GdFont& font, const std::string& name,
                  const std::function<void(std::string_view)>& sink) {
    CSourceWriter writer(font.Header(), name, sink);
    for (int i = 0; i < font.CellCount(); ++i) {
        writer.AddCells(font.Cell(i));
    }
    writer.Finish();
}

} // namespace gdf::cli
