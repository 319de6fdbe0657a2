#include "FileFixtures.h"
#include "MadeFonts.h"
#include "RunInChild.h"
#include "TestRows.h"
#include "TextTestSupport.h"

#include "text/FontFamilies.h"
#include "text/TBitmap.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>

using namespace gdf::text;

// Bitmap fonts from outside that once took seconds and gigabytes: a packed file that unpacks
// to gigabytes, strikes and glyphs tens of thousands of pixels large. Each is made here, written
// to a temporary folder and added as a dropped file is.

namespace {

class TextHostileFonts : public testing::Test {
protected:
    void TearDown() override {
        ForgetFontFiles();
        ClearFontCaches();
    }
};

// The text drawn at (0, 0) on a white width x height picture, that picture scaled into rect of
// a white canvas of canvasWidth x canvasHeight.
Picture StretchedPicture(const TFont& font, const std::string& text, int width, int height,
                         const TRect& rect, int canvasWidth, int canvasHeight) {
    TBitmap picture(TPixelFormat::pf8bit);
    picture.SetSize(width, height);
    picture.Canvas().Font = font;
    picture.Canvas().Brush.Style = TBrushStyle::bsClear;
    picture.Canvas().TextOut(0, 0, text);
    TBitmap canvas(TPixelFormat::pf8bit);
    canvas.SetSize(canvasWidth, canvasHeight);
    canvas.Canvas().StretchDraw(rect, picture.Pixels());
    return PictureOf(canvas);
}

Picture StretchedText(const TFont& font, const std::string& text, int width, int height,
                      const TRect& rect, int canvasWidth, int canvasHeight) {
    TBitmap canvas(TPixelFormat::pf8bit);
    canvas.SetSize(canvasWidth, canvasHeight);
    canvas.Canvas().Font = font;
    canvas.Canvas().Brush.Style = TBrushStyle::bsClear;
    canvas.Canvas().StretchTextOut(rect, width, height, text);
    return PictureOf(canvas);
}

} // namespace

namespace {

struct PackedRow {
    std::string name;
    uint64_t gap; // zero bytes before each of the file's five tables
    bool refused;
    friend std::ostream& operator<<(std::ostream& out, const PackedRow& row) {
        return out << row.name;
    }
};

const PackedRow PackedRows[] = {
    {"as packed fonts are", 0, false},
    {"30 MB, its tables far apart", uint64_t{6} << 20, false},
    {"35 MB", uint64_t{7} << 20, true},
};

class PackedFont : public TextHostileFonts, public testing::WithParamInterface<PackedRow> {};

} // namespace

// Unpacked past the limit it is refused, naming the file, before FreeType or fontconfig read
// it; below, it draws as the same font unpacked does.
TEST_P(PackedFont, UnpackingToMoreThanTheLimitIsRefused) {
    const PackedRow& row = GetParam();
    TemporaryFolder dir;
    ASSERT_TRUE(dir.Valid());
    MadeBitmapFont made;
    made.Family = "Gdf Packed";
    made.Gap = row.gap;
    const std::string packed = dir.FilePath("packed.pcf.gz");
    ASSERT_TRUE(WriteBytes(packed, Gzipped(MadePcf(made))));
    try {
        ASSERT_EQ(AddFontFile(packed), std::vector<std::string>{"Gdf Packed"});
        ASSERT_FALSE(row.refused);
    } catch (const std::runtime_error& error) {
        ASSERT_EQ(std::string(error.what()),
                  "Cannot use the font file \"" + packed +
                      "\": it unpacks to more than 32 MB, more than any font file holds.");
        ASSERT_TRUE(row.refused);
        return;
    }
    const Picture drawn = Drawn(FontOf("Gdf Packed", 8), "AB", 30, 10);
    ASSERT_GT(InkPixels(drawn), 0);
    ForgetFontFiles();
    ClearFontCaches();
    made.Gap = 0;
    const std::string plain = dir.FilePath("plain.pcf");
    ASSERT_TRUE(WriteBytes(plain, MadePcf(made)));
    ASSERT_EQ(AddFontFile(plain), std::vector<std::string>{"Gdf Packed"});
    ASSERT_EQ(drawn, Drawn(FontOf("Gdf Packed", 8), "AB", 30, 10));
}

INSTANTIATE_TEST_SUITE_P(, PackedFont, testing::ValuesIn(PackedRows), RowName());

namespace {

struct LargeBitmapRow {
    std::string name;
    std::string format;
    int cell;
    int advance;
    int glyphWidth;
    int glyphHeight;
    std::string error; // after the file's name; empty when it is drawn
    friend std::ostream& operator<<(std::ostream& out, const LargeBitmapRow& row) {
        return out << row.name;
    }
};

const LargeBitmapRow LargeBitmapRows[] = {
    {"BDF: a strike of 60000 pixels, 12 KB", "bdf", 60000, 60000, 8, 8,
     "has a strike more than 4096 pixels high"},
    {"BDF: a strike of 4097 pixels", "bdf", 4097, 8, 8, 8,
     "has a strike more than 4096 pixels high"},
    {"BDF: an advance of 4097 pixels", "bdf", 8, 4097, 8, 8,
     "gives glyph 1 an advance width of 4097 pixels"},
    {"PCF: a bitmap of 4097 x 8 pixels", "pcf", 8, 8, 4097, 8,
     "gives glyph 2 a bitmap of 4097 x 8 pixels"},
    {"PCF: a bitmap of 16 x 4097 pixels", "pcf", 4097, 16, 16, 4097,
     "has a strike more than 4096 pixels high"},
    {"PCF: a strike of 4096 pixels, glyphs of 4096 x 4096", "pcf", 4096, 4096, 4096, 4096, ""},
};

// Found by fuzz_font: a strike whose ascent and descent cancel out made a cell of -32767 pixels.
// A descent below zero counts as none: the strike of 10 - 4 = 6 pixels, four times in the 24
// asked for, has a cell of its ascent of 10 four times.
TEST_F(TextHostileFonts, StrikeOfNegativeDescentHasACellOfItsAscent) {
    TemporaryFolder dir;
    ASSERT_TRUE(dir.Valid());
    for (const auto& [ascent, descent, height] :
         {std::tuple{32767, -32767, -1}, std::tuple{10, -4, 40}}) {
        MadeBitmapFont made;
        made.Family = "Gdf Upside";
        made.Ascent = ascent;
        made.Descent = descent;
        made.GlyphHeight = 4;
        const std::string file = dir.FilePath("upside" + std::to_string(ascent) + ".pcf");
        ASSERT_TRUE(WriteBytes(file, MadePcf(made)));
        ASSERT_EQ(AddFontFile(file), std::vector<std::string>{"Gdf Upside"});
        TBitmap bitmap(TPixelFormat::pf8bit);
        bitmap.Canvas().Font = FontOf("Gdf Upside", 24);
        try {
            ASSERT_EQ(bitmap.Canvas().TextHeight("A"), height);
        } catch (const std::runtime_error& refusal) {
            ASSERT_EQ(height, -1);
            ASSERT_EQ(std::string(refusal.what()),
                      "Cannot use the font \"Gdf Upside\". The font file \"" + file +
                          "\" has a strike more than 4096 pixels high; a bitmap font's glyphs may "
                          "be at most 4096 pixels each way.");
        }
        ForgetFontFiles();
        ClearFontCaches();
    }
}

class LargeBitmap : public TextHostileFonts, public testing::WithParamInterface<LargeBitmapRow> {};

} // namespace

TEST_P(LargeBitmap, LargerThanTheLimitIsRefused) {
    const LargeBitmapRow& row = GetParam();
    TemporaryFolder dir;
    ASSERT_TRUE(dir.Valid());
    MadeBitmapFont made;
    made.Family = "Gdf Large";
    made.Ascent = row.cell - row.cell / 4;
    made.Descent = row.cell / 4;
    made.Advance = row.advance;
    made.GlyphWidth = row.glyphWidth;
    made.GlyphHeight = row.glyphHeight;
    made.FirstCode = 'A';
    made.LastCode = 'B';
    const std::string file = dir.FilePath("large." + row.format);
    ASSERT_TRUE(WriteBytes(file, row.format == "bdf" ? MadeBdf(made) : MadePcf(made)));
    ASSERT_EQ(AddFontFile(file), std::vector<std::string>{"Gdf Large"});
    TBitmap bitmap(TPixelFormat::pf8bit);
    bitmap.SetSize(40, 40);
    // Below its one strike at any height, as Tavrel asks for it.
    bitmap.Canvas().Font = FontOf("Gdf Large", 24);
    try {
        bitmap.Canvas().TextOut(0, 0, "AB");
        ASSERT_EQ(InkPixels(PictureOf(bitmap)), 40 * 40);
        ASSERT_EQ(row.error, "");
    } catch (const std::runtime_error& refusal) {
        ASSERT_EQ(std::string(refusal.what()),
                  "Cannot use the font \"Gdf Large\". The font file \"" + file + "\" " + row.error +
                      "; a bitmap font's glyphs may be at most 4096 pixels each way.");
    }
}

INSTANTIATE_TEST_SUITE_P(, LargeBitmap, testing::ValuesIn(LargeBitmapRows), RowName());

namespace {

struct StretchedRow {
    std::string name;
    std::string face;
    int height;
    TFontStyles style;
    int pictureWidth;
    int pictureHeight;
    TRect rect;
    friend std::ostream& operator<<(std::ostream& out, const StretchedRow& row) {
        return out << row.name;
    }
};

const StretchedRow StretchedRows[] = {
    {"outline, at its own size, moved", "DejaVu Sans", 40, {}, 30, 40, MakeRect(3, 2, 33, 42)},
    {"outline, squeezed both ways", "DejaVu Sans", 40, TFontStyle::fsBold | TFontStyle::fsItalic,
     60, 40, MakeRect(1, 0, 14, 17)},
    {"outline, lines, squeezed across, off the canvas's edges", "Liberation Serif", 48,
     TFontStyle::fsUnderline | TFontStyle::fsStrikeOut, 90, 48, MakeRect(-5, -3, 30, 40)},
    {"outline, stretched out", "DejaVu Serif", 12, {}, 10, 12, MakeRect(0, 0, 37, 29)},
    {"strike scaled by 3, squeezed down", "Fixed", 39, TFontStyle::fsBold | TFontStyle::fsItalic,
     36, 39, MakeRect(2, 1, 13, 20)},
    {"strike, squeezed across only", "Fixed", 15, {}, 27, 15, MakeRect(0, 0, 11, 15)},
    {"a checkered strike of 300 pixels, squeezed",
     "Gdf Checkered",
     300,
     {},
     300,
     300,
     MakeRect(4, 0, 27, 33)},
    {"a checkered strike, bold, squeezed down only", "Gdf Checkered", 300, TFontStyle::fsBold, 30,
     300, MakeRect(0, 0, 30, 31)},
};

class StretchTextOut : public TextHostileFonts, public testing::WithParamInterface<StretchedRow> {};

} // namespace

// Each destination pixel shows the pixel of the text's picture that StretchDraw samples,
// whichever way the text layer reaches it: kept runs, a part rendered afresh, or the bitmap's
// pixels looked at one by one.
TEST_P(StretchTextOut, IsTheStretchedPicture) {
    const StretchedRow& row = GetParam();
    TemporaryFolder dir;
    ASSERT_TRUE(dir.Valid());
    MadeBitmapFont checkered;
    checkered.Family = "Gdf Checkered";
    checkered.Ascent = 240;
    checkered.Descent = 60;
    checkered.Advance = 300;
    checkered.GlyphWidth = 290;
    checkered.GlyphHeight = 280;
    checkered.Checkered = true;
    const std::string file = dir.FilePath("checkered.pcf");
    ASSERT_TRUE(WriteBytes(file, MadePcf(checkered)));
    ASSERT_FALSE(AddFontFile(file).empty());
    const TFont font = FontOf(row.face, row.height, row.style);
    for (const std::string text : {"A", "g", "Wg"}) {
        const Picture expected =
            StretchedPicture(font, text, row.pictureWidth, row.pictureHeight, row.rect, 40, 45);
        ASSERT_GT(InkPixels(expected), 0) << text;
        // Drawn twice: the second time from what the first kept.
        for (int pass = 0; pass < 2; ++pass) {
            ASSERT_EQ(
                StretchedText(font, text, row.pictureWidth, row.pictureHeight, row.rect, 40, 45),
                expected)
                << text << ", pass " << pass;
        }
        ClearFontCaches();
    }
}

INSTANTIATE_TEST_SUITE_P(, StretchTextOut, testing::ValuesIn(StretchedRows), RowName());

// Found by fuzz_font_scripts: a PFB of 600 bytes whose first segment claims 4 GB had FreeType
// allocate them before it found no font. In a child whose data may grow by 256 MB at most.
TEST_F(TextHostileFonts, TypeOneSegmentLongerThanItsFileIsRefusedAtOnce) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer's shadow memory counts as the program's data";
#endif
    TemporaryFolder dir;
    ASSERT_TRUE(dir.Valid());
    const std::string file = dir.FilePath("claims.pfb");
    std::string bytes("\x80\x01\x8b\xfd\xff\xfb", 6);
    bytes += "%!PS-AdobeFont-1.0: GdfClaims 001.000\n";
    bytes.resize(600, ' ');
    ASSERT_TRUE(WriteBytes(file, bytes));
    // The child runs as nobody when the tests run as root.
    ASSERT_EQ(chmod(dir.Path().c_str(), 0755), 0);
    const std::string result = RunInChild([&]() -> std::string {
        rlimit limit;
        getrlimit(RLIMIT_DATA, &limit);
        limit.rlim_cur = rlim_t(MappedData() + (size_t(256) << 20));
        if (setrlimit(RLIMIT_DATA, &limit) != 0) {
            return "cannot bound the data";
        }
        try {
            AddFontFile(file);
            return "added";
        } catch (const std::runtime_error& error) {
            return error.what();
        }
    });
    ASSERT_EQ(result, "Cannot use the font file \"" + file + "\": unknown file format.");
}
