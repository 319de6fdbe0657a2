/*
 * Checks that gdfont export-c turns a GD font file into C source that compiles without warnings
 * and draws the same pixels as the file. Each compile case exports a generated font, writes a
 * small C program around it, builds and runs that with the system's compiler and libgd, and
 * compares its PNG with PHP's drawing from the original file. A second group of cases gives names
 * that cannot be C identifiers and expects a refusal that writes nothing.
 */
#include "ChildProgram.h"
#include "CliTestSupport.h"
#include "FileFixtures.h"
#include "PhpGd.h"
#include "Picture.h"
#include "TestStrings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace {

using Strings = std::vector<std::string>;

// A program that draws the bytes with gdImageString through the exported font, as
// PhpImageString draws them through the file.
std::string DrawingProgram(const std::string& header, const std::string& name,
                           const std::string& text, int width, int height) {
    // The text goes into the program as decimal numbers, so quotes and backslashes need no
    // escaping. The cast makes \x96 come out as 150 and not as -106 where char is signed, and the
    // final 0 ends the string for gdImageString.
    std::string bytes;
    for (char c : text) {
        bytes += std::to_string(static_cast<unsigned char>(c)) + ", ";
    }
    // A new true-colour image is black, so it is filled with white first; black text would not
    // show otherwise.
    return "#include <stdio.h>\n"
           "#include \"gd.h\"\n"
           "#include \"" +
           header +
           "\"\n"
           "int main(int argc, char **argv)\n"
           "{\n"
           "    static unsigned char text[] = {" +
           bytes +
           "0};\n"
           "    gdImagePtr im = gdImageCreateTrueColor(" +
           std::to_string(width) + ", " + std::to_string(height) +
           ");\n"
           "    FILE *out;\n"
           "    if (argc != 2 || im == NULL)\n"
           "        return 1;\n"
           "    gdImageFilledRectangle(im, 0, 0, gdImageSX(im) - 1, gdImageSY(im) - 1,\n"
           "                           gdTrueColor(255, 255, 255));\n"
           "    gdImageString(im, " +
           name +
           "(), 0, 0, text, gdTrueColor(0, 0, 0));\n"
           "    out = fopen(argv[1], \"wb\");\n"
           "    if (out == NULL)\n"
           "        return 1;\n"
           "    gdImagePng(im, out);\n"
           "    return fclose(out) != 0;\n"
           "}\n";
}

// Whether the program ran in the folder and succeeded; output gets what it said on both of its
// channels.
bool Run(const Strings& command, const std::string& folder, std::string& output) {
    ProgramOptions options;
    options.Folder = folder;
    options.MergeErrors = true;
    options.Seconds = 120;
    const ProgramRun run = RunProgram(command, options);
    output = run.Out + run.Err;
    return run.Succeeded();
}

struct CompileRow {
    const char* name;
    std::array<int, 4> font; // nchars, offset, w, h
    std::string fontName;
    std::string output;
    std::string header;
    std::string text;
};

// The first font holds codes 32 to 126, the second 150 to 249. The second text has both ends of
// its range, \x96 and \xF9, and the blank, A and \xFF outside it. A .c output gets its header by a
// change of extension, while out.src has .h added.
const CompileRow CompileRows[] = {
    {"printable ASCII, bytes 0, 1 and 255",
     {95, 32, 7, 9},
     "gdFontMine",
     "mine.c",
     "mine.h",
     "/* */ \\ \"gd\" *A~"},
    {"offset past 127, codes outside the font",
     {100, 150, 4, 6},
     "_latin2_4x6",
     "out.src",
     "out.src.h",
     "\x96\xA0 A\xFF\xF9\xC0"},
};

void CheckCompiles(const CompileRow& row) {
    const std::array<int, 4>& font = row.font;
    TemporaryFolder dir;
    ASSERT_TRUE(dir.Valid());
    const std::string gdf = dir.FilePath("font.gdf");
    WriteFont(gdf, font[0], font[1], font[2], font[3], font[0], Pattern);

    const GdfontRun run =
        RunGdfont({"export-c", gdf, "--name", row.fontName, "-o", dir.FilePath(row.output)});
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_EQ(run.err, "");
    // Compared before main.c is written, so the folder holds just the font and the two exported
    // files. The list is sorted to match the order of Entries.
    Strings written{"font.gdf", row.header, row.output};
    std::sort(written.begin(), written.end());
    ASSERT_EQ(Entries(dir.Path()), written);

    const int width = font[2] * int(row.text.size()), height = font[3];
    ASSERT_TRUE(WriteFile(dir.FilePath("main.c"),
                          DrawingProgram(row.header, row.fontName, row.text, width, height)));
    std::string messages;
    // -x c has out.src compiled as C in spite of its extension, and -Werror turns any warning
    // about the exported code into a failure.
    ASSERT_TRUE(Run({"cc", "-std=c99", "-Wall", "-Wextra", "-pedantic", "-Werror", "-x", "c",
                     row.output, "main.c", "-lgd", "-o", "draw"},
                    dir.Path(), messages))
        << messages;
    ASSERT_TRUE(Run({dir.FilePath("draw"), "c.png"}, dir.Path(), messages)) << messages;

    const Picture drawn = ReadPng(dir.FilePath("c.png"));
    ASSERT_EQ(drawn.Width, width);
    ASSERT_EQ(drawn.Height, height);
    const Picture php = PhpImageString(gdf, row.text, width, height, "000000", "ffffff");
    ASSERT_FALSE(php.Null());
    ASSERT_EQ(drawn, php);
}

struct NameRow {
    const char* name;
    std::string fontName;
};

// The keyword row has only letters an identifier may have, so a check of the characters alone
// would let it through.
const NameRow NameRows[] = {
    {"empty", ""},
    {"leading digit", "9lives"},
    {"dash", "my-font"},
    {"blank", "my font"},
    {"comment end", "a*/b"},
    {"keyword", "static"},
    {"non-ASCII", "schrift\u00E4"},
};

void CheckName(const NameRow& row) {
    TemporaryFolder dir;
    ASSERT_TRUE(dir.Valid());
    const std::string gdf = dir.FilePath("font.gdf");
    WriteFont(gdf, 1, 65, 2, 2, 1, Pattern);
    const GdfontRun run =
        RunGdfont({"export-c", gdf, "--name", row.fontName, "-o", dir.FilePath("x.c")});
    ASSERT_EQ(run.exitCode, 2);
    ASSERT_TRUE(Contains(run.err, "is not a C identifier")) << run.err;
    // Neither x.c nor its header may exist: the name has to be refused before any output is
    // created.
    ASSERT_EQ(Entries(dir.Path()), Strings{"font.gdf"});
}

} // namespace

TEST(CliExportC, CompilesAndDrawsAsTheFile) {
    for (const CompileRow& row : CompileRows) {
        SCOPED_TRACE(row.name);
        CheckCompiles(row);
    }
}

TEST(CliExportC, NameMustBeACIdentifier) {
    for (const NameRow& row : NameRows) {
        SCOPED_TRACE(row.name);
        CheckName(row);
    }
}
