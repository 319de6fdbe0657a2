/*
 * Generates a font file for each data row, lets PHP load it and draw a short text with it, and
 * compares the drawn ink with the pixels GdFont reads from the same file. The cell size is
 * compared before the drawing, since the width and height of PHP's picture come from it.
 */
#include "GeneratorTestSupport.h"
#include "PhpGd.h"

#include "generator/core/FontFileGeneration.h"

#include <QTemporaryDir>
#include <QTest>

using namespace gdf::gdfont;
using namespace gdf::text;
using namespace gdf::generator;

// The file's real reader: PHP's GD extension loads it and draws with it.
class GeneratorPhpTest : public QObject {
    Q_OBJECT

private slots:
    void phpLoadsTheFileAndDrawsItsCells_data();
    void phpLoadsTheFileAndDrawsItsCells();
};

void GeneratorPhpTest::phpLoadsTheFileAndDrawsItsCells_data() {
    QTest::addColumn<TFont>("font");
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("Western") << FontOf("DejaVu Sans", -16, {}, ANSI_CHARSET)
                             << QByteArray("Ag \x80\xE9\xFF");
    QTest::newRow("Cyrillic, bold italic")
        << FontOf("Liberation Serif", -20, TFontStyle::fsBold | TFontStyle::fsItalic,
                  RUSSIAN_CHARSET)
        << QByteArray("\xC0\xE6!~\x20\xFF");
}

void GeneratorPhpTest::phpLoadsTheFileAndDrawsItsCells() {
    QFETCH(TFont, font);
    QFETCH(QByteArray, text);
    QTemporaryDir dir;
    const QString file = dir.filePath("font.gdf");
    const TCellSize cell = GenerateFontFile(file.toStdString(), font, AllCodes());

    const PhpFont loaded = PhpLoadFont(file);
    QVERIFY2(loaded.loaded, "imageloadfont() did not take the file");
    QCOMPARE(loaded.w, cell.Width);
    QCOMPARE(loaded.h, cell.Height);
    const QList<QByteArray> rows =
        InkRows(PhpImageString(file, text, int(text.size()) * loaded.w, loaded.h));

    const GdFont gdf = GdFont::Load(file.toStdString());
    for (int y = 0; y < cell.Height; ++y) {
        QByteArray expected;
        for (char c : text) {
            for (int x = 0; x < cell.Width; ++x) {
                // Cell 0 holds code 32. The cast keeps codes above 127 positive where char is
                // signed: 0xFF gives cell 255 - 32 = 223, the last one.
                expected += gdf.Pixel(uint8_t(c) - 32, x, y) ? '1' : '0';
            }
        }
        // value() gives an empty row past the end, so a picture that is too short fails here
        // instead of reading out of range.
        QCOMPARE(rows.value(y), expected);
    }
    int ink = 0;
    for (const QByteArray& row : rows) {
        ink += int(row.count('1'));
    }
    // Two blank pictures would agree in every row, so some ink is required.
    QVERIFY(ink > 0);
}

QTEST_GUILESS_MAIN(GeneratorPhpTest)
#include "test_generator_php.moc"
