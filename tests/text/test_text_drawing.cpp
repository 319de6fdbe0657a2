/*
 * Draws text, lines and stretched pictures into small bitmaps and compares the result pixel by
 * pixel with values worked out in the test, with a larger drawing, or with a glyph rendered by
 * FreeType. Most cases are rows of a table, each handed to a Check function under a SCOPED_TRACE
 * that names the row in a failure. The large-glyph tests turn pictures into ink maps with InkOf
 * and compare them through SameShape, which forgives a few edge pixels. Each check builds its own
 * bitmaps, so no drawing carries over from one row to the next.
 */
#include "FreeTypeGlyphs.h"
#include "TextTestSupport.h"
#include "gdfont/GdFontCodes.h"

#include "text/FontFamilies.h"
#include "text/TBitmap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

using namespace gdf::gdfont;
using namespace gdf::text;

namespace {

constexpr uint32_t White = 0xFFFFFFFF;
constexpr uint32_t Yellow = 0xFFFFFF00;
constexpr uint32_t Black = 0xFF000000;

struct Point {
    int x;
    int y;
};

// The ink of an 8-bit picture, one byte a pixel: 1 for what is not white.
std::vector<uint8_t> InkOf(const Picture& image) {
    std::vector<uint8_t> ink;
    for (int y = 0; y < image.Height; ++y) {
        for (int x = 0; x < image.Width; ++x) {
            // Grey has the same value in each colour channel, so the lowest byte alone tells white
            // from ink.
            ink.push_back((image.Pixel(x, y) & 0xFF) != 255 ? 1 : 0);
        }
    }
    return ink;
}

// Empty when two renderings of one shape (one byte a pixel, 1 for ink) agree wherever a
// different position or a lost run would show: every pixel inside and outside the shape,
// and all but a few of its edge (two, and one in a hundred), where rasterising in other
// bands may round a pixel the other way. Otherwise what differs.
std::string SameShape(const std::vector<uint8_t>& drawn, const std::vector<uint8_t>& expected,
                      int width) {
    // The height follows from the size of expected, so drawn must hold at least as many pixels in
    // rows of the same width.
    const int height = int(expected.size()) / width;
    const auto at = [&](int x, int y) { return expected[size_t(y) * size_t(width) + size_t(x)]; };
    int edge = 0, differing = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Edges are looked for in expected only: a pixel is on one when a neighbour to its
            // left, right, top or bottom has the other value. The picture's border does not count
            // as an edge, since neighbours outside it are skipped.
            const bool onEdge = (x > 0 && at(x - 1, y) != at(x, y)) ||
                                (x + 1 < width && at(x + 1, y) != at(x, y)) ||
                                (y > 0 && at(x, y - 1) != at(x, y)) ||
                                (y + 1 < height && at(x, y + 1) != at(x, y));
            edge += onEdge ? 1 : 0;
            if (drawn[size_t(y) * size_t(width) + size_t(x)] != at(x, y)) {
                // Away from an edge rounding cannot explain a difference, so a single such pixel
                // is enough to fail.
                if (!onEdge) {
                    return "pixel " + std::to_string(x) + ", " + std::to_string(y) +
                           " away from the edge";
                }
                ++differing;
            }
        }
    }
    // The division drops the remainder: with 250 edge pixels, 2 + 2 = 4 may differ and a fifth
    // fails.
    if (differing > 2 + edge / 100) {
        return std::to_string(differing) + " of " + std::to_string(edge) + " edge pixels";
    }
    return {};
}

// The text cell of one character drawn with its top-left corner at (x, y) of a white 8-bit
// picture of the given size.
Picture DrawnGray(const TFont& font, const std::u32string& text, int width, int height, int x,
                  int y) {
    // The position may be negative: the callers below move the text left and up by the corner of
    // the part they want, so that the picture acts as a window onto a larger glyph.
    TBitmap bitmap(TPixelFormat::pf8bit);
    bitmap.SetSize(width, height);
    bitmap.Canvas().Font = font;
    bitmap.Canvas().TextOutW(x, y, text);
    return PictureOf(bitmap);
}

// An 8-bit grey picture of the given size to draw from.
void MakeGray(TBitmap& picture, int width, int height) {
    picture.SetPixelFormat(TPixelFormat::pf8bit);
    picture.SetSize(width, height);
}

} // namespace

// DejaVu Sans: winAscent 1901, winDescent 483, so a 24-pixel cell has its
// baseline 19 rows down; "H" sits on it and has no ink at the cell's edges.
TEST(TextDrawing, TextOutPutsTheCellAtItsTopLeftCorner) {
    TBitmap bitmap;
    bitmap.SetSize(80, 50);
    TCanvas& canvas = bitmap.Canvas();
    canvas.Font = FontOf("DejaVu Sans", 24);
    canvas.Font.Color = clBlack;
    canvas.Brush.Color = clYellow;
    const int advance = canvas.TextWidth("H");
    // FillRect paints with the brush, so it is white for the ground and yellow again for the text.
    // Cell, ink and surroundings then have three different colours, and a pixel painted outside
    // the cell shows.
    canvas.Brush.Color = clWhite;
    canvas.FillRect(canvas.ClipRect());
    canvas.Brush.Color = clYellow;
    canvas.TextOut(7, 5, "H");

    const Picture image = PictureOf(bitmap);
    int lowestInk = -1;
    for (int y = 0; y < image.Height; ++y) {
        for (int x = 0; x < image.Width; ++x) {
            const bool inCell = x >= 7 && x < 7 + advance && y >= 5 && y < 5 + 24;
            const uint32_t pixel = image.Pixel(x, y);
            if (!inCell) {
                ASSERT_EQ(pixel, White) << x << ", " << y;
            } else {
                // Only the two pure colours are allowed inside the cell, so a blended edge pixel
                // would fail here.
                ASSERT_TRUE(pixel == Yellow || pixel == Black) << x << ", " << y;
            }
            if (pixel == Black) {
                lowestInk = std::max(lowestInk, y);
            }
        }
    }
    // The top-left and bottom-right pixels of the cell must be background, which shows that the
    // filled area reaches its full advance and all 24 rows.
    ASSERT_EQ(image.Pixel(7, 5), Yellow);
    ASSERT_EQ(image.Pixel(7 + advance - 1, 5 + 23), Yellow);
    // The baseline is round(24 * 1901 / 2384) = 19 rows below the cell's top at 5, and the last
    // row of ink is the one just above it, row 23.
    ASSERT_EQ(lowestInk, 5 + 19 - 1);
}

TEST(TextDrawing, TextOutClipsAtTheEdge) {
    const TFont font = FontOf("DejaVu Sans", 30);
    // The reference is drawn 20 pixels in from the corner, so that ink left of or above the text's
    // origin is kept and can be compared too.
    const Picture whole = Drawn(font, "W@", 200, 100, 20, 20);
    for (const Point at : {Point{-9, -7}, Point{12, 3}, Point{-25, 10}}) {
        const Picture clipped = Drawn(font, "W@", 30, 25, at.x, at.y);
        for (int y = 0; y < clipped.Height; ++y) {
            for (int x = 0; x < clipped.Width; ++x) {
                // Both coordinates are taken relative to the text's origin. With the text at -9,
                // the clipped picture's column 0 is column 0 + 9 + 20 = 29 of the whole one.
                ASSERT_EQ(clipped.Pixel(x, y), whole.Pixel(x - at.x + 20, y - at.y + 20))
                    << "at " << at.x << ", " << at.y << ": pixel " << x << ", " << y;
            }
        }
    }
}

namespace {

// One way of drawing "fW", with the style and brush that decide which pixels change, and the
// text's position in a 60 by 50 picture.
struct ChangeRow {
    const char* name;
    TFontStyles style;
    bool opaque;
    Point at;
};

const ChangeRow ChangeRows[] = {
    {"plain, clear brush", {}, false, {5, 5}},
    {"italic overhang", TFontStyle::fsItalic, false, {5, 5}},
    {"underline and strikeout", TFontStyle::fsUnderline | TFontStyle::fsStrikeOut, false, {5, 5}},
    {"opaque background", {}, true, {5, 5}},
    {"clipped at the edges", TFontStyle::fsItalic, true, {-7, 30}},
};

// Whitening the reported rectangle must give the white picture back.
void CheckLastTextRect(const ChangeRow& row) {
    TBitmap bitmap(TPixelFormat::pf8bit);
    bitmap.SetSize(60, 50);
    TCanvas& canvas = bitmap.Canvas();
    canvas.Font = FontOf("DejaVu Serif", 30, row.style);
    canvas.Font.Color = clBlack;
    // The grey differs from both the white ground and the black text, so with a solid brush a
    // background pixel left out of the rectangle stays visible at the end.
    canvas.Brush.Color = RGBColor(200, 200, 200);
    canvas.Brush.Style = row.opaque ? TBrushStyle::bsSolid : TBrushStyle::bsClear;
    canvas.TextOut(row.at.x, row.at.y, "fW");
    // Something must have been drawn, or an empty rectangle would pass the check below.
    ASSERT_TRUE(PixelValues(PictureOf(bitmap)).size() > 1);
    const TRect changed = canvas.LastTextRect;
    // The rectangle has to be clipped to the picture, also for the row that starts at -7 and runs
    // past the bottom.
    ASSERT_TRUE(changed.Left >= 0 && changed.Top >= 0 && changed.Right <= 60 &&
                changed.Bottom <= 50);
    canvas.Brush.Color = clWhite;
    // The brush may still be clear from the row's setting, and the whitening needs a solid one.
    canvas.Brush.Style = TBrushStyle::bsSolid;
    canvas.FillRect(changed);
    ASSERT_EQ(PixelValues(PictureOf(bitmap)), std::set<uint32_t>{0xFFFFFFFF});
}

struct LineRow {
    const char* name;
    TFontStyle style;
    bool belowBaseline;
};

const LineRow LineRows[] = {
    {"underline", TFontStyle::fsUnderline, true},
    {"strikeout", TFontStyle::fsStrikeOut, false},
};

// A space has no ink of its own, so what is drawn is the line alone.
void CheckLines(const LineRow& row) {
    for (const std::string face : {"DejaVu Sans", "Liberation Serif"}) {
        SCOPED_TRACE(face);
        const TFont font = FontOf(face, 24, row.style);
        TBitmap bitmap;
        bitmap.Canvas().Font = font;
        // The width is measured with the styled font, because the line has to cover the advance
        // that this same font gives.
        const int styledAdvance = bitmap.Canvas().TextWidth(" ");
        ASSERT_TRUE(styledAdvance > 0);
        const Picture image = Drawn(font, " ", 60, 40, 10, 5);
        int inkRows = 0;
        for (int y = 0; y < image.Height; ++y) {
            int inkInRow = 0;
            for (int x = 0; x < image.Width; ++x) {
                const bool ink = image.Pixel(x, y) == Black;
                if (ink) {
                    ASSERT_TRUE(x >= 10 && x < 10 + styledAdvance);
                }
                inkInRow += ink;
            }
            if (inkInRow == 0) {
                continue;
            }
            // Ink was only allowed between 10 and 10 + styledAdvance, so a count equal to the
            // advance means that the row is filled from end to end without a gap.
            ASSERT_EQ(inkInRow, styledAdvance);
            ++inkRows;
            // Each face's ascent share of its cell gives the baseline: 24 * 1901 / 2384 = 19.14
            // and 24 * 1825 / 2268 = 19.31 both round to 19, so it lies at row 24. Underlines must
            // be at or below that row, strikeouts above it.
            const int baseline =
                5 + int(std::lround(24 * (face == "DejaVu Sans" ? 1901.0 / 2384 : 1825.0 / 2268)));
            ASSERT_TRUE(row.belowBaseline ? y >= baseline : y < baseline);
        }
        // Without this a picture with no line at all would pass, since its empty rows are skipped.
        ASSERT_TRUE(inkRows >= 1);
    }
}

} // namespace

TEST(TextDrawing, LastTextRectHoldsEveryChange) {
    for (const ChangeRow& row : ChangeRows) {
        SCOPED_TRACE(row.name);
        CheckLastTextRect(row);
    }
}

TEST(TextDrawing, LinesRunAcrossTheAdvance) {
    for (const LineRow& row : LineRows) {
        SCOPED_TRACE(row.name);
        CheckLines(row);
    }
}

TEST(TextDrawing, RenderingHasTwoPixelValues) {
    for (const std::string face : {"DejaVu Sans", "Liberation Serif", "DejaVu Sans Mono"}) {
        SCOPED_TRACE(face);
        TBitmap bitmap(TPixelFormat::pf8bit);
        bitmap.SetSize(2000, 60);
        TCanvas& canvas = bitmap.Canvas();
        canvas.Font = FontOf(face, 37, TFontStyle::fsBold | TFontStyle::fsItalic);
        canvas.Font.Color = clBlack;
        canvas.TextOut(0, 0, AllCodes().substr(0, 112));
        canvas.TextOut(0, 30, AllCodes().substr(112));
        // Comparing the whole set catches a grey pixel from smoothing as well as a picture that
        // stayed blank.
        EXPECT_EQ(PixelValues(PictureOf(bitmap)), (std::set<uint32_t>{0xFF000000, 0xFFFFFFFF}));
    }
}

namespace {

// One stretch of a single row onto the columns from left up to, but not including, right.
// sourceColumns has an entry for each destination column, so its size is also the width of the
// destination picture.
struct SampleRow {
    const char* name;
    int sourceWidth;
    int left;
    int right;
    std::vector<int> sourceColumns;
};

// A destination column d takes source column d * sourceWidth / (right - left), rounded down.
// Growing 4 to 6, column 2 takes 8 / 6 = 1 and column 5 takes 20 / 6 = 3. An empty rectangle
// leaves the picture untouched.
const SampleRow SampleRows[] = {
    {"same size", 4, 0, 4, {0, 1, 2, 3}},          {"grow 4 to 6", 4, 0, 6, {0, 0, 1, 2, 2, 3}},
    {"shrink 6 to 4", 6, 0, 4, {0, 1, 3, 4}},      {"shrink 5 to 2", 5, 0, 2, {0, 2}},
    {"shifted right", 3, 2, 5, {-1, -1, 0, 1, 2}}, {"empty rectangle", 3, 2, 2, {-1, -1, -1}},
};

// Each source column has its own grey value; -1 stands for an untouched pixel.
void CheckSamples(const SampleRow& row) {
    TBitmap source;
    MakeGray(source, row.sourceWidth, 1);
    for (int x = 0; x < row.sourceWidth; ++x) {
        // The greys run from 10 to at most 110 in these rows, so none can be mistaken for the
        // untouched white, 255.
        WritableLine(source, 0)[x] = uint8_t(10 + 20 * x);
    }
    TBitmap bitmap(TPixelFormat::pf8bit);
    bitmap.SetSize(int(row.sourceColumns.size()), 1);
    bitmap.Canvas().StretchDraw(MakeRect(row.left, 0, row.right, 1), source.Pixels());
    for (size_t x = 0; x < row.sourceColumns.size(); ++x) {
        const int expected = row.sourceColumns[x] < 0 ? 255 : 10 + 20 * row.sourceColumns[x];
        ASSERT_EQ(int(bitmap.ScanLine(0)[x]), expected) << "column " << x;
    }
}

struct LongRunRow {
    const char* name;
    int left;
    int right;
};

const LongRunRow LongRunRows[] = {
    {"squeezed", 0, 11}, {"nearly 1:1", 0, 43},           {"stretched", 0, 140},
    {"shifted", 3, 40},  {"cut at both edges", -17, 170},
};

// Rows as glyphs have them: long runs of background and ink, runs that cross the 8- and
// 32-byte steps the sampling reads in, and runs of other values.
void CheckLongRuns(const LongRunRow& row) {
    const int left = row.left, right = row.right;
    // Pairs of grey value and length, 136 pixels in all. The single pixels of 5 and 255 are the
    // ones a sampling that is off by one column would miss or move.
    const int runs[][2] = {{255, 17}, {5, 1}, {255, 20}, {0, 12}, {255, 40},
                           {7, 9},    {0, 3}, {255, 1},  {0, 33}};
    std::vector<uint8_t> line;
    for (const auto& [value, length] : runs) {
        line.insert(line.end(), size_t(length), uint8_t(value));
    }
    TBitmap source;
    MakeGray(source, int(line.size()), 2);
    for (int y = 0; y < 2; ++y) {
        std::copy(line.begin(), line.end(), WritableLine(source, y));
    }
    TBitmap bitmap(TPixelFormat::pf8bit);
    bitmap.SetSize(150, 2);
    // The ground is 99, a value none of the runs has, so a column written outside the rectangle or
    // left out inside it is noticed.
    bitmap.Canvas().Brush.Color = RGBColor(99, 99, 99);
    bitmap.Canvas().FillRect(bitmap.Canvas().ClipRect());
    bitmap.Canvas().StretchDraw(MakeRect(left, 0, right, 2), source.Pixels());
    const int width = right - left;
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < bitmap.Width(); ++x) {
            const bool inside = x >= left && x < right;
            // Multiplying before dividing keeps the fraction until the end. Stretched to 140
            // columns, x = 18 gives 18 * 136 / 140 = 17, the single pixel of value 5. With left at
            // -17 and a width of 187, x = 0 already starts at 17 * 136 / 187 = 12.
            const int expected = inside ? line[size_t((x - left) * int(line.size()) / width)] : 99;
            ASSERT_EQ(int(bitmap.ScanLine(y)[x]), expected) << x << ", " << y;
        }
    }
}

} // namespace

TEST(TextDrawing, StretchDrawSamples) {
    for (const SampleRow& row : SampleRows) {
        SCOPED_TRACE(row.name);
        CheckSamples(row);
    }
}

TEST(TextDrawing, StretchDrawSamplesRowsAndClips) {
    TBitmap source;
    MakeGray(source, 2, 3);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 2; ++x) {
            // The value tells both coordinates: 100 for each row plus the column, at most 201.
            WritableLine(source, y)[x] = uint8_t(100 * y + x);
        }
    }
    TBitmap bitmap(TPixelFormat::pf8bit);
    bitmap.SetSize(3, 4);
    // Five destination rows sample source rows 0, 0, 1, 1, 2; the last falls outside.
    bitmap.Canvas().StretchDraw(MakeRect(1, -1, 5, 4), source.Pixels());
    // The rectangle starts one row above the picture, so picture row y is its row y + 1: row 0
    // samples 1 * 3 / 5 = 0 and row 3 samples 4 * 3 / 5 = 2.
    const int expectedRows[4] = {0, 1, 1, 2};
    for (int y = 0; y < 4; ++y) {
        SCOPED_TRACE(y);
        ASSERT_EQ(int(bitmap.ScanLine(y)[0]), 255);
        // Columns 1 and 2 are the first two of the rectangle's four, and both sample source column
        // 0 (1 * 2 / 4 = 0), so nothing is added to the row's value. Column 0 lies left of the
        // rectangle and stays white.
        ASSERT_EQ(int(bitmap.ScanLine(y)[1]), 100 * expectedRows[y]);
        ASSERT_EQ(int(bitmap.ScanLine(y)[2]), 100 * expectedRows[y]);
    }
}

TEST(TextDrawing, StretchDrawSamplesLongRuns) {
    for (const LongRunRow& row : LongRunRows) {
        SCOPED_TRACE(row.name);
        CheckLongRuns(row);
    }
}

TEST(TextDrawing, ResizingKeepsTheTopLeft) {
    TBitmap bitmap(TPixelFormat::pf8bit);
    bitmap.SetSize(2, 2);
    bitmap.Canvas().SetPixel(1, 1, clBlack);
    // The brush is changed only after the first SetSize, so the old pixels stay white and the area
    // added by the two resizes shows up as 100.
    bitmap.Canvas().Brush.Color = RGBColor(100, 100, 100);
    bitmap.SetHeight(3);
    bitmap.SetWidth(4);
    ASSERT_EQ(bitmap.Width(), 4);
    ASSERT_EQ(bitmap.Height(), 3);
    const int expected[3][4] = {{255, 255, 100, 100}, {255, 0, 100, 100}, {100, 100, 100, 100}};
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x) {
            ASSERT_EQ(int(bitmap.ScanLine(y)[x]), expected[y][x]) << x << ", " << y;
        }
    }
    // A width of zero leaves no picture, but the height is kept.
    bitmap.SetWidth(0);
    ASSERT_TRUE(PictureOf(bitmap).Null());
    ASSERT_EQ(bitmap.Height(), 3);
}

TEST(TextDrawing, PixelsReadAndWriteColours) {
    TBitmap bitmap(TPixelFormat::pf32bit);
    bitmap.SetSize(3, 1);
    TCanvas& canvas = bitmap.Canvas();
    canvas.SetPixel(0, 0, clRed);
    // System colours are resolved when written: reading the pixel gives the plain RGB colour, not
    // the constant that was set.
    canvas.SetPixel(1, 0, clBtnFace);
    canvas.SetPixel(2, 0, clWindowText);
    ASSERT_EQ(canvas.Pixel(0, 0), clRed);
    ASSERT_EQ(PictureOf(bitmap).Pixel(0, 0), 0xFFFF0000u);
    ASSERT_EQ(canvas.Pixel(1, 0), ColorToRGB(clBtnFace));
    ASSERT_EQ(canvas.Pixel(2, 0), clBlack);
    // Reading outside the picture, here one column past the last, gives -1 and is no error.
    ASSERT_EQ(canvas.Pixel(3, 0), TColor(-1));
}

namespace {

struct PartRow {
    const char* name;
    int x;
    int y;
};

// At 3000 pixels per em a glyph is rendered afresh for each picture it is drawn into, only
// the part inside: every part is the part of the glyph FreeType renders whole, the edges of
// the picture cutting it where they fall. (x, y) is the picture's top-left corner in the
// text cell.
const PartRow PartRows[] = {
    {"the cell's left edge at the top of the ink", 0, 500},
    {"through the left stem", 70, 750},
    {"the middle", 1480, 1200},
    {"the feet, on the baseline", 470, 2150},
    {"the right arm's top", 2700, 700},
};

void CheckPart(const FreeTypeFace& face, int Em, const PartRow& row) {
    const int x = row.x, y = row.y;
    const int cellWidth = face.Advance(U'W');
    const int cellHeight = face.Ascent() + face.Descent();
    // The reference is the whole cell, row by row with 1 for ink, from which the part is cut
    // below. It has to come from a face opened at the same Em as the font.
    const std::vector<uint8_t> cell = face.Cell(U'W', cellWidth, cellHeight);
    const int width = 257, height = 193;
    std::vector<uint8_t> expected;
    for (int r = y; r < y + height; ++r) {
        for (int column = x; column < x + width; ++column) {
            // A part may reach past the cell, where no ink is expected.
            expected.push_back(column < cellWidth && r < cellHeight
                                   ? cell[size_t(r) * size_t(cellWidth) + size_t(column)]
                                   : 0);
        }
    }
    // The negative height asks for Em pixels per em, as FreeType was given, where a positive one
    // would set the height of the whole cell.
    const Picture part = DrawnGray(FontOf("DejaVu Sans", -Em), U"W", width, height, -x, -y);
    // A part without ink would match a drawing that left the glyph out, so each position must hit
    // the shape.
    ASSERT_TRUE(std::count(expected.begin(), expected.end(), 1) > 0);
    ASSERT_EQ(SameShape(InkOf(part), expected, width), std::string());
}

// Synthetic bold overstrikes each part from the columns left of it, and the oblique slant
// moves ink across the part's edges: the parts put together are the glyph drawn whole.
struct WholeRow {
    const char* name;
    const char* face;
    TFontStyles style;
    int height;
};

const WholeRow WholeRows[] = {
    {"outline, emboldened", "Cantarell Light", TFontStyle::fsBold, -2600},
    {"outline, oblique", "DejaVu Sans", TFontStyle::fsItalic, -2600},
    {"bitmap strike scaled to a large size", "Noto Color Emoji", {}, -2600},
};

void CheckWhole(const WholeRow& row) {
    const TFont font = FontOf(row.face, row.height, row.style);
    const bool emoji = std::string(row.face) == "Noto Color Emoji";
    if (emoji) {
        // The file has to be added before the first drawing, or the family would be unknown and a
        // substitute would be drawn. Making the TFont first is fine, as the row's name is all it
        // is given.
        AddFontFile("/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf");
    }
    const std::u32string text(1, emoji ? U'\U0001F600' : U'W');
    // Both sides are ten tiles of 311, so the loops below cover the picture exactly and every tile
    // lies fully inside it.
    const int width = 10 * 311, tall = 10 * 311, left = 150, top = 50;
    const Picture whole = DrawnGray(font, text, width, tall, left, top);
    // A large amount of ink is required first, since blank tiles would also agree with a blank
    // whole.
    ASSERT_TRUE(InkPixels(whole) > 100000);
    const int tile = 311;
    for (int y = 0; y < tall; y += tile) {
        for (int x = 0; x < width; x += tile) {
            // Shifting the text by the tile's corner keeps the glyph in place: for the tile at x =
            // 311 it starts at 150 - 311 = -161.
            const Picture part = DrawnGray(font, text, tile, tile, left - x, top - y);
            const std::string differences =
                SameShape(InkOf(part), InkOf(whole.Copy(x, y, tile, tile)), tile);
            ASSERT_TRUE(differences.empty())
                << "the part at " << x << ", " << y << ": " << differences;
        }
    }
}

} // namespace

TEST(TextDrawing, LargeGlyphDrawnInPartsIsFreeTypesGlyph) {
    // The one size serves both the FreeType face and the font drawn, since the two shapes can only
    // match at equal scale.
    constexpr int Em = 3000;
    const FreeTypeFace face(GDF_TEST_FONT_DIR "/DejaVuSans.ttf", Em);
    for (const PartRow& row : PartRows) {
        SCOPED_TRACE(row.name);
        CheckPart(face, Em, row);
    }
}

TEST(TextDrawing, LargeGlyphPartsMakeTheWhole) {
    for (const WholeRow& row : WholeRows) {
        SCOPED_TRACE(row.name);
        CheckWhole(row);
    }
}
