/*
 * Checks how cells become bytes and how those bytes are laid out in a font file. CellToBytes is
 * tried alone on small bitmaps, then WriteFontFile is run twice for each pair of sides. The first
 * run uses rendered text and checks header, length and the blank first cell; the second uses
 * artificial cells whose single marked pixel tells them apart, so order and position can be
 * checked byte by byte.
 */
#include "converter/core/CellFile.h"
#include "converter/core/CellSide.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <vector>

using namespace gdf::gdfont;
using namespace gdf::text;
using namespace gdf::converter;

class CellFileTest : public QObject {
    Q_OBJECT

private slots:
    void cellToBytesMarksEveryNonWhitePixel_data();
    void cellToBytesMarksEveryNonWhitePixel();
    void fileHoldsHeaderAndEveryCell_data();
    void fileHoldsHeaderAndEveryCell();
};

using Bytes = std::vector<uint8_t>;

void CellFileTest::cellToBytesMarksEveryNonWhitePixel_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<Bytes>("pixels"); // rows top to bottom
    QTest::addColumn<Bytes>("bytes");
    // Only 255 counts as white: 254 already gives 1, so faint grey is marked just like black.
    QTest::newRow("grey levels") << 5 << Bytes{255, 0, 128, 254, 1} << Bytes{0, 1, 1, 1, 1};
    // Width 2 makes three rows of these six pixels. The marks sit at the first and last pixel, so
    // rows written bottom to top would give different bytes.
    QTest::newRow("rows in order")
        << 2 << Bytes{0, 255, 255, 255, 255, 7} << Bytes{1, 0, 0, 0, 0, 1};
    QTest::newRow("no pixels") << 0 << Bytes{} << Bytes{};
}

void CellFileTest::cellToBytesMarksEveryNonWhitePixel() {
    QFETCH(int, width);
    QFETCH(Bytes, pixels);
    QFETCH(Bytes, bytes);
    TBitmap cell(TPixelFormat::pf8bit);
    // A width of 0 cannot be divided by, so the empty case gets 3 rows without columns and must
    // still yield no bytes.
    const int height = width ? int(pixels.size()) / width : 3;
    cell.SetSize(width, height);
    for (size_t i = 0; i < pixels.size(); ++i) {
        cell.Canvas().SetPixel(int(i) % width, int(i) / width,
                               RGBColor(pixels[i], pixels[i], pixels[i]));
    }
    QCOMPARE(CellToBytes(cell), bytes);
}

// The header is four little-endian 32-bit numbers: 224 cells, first code 32, width, height. One
// byte per pixel gives the length: 16 + 224 * 12 * 24 = 64528, and 16 + 224 * 40 * 72 = 645136. A
// height of 256 is stored as 0, which leaves the header alone.
void CellFileTest::fileHoldsHeaderAndEveryCell_data() {
    QTest::addColumn<QString>("heightText");
    QTest::addColumn<QString>("widthText");
    QTest::addColumn<QByteArray>("header");
    QTest::addColumn<qint64>("length");
    QTest::newRow("defaults") << "24"
                              << "12"
                              << QByteArray::fromHex("e0000000"
                                                     "20000000"
                                                     "0c000000"
                                                     "18000000")
                              << qint64(64528);
    QTest::newRow("72 x 40") << "72"
                             << "40"
                             << QByteArray::fromHex("e0000000"
                                                    "20000000"
                                                    "28000000"
                                                    "48000000")
                             << qint64(645136);
    QTest::newRow("height 256 is 0") << "256"
                                     << "12"
                                     << QByteArray::fromHex("e0000000"
                                                            "20000000"
                                                            "0c000000"
                                                            "00000000")
                                     << qint64(16);
}

void CellFileTest::fileHoldsHeaderAndEveryCell() {
    QFETCH(QString, heightText);
    QFETCH(QString, widthText);
    QFETCH(QByteArray, header);
    QFETCH(qint64, length);

    CellSettings settings;
    settings.Face = "DejaVu Sans";
    settings.Height = ParseCellSide(heightText.toStdString()).value_or(0);
    settings.Width = ParseCellSide(widthText.toStdString()).value_or(0);
    TCellList cells = CreateCells();
    RenderCells(settings, cells);
    QTemporaryDir dir;
    const QString path = dir.filePath("font.gdf");
    WriteFontFile(cells, QFile::encodeName(path).toStdString());

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QByteArray bytes = file.readAll();
    // Closed so that the same QFile can be opened again after the second write.
    file.close();
    QCOMPARE(bytes.size(), length);
    QCOMPARE(bytes.left(16), header);
    // For 12 x 24 this is 64512 / 224 = 288. It is 0 for the header-only file, which the code
    // below has to allow for.
    const qsizetype cellBytes = (length - 16) / CellCount;
    if (length > 16) {
        QVERIFY(bytes.count('\1') > 0);
        QCOMPARE(bytes.mid(16, cellBytes), QByteArray(cellBytes, '\0')); // the space
    }

    // Cells told apart by their contents: cell k is white but for pixel number k, of grey
    // level k, so a cell out of order or a pixel out of place shows in the file.
    for (int k = 0; k < CellCount; ++k) {
        for (int y = 0; y < settings.Height; ++y) {
            for (int x = 0; x < settings.Width; ++x) {
                // With width 12, cell 13 gets its mark at x 1, y 1, because 1 * 12 + 1 = 13. The
                // highest level is 223, so a mark is not mistaken for white.
                const int level = y * settings.Width + x == k ? k : 255;
                cells[size_t(k)]->Canvas().SetPixel(x, y, RGBColor(level, level, level));
            }
        }
    }
    // The same path is written again, so the length check below also shows that the old contents
    // were replaced, not added to.
    WriteFontFile(cells, QFile::encodeName(path).toStdString());
    QByteArray expected = header;
    for (int k = 0; k < CellCount; ++k) {
        QByteArray cell(cellBytes, '\0');
        // Keeps the mark out of an empty cell when a side is 0.
        if (k < cellBytes) {
            cell[k] = 1;
        }
        expected += cell;
    }
    QVERIFY(file.open(QIODevice::ReadOnly));
    bytes = file.readAll();
    QCOMPARE(bytes.size(), length);
    // The loop does not run for a header-only file, so cellBytes is not 0 in the divisions. Byte
    // 305 would be reported as cell 1, pixel 1, since 305 - 16 = 289 = 288 + 1.
    for (qsizetype at = 16; at < length; ++at) {
        if (bytes[at] != expected[at]) {
            QFAIL(qPrintable(QStringLiteral("cell %1, pixel %2")
                                 .arg((at - 16) / cellBytes)
                                 .arg((at - 16) % cellBytes)));
        }
    }
    QCOMPARE(bytes.left(16), header);
}

QTEST_GUILESS_MAIN(CellFileTest)
#include "test_cell_file.moc"
