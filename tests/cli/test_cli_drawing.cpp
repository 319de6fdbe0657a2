/*
 * Runs gdfont's render and sheet commands and checks the PNG files they write pixel by pixel. The
 * fonts are generated, with glyphs computed from the character code, so the expected pixels are
 * known in advance. Rendered text is compared with what PHP draws from the same font file and
 * bytes; the very wide picture and the sheet are compared with the pattern functions directly. The
 * fixture makes one font and folder before the first test, and tests that need other cells write
 * further fonts beside it.
 */
#include "CliTestSupport.h"
#include "FileFixtures.h"
#include "PhpGd.h"
#include "Picture.h"
#include "TestStrings.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using Strings = std::vector<std::string>;

// Codes 65 to 234: the space, punctuation and the last codes fall outside.
constexpr int Offset = 65;
constexpr int Cells = 170;
constexpr int W = 5;
constexpr int H = 7;

constexpr uint32_t Ink = 0xFF000000u;
constexpr uint32_t Paper = 0xFFFFFFFFu;

// A cell that shows the bits of a number taken from its code, never 0, so that no two cells
// of 255 codes in a row look alike, and none is blank.
uint8_t CodeBits(int64_t code, int x, int y) {
    // The remainder plus 1 lies in 1 to 255, so it fits the eight bits the pixels cycle through.
    // Code 65 gives 66, binary 01000010, which inks bits 1 and 6: in the top row x = 1, in the
    // second x = 1 (bit 6) and x = 4 (9 % 8 = 1).
    return ((code % 255 + 1) >> ((x + y * W) % 8)) & 1;
}

// One font of the pattern for every case, in a folder the cases write their pictures into.
class CliDrawingTest : public testing::Test {
protected:
    // Runs once for the suite, so the tests rely on this font staying as it is and write others
    // under names of their own.
    static void SetUpTestSuite() {
        FDir = std::make_unique<TemporaryFolder>();
        ASSERT_TRUE(FDir->Valid());
        FFont = FDir->FilePath("font.gdf");
        WriteFont(FFont, Cells, Offset, W, H, Cells, Pattern);
    }
    static void TearDownTestSuite() { FDir.reset(); }

    static std::unique_ptr<TemporaryFolder> FDir;
    static std::string FFont;
};

std::unique_ptr<TemporaryFolder> CliDrawingTest::FDir;
std::string CliDrawingTest::FFont;

struct RenderRow {
    const char* name;
    std::string text;
    Strings options;
    std::string bytes; // what PHP is given
    std::string fg;
    std::string bg;
    std::string warning; // empty: nothing on stderr
};

// In the second row the literal of the bytes is split after \xDF, because a hex escape takes in
// every hex digit that follows and would swallow the e.
const RenderRow RenderRows[] = {
    {"blank steps for codes outside the font",
     "Hello, World!",
     {},
     "Hello, World!",
     "000000",
     "ffffff",
     ""},
    {"the system code page, 1252 here",
     "Gr\u00FC\u00DFe \u00E9",
     {},
     "Gr\xFC\xDF"
     "e \xE9",
     "000000",
     "ffffff",
     ""},
    {"--codepage 1251, colours",
     "\u0401\u0436\u0438\u043A",
     {"--codepage", "1251", "--fg", "#1A2b3c", "--bg", "#f0e0d0"},
     "\xA8\xE6\xE8\xEA",
     "1a2b3c",
     "f0e0d0",
     ""},
    {"--raw draws the bytes as given", "\u00E9", {"--raw"}, "\xC3\xA9", "000000", "ffffff", ""},
    {"a text that looks like an option", "-h", {}, "-h", "000000", "ffffff", ""},
    {"a character the code page lacks is a '?'",
     "A\u65E5B",
     {"--codepage", "1252"},
     "A?B",
     "000000",
     "ffffff",
     "1 character(s) of --text are not in code page 1252"},
};

struct SheetRow {
    const char* name;
    int offset;
};

// Both offsets end in the hex digit 8, so 30 codes begin in the middle of a row of 16 and touch
// three rows: 40 is 0x28 and 69 is 0x45.
const SheetRow SheetRows[] = {
    {"codes 40 to 69", 40},
    {"codes 2147483640 to 2147483669, past the int range", 2147483640},
};

} // namespace

TEST_F(CliDrawingTest, RenderIsImagestring) {
    for (const RenderRow& row : RenderRows) {
        SCOPED_TRACE(row.name);
        const std::string output = FDir->FilePath("render.png");
        Strings arguments{"render", FFont, "--text", row.text, "-o", output};
        arguments.insert(arguments.end(), row.options.begin(), row.options.end());
        const GdfontRun run = RunGdfont(arguments);
        EXPECT_EQ(run.exitCode, 0);
        if (row.warning.empty()) {
            EXPECT_EQ(run.err, "");
        } else {
            EXPECT_TRUE(Contains(run.err, row.warning)) << run.err;
        }

        const Picture drawn = ReadPng(output);
        EXPECT_EQ(drawn.Width, W * int(row.bytes.size()));
        EXPECT_EQ(drawn.Height, H);
        const Picture php =
            PhpImageString(FFont, row.bytes, drawn.Width, drawn.Height, row.fg, row.bg);
        EXPECT_FALSE(php.Null());
        EXPECT_EQ(drawn, php);
    }
}

TEST_F(CliDrawingTest, RenderScales) {
    const std::string output = FDir->FilePath("scaled.png");
    const GdfontRun run =
        RunGdfont({"render", FFont, "--text", "Ab c", "--scale", "3", "-o", output});
    ASSERT_EQ(run.exitCode, 0);
    const Picture drawn = ReadPng(output);
    ASSERT_EQ(drawn.Width, 3 * 4 * W);
    ASSERT_EQ(drawn.Height, 3 * H);
    const Picture php = PhpImageString(FFont, "Ab c", 4 * W, H, "000000", "ffffff");
    ASSERT_FALSE(php.Null());
    // Each font pixel becomes a block of 3 by 3, so integer division leads back to it: (59, 20),
    // the last pixel of 60 by 21, is held against (19, 6).
    for (int y = 0; y < drawn.Height; ++y) {
        for (int x = 0; x < drawn.Width; ++x) {
            ASSERT_EQ(drawn.Pixel(x, y), php.Pixel(x / 3, y / 3)) << x << ", " << y;
        }
    }
}

// libpng's writer, like its reader, refuses rows over 1,000,000 pixels unless told otherwise;
// the tool's own limit is the number of pixels.
TEST_F(CliDrawingTest, RenderWiderThanAMillionPixels) {
    const int w = 100, h = 2;
    const std::string font = FDir->FilePath("wide.gdf");
    WriteFont(font, 2, 'A', w, h, 2, Pattern);
    const std::string output = FDir->FilePath("wide.png");
    std::string text;
    for (int i = 0; i < 5001; ++i) {
        text += "AB";
    }
    const GdfontRun run = RunGdfont({"render", font, "--text", text, "-o", output}, {}, 20);
    ASSERT_EQ(run.err, "");
    ASSERT_EQ(run.exitCode, 0);

    const Picture drawn = ReadPng(output);
    ASSERT_EQ(drawn.Width, 1000200);
    ASSERT_EQ(drawn.Height, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < drawn.Width; ++x) {
            // The quotient picks the character and the remainder the column in its cell: x = 150
            // is column 50 of the first B.
            const bool inked = Pattern(text[size_t(x / w)], x % w, y) != 0;
            if (drawn.Pixel(x, y) != (inked ? Ink : Paper)) {
                FAIL() << "pixel (" << x << ", " << y << ") is wrong";
            }
        }
    }
}

// Looks for each cell, scaled, as a block of exactly its ink and background pixels, and
// holds the places found to a grid of 16 columns in code order.
TEST_F(CliDrawingTest, SheetShowsEveryCellInItsPlace) {
    for (const SheetRow& row : SheetRows) {
        SCOPED_TRACE(row.name);
        const int offset = row.offset;
        const int cells = 30, scale = 2;
        const std::string font = FDir->FilePath("sheet.gdf");
        WriteFont(font, cells, offset, W, H, cells, CodeBits);
        const std::string output = FDir->FilePath("sheet.png");
        const GdfontRun run = RunGdfont({"sheet", font, "--scale", "2", "-o", output});
        ASSERT_EQ(run.exitCode, 0);
        ASSERT_EQ(run.err, "");
        const Picture sheet = ReadPng(output);
        ASSERT_FALSE(sheet.Null());

        const int bw = W * scale, bh = H * scale;
        struct Place {
            int x;
            int y;
        };
        std::map<int64_t, Place> places;
        // Counted in 64 bits, since offset + cells would overflow an int in the second row.
        for (int64_t code = offset; code < int64_t{offset} + cells; ++code) {
            int found = 0;
            // Tries every position where a whole cell of 10 by 14 pixels fits, which also keeps
            // the reads inside the picture. The inner loops stop at the first pixel that differs.
            for (int top = 0; top + bh <= sheet.Height; ++top) {
                for (int left = 0; left + bw <= sheet.Width; ++left) {
                    bool match = true;
                    for (int y = 0; match && y < bh; ++y) {
                        for (int x = 0; match && x < bw; ++x) {
                            const bool inked = CodeBits(code, x / scale, y / scale) != 0;
                            match = sheet.Pixel(left + x, top + y) == (inked ? Ink : Paper);
                        }
                    }
                    if (match) {
                        ++found;
                        places[code] = Place{left, top};
                    }
                }
            }
            ASSERT_EQ(found, 1) << "code " << code;
        }

        // Columns by the code's last hex digit, rows by the rest; both in code order.
        std::map<int64_t, int> columnX, rowY;
        for (const auto& [code, place] : places) {
            // try_emplace keeps the place of the first code seen in a column or row, and later
            // codes must agree with it: 40 and 56 both end in the hex digit 8 and must share an x.
            columnX.try_emplace(code % 16, place.x);
            rowY.try_emplace(code / 16, place.y);
            ASSERT_EQ(place.x, columnX[code % 16]);
            ASSERT_EQ(place.y, rowY[code / 16]);
        }
        ASSERT_EQ(columnX.size(), size_t(16));
        ASSERT_EQ(rowY.size(), size_t(3));
        // The map runs in ascending key order, so a step of at least one cell width shows both
        // that the columns are in order and that none overlap.
        for (auto it = std::next(columnX.begin()); it != columnX.end(); ++it) {
            ASSERT_TRUE(it->second >= std::prev(it)->second + bw);
        }
        for (auto it = std::next(rowY.begin()); it != rowY.end(); ++it) {
            ASSERT_TRUE(it->second >= std::prev(it)->second + bh);
        }

        // Labels: ink above the first row of cells and left of the first column.
        auto hasInk = [&](int left, int top, int width, int height) {
            for (int y = top; y < top + height; ++y) {
                for (int x = left; x < left + width; ++x) {
                    if (sheet.Pixel(x, y) == Ink) {
                        return true;
                    }
                }
            }
            return false;
        };
        const int firstX = columnX.begin()->second, firstY = rowY.begin()->second;
        // Both strips leave out the corner. If the cells began at the very edge, a strip would be
        // empty and hasInk false, so a sheet without room for labels fails too.
        ASSERT_TRUE(hasInk(firstX, 0, sheet.Width - firstX, firstY));
        ASSERT_TRUE(hasInk(0, firstY, firstX, sheet.Height - firstY));
    }
}
