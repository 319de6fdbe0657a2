/*
 * Generates GD font files and preview pictures through the generator's core and compares them with
 * cells drawn straight from the font files, so the expected sizes and ink do not come from the
 * code under test. Each TEST walks a table of rows and hands the larger cases to a Check function
 * under a SCOPED_TRACE that names the row. Those functions return void because a failing ASSERT
 * leaves only the function it stands in, so the rows after it still run. Files go into a temporary
 * folder made for each check, whose listing also shows whether anything was left beside the font.
 */
#include "GeneratorTestSupport.h"

#include "FileFixtures.h"
#include "FreeTypeGlyphs.h"
#include "TestFaceSet.h"
#include "generator/core/CellMeasure.h"
#include "generator/core/FontFileGeneration.h"
#include "generator/core/GdfFileName.h"
#include "generator/core/PreviewPicture.h"
#include "text/FontFamilies.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <sys/stat.h>

using namespace gdf::gdfont;
using namespace gdf::text;
using namespace gdf::generator;

// Runs without a GUI application: the command-line tool uses the same code.

namespace {

// Packs an opaque pixel as 0xAARRGGBB, the form in which Picture values are compared: Rgb(247,
// 255, 255) is 0xFFF7FFFF. Each argument must be at most 255, or it spills into the channel above
// it.
constexpr uint32_t Rgb(uint32_t red, uint32_t green, uint32_t blue) {
    return 0xFF000000u | red << 16 | green << 8 | blue;
}

// Gives -1 when stat fails, which can never equal an expected size, as that is at least the 16
// bytes of the header.
int64_t FileSize(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? int64_t(st.st_size) : -1;
}

struct ExtensionRow {
    const char* name;
    const char* given;
    const char* forced;
};

// An extension other than .gdf is kept and .gdf is appended, never put in its place, so a file the
// user named is not mistaken for another. Only '/' ends a folder name here; a backslash or colon
// belongs to the file name, as on Linux.
const ExtensionRow ExtensionRows[] = {
    {"gdf", "/f/font.gdf", "/f/font.gdf"},
    {"upper case", "/f/FONT.GDF", "/f/FONT.GDF"},
    {"mixed case", "/f/font.GdF", "/f/font.GdF"},
    {"other extension", "/f/font.txt", "/f/font.txt.gdf"},
    {"no extension", "/f/font", "/f/font.gdf"},
    {"dot only in a folder", "/f/my.fonts/font", "/f/my.fonts/font.gdf"},
    {"backslash is part of the name", "/f/my.fonts\\font", "/f/my.fonts\\font.gdf"},
    {"colon is part of the name", "/f/c:font.gdf", "/f/c:font.gdf"},
    {"colon after the dot", "/f/font.gdf:x", "/f/font.gdf:x.gdf"},
    {"trailing dot", "/f/font.", "/f/font..gdf"},
    {"last of two extensions", "/f/font.gdf.txt", "/f/font.gdf.txt.gdf"},
    {"only A to Z are lowered", "/f/font.gd\u1E1E", "/f/font.gd\u1E1E.gdf"},
    {"hidden file named .gdf", "/f/.gdf", "/f/.gdf"},
};

// The source must name the file the font really resolves to, style included, because the expected
// metrics and ink are read from it.
struct FontRow {
    const char* name;
    TFont font;
    FontSource source;
};

// Mac Roman puts the per mille sign, the widest glyph of the DejaVu faces, at
// code 228, after every code a 224-character string of Western text reaches.
struct WidestRow {
    const char* name;
    TFont font;
    FontSource source;
    // Must be strictly wider than the other measured codes at the row's size; CheckWidest verifies
    // this before it measures.
    int widestCode;
};

std::vector<WidestRow> WidestRows() {
    return {
        {"Western, per mille at 137",
         FontOf("DejaVu Sans", -16, {}, ANSI_CHARSET),
         {"DejaVuSans.ttf", "cp1252"},
         137},
        {"Mac Roman, per mille at 228",
         FontOf("DejaVu Sans", -24, {}, MAC_CHARSET),
         {"DejaVuSans.ttf", "mac_roman"},
         228},
        {"Mac Roman, bold serif, per mille at 228",
         FontOf("DejaVu Serif", -16, TFontStyle::fsBold, MAC_CHARSET),
         {"DejaVuSerif-Bold.ttf", "mac_roman"},
         228},
    };
}

// First proves from the font file that the row's code is the single widest one, then checks that
// the measured cell is as wide as that code.
void CheckWidest(const WidestRow& row) {
    const TFont& font = row.font;
    const FontFileMetrics metrics = ReadFontFileMetrics(row.source.Path(), row.source.codec);
    // A negative height counts pixels per em, so -16 means 16. The rows must therefore use
    // negative heights.
    const int ppem = -font.Height;
    const int widest = metrics.Pixels(metrics.advances[size_t(row.widestCode)], ppem);
    for (int code = 0; code <= 255; ++code) {
        // Codes 1 to 31 are left out because they do not count towards the cell, while code 0
        // does.
        if ((code == 0 || code >= 32) && code != row.widestCode) {
            // With a tie, a measurement that overlooked the widest code would still give the right
            // width and the check would prove nothing.
            ASSERT_TRUE(metrics.Pixels(metrics.advances[size_t(code)], ppem) < widest) << code;
        }
    }

    TBitmap bitmap;
    bitmap.Canvas().Font = font;
    const TCellSize cell = MeasureCell(bitmap.Canvas(), AllCodes());
    ASSERT_EQ(cell.Width, widest);
    // Ascent and descent are turned into pixels separately and then added; converting their sum
    // could differ by a pixel.
    ASSERT_EQ(cell.Height,
              metrics.Pixels(metrics.winAscent, ppem) + metrics.Pixels(metrics.winDescent, ppem));
}

// Shared by the glyph check and the drawn-ahead check. Heights must be negative here too, since
// CheckGlyphs takes their negation as pixels per em.
std::vector<FontRow> GlyphRows() {
    return {
        // The design face is not installed; its substitute has a bold face of its own.
        {"design face, bold",
         FontOf("MS Sans Serif", -13, TFontStyle::fsBold, DEFAULT_CHARSET, clWindowText),
         {"DejaVuSans-Bold.ttf", "cp1252"}},
        {"italic, red, overhang cut off",
         FontOf("Liberation Serif", -20, TFontStyle::fsItalic, ANSI_CHARSET, clRed),
         {"LiberationSerif-Italic.ttf", "cp1252"}},
        {"underline and strikeout",
         FontOf("DejaVu Sans Mono", -15, TFontStyle::fsUnderline | TFontStyle::fsStrikeOut),
         {"DejaVuSansMono.ttf", "cp1252"}},
        {"symbol face", FontOf("Gdf Symbol", -20, {}, SYMBOL_CHARSET), {"GdfSymbol.ttf", "symbol"}},
    };
}

// Generates a file, then checks the callback count, the cell size, the header, the file length and
// the ink of the 224 cells in turn. The ink comes last because the expected cells are drawn at the
// cell size checked before.
void CheckGlyphs(const FontRow& row) {
    const TFont& font = row.font;
    TemporaryFolder dir;
    const std::string name = dir.FilePath("font.gdf");
    int cellsDone = 0;
    const TCellSize cell = GenerateFontFile(name, font, AllCodes(), [&cellsDone] { ++cellsDone; });
    ASSERT_EQ(cellsDone, 224);

    const FontFileMetrics metrics = ReadFontFileMetrics(row.source.Path(), row.source.codec);
    ASSERT_EQ(cell, ExpectedCellSize(metrics, -font.Height));
    const GdFont file = GdFont::Load(name);
    // The header holds the number of characters, the first code, and the cell's width and height.
    ASSERT_EQ(file.Header(), (GdFontHeader{224, 32, cell.Width, cell.Height}));
    // A 16-byte header is followed by one byte per pixel: cells of 10 x 19 would make 16 + 224 *
    // 190 = 42,576 bytes.
    ASSERT_EQ(FileSize(name), 16 + 224 * cell.Width * cell.Height);
    const FreeTypeFace face(row.source.Path(), -font.Height);
    const bool underline = font.Style.Contains(TFontStyle::fsUnderline);
    const bool strikeout = font.Style.Contains(TFontStyle::fsStrikeOut);
    // Guards against a vacuous pass: if the reference face drew nothing, blank cells in the file
    // would match it.
    bool anyInk = false;
    for (int code = 32; code <= 255; ++code) {
        const std::vector<uint8_t> expected = face.Cell(
            metrics.characters[size_t(code)], cell.Width, cell.Height, underline, strikeout);
        // Comparing inside ASSERT_TRUE reports the failing code alone instead of printing both
        // cells' bytes.
        ASSERT_TRUE(CellOf(file, code) == expected) << code;
        anyInk = anyInk || std::find(expected.begin(), expected.end(), 1) != expected.end();
    }
    ASSERT_TRUE(anyInk);
    // The font must be the only entry, so a successful run leaves no working file behind.
    ASSERT_EQ(Entries(dir.Path()), std::vector<std::string>{"font.gdf"});
}

// Cells drawn into memory, as gdfont generate draws a list, make the file drawn cell by cell.
void CheckDrawnAhead(const FontRow& row) {
    TemporaryFolder dir;
    const std::string streamed = dir.FilePath("streamed.gdf");
    const std::string ahead = dir.FilePath("ahead.gdf");
    const TGeneratedFont generated = GenerateFontFile(streamed, row.font, AllCodes());
    const TGeneratedCells cells = GenerateFontCells(row.font, AllCodes());
    // The casts reduce both results to their common TCellSize part, so only width and height are
    // compared here.
    ASSERT_EQ(static_cast<const TCellSize&>(cells), static_cast<const TCellSize&>(generated));
    ASSERT_EQ(cells.Inked, generated.Inked);
    // The cells in memory carry no header; the 16 bytes are added when WriteGeneratedCells writes
    // the file.
    ASSERT_EQ(cells.Bytes.size(), size_t(224 * cells.Width * cells.Height));
    WriteGeneratedCells(ahead, cells);
    ASSERT_EQ(ReadFile(ahead), ReadFile(streamed));
}

// Pairs a byte of the font's character set with the Unicode character whose glyph must stand in
// that byte's cell.
struct CharsetRow {
    const char* name;
    TFontCharset charset;
    int code;
    char32_t character;
};

// Each code means something else in Western text: 0xC0 is a Cyrillic A in the Russian set but an A
// with grave in the Western one, so ignoring the charset draws a different glyph.
const CharsetRow CharsetRows[] = {
    {"Western euro", ANSI_CHARSET, 0x80, 0x20AC},
    {"Cyrillic A", RUSSIAN_CHARSET, 0xC0, 0x0410},
    {"Central European L with stroke", EASTEUROPE_CHARSET, 0xA3, 0x0141},
    {"Greek Alpha", GREEK_CHARSET, 0xC1, 0x0391},
};

void CheckCharset(const CharsetRow& row) {
    const TFont font = FontOf("DejaVu Sans", -20, {}, row.charset);
    TemporaryFolder dir;
    const std::string name = dir.FilePath("font.gdf");
    const TCellSize cell = GenerateFontFile(name, font, AllCodes());

    // The codec stays empty because only the path is used; the row gives the Unicode character
    // directly.
    const FreeTypeFace face(FontSource{"DejaVuSans.ttf", {}}.Path(), 20);
    const std::vector<uint8_t> expected = face.Cell(row.character, cell.Width, cell.Height);
    // A blank expected cell would also match a character that was never drawn.
    ASSERT_TRUE(std::find(expected.begin(), expected.end(), 1) != expected.end());
    ASSERT_TRUE(CellOf(GdFont::Load(name), row.code) == expected);
}

struct FailedRow {
    const char* name;
    std::string chars;
    int failingCell; // the cell after which the callback fails; 0 for none
};

// Puts a file in place, makes generation throw, and requires the old bytes and nothing else in the
// folder. The new font may therefore replace the old one only after the last callback has
// returned.
void CheckFailed(const FailedRow& row) {
    TemporaryFolder dir;
    const std::string name = dir.FilePath("font.gdf");
    const std::string old(70000, '\x5A');
    ASSERT_TRUE(WriteFile(name, old));
    int cellsDone = 0;
    const int failingCell = row.failingCell;
    const auto afterEachCell = [&] {
        // The count is raised before the comparison, so it starts at 1 and a failingCell of 0
        // never matches. In that row the exception has to come from GenerateFontFile itself.
        if (++cellsDone == failingCell) {
            throw std::runtime_error("stopped");
        }
    };
    ASSERT_THROW(GenerateFontFile(name, FontOf("DejaVu Sans", -16), row.chars, afterEachCell),
                 std::exception);
    ASSERT_EQ(ReadFile(name), old);
    ASSERT_EQ(Entries(dir.Path()), std::vector<std::string>{"font.gdf"});
}

// Pads to two digits, 8 giving "08". Values above 255 give more digits and would break the byte
// layout CheckTiny builds from them.
std::string TwoHexDigits(int value) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%02x", value);
    return digits;
}

// Checks that a very small font still gives a file that agrees with its measured cell, and a
// preview of the size asked for.
void CheckTiny(const TFont& font) {
    TemporaryFolder dir;
    const std::string name = dir.FilePath("font.gdf");
    const TCellSize cell = GenerateFontFile(name, font, AllCodes());
    // Only the height is required to be at least 1; the width has no such check, because advances
    // can round to 0 at these sizes.
    ASSERT_TRUE(cell.Height >= 1);
    const std::string file = ReadFile(name);
    ASSERT_EQ(int64_t(file.size()), 16 + 224 * cell.Width * cell.Height);
    // Bytes 8 to 15 hold width and height as 32-bit little-endian numbers. Below 256 only the
    // first byte of each is used, so a width of 3 reads "03000000".
    ASSERT_EQ(ToHex(file.substr(8, 8)),
              TwoHexDigits(cell.Width) + "000000" + TwoHexDigits(cell.Height) + "000000");
    const Picture preview = PreviewOf(font, AllCodes(), 100, 40);
    ASSERT_EQ(preview.Width, 100);
    ASSERT_EQ(preview.Height, 40);
}

struct BackgroundRow {
    const char* name;
    TColor color;
    TColor background;
};

// Each channel is 255 minus the stored one: (1, 2, 3) gives (254, 253, 252). System colours are
// complemented by their stored value, not the colour they show, which is why clWindowText gives a
// red of 247 although its ink is black.
const BackgroundRow BackgroundRows[] = {
    {"clWindowText", clWindowText, RGBColor(247, 255, 255)},
    {"clBtnFace", clBtnFace, RGBColor(240, 255, 255)},
    {"black", clBlack, clWhite},
    {"white", clWhite, clBlack},
    {"mid grey", RGBColor(128, 128, 128), RGBColor(127, 127, 127)},
    {"each byte alone", RGBColor(1, 2, 3), RGBColor(254, 253, 252)},
};

struct ColumnsRow {
    const char* name;
    int pictureWidth;
    int cellWidth;
    int columns;
};

// The columns are the whole cells that fit, and at least one: 471 / 17 gives 27, and 9 / 10 would
// give 0 but counts as 1. A cell width of 0 must give 1 too, without a division by zero.
const ColumnsRow ColumnsRows[] = {
    {"design picture", 471, 17, 27},    {"exactly ten cells", 100, 10, 10},
    {"a strip left over", 109, 10, 10}, {"one cell", 10, 10, 1},
    {"narrower than a cell", 9, 10, 1}, {"cells without width", 471, 0, 1},
};

struct ColoursRow {
    const char* name;
    TColor color;
    uint32_t background;
    uint32_t ink;
};

// Mid grey is the closest case: its ink and background differ by just 1 in each channel and must
// still stay two separate colours.
const ColoursRow ColoursRows[] = {
    {"clWindowText", clWindowText, Rgb(247, 255, 255), Rgb(0, 0, 0)},
    {"black", clBlack, Rgb(255, 255, 255), Rgb(0, 0, 0)},
    {"white", clWhite, Rgb(0, 0, 0), Rgb(255, 255, 255)},
    {"mid grey", RGBColor(128, 128, 128), Rgb(127, 127, 127), Rgb(128, 128, 128)},
};

// DejaVu Sans Mono at 16 pixels per em: cells of 10 x 19 and no glyph that
// reaches outside its cell, so each cell of the sheet is its glyph alone.
struct LayoutRow {
    const char* name;
    int width;
    int height;
    int columns;
};

// In ten columns the 224 characters need 23 rows, the last holding four. Five rows show only the
// first 50, the strips of 7 and 4 pixels stay background, and a picture 6 pixels wide cuts its
// single column of cells.
const LayoutRow LayoutRows[] = {
    {"ten cells wide, every row", 100, 23 * 19, 10},
    {"ten cells wide, five high", 100, 5 * 19, 10},
    {"a strip right of the last column", 107, 23 * 19 + 4, 10},
    {"narrower than a cell", 6, 300, 1},
};

// Builds the whole expected picture from reference glyphs placed on a grid, then compares it pixel
// by pixel with the preview.
void CheckLayout(const LayoutRow& row) {
    const int width = row.width, height = row.height, columns = row.columns;
    const TFont font = FontOf("DejaVu Sans Mono", -16);
    const FontSource source{"DejaVuSansMono.ttf", "cp1252"};
    const int cw = 10, ch = 19;
    const FontFileMetrics metrics = ReadFontFileMetrics(source.Path(), source.codec);
    // Confirms the literal 10 x 19 against the font file, since the row sizes and the grid below
    // depend on it.
    ASSERT_EQ(ExpectedCellSize(metrics, 16), (TCellSize{cw, ch}));
    const FreeTypeFace face(source.Path(), 16);
    for (int code = 32; code <= 255; ++code) {
        // Ink reaching into a neighbouring cell would make the picture depend on drawing order,
        // which the expected picture does not model.
        ASSERT_TRUE(face.InkInsideTextCell(metrics.characters[size_t(code)]))
            << "premise: no overhang at " << code;
    }

    const Picture picture = PreviewOf(font, AllCodes(), width, height);
    ASSERT_EQ(picture.Width, width);
    ASSERT_EQ(picture.Height, height);
    std::vector<uint32_t> expected(size_t(width) * size_t(height), Rgb(255, 255, 255));
    for (int k = 0; k < 224; ++k) {
        const std::vector<uint8_t> ink = face.Cell(metrics.characters[size_t(32 + k)], cw, ch);
        // With ten columns, k = 37 is column 7 of row 3, so its cell starts at 70, 57.
        const int left = k % columns * cw, top = k / columns * ch;
        for (int y = 0; y < ch; ++y) {
            for (int x = 0; x < cw; ++x) {
                // The clipping keeps writes inside the vector; without the test on x, ink past the
                // right edge would land at the start of the next line.
                if (ink[size_t(y * cw + x)] && left + x < width && top + y < height) {
                    expected[size_t(top + y) * size_t(width) + size_t(left + x)] = Rgb(0, 0, 0);
                }
            }
        }
    }
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (picture.Pixel(x, y) != expected[size_t(y) * size_t(width) + size_t(x)]) {
                // Turns the pixel back into a code: 75, 60 in ten columns is row 3, column 7,
                // hence 32 + 30 + 7 = 69.
                FAIL() << "pixel " << x << ", " << y << " (cell of code "
                       << 32 + y / ch * columns + x / cw << ")";
            }
        }
    }
}

} // namespace

TEST(GeneratorCore, ExtensionIsForced) {
    for (const ExtensionRow& row : ExtensionRows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(ForceGdfExtension(row.given), row.forced);
    }
}

TEST(GeneratorCore, CellFitsTheWidestCharacter) {
    for (const WidestRow& row : WidestRows()) {
        SCOPED_TRACE(row.name);
        CheckWidest(row);
    }
}

TEST(GeneratorCore, CellsAreTheGlyphsAtTheTopLeft) {
    for (const FontRow& row : GlyphRows()) {
        SCOPED_TRACE(row.name);
        CheckGlyphs(row);
    }
}

TEST(GeneratorCore, CellsDrawnAheadWriteTheSameFile) {
    for (const FontRow& row : GlyphRows()) {
        SCOPED_TRACE(row.name);
        CheckDrawnAhead(row);
    }
}

TEST(GeneratorCore, CellsAreDrawnInTheFontsCharacterSet) {
    for (const CharsetRow& row : CharsetRows) {
        SCOPED_TRACE(row.name);
        CheckCharset(row);
    }
}

TEST(GeneratorCore, FailedGenerationLeavesTheOldFile) {
    const FailedRow rows[] = {
        {"failure after cell 100", AllCodes(), 100},
        {"failure after the last cell", AllCodes(), 224},
        {"not 224 characters", "ABC", 0},
    };
    for (const FailedRow& row : rows) {
        SCOPED_TRACE(row.name);
        CheckFailed(row);
    }
}

// At one to six pixels most advances round to 0, the first character's (code 0) too.
TEST(GeneratorCore, TinySizesGiveFilesOfTheMeasuredCell) {
    const std::vector<std::string> faces = ProportionalFamilies();
    // Makes sure the list of families was really filled; over an empty list the loop below would
    // pass without checking anything.
    ASSERT_TRUE(std::find(faces.begin(), faces.end(), "DejaVu Sans Condensed") != faces.end());
    // Pixels per em (negative heights, as the font dialog's sizes give them) and cell heights.
    for (const std::string& face : faces) {
        for (int height : {-1, -2, -3, -4, -5, -6, 1, 2, 3, 4, 5, 6}) {
            SCOPED_TRACE(face + ", " + std::to_string(height));
            CheckTiny(FontOf(face, height, height == -2 ? TFontStyle::fsItalic : TFontStyles()));
        }
    }
}

TEST(GeneratorCore, SmallestInkedSize) {
    struct Row {
        const char* name;
        std::string file; // a font file added for the row, or none
        TFont font;
        int size; // 0: none
    };
    const std::string emoji = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";
    const std::string blank = GDF_SOURCE_DIR "/tests/fonts/spare/GdfBlank.ttf";
    // Its one strike of 109 pixels scaled to 1 pixel per em leaves nothing.
    TFont emojiFont = FontOf("Noto Color Emoji", -1);
    // Replaces the height given above with a size in points, so that the search starts from 1
    // point.
    emojiFont.SetSize(1);
    TFont largest = FontOf("DejaVu Sans", -1);
    largest.SetSize(LargestTriedSize);
    // The search begins above the font's own size: -13 is 10 points at 96 pixels per inch, so an
    // inked face gives 11. A font already at LargestTriedSize leaves nothing to try, even though
    // it has ink.
    const Row rows[] = {
        {"Noto Color Emoji from 1 point", emoji, emojiFont, 2},
        {"an inked face: the next size", {}, FontOf("DejaVu Sans", -13), 11},
        {"no glyph for the codes, an empty missing-glyph shape", blank, FontOf("Gdf Blank", -1), 0},
        {"nothing tried above the largest size", {}, largest, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The font file must be added before the search, or the face name would not resolve to it.
        if (!row.file.empty()) {
            AddFontFile(row.file);
        }
        const std::optional<int> found = SmallestInkedSize(row.font, AllCodes());
        // No result is read as 0, which is no valid point size and so cannot be confused with a
        // size found.
        EXPECT_EQ(found.value_or(0), row.size);
        if (found) {
            // The size found draws.
            TFont at = row.font;
            at.SetSize(*found);
            EXPECT_TRUE(GenerateFontCells(at, AllCodes()).Inked);
        }
    }
}

TEST(GeneratorCore, PreviewBackgroundComplementsTheStoredColour) {
    for (const BackgroundRow& row : BackgroundRows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(PreviewBackground(row.color), row.background);
    }
}

TEST(GeneratorCore, PreviewColumns) {
    for (const ColumnsRow& row : ColumnsRows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(PreviewColumns(row.pictureWidth, row.cellWidth), row.columns);
    }
}

TEST(GeneratorCore, PreviewHasExactlyTwoColours) {
    for (const ColoursRow& row : ColoursRows) {
        SCOPED_TRACE(row.name);
        const TFont font =
            FontOf("MS Sans Serif", -13, TFontStyle::fsBold, DEFAULT_CHARSET, row.color);
        const Picture picture = PreviewOf(font, AllCodes(), 471, 180);
        EXPECT_EQ(picture.Width, 471);
        EXPECT_EQ(picture.Height, 180);
        // Equality of the sets demands both colours and no third, so smoothed edges with shades in
        // between would fail, and so would a picture without ink.
        EXPECT_EQ(PixelValues(picture), (std::set<uint32_t>{row.background, row.ink}));
    }
}

TEST(GeneratorCore, PreviewLaysTheCharactersOutRowByRow) {
    for (const LayoutRow& row : LayoutRows) {
        SCOPED_TRACE(row.name);
        CheckLayout(row);
    }
}
