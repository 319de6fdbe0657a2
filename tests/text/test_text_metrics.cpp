#include "FontFileMetrics.h"
#include "TestStrings.h"
#include "TextTestSupport.h"

#include "text/TBitmap.h"
#include "text/TFont.h"

#include <gtest/gtest.h>

#include <climits>
#include <span>
#include <stdexcept>

using namespace gdf::text;

namespace {

const char* const CellFaces[] = {"DejaVu Sans", "Liberation Serif", "DejaVu Sans Mono"};

void CheckCellHeights(const std::string& face) {
    TBitmap bitmap;
    TCanvas& canvas = bitmap.Canvas();
    canvas.Font.Name = face;
    for (int height = 1; height <= 255; ++height) {
        canvas.Font.Height = height;
        ASSERT_EQ(canvas.TextHeight("W"), height);
        ASSERT_EQ(canvas.TextHeight(std::string(1, '\xC4')), height);
    }
}

struct EmRow {
    const char* name;
    const char* face;
    const char* file;
};

const EmRow EmRows[] = {
    {"DejaVu Sans Mono", "DejaVu Sans Mono", "DejaVuSansMono.ttf"},
    {"DejaVu Sans, an advance of its own for each letter", "DejaVu Sans", "DejaVuSans.ttf"},
};

// At as many pixels per em as the em has units, the pixels are the font units of the file:
// the advance of "M" and the Windows ascent plus descent. At half that, each is rounded.
void CheckPixelsPerEm(const EmRow& row) {
    const FontFileMetrics metrics =
        ReadFontFileMetrics(std::string(GDF_TEST_FONT_DIR "/") + row.file, "cp1252");
    const int em = metrics.unitsPerEm;
    ASSERT_TRUE(em > 0);
    TBitmap bitmap;
    TCanvas& canvas = bitmap.Canvas();
    canvas.Font.Name = row.face;
    canvas.Font.Height = -em;
    ASSERT_EQ(canvas.TextWidth("M"), metrics.advances['M']);
    ASSERT_EQ(canvas.TextHeight("M"), metrics.winAscent + metrics.winDescent);
    canvas.Font.Height = -em / 2;
    ASSERT_EQ(canvas.TextHeight("M"), metrics.Pixels(metrics.winAscent, em / 2) +
                                          metrics.Pixels(metrics.winDescent, em / 2));
}

// A size in points, the height it gives at the screen's 96 DPI, and the size read back.
struct SizeRow {
    const char* name;
    int points;
    int height;
    int size;
};

const SizeRow PointsRows[] = {
    {"8 pt", 8, -11, 8},
    {"10 pt", 10, -13, 10},
    {"12 pt", 12, -16, 12},
    {"36 pt", 36, -48, 36},
};

// Sizes read from outside: RoundedMulDiv answers an overflow with -1, as on Windows, and the
// negation wraps; the heights that result are refused when drawing.
const SizeRow AbsurdRows[] = {
    {"100000 pt", 100000, -133333, 100000},
    {"-12 pt: a cell height", -12, 16, -12},
    {"MulDiv overflows", INT32_MAX, 1, -1},
    {"MulDiv overflows below", INT32_MIN, 1, -1},
    {"MulDiv gives the smallest int", -1610612736, INT32_MIN, 1610612736},
};

void CheckSizes(std::span<const SizeRow> rows) {
    for (const SizeRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(ScreenPixelsPerInch(), 96);
        TFont font;
        font.SetSize(row.points);
        EXPECT_EQ(font.Height, row.height);
        EXPECT_EQ(font.Size(), row.size);
    }
}

int InkLeft(const Picture& image, int row) {
    for (int x = 0; x < image.Width; ++x) {
        if ((image.Pixel(x, row) & 0xFFFFFF) != 0xFFFFFF) {
            return x;
        }
    }
    return -1;
}

int InkColumns(const Picture& image) {
    int left = image.Width, right = -1;
    for (int y = 0; y < image.Height; ++y) {
        for (int x = 0; x < image.Width; ++x) {
            if ((image.Pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    return right - left + 1;
}

} // namespace

TEST(TextMetrics, PositiveHeightIsTheCellHeight) {
    for (const char* face : CellFaces) {
        SCOPED_TRACE(face);
        CheckCellHeights(face);
    }
}

TEST(TextMetrics, NegativeHeightIsPixelsPerEm) {
    for (const EmRow& row : EmRows) {
        SCOPED_TRACE(row.name);
        CheckPixelsPerEm(row);
    }
}

TEST(TextMetrics, HeightZeroSelectsTheDefaultSize) {
    TBitmap bitmap;
    TCanvas& canvas = bitmap.Canvas();
    canvas.Font.Name = "DejaVu Sans";
    canvas.Font.Height = 0;
    const int defaultHeight = canvas.TextHeight("A");
    canvas.Font.SetSize(12);
    ASSERT_EQ(defaultHeight, canvas.TextHeight("A"));
    ASSERT_TRUE(defaultHeight > 10);
}

TEST(TextMetrics, AbsurdHeightIsAClearError) {
    TBitmap bitmap;
    TCanvas& canvas = bitmap.Canvas();
    canvas.Font.Name = "DejaVu Sans";
    for (int height : {32768, -40000, INT32_MIN + 1, INT32_MIN}) {
        canvas.Font.Height = height;
        try {
            canvas.TextHeight("A");
            FAIL() << "an absurd height was accepted";
        } catch (const std::runtime_error& error) {
            ASSERT_TRUE(Contains(error.what(), "out of range")) << error.what();
        }
    }
    canvas.Font.Height = 32767;
    ASSERT_EQ(canvas.TextHeight("A"), 32767);
}

TEST(TextMetrics, SizeInPointsAtTheScreenDpi) {
    CheckSizes(PointsRows);
}

TEST(TextMetrics, AbsurdSizesGiveDefinedHeights) {
    CheckSizes(AbsurdRows);
}

// The fixture "Gdf Symbol" has no bold face, so bold is synthesised: one pixel
// more of ink and of advance at 24 pixels per em.
TEST(TextMetrics, SyntheticBoldWidensTheAdvance) {
    TBitmap bitmap;
    TCanvas& canvas = bitmap.Canvas();
    canvas.Font.Name = "Gdf Symbol";
    canvas.Font.Height = 24;
    const int regular = canvas.TextWidth("A");
    const Picture regularInk = Drawn(canvas.Font, "A");
    canvas.Font.Style = TFontStyle::fsBold;
    ASSERT_EQ(canvas.TextWidth("A"), regular + 1);
    ASSERT_EQ(InkColumns(Drawn(canvas.Font, "A")), InkColumns(regularInk) + 1);
}

// The test set has no oblique DejaVu Sans: italic leans the upright stem of "l".
TEST(TextMetrics, SyntheticItalicLeansTheGlyph) {
    const TFont regular = FontOf("DejaVu Sans", 40);
    const Picture upright = Drawn(regular, "l");
    ASSERT_EQ(InkLeft(upright, 8), InkLeft(upright, 28));
    const Picture leaning = Drawn(FontOf("DejaVu Sans", 40, TFontStyle::fsItalic), "l");
    ASSERT_TRUE(InkLeft(leaning, 8) > InkLeft(leaning, 28) + 2);
}
