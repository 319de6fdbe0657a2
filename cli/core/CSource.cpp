/*
 * Writes a GdFont as C source for the GD library: a header that declares one function and a source
 * file that defines it. The source holds the cells as a byte array and a gdFont that points to it,
 * both static, so the function is the one external name. That name is pasted into the text
 * unchecked, so callers need one that IsCIdentifier accepts.
 */
#include "cli/core/CSource.h"

#include <algorithm>
#include <array>

using namespace gdf::gdfont;

namespace gdf::cli {

namespace {

std::string Description(const GdFont& font, const std::string& name) {
    const GdFontHeader& h = font.Header();
    return "/* GD font " + name + ": " + std::to_string(h.nchars) + " characters from " +
           std::to_string(h.offset) + ", " + std::to_string(h.w) + " x " + std::to_string(h.h) +
           " pixels. Made by gdfont export-c. */\n";
}

// A printable ASCII character to show beside its code; none that could end the comment
// or splice the line.
std::string Shown(int64_t code) {
    if (code < 33 || code > 126 || code == '\\' || code == '*' || code == '/') {
        return "";
    }
    return std::string(" '") + static_cast<char>(code) + "'";
}

} // namespace

bool IsCIdentifier(std::string_view name) {
    // The size must follow the list: too small does not compile, too large leaves empty entries at
    // the end.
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
    // Plain ranges rather than isalpha, whose answer depends on the locale and which is undefined
    // for negative char values.
    auto letter = [](char c) {
        return c == '_' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    };
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    // The empty test comes first because name[0] is read right after it.
    if (name.empty() || !letter(name[0]) ||
        !std::all_of(name.begin(), name.end(), [&](char c) { return letter(c) || digit(c); })) {
        return false;
    }
    return std::find(Keywords.begin(), Keywords.end(), name) == Keywords.end();
}

std::string CHeader(const GdFont& font, const std::string& name) {
    // The name is part of the guard, so the headers of several fonts can be included together:
    // "tiny" gives GDFONT_tiny_H.
    const std::string guard = "GDFONT_" + name + "_H";
    return Description(font, name) + "#ifndef " + guard + "\n#define " + guard +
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

void WriteCSource(const GdFont& font, const std::string& name,
                  const std::function<void(std::string_view)>& sink) {
    const GdFontHeader& h = font.Header();
    // The text goes to the sink in pieces, here and then a row at a time, so the whole source is
    // never held in memory. The order of the calls is the order of the file.
    sink(Description(font, name) + "#include \"gd.h\"\n\ngdFontPtr " + name +
         "(void);\n\nstatic const unsigned char " + name + "_data[] = {\n");
    std::string line;
    for (int i = 0; i < font.CellCount(); ++i) {
        // Widened before the addition, so that an offset near the top of the int range cannot
        // overflow.
        const int64_t code = int64_t{h.offset} + i;
        sink("\t/* " + std::to_string(code) + Shown(code) + " */\n");
        const auto cell = font.Cell(i);
        for (int y = 0; y < h.h; ++y) {
            line = "\t";
            for (int x = 0; x < h.w; ++x) {
                // Cells are stored row by row: in a cell 12 wide, x = 3 and y = 2 is byte 2 * 12 +
                // 3 = 27. Both factors are widened first so that the product is not computed in
                // int.
                line += std::to_string(cell[static_cast<size_t>(y) * static_cast<size_t>(h.w) +
                                            static_cast<size_t>(x)]);
                // The comma after the very last value is allowed in a C initializer, so the last
                // row needs no special case.
                line += ',';
            }
            line += '\n';
            sink(line);
        }
    }
    // gd.h declares the data as plain char *; GD only reads it.
    sink("};\n\nstatic gdFont " + name + "_font = {" + std::to_string(h.nchars) + ", " +
         std::to_string(h.offset) + ", " + std::to_string(h.w) + ", " + std::to_string(h.h) +
         ", (char *)" + name + "_data};\n\ngdFontPtr " + name + "(void)\n{\n\treturn &" + name +
         "_font;\n}\n");
}

} // namespace gdf::cli
