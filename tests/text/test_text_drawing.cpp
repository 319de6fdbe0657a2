/*
 * Draws text and stretched pictures into small in-memory bitmaps and compares the resulting pixels
 * with positions, colours and shapes worked out independently. Most checks go from a TBitmap
 * canvas call to ImageOf or ScanLine and then pixel by pixel. The large-glyph checks instead
 * reduce pictures to ink bytes with InkOf and compare them through SameShape, which tolerates a
 * few edge pixels. Every test builds its own bitmap, so no canvas settings carry over from one
 * test to the next.
 */
#include "BitmapImages.h"
#include "FreeTypeGlyphs.h"
#include "TextTestSupport.h"
#include "gdfont/GdFontCodes.h"

#include "text/FontFamilies.h"
#include "text/TBitmap.h"

#include <QTest>

#include <string>
#include <vector>

using namespace gdf::gdfont;
using namespace gdf::text;
using namespace gdf::platform;

// Qt Test calls the private slots by name: a slot ending in _data fills the table for the slot
// with the same name before it, which then runs once per row. Renaming one of a pair without the
// other breaks that link, and each QFETCH type must match its addColumn type.
class TextDrawingTest : public QObject {
    Q_OBJECT

private slots:
    void textOutPutsTheCellAtItsTopLeftCorner();
    void textOutClipsAtTheEdge();
    void lastTextRectHoldsEveryChange_data();
    void lastTextRectHoldsEveryChange();
    void linesRunAcrossTheAdvance_data();
    void linesRunAcrossTheAdvance();
    void renderingHasTwoPixelValues();
    void stretchDrawSamples_data();
    void stretchDrawSamples();
    void stretchDrawSamplesRowsAndClips();
    void stretchDrawSamplesLongRuns_data();
    void stretchDrawSamplesLongRuns();
    void resizingKeepsTheTopLeft();
    void pixelsReadAndWriteColours();
    void largeGlyphDrawnInPartsIsFreeTypesGlyph_data();
    void largeGlyphDrawnInPartsIsFreeTypesGlyph();
    void largeGlyphPartsMakeTheWhole_data();
    void largeGlyphPartsMakeTheWhole();
};

namespace {

// QRgb values include the alpha byte, so the constants must be opaque to equal what
// QImage::pixel() returns for an opaque pixel.
constexpr QRgb White = 0xFFFFFFFF;
constexpr QRgb Yellow = 0xFFFFFF00;
constexpr QRgb Black = 0xFF000000;

// The ink of an 8-bit picture, one byte a pixel: 1 for what is not white.
std::vector<uint8_t> InkOf(const QImage& image) {
    std::vector<uint8_t> ink;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Indexing the scan line by x is right only at one byte a pixel. Going through
            // constScanLine() for each row also skips any padding at row ends, so the result is
            // packed and pixel (x, y) lands at y * width + x, the layout SameShape indexes.
            ink.push_back(image.constScanLine(y)[x] != 255 ? 1 : 0);
        }
    }
    return ink;
}

// Empty when two renderings of one shape (one byte a pixel, 1 for ink) agree wherever a
// different position or a lost run would show: every pixel inside and outside the shape,
// and all but a few of its edge (two, and one in a hundred), where rasterising in other
// bands may round a pixel the other way. Otherwise what differs.
QString SameShape(const std::vector<uint8_t>& drawn, const std::vector<uint8_t>& expected,
                  int width) {
    // The height comes from the expected picture alone, so width must not be zero and drawn must
    // hold at least as many bytes as expected; neither is checked here.
    const int height = int(expected.size()) / width;
    const auto at = [&](int x, int y) { return expected[size_t(y) * size_t(width) + size_t(x)]; };
    int edge = 0, differing = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // An edge pixel is one whose left, right, upper or lower neighbour differs from it in
            // the expected picture. The bounds tests come first so that nothing outside the
            // picture is read; the picture's own border therefore does not count as an edge.
            const bool onEdge = (x > 0 && at(x - 1, y) != at(x, y)) ||
                                (x + 1 < width && at(x + 1, y) != at(x, y)) ||
                                (y > 0 && at(x, y - 1) != at(x, y)) ||
                                (y + 1 < height && at(x, y + 1) != at(x, y));
            edge += onEdge ? 1 : 0;
            if (drawn[size_t(y) * size_t(width) + size_t(x)] != at(x, y)) {
                // A single wrong pixel off the edge is enough to fail. In a picture that is all
                // ink or all background there are no edge pixels, so no difference at all is
                // tolerated.
                if (!onEdge) {
                    return QString("pixel %1, %2 away from the edge").arg(x).arg(y);
                }
                ++differing;
            }
        }
    }
    // Integer division sets the allowance: with 450 edge pixels it is 2 + 4 = 6, so a seventh
    // differing pixel fails.
    if (differing > 2 + edge / 100) {
        return QString("%1 of %2 edge pixels").arg(differing).arg(edge);
    }
    return {};
}

// The text cell of one character drawn with its top-left corner at (x, y) of a white 8-bit
// picture of the given size.
QImage DrawnGray(const TFont& font, const std::u32string& text, int width, int height, int x,
                 int y) {
    // The 8-bit format is what lets InkOf read the picture one byte a pixel. No fill is needed
    // before drawing, because a newly sized bitmap starts out white, as resizingKeepsTheTopLeft
    // checks.
    TBitmap bitmap(TPixelFormat::pf8bit);
    bitmap.SetSize(width, height);
    bitmap.Canvas().Font = font;
    bitmap.Canvas().TextOutW(x, y, text);
    return ImageOf(bitmap);
}

} // namespace

// DejaVu Sans: winAscent 1901, winDescent 483, so a 24-pixel cell has its
// baseline 19 rows down; "H" sits on it and has no ink at the cell's edges.
void TextDrawingTest::textOutPutsTheCellAtItsTopLeftCorner() {
    TBitmap bitmap;
    bitmap.SetSize(80, 50);
    TCanvas& canvas = bitmap.Canvas();
    canvas.Font = FontOf("DejaVu Sans", 24);
    canvas.Font.Color = clBlack;
    canvas.Brush.Color = clYellow;
    // The font has to be set before measuring, since the advance gives the expected width of the
    // yellow cell.
    const int advance = canvas.TextWidth("H");
    // FillRect paints with the brush, so it is white for the whole picture and then yellow again
    // for the text background. With one colour for both, the cell's extent could not be seen.
    canvas.Brush.Color = clWhite;
    canvas.FillRect(canvas.ClipRect());
    canvas.Brush.Color = clYellow;
    canvas.TextOut(7, 5, "H");

    const QImage& image = ImageOf(bitmap);
    int lowestInk = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const bool inCell = x >= 7 && x < 7 + advance && y >= 5 && y < 5 + 24;
            const QRgb pixel = image.pixel(x, y);
            if (!inCell) {
                QCOMPARE(pixel, White);
            } else {
                // Only pure background or pure text colour is accepted, so a blended, antialiased
                // pixel fails too.
                QVERIFY(pixel == Yellow || pixel == Black);
            }
            if (pixel == Black) {
                lowestInk = std::max(lowestInk, y);
            }
        }
    }
    // The two opposite corners of the cell must be background, which shows that the fill reaches
    // its full width and all 24 rows.
    QCOMPARE(image.pixel(7, 5), Yellow);
    QCOMPARE(image.pixel(7 + advance - 1, 5 + 23), Yellow);
    // The cell height is shared out as 24 * 1901 / (1901 + 483) = 19.1, so the baseline is 19 rows
    // below the top at 5 and the last inked row is 5 + 19 - 1 = 23.
    QCOMPARE(lowestInk, 5 + 19 - 1);
}

void TextDrawingTest::textOutClipsAtTheEdge() {
    const TFont font = FontOf("DejaVu Sans", 30);
    // The reference is drawn at (20, 20) in a roomy picture, so that positions left of or above
    // the text can also be looked up in it.
    const QImage whole = Drawn(font, "W@", 200, 100, 20, 20);
    for (const QPoint& at : {QPoint(-9, -7), QPoint(12, 3), QPoint(-25, 10)}) {
        const QImage clipped = Drawn(font, "W@", 30, 25, at.x(), at.y());
        for (int y = 0; y < clipped.height(); ++y) {
            for (int x = 0; x < clipped.width(); ++x) {
                // Both pictures are aligned on the text origin. For the origin (12, 3), clipped
                // pixel (0, 0) is compared with whole pixel (8, 17); for (-25, 10) it is (45, 10).
                // A new origin must keep these lookups inside 200 by 100.
                QCOMPARE(clipped.pixel(x, y), whole.pixel(x - at.x() + 20, y - at.y() + 20));
            }
        }
    }
}

void TextDrawingTest::lastTextRectHoldsEveryChange_data() {
    QTest::addColumn<int>("style");
    QTest::addColumn<bool>("opaque");
    QTest::addColumn<QPoint>("at");
    QTest::newRow("plain, clear brush") << 0 << false << QPoint(5, 5);
    QTest::newRow("italic overhang") << int(TFontStyle::fsItalic) << false << QPoint(5, 5);
    QTest::newRow("underline and strikeout")
        << int((TFontStyle::fsUnderline | TFontStyle::fsStrikeOut).Bits()) << false << QPoint(5, 5);
    QTest::newRow("opaque background") << 0 << true << QPoint(5, 5);
    // At (-7, 30) the 30-pixel cell starts left of the picture and would end at row 60 of a
    // picture with 50 rows, so the reported rectangle has to be cut on two sides.
    QTest::newRow("clipped at the edges") << int(TFontStyle::fsItalic) << true << QPoint(-7, 30);
}

// Whitening the reported rectangle must give the white picture back.
void TextDrawingTest::lastTextRectHoldsEveryChange() {
    QFETCH(int, style);
    QFETCH(bool, opaque);
    QFETCH(QPoint, at);
    TBitmap bitmap(TPixelFormat::pf8bit);
    bitmap.SetSize(60, 50);
    TCanvas& canvas = bitmap.Canvas();
    canvas.Font = FontOf("DejaVu Serif", 30, TFontStyle(style));
    canvas.Font.Color = clBlack;
    // The grey differs from both white and the black text, so an opaque background counts as a
    // change even where there is no ink.
    canvas.Brush.Color = RGBColor(200, 200, 200);
    canvas.Brush.Style = opaque ? TBrushStyle::bsSolid : TBrushStyle::bsClear;
    canvas.TextOut(at.x(), at.y(), "fW");
    // Without this check, a call that drew nothing and reported an empty rectangle would pass.
    QVERIFY(PixelValues(ImageOf(bitmap)).size() > 1);
    const TRect changed = canvas.LastTextRect;
    // Right and Bottom are exclusive, so they may equal the picture's width and height.
    QVERIFY(changed.Left >= 0 && changed.Top >= 0 && changed.Right <= 60 && changed.Bottom <= 50);
    canvas.Brush.Color = clWhite;
    // The rows with a clear brush still have bsClear set here, and the whitening needs a solid
    // one.
    canvas.Brush.Style = TBrushStyle::bsSolid;
    canvas.FillRect(changed);
    // Any changed pixel outside the rectangle survives the fill and shows up as a second value in
    // the set.
    QCOMPARE(PixelValues(ImageOf(bitmap)), QSet<QRgb>{0xFFFFFFFF});
}

void TextDrawingTest::linesRunAcrossTheAdvance_data() {
    QTest::addColumn<int>("style");
    QTest::addColumn<bool>("belowBaseline");
    QTest::newRow("underline") << int(TFontStyle::fsUnderline) << true;
    QTest::newRow("strikeout") << int(TFontStyle::fsStrikeOut) << false;
}

// A space has no ink of its own, so what is drawn is the line alone.
void TextDrawingTest::linesRunAcrossTheAdvance() {
    QFETCH(int, style);
    QFETCH(bool, belowBaseline);
    for (const QString face : {"DejaVu Sans", "Liberation Serif"}) {
        const TFont font = FontOf(face, 24, TFontStyle(style));
        // This bitmap serves only to measure the space in the styled font; the drawing is done
        // separately by Drawn.
        TBitmap bitmap;
        bitmap.Canvas().Font = font;
        const int styledAdvance = bitmap.Canvas().TextWidth(" ");
        QVERIFY(styledAdvance > 0);
        const QImage image = Drawn(font, " ", 60, 40, 10, 5);
        int inkRows = 0;
        for (int y = 0; y < image.height(); ++y) {
            int inkInRow = 0;
            for (int x = 0; x < image.width(); ++x) {
                const bool ink = image.pixel(x, y) == Black;
                if (ink) {
                    QVERIFY(x >= 10 && x < 10 + styledAdvance);
                }
                inkInRow += ink;
            }
            if (inkInRow == 0) {
                continue;
            }
            // Ink is confined to the advance by the check above, so a count equal to the advance
            // means the line has no gaps.
            QCOMPARE(inkInRow, styledAdvance);
            ++inkRows;
            // The baseline is the cell top plus the ascent's share of 24 pixels: 19.1 for DejaVu
            // Sans and 19.3 for Liberation Serif, both rounded to 19, which gives row 24.
            const int baseline =
                5 + int(std::lround(24 * (face == "DejaVu Sans" ? 1901.0 / 2384 : 1825.0 / 2268)));
            QVERIFY2(belowBaseline ? y >= baseline : y < baseline, qPrintable(face));
        }
        // Rows without ink are skipped, so a missing line would otherwise go unnoticed.
        QVERIFY(inkRows >= 1);
    }
}

void TextDrawingTest::renderingHasTwoPixelValues() {
    for (const QString face : {"DejaVu Sans", "Liberation Serif", "DejaVu Sans Mono"}) {
        TBitmap bitmap(TPixelFormat::pf8bit);
        bitmap.SetSize(2000, 60);
        TCanvas& canvas = bitmap.Canvas();
        canvas.Font = FontOf(face, 37, TFontStyle::fsBold | TFontStyle::fsItalic);
        canvas.Font.Color = clBlack;
        canvas.TextOut(0, 0, AllCodes().substr(0, 112));
        // The second line starts at row 30, although the cells are 37 pixels high, so the lines
        // overlap and the lower one is cut off. Only the set of pixel values is compared, so this
        // does not affect the result.
        canvas.TextOut(0, 30, AllCodes().substr(112));
        QCOMPARE(PixelValues(ImageOf(bitmap)), (QSet<QRgb>{0xFF000000, 0xFFFFFFFF}));
    }
}

void TextDrawingTest::stretchDrawSamples_data() {
    QTest::addColumn<int>("sourceWidth");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("right");
    QTest::addColumn<QList<int>>("sourceColumns");
    QTest::newRow("same size") << 4 << 0 << 4 << QList<int>{0, 1, 2, 3};
    // Destination column x takes source column x * 4 / 6, rounded down: 0, 0.67, 1.33, 2, 2.67,
    // 3.33 become 0, 0, 1, 2, 2, 3.
    QTest::newRow("grow 4 to 6") << 4 << 0 << 6 << QList<int>{0, 0, 1, 2, 2, 3};
    QTest::newRow("shrink 6 to 4") << 6 << 0 << 4 << QList<int>{0, 1, 3, 4};
    QTest::newRow("shrink 5 to 2") << 5 << 0 << 2 << QList<int>{0, 2};
    QTest::newRow("shifted right") << 3 << 2 << 5 << QList<int>{-1, -1, 0, 1, 2};
    // With left equal to right there is no width to divide by, and nothing may be drawn.
    QTest::newRow("empty rectangle") << 3 << 2 << 2 << QList<int>{-1, -1, -1};
}

// Each source column has its own grey value; -1 stands for an untouched pixel.
void TextDrawingTest::stretchDrawSamples() {
    QFETCH(int, sourceWidth);
    QFETCH(int, left);
    QFETCH(int, right);
    QFETCH(QList<int>, sourceColumns);
    QImage source(sourceWidth, 1, QImage::Format_Grayscale8);
    for (int x = 0; x < sourceWidth; ++x) {
        // The greys run from 10 to 110 for the widest source of six columns, so none can be
        // mistaken for the untouched 255.
        source.scanLine(0)[x] = uchar(10 + 20 * x);
    }
    TBitmap bitmap(TPixelFormat::pf8bit);
    bitmap.SetSize(int(sourceColumns.size()), 1);
    bitmap.Canvas().StretchDraw(MakeRect(left, 0, right, 1), PixelsOf(source));
    for (int x = 0; x < sourceColumns.size(); ++x) {
        const int expected = sourceColumns[x] < 0 ? 255 : 10 + 20 * sourceColumns[x];
        QCOMPARE(int(bitmap.ScanLine(0)[x]), expected);
    }
}

void TextDrawingTest::stretchDrawSamplesRowsAndClips() {
    QImage source(2, 3, QImage::Format_Grayscale8);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 2; ++x) {
            // The tens and hundreds tell the row and the last digit tells the column, so a wrong
            // sample shows where it came from; the largest value, 201, still fits in a byte.
            source.scanLine(y)[x] = uchar(100 * y + x);
        }
    }
    TBitmap bitmap(TPixelFormat::pf8bit);
    bitmap.SetSize(3, 4);
    // Five destination rows sample source rows 0, 0, 1, 1, 2; the last falls outside.
    bitmap.Canvas().StretchDraw(MakeRect(1, -1, 5, 4), PixelsOf(source));
    // The rectangle starts at row -1, so bitmap row y shows destination row y + 1, which samples
    // source row (y + 1) * 3 / 5: 0, 1, 1, 2.
    const int expectedRows[4] = {0, 1, 1, 2};
    for (int y = 0; y < 4; ++y) {
        QCOMPARE(int(bitmap.ScanLine(y)[0]), 255);
        // The rectangle is four columns wide for two source columns, and only its first two fall
        // inside the bitmap. Both sample source column 0, so nothing is added to the row's value.
        QCOMPARE(int(bitmap.ScanLine(y)[1]), 100 * expectedRows[y]);
        QCOMPARE(int(bitmap.ScanLine(y)[2]), 100 * expectedRows[y]);
    }
}

void TextDrawingTest::stretchDrawSamplesLongRuns_data() {
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("right");
    QTest::newRow("squeezed") << 0 << 11;
    QTest::newRow("nearly 1:1") << 0 << 43;
    QTest::newRow("stretched") << 0 << 140;
    QTest::newRow("shifted") << 3 << 40;
    QTest::newRow("cut at both edges") << -17 << 170;
}

// Rows as glyphs have them: long runs of background and ink, runs that cross the 8- and
// 32-byte steps the sampling reads in, and runs of other values.
void TextDrawingTest::stretchDrawSamplesLongRuns() {
    QFETCH(int, left);
    QFETCH(int, right);
    // Pairs of value and length. The lengths add up to 136, the source width that every
    // destination width is scaled against.
    const int runs[][2] = {{255, 17}, {5, 1}, {255, 20}, {0, 12}, {255, 40},
                           {7, 9},    {0, 3}, {255, 1},  {0, 33}};
    std::vector<uchar> row;
    for (const auto& [value, length] : runs) {
        row.insert(row.end(), size_t(length), uchar(value));
    }
    QImage source(int(row.size()), 2, QImage::Format_Grayscale8);
    for (int y = 0; y < 2; ++y) {
        std::copy(row.begin(), row.end(), source.scanLine(y));
    }
    TBitmap bitmap(TPixelFormat::pf8bit);
    bitmap.SetSize(150, 2);
    // 99 is not among the run values, so a pixel outside the rectangle that was written, or one
    // inside that was missed, is noticed.
    bitmap.Canvas().Brush.Color = RGBColor(99, 99, 99);
    bitmap.Canvas().FillRect(bitmap.Canvas().ClipRect());
    bitmap.Canvas().StretchDraw(MakeRect(left, 0, right, 2), PixelsOf(source));
    const int width = right - left;
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < bitmap.Width(); ++x) {
            const bool inside = x >= left && x < right;
            // Positions count from the rectangle's own left edge, even when that is cut off. With
            // left -17 and right 170, bitmap column 0 samples 17 * 136 / 187 = 12. The inside test
            // keeps the index below the row's size.
            const int expected = inside ? row[size_t((x - left) * int(row.size()) / width)] : 99;
            QCOMPARE(int(bitmap.ScanLine(y)[x]), expected);
        }
    }
}

void TextDrawingTest::resizingKeepsTheTopLeft() {
    TBitmap bitmap(TPixelFormat::pf8bit);
    bitmap.SetSize(2, 2);
    bitmap.Canvas().SetPixel(1, 1, clBlack);
    // The brush is changed only after the first sizing, so the original four pixels stay white or
    // black while those added by growing must take the brush's grey of 100.
    bitmap.Canvas().Brush.Color = RGBColor(100, 100, 100);
    bitmap.SetHeight(3);
    bitmap.SetWidth(4);
    QCOMPARE(bitmap.Width(), 4);
    QCOMPARE(bitmap.Height(), 3);
    const int expected[3][4] = {{255, 255, 100, 100}, {255, 0, 100, 100}, {100, 100, 100, 100}};
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x) {
            QCOMPARE(int(bitmap.ScanLine(y)[x]), expected[y][x]);
        }
    }
    // A width of zero leaves no image, but the height must be remembered.
    bitmap.SetWidth(0);
    QVERIFY(ImageOf(bitmap).isNull());
    QCOMPARE(bitmap.Height(), 3);
}

void TextDrawingTest::pixelsReadAndWriteColours() {
    TBitmap bitmap(TPixelFormat::pf32bit);
    bitmap.SetSize(3, 1);
    TCanvas& canvas = bitmap.Canvas();
    canvas.SetPixel(0, 0, clRed);
    canvas.SetPixel(1, 0, clBtnFace);
    canvas.SetPixel(2, 0, clWindowText);
    QCOMPARE(canvas.Pixel(0, 0), clRed);
    QCOMPARE(ImageOf(bitmap).pixel(0, 0), QRgb(0xFFFF0000));
    // A system colour is stored as the colour it stands for, so reading it back gives the resolved
    // RGB value and not the clBtnFace constant.
    QCOMPARE(canvas.Pixel(1, 0), ColorToRGB(clBtnFace));
    QCOMPARE(canvas.Pixel(2, 0), clBlack);
    // Column 3 is one past the last; reading outside the picture yields -1 instead of a colour.
    QCOMPARE(canvas.Pixel(3, 0), TColor(-1));
}

// At 3000 pixels per em a glyph is rendered afresh for each picture it is drawn into, only
// the part inside: every part is the part of the glyph FreeType renders whole, the edges of
// the picture cutting it where they fall. (x, y) is the picture's top-left corner in the
// text cell.
void TextDrawingTest::largeGlyphDrawnInPartsIsFreeTypesGlyph_data() {
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::newRow("the cell's left edge at the top of the ink") << 0 << 500;
    QTest::newRow("through the left stem") << 70 << 750;
    QTest::newRow("the middle") << 1480 << 1200;
    QTest::newRow("the feet, on the baseline") << 470 << 2150;
    QTest::newRow("the right arm's top") << 2700 << 700;
}

void TextDrawingTest::largeGlyphDrawnInPartsIsFreeTypesGlyph() {
    QFETCH(int, x);
    QFETCH(int, y);
    constexpr int Em = 3000;
    const FreeTypeFace face(GDF_TEST_FONT_DIR "/DejaVuSans.ttf", Em);
    const int cellWidth = face.Advance(U'W');
    const int cellHeight = face.Ascent() + face.Descent();
    const std::vector<uint8_t> cell = face.Cell(U'W', cellWidth, cellHeight);
    const int width = 257, height = 193;
    std::vector<uint8_t> expected;
    for (int row = y; row < y + height; ++row) {
        for (int column = x; column < x + width; ++column) {
            // Beyond the cell there is no ink. Testing the column as well as the row matters,
            // because an index past the row's end would pick up pixels from the next row.
            expected.push_back(column < cellWidth && row < cellHeight
                                   ? cell[size_t(row) * size_t(cellWidth) + size_t(column)]
                                   : 0);
        }
    }
    // A negative height asks for the em size instead of the cell height, matching the size the
    // FreeType face was opened with. Drawing at (-x, -y) brings cell pixel (x, y) to the picture's
    // top-left corner.
    const QImage part = DrawnGray(FontOf("DejaVu Sans", -Em), U"W", width, height, -x, -y);
    // Two blank pictures would agree, so a position that misses the glyph must fail.
    QVERIFY(std::count(expected.begin(), expected.end(), 1) > 0);
    QCOMPARE(SameShape(InkOf(part), expected, width), QString());
}

// Synthetic bold overstrikes each part from the columns left of it, and the oblique slant
// moves ink across the part's edges: the parts put together are the glyph drawn whole.
void TextDrawingTest::largeGlyphPartsMakeTheWhole_data() {
    QTest::addColumn<QString>("face");
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("height");
    QTest::newRow("outline, emboldened") << "Cantarell Light" << int(TFontStyle::fsBold) << -2600;
    QTest::newRow("outline, oblique") << "DejaVu Sans" << int(TFontStyle::fsItalic) << -2600;
    QTest::newRow("bitmap strike scaled to a large size") << "Noto Color Emoji" << 0 << -2600;
}

void TextDrawingTest::largeGlyphPartsMakeTheWhole() {
    QFETCH(QString, face);
    QFETCH(int, style);
    QFETCH(int, height);
    const TFont font = FontOf(face, height, TFontStyle(style));
    const bool emoji = face == "Noto Color Emoji";
    // The emoji font is added by path before the first drawing that names it.
    if (emoji) {
        AddFontFile("/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf");
    }
    const std::u32string text(1, emoji ? U'\U0001F600' : U'W');
    // The picture is exactly ten tiles of 311 each way, so the tiles cover it without a remainder.
    // The margins at left and top leave room for ink that reaches outside the cell.
    const int width = 10 * 311, tall = 10 * 311, left = 150, top = 50;
    const QImage whole = DrawnGray(font, text, width, tall, left, top);
    // Guards against a missing or tiny glyph, for which nearly all tiles would be blank and match
    // trivially.
    QVERIFY(InkPixels(whole) > 100000);
    const int tile = 311;
    for (int y = 0; y < tall; y += tile) {
        for (int x = 0; x < width; x += tile) {
            // The text origin is shifted by the tile's position: for the tile at x = 622 the text
            // is drawn at 150 - 622 = -472, so that tile column 0 corresponds to column 622 of the
            // whole.
            const QImage part = DrawnGray(font, text, tile, tile, left - x, top - y);
            // Each tile is judged by itself, so the allowance for edge pixels depends on the edge
            // within that tile and errors cannot hide in the total of the large picture.
            const QString differences =
                SameShape(InkOf(part), InkOf(whole.copy(x, y, tile, tile)), tile);
            QVERIFY2(differences.isEmpty(),
                     qPrintable(QString("the part at %1, %2: ").arg(x).arg(y) + differences));
        }
    }
}

// Runs the slots under a QCoreApplication, so no display is needed. The moc file is included below
// because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(TextDrawingTest)
#include "test_text_drawing.moc"
