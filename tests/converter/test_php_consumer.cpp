/*
 * Saves rendered cells as a font file, lets PHP load it and draw a text with it, and compares the
 * drawn pixels with the cells. Data goes from CellSettings through RenderCells and WriteFontFile
 * into a temporary file, and comes back as the font's size and as rows of 0 and 1.
 */
#include "PhpGd.h"
#include "converter/core/CellFile.h"
#include "converter/core/CellSide.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace gdf::gdfont;
using namespace gdf::text;
using namespace gdf::converter;

// PHP's own reading and drawing of a saved file: imageloadfont(), the font's size, and the
// pixels imagestring() draws.
class PhpConsumerTest : public QObject {
    Q_OBJECT

private slots:
    void phpDrawsTheCells_data();
    void phpDrawsTheCells();
};

void PhpConsumerTest::phpDrawsTheCells_data() {
    QTest::addColumn<QString>("face");
    QTest::addColumn<QString>("heightText");
    QTest::addColumn<QString>("widthText");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("underline");
    QTest::addColumn<QByteArray>("text");
    // The text has bytes above 127 as well, so the upper part of the file is read too.
    QTest::newRow("defaults") << "DejaVu Sans"
                              << "24"
                              << "12" << false << false << QByteArray("Hg@ ~!\xE9\xFF");
    QTest::newRow("bold, underlined") << "Liberation Serif"
                                      << "16"
                                      << "10" << true << true << QByteArray("Tavrel\x80\xA9");
}

void PhpConsumerTest::phpDrawsTheCells() {
    QFETCH(QString, face);
    QFETCH(QString, heightText);
    QFETCH(QString, widthText);
    QFETCH(bool, bold);
    QFETCH(bool, underline);
    QFETCH(QByteArray, text);

    CellSettings settings;
    settings.Face = face.toStdString();
    settings.Height = ParseCellSide(heightText.toStdString()).value_or(0);
    settings.Width = ParseCellSide(widthText.toStdString()).value_or(0);
    settings.Bold = bold;
    settings.Underline = underline;
    TCellList cells = CreateCells();
    RenderCells(settings, cells);

    QTemporaryDir dir;
    const QString font = dir.filePath("font.gdf");
    WriteFontFile(cells, QFile::encodeName(font).toStdString());

    const PhpFont loaded = PhpLoadFont(font);
    QVERIFY2(loaded.loaded, "imageloadfont() did not take the file");
    QCOMPARE(loaded.w, settings.Width);
    QCOMPARE(loaded.h, settings.Height);
    // The image is exactly as large as the text: 8 characters of 12 columns make 96 by 24 in the
    // first row.
    const QList<QByteArray> rows =
        InkRows(PhpImageString(font, text, int(text.size()) * loaded.w, loaded.h));
    QCOMPARE(rows.size(), settings.Height);

    int ink = 0;
    for (int y = 0; y < settings.Height; ++y) {
        const QByteArray& row = rows[y];
        QCOMPARE(row.size(), text.size() * settings.Width);
        for (qsizetype i = 0; i < text.size(); ++i) {
            // The cast keeps high bytes positive: \xE9 is 233, where a signed char would give -23
            // and an index outside the list.
            const TBitmap& cell = *cells[static_cast<unsigned char>(text[i]) - FirstCode];
            for (int x = 0; x < settings.Width; ++x) {
                const char expected = cell.ScanLine(y)[x] == 255 ? '0' : '1';
                // Character i starts at column i * Width, so the third one of the first row starts
                // at 24.
                QCOMPARE(row[i * settings.Width + x], expected);
                ink += expected == '1';
            }
        }
    }
    // A blank image would match blank cells, so some ink is required.
    QVERIFY(ink > 0);
}

QTEST_GUILESS_MAIN(PhpConsumerTest)
#include "test_php_consumer.moc"
