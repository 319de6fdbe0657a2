/*
 * Renders whole lists of character cells with RenderCells and compares them with pictures obtained
 * another way. The tables hold the inputs and expected results, a Check function handles one row,
 * and the tests at the end loop over the rows. The expected pixels come from drawing the character
 * straight onto a canvas, from the face's missing glyph, or from a Python script that reads a
 * bitmap font's strike. Lists are indexed by character code minus FirstCode, and 255 is the white
 * background throughout. The fixture font has to be registered before anything is drawn with it,
 * which the test class does once for the suite.
 */
#include "BitmapPictures.h"
#include "ChildProgram.h"
#include "FixtureFonts.h"
#include "TestStrings.h"

#include "TestFaceSet.h"
#include "converter/core/CellSide.h"
#include "converter/core/GlyphCells.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace gdf::gdfont;
using namespace gdf::text;
using namespace gdf::converter;

namespace {

// How the reference lands in its cell: Copied moves pixels 1:1, Squeezed samples the full width
// into the cell's columns, Blank leaves the cell white.
enum class Fit { Copied, Squeezed, Blank };
// Bit values, so a row can combine them in a plain int and test each with &.
enum Style { Plain = 0, Italic = 1, Underline = 2 };

constexpr int Centred = -1; // the left column follows from the measured advance

// The grey value of a pixel of an 8-bit picture.
uint8_t Grey(const Picture& picture, int x, int y) {
    return uint8_t(picture.Pixel(x, y) & 0xFF);
}

// What the glyph's scratch image holds: the character drawn at (0, 0) on white, in an image
// of its text extent, twice as wide for italic.
Picture Reference(const std::string& face, int height, int styles, int code) {
    TBitmap scratch(TPixelFormat::pf8bit);
    TCanvas& canvas = scratch.Canvas();
    canvas.Font.Name = face;
    canvas.Font.Height = height;
    canvas.Font.Color = clBlack;
    canvas.Font.Style.Set(TFontStyle::fsItalic, styles & Italic);
    canvas.Font.Style.Set(TFontStyle::fsUnderline, styles & Underline);
    const char ch = char(code);
    const std::string_view text(&ch, 1);
    // The font must be fully set before this, because the measured advance decides the size of the
    // image and so what TextOut can leave in it.
    const int advance = canvas.TextWidth(text);
    // Doubling leaves room for slanted ink beyond the advance. CheckControls halves the width
    // again to recover the advance.
    scratch.SetSize(styles & Italic ? 2 * advance : advance, canvas.TextHeight(text));
    canvas.TextOut(0, 0, text);
    return PictureOf(scratch);
}

// The reference placed into a W x H cell from column `left`: 1:1, or sampled into `width`
// columns and at most H rows. One grey byte a pixel, row by row.
std::vector<uint8_t> Expected(const Picture& reference, int W, int H, Fit fit, int left,
                              int width) {
    std::vector<uint8_t> cell(size_t(W) * size_t(H), 255);
    if (fit == Fit::Blank || reference.Null()) {
        return cell;
    }
    // Text taller than the cell is compressed into H rows, while shorter text keeps its height and
    // leaves the rows below it white.
    const int rows = std::min(reference.Height, H);
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < width; ++x) {
            // Integer division rounds down, so the source column stays below reference.Width. With
            // a 50-pixel scratch image squeezed into 40 columns, the last column, 39, reads 39 *
            // 50 / 40 = 48.
            const int sourceX = fit == Fit::Copied ? x : x * reference.Width / width;
            // When the text is no taller than the cell, rows equals reference.Height and this
            // gives y itself, so only the columns are squeezed.
            const int sourceY = fit == Fit::Copied ? y : y * reference.Height / rows;
            // Nothing here checks the range: left + width must not exceed W, or pixels would spill
            // into the next row. CheckControls picks both values so that this holds.
            cell[size_t(y) * size_t(W) + size_t(left + x)] = Grey(reference, sourceX, sourceY);
        }
    }
    return cell;
}

class GlyphCellsTest : public testing::Test {
protected:
    // GoogleTest runs this once, before the first test of the suite. The rows that name the face
    // "Gdf Advances" depend on it.
    static void SetUpTestSuite() { ASSERT_TRUE(AddFixtureFont("GdfAdvances.ttf")); }
};

// One setting of the controls. H and W are the sides the two texts must parse to, and the last
// four fields describe the one cell compared pixel by pixel.
struct ControlsRow {
    const char* name;
    std::string face;
    std::string heightText;
    std::string widthText;
    int styles;
    int H;
    int W;
    // True when both texts parse, whatever the resulting size: the row "height 256" expects a
    // height of 0 and still true.
    bool saveEnabled;
    // The character whose cell is checked (0: none), its advance as measured, and where it goes.
    int code;
    // A negative value means that the advance is not checked, which suits faces whose exact widths
    // the test does not fix.
    int advance;
    Fit fit;
    int left;
};

// The rows pin down the parsing as well as the drawing. Numbers are reduced to one byte, so 300
// gives 300 - 256 = 44, 256 gives 0 and -1 gives 255. "$10" is hexadecimal 16. A leading blank is
// accepted but a trailing one is not, and a number too large for 32 bits does not parse at all.
std::vector<ControlsRow> ControlsRows() {
    const std::string dejaVu = "DejaVu Sans";
    const std::string fixture = "Gdf Advances";
    // clang-format off
    return {
        {"defaults, narrow glyph centred", dejaVu, "24", "12", 0, 24, 12, true, 'l', -1, Fit::Copied, Centred},
        {"defaults, wide glyph squeezed", dejaVu, "24", "12", 0, 24, 12, true, 'W', -1, Fit::Squeezed, 0},
        {"defaults, code 255", dejaVu, "24", "12", 0, 24, 12, true, 255, -1, Fit::Squeezed, 0},
        {"height abc", dejaVu, "abc", "12", 0, 0, 12, false, 'A', -1, Fit::Blank, 0},
        {"height 300", dejaVu, "300", "12", 0, 44, 12, true, 'l', -1, Fit::Copied, Centred},
        {"width $10", dejaVu, "24", "$10", 0, 24, 16, true, 'o', -1, Fit::Copied, Centred},
        {"italic, advance 10", fixture, "24", "40", Italic, 24, 40, true, 'A', 10, Fit::Copied, 10},
        {"italic, advance 25", fixture, "24", "40", Italic, 24, 40, true, 'B', 25, Fit::Squeezed, 0},
        {"underlined space", dejaVu, "24", "12", Underline, 24, 12, true, ' ', 7, Fit::Copied, 2},
        {"underline squeezed", dejaVu, "24", "12", Underline, 24, 12, true, 'M', -1, Fit::Squeezed, 0},
        {"difference of 5", fixture, "24", "12", 0, 24, 12, true, 'D', 7, Fit::Copied, 2},
        {"zero advance", fixture, "24", "12", 0, 24, 12, true, 'C', 0, Fit::Blank, 0},
        {"empty height", dejaVu, "", "12", 0, 0, 12, false, 0, -1, Fit::Blank, 0},
        {"width $ alone", dejaVu, "24", "$", 0, 24, 0, false, 0, -1, Fit::Blank, 0},
        {"width 0x alone", dejaVu, "24", "0x", 0, 24, 0, false, 0, -1, Fit::Blank, 0},
        {"height past 32 bits", dejaVu, "99999999999", "12", 0, 0, 12, false, 0, -1, Fit::Blank, 0},
        {"trailing blank", dejaVu, "24 ", "12", 0, 0, 12, false, 0, -1, Fit::Blank, 0},
        {"leading blank", dejaVu, " 24", "12", 0, 24, 12, true, 0, -1, Fit::Blank, 0},
        {"both invalid", dejaVu, "x", "y", 0, 0, 0, false, 0, -1, Fit::Blank, 0},
        {"height 256", dejaVu, "256", "12", 0, 0, 12, true, 0, -1, Fit::Blank, 0},
        {"width -1", dejaVu, "8", "-1", 0, 8, 255, true, 'W', -1, Fit::Copied, Centred},
    };
    // clang-format on
}

void CheckControls(const ControlsRow& row) {
    const int H = row.H, W = row.W, code = row.code, styles = row.styles;
    const Fit fit = row.fit;
    int left = row.left;
    CellSettings settings;
    settings.Face = row.face;
    const std::optional<int> heightSide = ParseCellSide(row.heightText);
    const std::optional<int> widthSide = ParseCellSide(row.widthText);
    // A text that does not parse becomes a side of 0, and rendering still has to deliver the full
    // list of cells with that side.
    settings.Height = heightSide.value_or(0);
    settings.Width = widthSide.value_or(0);
    settings.Italic = styles & Italic;
    settings.Underline = styles & Underline;
    TCellList cells = CreateCells();
    RenderCells(settings, cells);
    ASSERT_EQ(settings.Height, H);
    ASSERT_EQ(settings.Width, W);
    ASSERT_EQ(heightSide.has_value() && widthSide.has_value(), row.saveEnabled);
    ASSERT_EQ(cells.size(), size_t(CellCount));
    // The sizes are checked for the whole list, even in rows that compare the pixels of just one
    // character.
    for (const auto& cell : cells) {
        ASSERT_EQ(cell->Width(), W);
        ASSERT_EQ(cell->Height(), H);
    }
    // Rows without a character end here, having tested only the parsing and the cell sizes.
    if (code == 0) {
        return;
    }

    const Picture reference = Reference(row.face, H, styles, code);
    // Reference made the italic image twice the advance, so half its width is the measured
    // advance: an advance of 10 gives an image of 20.
    const int measured = (styles & Italic) ? reference.Width / 2 : reference.Width;
    if (row.advance >= 0) {
        ASSERT_EQ(measured, row.advance);
    }
    const int scratchWidth = reference.Width;
    int width = std::min(scratchWidth, W);
    if (fit == Fit::Copied) {
        // Guards the row's premise. If an installed face had other metrics, the glyph might no
        // longer take the path the row is meant to exercise, and the failure says so before pixels
        // are compared.
        ASSERT_TRUE(scratchWidth <= W && reference.Height <= H) << "the glyph should fit its cell";
        // Without ink the comparison would be white against white and would prove nothing. The
        // underlined space passes because its line counts as ink.
        ASSERT_TRUE(InkPixels(reference) > 0);
        if (left == Centred) {
            // An odd remainder puts the extra white column on the right: a width of 7 in a cell of
            // 12 leaves 5, and 5 / 2 gives column 2.
            left = (W - scratchWidth) / 2;
        }
    } else if (fit == Fit::Squeezed) {
        ASSERT_TRUE(scratchWidth > W) << "the glyph should be wider than its cell";
        ASSERT_TRUE(InkPixels(reference) > 0);
    } else {
        width = 0;
    }

    const TBitmap& cell = *cells[size_t(code - FirstCode)];
    const std::vector<uint8_t> expected = Expected(reference, W, H, fit, left, width);
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            const int want = expected[size_t(y) * size_t(W) + size_t(x)];
            ASSERT_EQ(int(cell.ScanLine(y)[x]), want) << "pixel (" << x << ", " << y << ")";
        }
    }
}

// Face and size are fixed and just the code page varies, so cells from two calls can be compared
// as whole pictures.
TCellList CellsIn(int codePage) {
    CellSettings settings;
    settings.Face = "DejaVu Sans";
    settings.Height = 24;
    settings.Width = 16;
    settings.CodePage = codePage;
    TCellList cells = CreateCells();
    RenderCells(settings, cells);
    return cells;
}

// Asks fontconfig for the character set of the fixture font file, selected by path so that another
// installed copy of the face cannot answer.
bool DejaVuSansHas(char32_t character) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FILE,
                       reinterpret_cast<const FcChar8*>(GDF_TEST_FONT_DIR "/DejaVuSans.ttf"));
    FcObjectSet* objects = FcObjectSetBuild(FC_CHARSET, nullptr);
    FcFontSet* fonts = FcFontList(nullptr, pattern, objects);
    FcCharSet* charset = nullptr;
    // The charset belongs to the pattern inside the font set, so the answer has to be worked out
    // before the set is destroyed below.
    const bool has =
        fonts && fonts->nfont == 1 &&
        FcPatternGetCharSet(fonts->fonts[0], FC_CHARSET, 0, &charset) == FcResultMatch &&
        FcCharSetHasChar(charset, character);
    if (fonts) {
        FcFontSetDestroy(fonts);
    }
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return has;
}

// The bytes each code page leaves undefined, from the code pages' published tables.
struct UndefinedRow {
    const char* name;
    int codePage;
    std::vector<int> undefined;
};

const UndefinedRow UndefinedRows[] = {
    {"1252", 1252, {0x81, 0x8D, 0x8F, 0x90, 0x9D}},
    {"1253",
     1253,
     {0x81, 0x88, 0x8A, 0x8C, 0x8D, 0x8E, 0x8F, 0x90, 0x98, 0x9A, 0x9C, 0x9D, 0x9E, 0x9F, 0xAA,
      0xD2, 0xFF}},
    {"1255", 1255, {0x81, 0x8A, 0x8C, 0x8D, 0x8E, 0x8F, 0x90, 0x9A, 0x9C, 0x9D, 0x9E, 0x9F,
                    0xCA, 0xD9, 0xDA, 0xDB, 0xDC, 0xDD, 0xDE, 0xDF, 0xFB, 0xFC, 0xFF}},
    {"1257", 1257, {0x81, 0x83, 0x88, 0x8A, 0x8C, 0x90, 0x98, 0x9A, 0x9C, 0x9F, 0xA1, 0xA5}},
    {"874", 874, {0x81, 0x82, 0x83, 0x84, 0x86, 0x87, 0x88, 0x89, 0x8A, 0x8B, 0x8C,
                  0x8D, 0x8E, 0x8F, 0x90, 0x98, 0x99, 0x9A, 0x9B, 0x9C, 0x9D, 0x9E,
                  0x9F, 0xDB, 0xDC, 0xDD, 0xDE, 0xFC, 0xFD, 0xFE, 0xFF}},
};

// Each undefined byte's cell is the face's missing glyph, which DejaVu Sans also draws for
// the Thai letters it lacks; never the Latin-1 letter of the byte's value.
void CheckUndefined(const UndefinedRow& row) {
    // The missing glyph is taken from a Thai letter, so the face must really lack that letter;
    // otherwise the picture below would show the letter itself.
    ASSERT_FALSE(DejaVuSansHas(U'\u0E01'));
    // Byte 0xA1 of code page 874 is U+0E01, the letter just checked.
    const Picture missing = PictureOf(*CellsIn(874)[0xA1 - FirstCode]);
    ASSERT_TRUE(InkPixels(missing) > 0);
    const TCellList cells = CellsIn(row.codePage);
    // Code page 28591 is ISO 8859-1, where a byte's value is also its Unicode code point.
    const TCellList latin1 = CellsIn(28591);
    for (int byte : row.undefined) {
        const Picture cell = PictureOf(*cells[size_t(byte - FirstCode)]);
        ASSERT_TRUE(cell == missing) << std::hex << byte;
        // Below 0xA0 Latin-1 has control codes rather than letters, so there is no letter to tell
        // the cell from.
        if (byte >= 0xA0) {
            ASSERT_NE(cell, PictureOf(*latin1[size_t(byte - FirstCode)])) << std::hex << byte;
        }
    }
}

// One bitmap font at one cell size. The face selects the font for RenderCells and the file gives
// the same font to the script, so both must mean the same strike.
struct StrikeRow {
    const char* name;
    std::string face;
    std::string file;
    int strike; // its height in pixels
    int W;
    int factor; // the cells are the strike's replicated this many times
};

std::vector<StrikeRow> StrikeRows() {
    const std::string fonts = GDF_TEST_FONT_DIR "/";
    return {
        {"6x13 PCF at 6 x 13", "Fixed", fonts + "6x13.pcf.gz", 13, 6, 1},
        {"Terminus OTB at 8 x 16", "Terminus", fonts + "terminus-normal.otb", 16, 8, 1},
        // No strike of 26: the 13 one doubled, in both directions.
        {"6x13 PCF at 12 x 26", "Fixed", fonts + "6x13.pcf.gz", 13, 12, 2},
    };
}

// At a strike's own height every cell is the character as the strike has it, read by
// Pillow; at a whole multiple of it, the strike's pixels replicated.
void CheckStrike(const StrikeRow& row) {
    const int strike = row.strike, W = row.W, factor = row.factor;
    // The script gets the unscaled cell size. For cells of 12 x 26 with factor 2 it is asked for 6
    // x 13.
    const ProgramRun pillow =
        RunProgram({"/usr/bin/python3", GDF_SOURCE_DIR "/tests/converter/strike-cells.py", row.file,
                    std::to_string(strike), std::to_string(W / factor), std::to_string(strike)});
    ASSERT_TRUE(pillow.Finished) << pillow.Err;
    ASSERT_EQ(pillow.ExitCode, 0) << pillow.Err;
    const std::vector<std::string> expected = Split(pillow.Out, '\n');
    // Each of the first CellCount lines is indexed below, so fewer would read past the end, while
    // extra pieces do no harm.
    ASSERT_TRUE(expected.size() >= size_t(CellCount));

    CellSettings settings;
    settings.Face = row.face;
    settings.Height = strike * factor;
    settings.Width = W;
    settings.CodePage = 1252;
    TCellList cells = CreateCells();
    RenderCells(settings, cells);
    int inkCells = 0;
    for (int i = 0; i < CellCount; ++i) {
        const TBitmap& cell = *cells[size_t(i)];
        std::string got;
        for (int y = 0; y < cell.Height(); ++y) {
            for (int x = 0; x < cell.Width(); ++x) {
                // Whatever is not pure white counts as ink, which reduces the grey cell to the
                // script's ones and zeros.
                got += cell.ScanLine(y)[x] != 255 ? '1' : '0';
            }
        }
        std::string want;
        for (int y = 0; y < strike * factor; ++y) {
            for (int x = 0; x < W; ++x) {
                // The division by factor comes first, so neighbouring rows share a source row.
                // With W 12 and factor 2, pixel (7, 5) reads index 5 / 2 * 6 + 7 / 2 = 15.
                want += expected[size_t(i)][size_t(y / factor * (W / factor) + x / factor)];
            }
        }
        // Pillow's layout leaves out the soft hyphen, a character drawn only at a line break;
        // the strikes have a glyph for it, which the platform's text output draws.
        if (FirstCode + i == 0xAD) {
            continue;
        }
        ASSERT_EQ(got, want) << "code " << FirstCode + i;
        inkCells += Contains(want, "1");
    }
    // Two white cells also compare equal, so a minimum number of cells with ink shows that
    // characters were really drawn.
    ASSERT_TRUE(inkCells > 180);
}

struct TinyRow {
    std::string name;
    std::string face;
    int H;
    bool italic;
};

// Checks the cell sizes for the whole list, and whiteness where the reference image is empty.
// Other pixels are not compared at these heights.
void CheckTiny(const TinyRow& row) {
    const int H = row.H;
    CellSettings settings;
    settings.Face = row.face;
    const std::optional<int> height = ParseCellSide(std::to_string(H));
    const std::optional<int> width = ParseCellSide("5");
    // Both optionals are dereferenced next, so a failed parse has to stop the row here.
    ASSERT_TRUE(height && width);
    settings.Height = *height;
    settings.Width = *width;
    settings.Italic = row.italic;
    TCellList cells = CreateCells();
    RenderCells(settings, cells);
    for (int code = FirstCode; code < FirstCode + CellCount; ++code) {
        const TBitmap& cell = *cells[size_t(code - FirstCode)];
        ASSERT_EQ(cell.Width(), 5);
        ASSERT_EQ(cell.Height(), H);
        const Picture reference = Reference(row.face, H, row.italic ? Italic : Plain, code);
        if (reference.Null()) {
            ASSERT_EQ(InkPixels(PictureOf(cell)), 0) << "code " << code; // a white cell
        }
    }
}

} // namespace

TEST_F(GlyphCellsTest, CellsFollowTheControls) {
    // A fatal assertion returns only from CheckControls, so the remaining rows still run, and the
    // trace names the row that failed.
    for (const ControlsRow& row : ControlsRows()) {
        SCOPED_TRACE(row.name);
        CheckControls(row);
    }
}

TEST_F(GlyphCellsTest, UndefinedBytesAreTheMissingGlyph) {
    for (const UndefinedRow& row : UndefinedRows) {
        SCOPED_TRACE(row.name);
        CheckUndefined(row);
    }
}

TEST_F(GlyphCellsTest, StrikesGiveTheirOwnPixels) {
    for (const StrikeRow& row : StrikeRows()) {
        SCOPED_TRACE(row.name);
        CheckStrike(row);
    }
}

// Typing a height passes through its first digits: at heights this small many advances,
// the first character's (the space) among them, round to 0 pixels.
TEST_F(GlyphCellsTest, TinyHeightsGiveCellsOfTheirSize) {
    std::vector<TinyRow> rows;
    const std::vector<std::string> faces = ProportionalFamilies();
    // Ensures that the list of families was really filled, since an empty one would leave almost
    // nothing to test.
    ASSERT_TRUE(std::find(faces.begin(), faces.end(), "Cantarell Light") != faces.end());
    for (const std::string& face : faces) {
        // Height 3 is the one drawn in italic, which brings the doubled scratch width into the
        // tiny sizes without doubling the number of rows.
        for (int H = 1; H <= 6; ++H) {
            rows.push_back({face + ", " + std::to_string(H), face, H, H == 3});
        }
    }
    rows.push_back({"zero advances, height 1", "Gdf Advances", 1, false});
    for (const TinyRow& row : rows) {
        SCOPED_TRACE(row.name);
        CheckTiny(row);
    }
}
