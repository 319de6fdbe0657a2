#include "CliTestSupport.h"
#include "FileFixtures.h"
#include "MadeFonts.h"
#include "TestMount.h"
#include "TestRows.h"
#include "TestStrings.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iostream>
#include <ostream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

// Files from outside that once took gigabytes, ran for seconds, destroyed a file or wrote over
// the command's own input: each made here, each command run with the memory it may use
// bounded a little above what it needs.

namespace {

constexpr uint64_t MB = 1024 * 1024;

// A GD font file of the header given whose cells are a hole of zeros: 2 GB take no room.
bool WriteSparseFont(const std::string& path, int32_t nchars, int32_t w, int32_t h) {
    std::string header;
    for (const int32_t value : {nchars, int32_t{32}, w, h}) {
        for (int shift = 0; shift < 32; shift += 8) {
            header += char(uint32_t(value) >> shift & 0xFF);
        }
    }
    return WriteFile(path, header) &&
           truncate(path.c_str(), off_t(16 + int64_t{nchars} * w * h)) == 0;
}

// The made files, once for the program: the hostile fonts, 2 GB of cells each as a billion
// cells of 2 x 1 and as one cell of 46340 x 46340, and 64 MB whose C source is 128 MB.
class MadeFiles : public testing::Environment {
public:
    void SetUp() override {
        ASSERT_TRUE(Folder.Valid());
        ASSERT_TRUE(WriteHostileFonts(Folder.Path()));
        ASSERT_TRUE(WriteSparseFont(Folder.FilePath("cells.gdf"), 1073741823, 2, 1));
        ASSERT_TRUE(WriteSparseFont(Folder.FilePath("cell.gdf"), 1, 46340, 46340));
        ASSERT_TRUE(WriteSparseFont(Folder.FilePath("64mb.gdf"), 1, 8192, 8192));
        if (!DataBoundsApply()) {
            std::cerr << "AddressSanitizer's memory counts as the program's: no memory bounds\n";
        }
    }

    TemporaryFolder Folder;
};

MadeFiles* Made = nullptr;

std::string Placed(const std::string& text) {
    return ReplaceAll(text, "MADE/", Made->Folder.Path() + '/');
}

// The command (MADE: the folder of the made files; the run writes into MADE/out), the memory
// it may map, its exit code and what it says.
struct BoundedRow {
    std::string name;
    std::vector<std::string> arguments;
    int megabytes;
    int exitCode;
    std::string err;
    friend std::ostream& operator<<(std::ostream& out, const BoundedRow& row) {
        return out << row.name;
    }
};

std::vector<BoundedRow> BoundedRows() {
    const std::string bomb = "Cannot use the font file \"MADE/packed-bomb.pcf.gz\": it unpacks "
                             "to more than 32 MB, more than any font file holds.\n";
    const std::string tooLarge = " x 46340 pixels, more than 134217728 in all\n";
    return {
        // Once 13 s and 20 s: 1.8 GB unpacked afresh for every table before the last one read.
        {"faces of a packed font that unpacks to 40 MB",
         {"faces", "--font-file", "MADE/packed-bomb.pcf.gz"},
         100,
         1,
         "gdfont faces: " + bomb},
        {"convert of a packed font that unpacks to 40 MB",
         {"convert", "--font-file", "MADE/packed-bomb.pcf.gz", "-o", "MADE/out"},
         100,
         1,
         "gdfont convert: " + bomb},
        // Once 3.5 GB for a picture of the claimed strike.
        {"convert of a strike of 60000 pixels",
         {"convert", "--font-file", "MADE/strike-60000.bdf", "-o", "MADE/out"},
         100,
         1,
         "gdfont convert: Cannot use the font \"Gdf Strike 60000\". The font file "
         "\"MADE/strike-60000.bdf\" has a strike more than 4096 pixels high; a bitmap font's "
         "glyphs may be at most 4096 pixels each way.\n"},
        // Once 9.4 GB of kept runs for each height.
        {"convert of a checkered strike of 3000 pixels",
         {"convert", "--font-file", "MADE/checkered-3000.pcf", "--italic", "-o", "MADE/out"},
         200,
         0,
         ""},
        {"convert of the checkered strike at four heights at once",
         {"convert", "--font-file", "MADE/checkered-3000.pcf", "--height", "8,24,40,56", "-o",
          "MADE/out{h}"},
         600,
         0,
         ""},
        // Each command once read the 2 GB whole before it looked at the header.
        {"thumbnail of 2 GB of small cells",
         {"thumbnail", "MADE/cells.gdf", "MADE/out"},
         40,
         0,
         ""},
        {"render of 2 GB of small cells",
         {"render", "MADE/cells.gdf", "--text", "Ab\xc3\xbf", "-o", "MADE/out"},
         40,
         0,
         ""},
        {"sheet of it, too large a picture",
         {"sheet", "MADE/cells.gdf", "-o", "MADE/out"},
         40,
         1,
         "gdfont sheet: the picture would be 217 x 872415253 pixels, more than 134217728 in "
         "all\n"},
        {"thumbnail of one cell of 2 GB",
         {"thumbnail", "MADE/cell.gdf", "MADE/out"},
         40,
         1,
         "gdfont thumbnail: the picture would be 46340" + tooLarge},
        {"render of one cell of 2 GB",
         {"render", "MADE/cell.gdf", "--text", "AB", "-o", "MADE/out"},
         40,
         1,
         "gdfont render: the picture would be 92680" + tooLarge},
        {"export-c of 64 MB, read as it is written",
         {"export-c", "MADE/64mb.gdf", "--name", "gdFontLarge", "-o", "MADE/out.c"},
         40,
         0,
         ""},
    };
}

class BoundedRun : public testing::TestWithParam<BoundedRow> {};

} // namespace

TEST_P(BoundedRun, StaysWithinItsMemory) {
    const BoundedRow& row = GetParam();
    std::vector<std::string> arguments;
    for (const std::string& argument : row.arguments) {
        arguments.push_back(Placed(argument));
    }
    const GdfontRun run = RunGdfontWithin(arguments, uint64_t(row.megabytes) * MB);
    EXPECT_EQ(run.err, Placed(row.err));
    EXPECT_EQ(run.exitCode, row.exitCode);
    for (const std::string& name : Entries(Made->Folder.Path())) {
        if (name.starts_with("out")) {
            ASSERT_EQ(unlink(Made->Folder.FilePath(name).c_str()), 0);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(, BoundedRun, testing::ValuesIn(BoundedRows()), RowName());

// A target with a second name is written in place; with no room for the new source, both
// names keep the old bytes, and nothing else is left beside them.
TEST(CliHostileInput, ExportCInPlaceOnAFullDiskKeepsTheOldFile) {
    TemporaryFolder dir;
    ASSERT_TRUE(dir.Valid());
    const std::string disk = dir.FilePath("disk");
    ASSERT_EQ(mkdir(disk.c_str(), 0755), 0);
    TestMount mount;
    if (const std::string why = mount.Tmpfs(disk, "200k"); !why.empty()) {
        GTEST_SKIP() << why;
    }
    // 224 cells of 24 x 24 make 270 KB of source, more than the disk holds even without the
    // old file.
    WriteFont(dir.FilePath("font.gdf"), 224, 32, 24, 24, 224, Pattern);
    const std::string old(48 * 1024, 'o');
    ASSERT_TRUE(WriteFile(disk + "/font.c", old));
    ASSERT_EQ(link((disk + "/font.c").c_str(), (disk + "/twin.c").c_str()), 0);
    const GdfontRun run = RunGdfont(
        {"export-c", dir.FilePath("font.gdf"), "--name", "gdFontFull", "-o", disk + "/font.c"});
    EXPECT_EQ(run.err,
              "gdfont export-c: cannot write '" + disk + "/font.c': No space left on device\n");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(ReadFile(disk + "/font.c"), old);
    EXPECT_EQ(ReadFile(disk + "/twin.c"), old);
    EXPECT_EQ(Entries(disk), (std::vector<std::string>{"font.c", "twin.c"}));
}

namespace {

// The command; DIR is a folder holding font.gdf, a symbolic link to it (link.gdf), a second
// name of it (twin.h), font.pcf and two links to it (font13.pcf, font.pcf.gdf).
struct InputRow {
    std::string name;
    std::vector<std::string> arguments;
    std::string err;
    friend std::ostream& operator<<(std::ostream& out, const InputRow& row) {
        return out << row.name;
    }
};

std::string Refused(const std::string& command, const std::string& output,
                    const std::string& input) {
    return "gdfont " + command + ": '" + output + "' is the input file '" + input +
           "'; write to another file\nTry 'gdfont " + command + " --help'.\n";
}

std::vector<InputRow> InputRows() {
    return {
        // Once the font was replaced by the PNG, and the command said it had done well.
        {"sheet over its input",
         {"sheet", "DIR/font.gdf", "-o", "DIR/font.gdf"},
         Refused("sheet", "DIR/font.gdf", "DIR/font.gdf")},
        {"render over its input, named another way",
         {"render", "DIR/font.gdf", "--text", "A", "-o", "DIR/./font.gdf"},
         Refused("render", "DIR/./font.gdf", "DIR/font.gdf")},
        {"thumbnail over a link to its input",
         {"thumbnail", "DIR/font.gdf", "DIR/link.gdf"},
         Refused("thumbnail", "DIR/link.gdf", "DIR/font.gdf")},
        {"export-c over a second name of its input, as the header",
         {"export-c", "DIR/font.gdf", "--name", "gdFontX", "-o", "DIR/twin"},
         Refused("export-c", "DIR/twin.h", "DIR/font.gdf")},
        {"convert over its font file, in a list",
         {"convert", "--font-file", "DIR/font.pcf", "--height", "8,13", "-o", "DIR/font{h}.pcf"},
         Refused("convert", "DIR/font13.pcf", "DIR/font.pcf")},
        {"generate over its font file",
         {"generate", "--font-file", "DIR/font.pcf", "-o", "DIR/font.pcf"},
         Refused("generate", "DIR/font.pcf.gdf", "DIR/font.pcf")},
    };
}

class OutputNamingAnInput : public testing::TestWithParam<InputRow> {};

} // namespace

TEST_P(OutputNamingAnInput, IsRefused) {
    const InputRow& row = GetParam();
    TemporaryFolder dir;
    ASSERT_TRUE(dir.Valid());
    WriteFont(dir.FilePath("font.gdf"), 224, 32, 4, 6, 224, Pattern);
    const std::string font = ReadFile(dir.FilePath("font.gdf"));
    ASSERT_EQ(symlink("font.gdf", dir.FilePath("link.gdf").c_str()), 0);
    ASSERT_EQ(link(dir.FilePath("font.gdf").c_str(), dir.FilePath("twin.h").c_str()), 0);
    ASSERT_TRUE(WriteBytes(dir.FilePath("font.pcf"), MadePcf(MadeBitmapFont())));
    ASSERT_EQ(symlink("font.pcf", dir.FilePath("font13.pcf").c_str()), 0);
    ASSERT_EQ(symlink("font.pcf", dir.FilePath("font.pcf.gdf").c_str()), 0);
    const std::string pcf = ReadFile(dir.FilePath("font.pcf"));
    std::vector<std::string> arguments;
    for (const std::string& argument : row.arguments) {
        arguments.push_back(ReplaceAll(argument, "DIR/", dir.Path() + '/'));
    }
    const GdfontRun run = RunGdfont(arguments);
    EXPECT_EQ(run.err, ReplaceAll(row.err, "DIR/", dir.Path() + '/'));
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(ReadFile(dir.FilePath("font.gdf")), font);
    EXPECT_EQ(ReadFile(dir.FilePath("font.pcf")), pcf);
    EXPECT_EQ(Entries(dir.Path()), (std::vector<std::string>{"font.gdf", "font.pcf", "font.pcf.gdf",
                                                             "font13.pcf", "link.gdf", "twin.h"}));
}

INSTANTIATE_TEST_SUITE_P(, OutputNamingAnInput, testing::ValuesIn(InputRows()), RowName());

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    Made = new MadeFiles;
    testing::AddGlobalTestEnvironment(Made);
    return RUN_ALL_TESTS();
}
