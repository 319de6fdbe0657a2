#include "CliTestSupport.h"
#include "FileFixtures.h"
#include "TestRows.h"
#include "TestStrings.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include <sys/stat.h>

// Fonts and names from outside that once made gdfont write files PHP cannot load, run for
// minutes, block, or print control characters: each case answers within its time bound with
// its message.

namespace {

const std::string Spare = GDF_SOURCE_DIR "/tests/fonts/spare/";

// In the arguments and messages, DIR is the test's folder and SPARE the fixture fonts'
// folder; the run writes into DIR, which holds "pipe", a named pipe no one writes to.
struct BadInputRow {
    std::string name;
    std::vector<std::string> arguments;
    int exitCode;
    std::string err;
    std::vector<std::string> written; // the files DIR holds afterwards, beside the pipe
    int seconds;
    friend std::ostream& operator<<(std::ostream& out, const BadInputRow& row) {
        return out << row.name;
    }
};

std::string Oversized(const std::string& option, const std::string& pixels,
                      const std::string& bytes) {
    return "gdfont generate: " + option + ": The cells of this font are " + pixels +
           " pixels: 224 of them make " + bytes +
           " bytes, more than the 2,147,483,647 bytes of cells PHP loads from a GD font file. "
           "Nothing was written; choose a smaller size.\n";
}

std::string Negative(const std::string& command) {
    return "gdfont " + command +
           ": Cannot use the font \"Gdf Negative\". The font file \"SPARE/GdfNegative.pcf\" gives "
           "glyph 2 an advance width of -8 pixels; text cannot be set with a negative advance.\n";
}

std::vector<BadInputRow> BadInputRows() {
    return {
        // 6400 x 8000 units at 16 units per em: 5200 x 6500 pixels at 13 pixels per em, once
        // 7.5 GB written in 46 s.
        {"an oversized cell: 16 units per em at 10 points",
         {"generate", "--font-file", "SPARE/GdfTinyEm.ttf", "-o", "DIR/font.gdf"},
         1,
         Oversized("--size 10", "5200 x 6500", "7,571,200,000"),
         {},
         5},
        // 1 pixel per em would do (400 x 500), but a list is written whole or not at all.
        {"an oversized cell in a list of sizes",
         {"generate", "--font-file", "SPARE/GdfTinyEm.ttf", "--em-pixels", "1,7", "-o",
          "DIR/{size}.gdf"},
         1,
         Oversized("--em-pixels 7", "2800 x 3500", "2,195,200,000"),
         {},
         5},
        // A cell one unit high: 600 units of advance are 8 pixels at 13 pixels per em.
        {"a cell 0 pixels high is refused",
         {"generate", "--font-file", "SPARE/GdfFlatCell.ttf", "-o", "DIR/font.gdf"},
         1,
         "gdfont generate: --size 10: The cells of this font are 8 x 0 pixels. PHP's "
         "imageloadfont() loads no GD font whose cells are empty. Nothing was written.\n",
         {},
         5},
        // Cells of 24 pixels are 24000 pixels per em; each glyph is 12000 x 19200 pixels, of
        // which the cells show a strip. Once 11 s.
        {"a cell one unit high, at a cell height of 24 pixels",
         {"convert", "--font-file", "SPARE/GdfFlatCell.ttf", "-o", "DIR/font.gdf"},
         0,
         "",
         {"font.gdf"},
         5},
        {"a negative advance: generate",
         {"generate", "--font-file", "SPARE/GdfNegative.pcf", "-o", "DIR/font.gdf"},
         1,
         Negative("generate"),
         {},
         5},
        {"a negative advance: convert",
         {"convert", "--font-file", "SPARE/GdfNegative.pcf", "-o", "DIR/font.gdf"},
         1,
         Negative("convert"),
         {},
         5},
        {"control characters in --face",
         {"convert", "--face", "DejaVu\nSans\t\a\x1b[2J", "-o", "DIR/font.gdf"},
         0,
         "gdfont convert: warning: no installed family is named 'DejaVu?Sans???[2J'; "
         "fontconfig draws it with 'DejaVu Sans'\n",
         {"font.gdf"},
         5},
        {"control characters in a font file's face names",
         {"convert", "--font-file", "SPARE/GdfControls.ttf", "--face", "Nope\r", "-o",
          "DIR/font.gdf"},
         2,
         "gdfont convert: --face: the font file has no face 'Nope?'; its faces are "
         "'Gdf?Control?Name?'\nTry 'gdfont convert --help'.\n",
         {},
         5},
        {"a named pipe as the font file",
         {"faces", "--font-file", "DIR/pipe"},
         1,
         "gdfont faces: Cannot use the font file \"DIR/pipe\": it is not a regular file.\n",
         {},
         5},
    };
}

class CliBadInput : public testing::TestWithParam<BadInputRow> {};

} // namespace

TEST_P(CliBadInput, AnswersInTime) {
    const BadInputRow& row = GetParam();
    TemporaryFolder dir;
    ASSERT_TRUE(dir.Valid());
    ASSERT_EQ(mkfifo(dir.FilePath("pipe").c_str(), 0644), 0);
    const auto placed = [&](const std::string& text) {
        return ReplaceAll(ReplaceAll(text, "DIR/", dir.Path() + '/'), "SPARE/", Spare);
    };
    std::vector<std::string> arguments;
    for (const std::string& argument : row.arguments) {
        arguments.push_back(placed(argument));
    }
    const GdfontRun run = RunGdfont(arguments, {}, row.seconds);
    ASSERT_EQ(run.err, placed(row.err));
    ASSERT_EQ(run.exitCode, row.exitCode);
    std::vector<std::string> written = row.written;
    written.push_back("pipe");
    ASSERT_EQ(Entries(dir.Path()), written);
}

INSTANTIATE_TEST_SUITE_P(, CliBadInput, testing::ValuesIn(BadInputRows()), RowName());
