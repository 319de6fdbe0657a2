/*
 * Checks how a font's Height and Size turn into pixels when a canvas measures text, and how bold
 * and italic look for faces that lack them. A test sets the font, then measures with TextHeight or
 * TextWidth; the last two also scan drawn images for ink. The expected values come from literal
 * rows, from the font file's metrics or from an earlier measurement. QtTest runs a slot once for
 * each row added by the slot of the same name plus _data.
 */
#include "FontFileMetrics.h"
#include "TextTestSupport.h"

#include "text/TBitmap.h"
#include "text/TFont.h"

#include <QTest>

using namespace gdf::text;

class TextMetricsTest : public QObject {
    Q_OBJECT

private slots:
    void positiveHeightIsTheCellHeight_data();
    void positiveHeightIsTheCellHeight();
    void negativeHeightIsPixelsPerEm_data();
    void negativeHeightIsPixelsPerEm();
    void heightZeroSelectsTheDefaultSize();
    void absurdHeightIsAClearError();
    void sizeInPointsAtTheScreenDpi_data();
    void sizeInPointsAtTheScreenDpi();
    void absurdSizesGiveDefinedHeights_data();
    void absurdSizesGiveDefinedHeights();
    void syntheticBoldWidensTheAdvance();
    void syntheticItalicLeansTheGlyph();
};

void TextMetricsTest::positiveHeightIsTheCellHeight_data() {
    QTest::addColumn<QString>("face");
    QTest::newRow("DejaVu Sans") << "DejaVu Sans";
    QTest::newRow("Liberation Serif") << "Liberation Serif";
    QTest::newRow("DejaVu Sans Mono") << "DejaVu Sans Mono";
}

void TextMetricsTest::positiveHeightIsTheCellHeight() {
    QFETCH(QString, face);
    TBitmap bitmap;
    TCanvas& canvas = bitmap.Canvas();
    canvas.Font.Name = face.toStdString();
    // The whole range is walked because rounding ascent and descent separately could miss the
    // asked height by a pixel at some sizes and not at others.
    for (int height = 1; height <= 255; ++height) {
        canvas.Font.Height = height;
        QCOMPARE(canvas.TextHeight("W"), height);
        QCOMPARE(canvas.TextHeight(std::string(1, '\xC4')), height);
    }
}

void TextMetricsTest::negativeHeightIsPixelsPerEm_data() {
    QTest::addColumn<QString>("face");
    QTest::addColumn<QString>("file");
    QTest::newRow("DejaVu Sans Mono") << "DejaVu Sans Mono"
                                      << "DejaVuSansMono.ttf";
    QTest::newRow("DejaVu Sans, an advance of its own for each letter") << "DejaVu Sans"
                                                                        << "DejaVuSans.ttf";
}

// At as many pixels per em as the em has units, the pixels are the font units of the file:
// the advance of "M" and the Windows ascent plus descent. At half that, each is rounded.
void TextMetricsTest::negativeHeightIsPixelsPerEm() {
    QFETCH(QString, face);
    QFETCH(QString, file);
    const FontFileMetrics metrics =
        ReadFontFileMetrics(QStringLiteral(GDF_TEST_FONT_DIR "/") + file, "cp1252");
    const int em = metrics.unitsPerEm;
    // An em of 0 would make Height 0 below, which selects the default size instead of a number of
    // pixels per em.
    QVERIFY(em > 0);
    TBitmap bitmap;
    TCanvas& canvas = bitmap.Canvas();
    canvas.Font.Name = face.toStdString();
    canvas.Font.Height = -em;
    QCOMPARE(canvas.TextWidth("M"), metrics.advances['M']);
    QCOMPARE(canvas.TextHeight("M"), metrics.winAscent + metrics.winDescent);
    // This is (-em) / 2, and int division cuts towards zero, so it is exactly the negative of the
    // em / 2 used below: for an em of 2048, -1024.
    canvas.Font.Height = -em / 2;
    // Ascent and descent are rounded one by one, then added. With halves rounded up, 3 and 5 units
    // at half scale give 2 + 3 = 5 pixels, where rounding their sum would give 4.
    QCOMPARE(canvas.TextHeight("M"), metrics.Pixels(metrics.winAscent, em / 2) +
                                         metrics.Pixels(metrics.winDescent, em / 2));
}

void TextMetricsTest::heightZeroSelectsTheDefaultSize() {
    TBitmap bitmap;
    TCanvas& canvas = bitmap.Canvas();
    canvas.Font.Name = "DejaVu Sans";
    canvas.Font.Height = 0;
    const int defaultHeight = canvas.TextHeight("A");
    canvas.Font.SetSize(12);
    QCOMPARE(defaultHeight, canvas.TextHeight("A"));
    QVERIFY(defaultHeight > 10);
}

void TextMetricsTest::absurdHeightIsAClearError() {
    TBitmap bitmap;
    TCanvas& canvas = bitmap.Canvas();
    canvas.Font.Name = "DejaVu Sans";
    // 32768 is the first height past the largest one accepted below. INT32_MIN has no positive
    // counterpart in an int, so plain negation of the height would overflow on it.
    for (int height : {32768, -40000, INT32_MIN + 1, INT32_MIN}) {
        // The assignment stands outside the try block: setting an absurd height must not throw,
        // only measuring with it.
        canvas.Font.Height = height;
        try {
            canvas.TextHeight("A");
            QFAIL("an absurd height was accepted");
        } catch (const std::runtime_error& error) {
            QVERIFY2(QByteArray(error.what()).contains("out of range"), error.what());
        }
    }
    canvas.Font.Height = 32767;
    QCOMPARE(canvas.TextHeight("A"), 32767);
}

void TextMetricsTest::sizeInPointsAtTheScreenDpi_data() {
    QTest::addColumn<int>("points");
    QTest::addColumn<int>("height");
    // Height is -(points * 96 / 72), rounded: 8 points are 10.67 pixels, so -11, and 10 points are
    // 13.33, so -13. The minus sign marks pixels per em.
    QTest::newRow("8 pt") << 8 << -11;
    QTest::newRow("10 pt") << 10 << -13;
    QTest::newRow("12 pt") << 12 << -16;
    QTest::newRow("36 pt") << 36 << -48;
}

void TextMetricsTest::sizeInPointsAtTheScreenDpi() {
    QFETCH(int, points);
    QFETCH(int, height);
    QCOMPARE(ScreenPixelsPerInch(), 96);
    TFont font;
    font.SetSize(points);
    QCOMPARE(font.Height, height);
    QCOMPARE(font.Size(), points);
}

// Sizes read from outside: RoundedMulDiv answers an overflow with -1, as on Windows, and the
// negation wraps; the heights that result are refused when drawing.
void TextMetricsTest::absurdSizesGiveDefinedHeights_data() {
    QTest::addColumn<int>("points");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("size");
    QTest::newRow("100000 pt") << 100000 << -133333 << 100000;
    QTest::newRow("-12 pt: a cell height") << -12 << 16 << -12;
    // 2147483647 * 96 / 72 does not fit an int, so -1 is negated to height 1. Going back, 1 * 72 /
    // 96 is 0.75, rounded to 1 and negated to size -1.
    QTest::newRow("MulDiv overflows") << INT32_MAX << 1 << -1;
    QTest::newRow("MulDiv overflows below") << INT32_MIN << 1 << -1;
    // -1610612736 * 96 / 72 is exactly -2147483648, which still fits; it is the negation that
    // wraps to the same value.
    QTest::newRow("MulDiv gives the smallest int") << -1610612736 << INT32_MIN << 1610612736;
}

void TextMetricsTest::absurdSizesGiveDefinedHeights() {
    QFETCH(int, points);
    QFETCH(int, height);
    QFETCH(int, size);
    QCOMPARE(ScreenPixelsPerInch(), 96);
    TFont font;
    font.SetSize(points);
    QCOMPARE(font.Height, height);
    QCOMPARE(font.Size(), size);
}

namespace {

int InkLeft(const QImage& image, int row) {
    for (int x = 0; x < image.width(); ++x) {
        if ((image.pixel(x, row) & 0xFFFFFF) != 0xFFFFFF) {
            return x;
        }
    }
    return -1;
}

int InkColumns(const QImage& image) {
    int left = image.width(), right = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if ((image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    // An image without ink leaves left at the width and right at -1, so the result is minus the
    // width, which no inked image can give.
    return right - left + 1;
}

} // namespace

// The fixture "Gdf Symbol" has no bold face, so bold is synthesised: one pixel
// more of ink and of advance at 24 pixels per em.
void TextMetricsTest::syntheticBoldWidensTheAdvance() {
    TBitmap bitmap;
    TCanvas& canvas = bitmap.Canvas();
    canvas.Font.Name = "Gdf Symbol";
    canvas.Font.Height = 24;
    const int regular = canvas.TextWidth("A");
    const QImage regularInk = Drawn(canvas.Font, "A");
    canvas.Font.Style = TFontStyle::fsBold;
    QCOMPARE(canvas.TextWidth("A"), regular + 1);
    QCOMPARE(InkColumns(Drawn(canvas.Font, "A")), InkColumns(regularInk) + 1);
}

// The test set has no oblique DejaVu Sans: italic leans the upright stem of "l".
void TextMetricsTest::syntheticItalicLeansTheGlyph() {
    const TFont regular = FontOf("DejaVu Sans", 40);
    const QImage upright = Drawn(regular, "l");
    QCOMPARE(InkLeft(upright, 8), InkLeft(upright, 28));
    const QImage leaning = Drawn(FontOf("DejaVu Sans", 40, TFontStyle::fsItalic), "l");
    // The two rows are 20 pixels apart, and the upper one must start at least 3 columns further
    // right.
    QVERIFY(InkLeft(leaning, 8) > InkLeft(leaning, 28) + 2);
}

QTEST_GUILESS_MAIN(TextMetricsTest)
#include "test_text_metrics.moc"
