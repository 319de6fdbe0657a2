/*
 * Checks how bitmap fonts are chosen, scaled and refused. A table of strike heights goes straight
 * to ChooseRasterStrike, while the other tests add a font file, draw through a canvas and look at
 * the measurements, the ink or the error text. The font file has to be added before its family is
 * drawn, because an unknown family is drawn with a substitute.
 */
#include "TextTestSupport.h"

#include "text/FontEngine.h"
#include "text/FontFamilies.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

using namespace gdf::text;

// Bitmap faces: which strike a height draws with, colour strikes, and broken bitmap fonts.

namespace {

struct StrikeRow {
    const char* name;
    std::vector<int> strikes;
    int wanted;
    int index;
    int factor;
};

std::vector<StrikeRow> StrikeRows() {
    const std::vector<int> fixed{13};
    // Several strikes can compete here: for 36, strike 18 doubled beats 32 as it is, and for 48
    // both 24 times 2 and 16 times 3 fit exactly, so the smaller factor wins. With 13 alone, a
    // height of 200 stops at 8 times, 104 pixels, although 15 times would still fit.
    const std::vector<int> terminus{12, 14, 16, 18, 20, 22, 24, 28, 32};
    return {
        {"its own height", fixed, 13, 0, 1},
        {"twice its height", fixed, 26, 0, 2},
        {"between, the strike as it is", fixed, 20, 0, 1},
        {"below every strike", fixed, 6, 0, 1},
        {"at most eight times", fixed, 200, 0, 8},
        {"one of several", terminus, 16, 2, 1},
        {"the nearest below", terminus, 31, 7, 1},
        {"doubled beats the largest", terminus, 36, 3, 2},
        {"the smaller factor on a tie", terminus, 48, 6, 2},
        {"below the smallest of several", terminus, 9, 0, 1},
    };
}

} // namespace

TEST(TextBitmaps, RasterStrikeFollowsThePlatformsRule) {
    for (const StrikeRow& row : StrikeRows()) {
        SCOPED_TRACE(row.name);
        const engine::StrikeChoice choice = engine::ChooseRasterStrike(row.strikes, row.wanted);
        EXPECT_EQ(choice.Index, row.index);
        EXPECT_EQ(choice.Factor, row.factor);
    }
}

// Noto Color Emoji has one strike of 109 pixels per em; at 16 pixels per em its glyphs are
// that strike scaled down, inside a cell of about 16 / 109 of the strike's.
TEST(TextBitmaps, ColourStrikeIsScaledToTheHeight) {
    const std::vector<std::string> names =
        AddFontFile("/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf");
    ASSERT_EQ(names, std::vector<std::string>{"Noto Color Emoji"});
    TBitmap bitmap;
    bitmap.SetSize(60, 40);
    TCanvas& canvas = bitmap.Canvas();
    canvas.Font = FontOf("Noto Color Emoji", -16);
    ASSERT_EQ(canvas.TextHeight("#"), 19); // the strike's 128-pixel cell at 16/109
    const int advance = canvas.TextWidth("#");
    ASSERT_TRUE(advance >= 18 && advance <= 21) << advance;
    canvas.TextOut(0, 0, "#");
    const int ink = InkPixels(PictureOf(bitmap));
    // The upper bound is the area of the whole cell, 19 rows by the advance, so a solid block
    // fails as well as an empty picture.
    ASSERT_TRUE(ink > 40 && ink < 19 * advance) << ink;
}

TEST(TextBitmaps, NegativeAdvanceIsAClearError) {
    const std::string file = GDF_SOURCE_DIR "/tests/fonts/spare/GdfNegative.pcf";
    ASSERT_EQ(AddFontFile(file), std::vector<std::string>{"Gdf Negative"});
    TBitmap bitmap;
    bitmap.SetSize(60, 40);
    bitmap.Canvas().Font = FontOf("Gdf Negative", 16);
    // The space still measures 8 pixels, so the error below comes from the glyph of "A" and not
    // from opening the face.
    ASSERT_EQ(bitmap.Canvas().TextWidth(" "), 8);
    try {
        bitmap.Canvas().TextOut(0, 0, "A");
        FAIL() << "a negative advance was drawn";
    } catch (const std::runtime_error& error) {
        ASSERT_EQ(std::string(error.what()),
                  "Cannot use the font \"Gdf Negative\". The font file \"" + file +
                      "\" gives glyph 2 an advance width of -8 pixels; text cannot be set "
                      "with a negative advance.");
    }
}
