/*
 * Runs one command line with two builds of gdfont and compares the folders they fill. A GD font is
 * written first by the native build, so the commands that read a font get the same input from
 * both. Each build then writes into an empty folder of its own, which is read back into memory as
 * names and bytes. The comparison goes file by file and reports the first byte that differs.
 */
#include "ChildProgram.h"
#include "CliTestSupport.h"
#include "FileFixtures.h"
#include "TestRows.h"
#include "TestStrings.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include <sys/stat.h>

// gdfont built for this processor writes what gdfont built for the machine the build runs on
// writes, byte for byte: each run below writes into OUT (a file, or a folder for a list of
// sizes) once with each, and every file the two write is compared. FONT stands for a GD font
// file written first, the same for both, for the commands that read one.

namespace {

using Strings = std::vector<std::string>;

// The output path must be the last argument, since the test looks there to tell a list of sizes
// from a single file.
struct SameBytesRow {
    std::string name;
    Strings arguments;
    friend std::ostream& operator<<(std::ostream& out, const SameBytesRow& row) {
        return out << row.name;
    }
};

// Given by path because its row reads the font through --font-file, not by a face name.
const std::string Noto = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";

// OUT and FONT are replaced wherever they occur inside an argument, so no other argument may
// contain them in capitals. A brace in the last argument marks a row that writes several files.
std::vector<SameBytesRow> SameBytesRows() {
    return {
        {"convert, the defaults", {"convert", "--face", "DejaVu Sans", "-o", "OUT"}},
        {"convert, bold italic underlined serif at 16 x 10",
         {"convert", "--face", "Liberation Serif", "--height", "16", "--width", "10", "--bold",
          "--italic", "--underline", "-o", "OUT"}},
        {"convert, a monospace face squeezed, struck out",
         {"convert", "--face", "DejaVu Sans Mono", "--height", "40", "--width", "9", "--strikeout",
          "-o", "OUT"}},
        {"convert, code page 1251", {"convert", "--codepage", "1251", "-o", "OUT"}},
        {"convert, a PCF bitmap face",
         {"convert", "--face", "Fixed", "--height", "13", "-o", "OUT"}},
        {"convert, an OpenType bitmap face doubled",
         {"convert", "--face", "Terminus", "--height", "32", "--width", "16", "-o", "OUT"}},
        {"convert, Type 1", {"convert", "--face", "C059", "--height", "30", "-o", "OUT"}},
        {"convert, a symbol face", {"convert", "--face", "Wingdings", "-o", "OUT"}},
        {"convert, a list of heights",
         {"convert", "--face", "Cantarell Light", "--height", "8,12,24,48,100", "-o", "OUT/{h}"}},
        {"generate, the defaults", {"generate", "-o", "OUT"}},
        {"generate, 12 points of a serif, italic",
         {"generate", "--face", "DejaVu Serif", "--size", "12", "--italic", "-o", "OUT"}},
        {"generate, Greek at 20 pixels per em",
         {"generate", "--face", "Liberation Sans", "--em-pixels", "20", "--charset", "greek", "-o",
          "OUT"}},
        {"generate, an OpenType bitmap face",
         {"generate", "--face", "Terminus", "--em-pixels", "16", "--bold", "-o", "OUT"}},
        {"generate, a colour strike scaled, from its file",
         {"generate", "--font-file", Noto, "--em-pixels", "24", "-o", "OUT"}},
        {"generate, a list of sizes",
         {"generate", "--face", "DejaVu Sans Condensed", "--size", "6,9,14,30", "-o",
          "OUT/{size}"}},
        {"render, a PNG",
         {"render", "FONT", "--text", "Hag 19 \u00E9!", "--scale", "3", "--fg", "#203040", "--bg",
          "#f0e0d0", "-o", "OUT"}},
        {"sheet, a PNG", {"sheet", "FONT", "--scale", "2", "-o", "OUT"}},
        {"thumbnail, a PNG", {"thumbnail", "--size", "128", "FONT", "OUT"}},
        {"export-c, C source", {"export-c", "FONT", "--name", "gdFontSame", "-o", "OUT"}},
    };
}

// Each file of the folder, by name, with its bytes.
std::vector<std::pair<std::string, std::string>> FilesIn(const std::string& folder) {
    std::vector<std::pair<std::string, std::string>> files;
    for (const std::string& name : Entries(folder)) {
        // The two lists are later compared index by index, so they rely on Entries giving both
        // folders in the same order.
        files.emplace_back(name, ReadFile(folder + '/' + name));
    }
    return files;
}

// Runs gdfont (the command) with the arguments, OUT and FONT put in; what it said on failure.
std::string RunWith(const Strings& gdfont, const Strings& arguments, const std::string& out,
                    const std::string& font) {
    Strings command = gdfont;
    for (const std::string& argument : arguments) {
        // OUT is replaced first, so the path put in for it is searched for FONT as well.
        command.push_back(ReplaceAll(ReplaceAll(argument, "OUT", out), "FONT", font));
    }
    ProgramOptions options;
    options.Seconds = 300;
    const ProgramRun run = RunProgram(command, options);
    // Anything on the error stream counts as a failure, even with exit code 0; a warning would
    // come back as "exit 0: " and its text. An empty string means success, which lets the caller's
    // assertion print the reason.
    return run.Succeeded() && run.Err.empty()
               ? std::string()
               : "exit " + std::to_string(run.ExitCode) + ": " + run.Err;
}

class SameBytesAsNative : public testing::TestWithParam<SameBytesRow> {};

} // namespace

TEST_P(SameBytesAsNative, WritesTheSameFiles) {
    const SameBytesRow& row = GetParam();
    TemporaryFolder dir;
    ASSERT_TRUE(dir.Valid());
    const std::string font = dir.FilePath("font.gdf");
    const Strings native{GDFONT_NATIVE_PATH};
    // The arguments already hold the real path, so nothing is given for the two placeholders.
    ASSERT_EQ(RunWith(native,
                      {"convert", "--face", "DejaVu Serif", "--height", "20", "--width", "11", "-o",
                       font},
                      "", ""),
              "");

    // For a list, "OUT/{h}" becomes "native/{h}" inside the temporary folder; for a single file,
    // "OUT" becomes "native/file". Either way the results land in the folder that is read back.
    const bool list = Contains(row.arguments.back(), "{");
    std::vector<std::vector<std::pair<std::string, std::string>>> written;
    for (const Strings& gdfont : {native, BuiltProgram(GDFONT_CLI_PATH)}) {
        // The native build runs first, while written is still empty, so written[0] is its output
        // and written[1] that of the build under test.
        const std::string out = dir.FilePath(written.empty() ? "native" : "built");
        ASSERT_EQ(mkdir(out.c_str(), 0777), 0);
        ASSERT_EQ(RunWith(gdfont, row.arguments, list ? out : out + "/file", font), "")
            << gdfont.front();
        written.push_back(FilesIn(out));
    }
    // Two empty folders would compare as equal, so the native run must have written something.
    ASSERT_FALSE(written[0].empty());
    ASSERT_EQ(written[0].size(), written[1].size());
    for (size_t i = 0; i < written[0].size(); ++i) {
        const auto& [name, bytes] = written[0][i];
        SCOPED_TRACE(name);
        ASSERT_EQ(written[1][i].first, name);
        // Likewise two empty or stunted files would match, so each must be longer than 16 bytes.
        ASSERT_TRUE(bytes.size() > 16) << bytes.size() << " bytes";
        size_t first = 0;
        // Stops at the first difference or at the end of the shorter file. For two files of 100
        // bytes that differ at offset 40, first ends as 40 and appears in the message.
        while (first < bytes.size() && first < written[1][i].second.size() &&
               bytes[first] == written[1][i].second[first]) {
            ++first;
        }
        // Needed besides the check below: if the built file were the native 100 bytes with 20 more
        // after them, first would still reach 100, and only the sizes would tell them apart.
        ASSERT_EQ(written[1][i].second.size(), bytes.size());
        ASSERT_EQ(first, bytes.size()) << "the files differ from byte " << first << " on";
    }
}

INSTANTIATE_TEST_SUITE_P(, SameBytesAsNative, testing::ValuesIn(SameBytesRows()), RowName());
