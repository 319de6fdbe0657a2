/*
 * Checks how text is drawn with faces made of bitmaps. The choice of a strike is tested on plain
 * lists of heights, without a font; the other tests register a font file, draw with it and check
 * its measurements, its ink or the error it raises. The font files are added by the tests
 * themselves, and the names that come back are compared first, so that a wrong face is not
 * measured by mistake.
 */
#include "BitmapImages.h"
#include "TextTestSupport.h"

#include "text/FontEngine.h"
#include "text/FontFamilies.h"

#include <QTest>

using namespace gdf::text;
using namespace gdf::platform;

// Bitmap faces: which strike a height draws with, colour strikes, and broken bitmap fonts.
class TextBitmapsTest : public QObject {
    Q_OBJECT

private slots:
    void rasterStrikeFollowsThePlatformsRule_data();
    void rasterStrikeFollowsThePlatformsRule();
    void colourStrikeIsScaledToTheHeight();
    void negativeAdvanceIsAClearError();
};

// The result is an index into strikes and a whole factor. The rows expect the largest strike times
// factor that does not exceed the wanted height, and the smallest strike as it is when even that
// is too tall.
void TextBitmapsTest::rasterStrikeFollowsThePlatformsRule_data() {
    QTest::addColumn<QList<int>>("strikes");
    QTest::addColumn<int>("wanted");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("factor");
    const QList<int> fixed{13};
    const QList<int> terminus{12, 14, 16, 18, 20, 22, 24, 28, 32};
    QTest::newRow("its own height") << fixed << 13 << 0 << 1;
    QTest::newRow("twice its height") << fixed << 26 << 0 << 2;
    // Doubled, 13 would be 26 and exceed 20.
    QTest::newRow("between, the strike as it is") << fixed << 20 << 0 << 1;
    QTest::newRow("below every strike") << fixed << 6 << 0 << 1;
    // 200 / 13 would allow 15 times, but the factor stops at 8.
    QTest::newRow("at most eight times") << fixed << 200 << 0 << 8;
    QTest::newRow("one of several") << terminus << 16 << 2 << 1;
    QTest::newRow("the nearest below") << terminus << 31 << 7 << 1;
    // 18 x 2 meets 36 exactly, where 32 falls 4 short. 12 x 3 is 36 too, but has the larger
    // factor.
    QTest::newRow("doubled beats the largest") << terminus << 36 << 3 << 2;
    // 24 x 2, 16 x 3 and 12 x 4 all make 48.
    QTest::newRow("the smaller factor on a tie") << terminus << 48 << 6 << 2;
    QTest::newRow("below the smallest of several") << terminus << 9 << 0 << 1;
}

void TextBitmapsTest::rasterStrikeFollowsThePlatformsRule() {
    QFETCH(QList<int>, strikes);
    QFETCH(int, wanted);
    QFETCH(int, index);
    QFETCH(int, factor);
    const gdf::text::engine::StrikeChoice choice =
        gdf::text::engine::ChooseRasterStrike({strikes.begin(), strikes.end()}, wanted);
    QCOMPARE(choice.index, index);
    QCOMPARE(choice.factor, factor);
}

// Noto Color Emoji has one strike of 109 pixels per em; at 16 pixels per em its glyphs are
// that strike scaled down, inside a cell of about 16 / 109 of the strike's.
void TextBitmapsTest::colourStrikeIsScaledToTheHeight() {
    const std::vector<std::string> names =
        AddFontFile("/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf");
    QCOMPARE(names, std::vector<std::string>{"Noto Color Emoji"});
    TBitmap bitmap;
    bitmap.SetSize(60, 40);
    TCanvas& canvas = bitmap.Canvas();
    // The negative height asks for 16 pixels per em instead of a cell height.
    canvas.Font = FontOf("Noto Color Emoji", -16);
    QCOMPARE(canvas.TextHeight("#"), 19); // the strike's 128-pixel cell at 16/109
    const int advance = canvas.TextWidth("#");
    QVERIFY2(advance >= 18 && advance <= 21, qPrintable(QString::number(advance)));
    canvas.TextOut(0, 0, "#");
    const int ink = InkPixels(ImageOf(bitmap));
    // The lower bound catches an empty drawing, the upper one a cell filled from edge to edge.
    QVERIFY2(ink > 40 && ink < 19 * advance, qPrintable(QString::number(ink)));
}

void TextBitmapsTest::negativeAdvanceIsAClearError() {
    const std::string file = GDF_SOURCE_DIR "/tests/fonts/spare/GdfNegative.pcf";
    QCOMPARE(AddFontFile(file), std::vector<std::string>{"Gdf Negative"});
    TBitmap bitmap;
    bitmap.SetSize(60, 40);
    bitmap.Canvas().Font = FontOf("Gdf Negative", 16);
    // The space still measures normally: the font itself loads, and the error belongs to the glyph
    // with the negative advance.
    QCOMPARE(bitmap.Canvas().TextWidth(" "), 8);
    try {
        bitmap.Canvas().TextOut(0, 0, "A");
        // QFAIL records the failure and returns, so a missing exception cannot pass as success.
        QFAIL("a negative advance was drawn");
    } catch (const std::runtime_error& error) {
        QCOMPARE(QString::fromUtf8(error.what()),
                 "Cannot use the font \"Gdf Negative\". The font file \"" +
                     QString::fromStdString(file) +
                     "\" gives glyph 2 an advance width of -8 pixels; text cannot be set "
                     "with a negative advance.");
    }
}

QTEST_GUILESS_MAIN(TextBitmapsTest)
#include "test_text_bitmaps.moc"
