/*
 * Runs one table of sample fonts through GdFont's report, its parser, its file reader and PHP
 * itself, so that all of them are held to the same verdict. samples() fills the table, and the
 * four data slots that call it feed check(), parse(), php() and checkFile(). accessors() and
 * load() use small fonts of their own for cell lookup and for the messages of files that cannot be
 * opened or parsed. A change to the accepted format therefore starts in samples(), and php() shows
 * whether PHP agrees.
 */
#include "PhpGd.h"
#include "RunInChild.h"
#include "TestFiles.h"
#include "gdfont/GdFont.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <sys/stat.h>

using namespace gdf::gdfont;

namespace {

// fromHex() skips characters that are not hex digits, so spaces can set the fields apart. Fields
// are little-endian: "41000000" is 65.
QByteArray Hex(const char* text) {
    return QByteArray::fromHex(text);
}

// n bytes of ink and background, with a 1 at every third position.
QByteArray Cells(qsizetype n) {
    // For n = 7 the result is 1 0 0 1 0 0 1.
    QByteArray bytes(n, '\0');
    for (qsizetype i = 0; i < n; i += 3) {
        bytes[i] = 1;
    }
    return bytes;
}

// A view, not a copy: it may be used only while the array lives, which for a temporary is until
// the end of the full expression.
std::span<const uint8_t> Bytes(const QByteArray& bytes) {
    return {reinterpret_cast<const uint8_t*>(bytes.constData()), static_cast<size_t>(bytes.size())};
}

QByteArray FromSpan(std::span<const uint8_t> bytes) {
    return QByteArray(reinterpret_cast<const char*>(bytes.data()),
                      static_cast<qsizetype>(bytes.size()));
}

// Header of one cell: nchars 1, offset 65, w 2, h 3. It promises 1 * 2 * 3 = 6 bytes of cells, so
// a complete file has 22 bytes.
const QByteArray OneCell = Hex("01000000 41000000 02000000 03000000");

} // namespace

class GdFontTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls the slot named like the test plus "_data" first, so each of these tests runs
    // once per sample.
    void check_data() { samples(); }
    void check();
    void parse_data() { samples(); }
    void parse();
    void php_data() { samples(); }
    void php();
    void checkFile_data() { samples(); }
    void checkFile();
    void accessors();
    void load_data();
    void load();

private:
    // Kept out of the slots, or Qt Test would run it as a test of its own.
    void samples();
};

// Every sample with the verdict PHP's imageloadfont() gives; php() holds PHP to it.
void GdFontTest::samples() {
    // header holds nchars, offset, w and h as read, or zeros when the file is too short to have
    // one. expectedLength is 16 plus the cell bytes, or -1 when the header cannot promise a
    // length. values lists the distinct byte values found in the cells, in ascending order.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason"); // empty: loads
    QTest::addColumn<QList<int>>("header");
    QTest::addColumn<bool>("swapped");
    QTest::addColumn<qint64>("expectedLength");
    QTest::addColumn<QByteArray>("values");

    const QByteArray zeroOne = Hex("0001");
    QTest::newRow("one cell of 2 x 3") << OneCell + Hex("000101 010000") << ""
                                       << QList<int>{1, 65, 2, 3} << false << qint64(22) << zeroOne;
    // 224 * 12 * 24 = 64512 bytes of cells, and 16 more for the header make 64528.
    QTest::newRow("224 cells of 12 x 24")
        << Hex("E0000000 20000000 0C000000 18000000") + Cells(64512) << ""
        << QList<int>{224, 32, 12, 24} << false << qint64(64528) << zeroOne;
    QTest::newRow("other byte values load too")
        << Hex("01000000 20000000 02000000 02000000 000102FF") << "" << QList<int>{1, 32, 2, 2}
        << false << qint64(20) << Hex("000102FF");
    QTest::newRow("empty") << QByteArray() << "0 bytes, shorter than the 16-byte header"
                           << QList<int>{0, 0, 0, 0} << false << qint64(-1) << QByteArray();
    QTest::newRow("15 bytes") << OneCell.left(15) << "15 bytes, shorter than the 16-byte header"
                              << QList<int>{0, 0, 0, 0} << false << qint64(-1) << QByteArray();
    // With no usable cell size the bytes after the header still count towards values, here three
    // zeros.
    QTest::newRow("zero nchars") << Hex("00000000 20000000 02000000 03000000 000000")
                                 << "nchars is 0, must be positive" << QList<int>{0, 32, 2, 3}
                                 << false << qint64(-1) << Hex("00");
    QTest::newRow("negative nchars")
        << Hex("FFFFFFFF 20000000 02000000 03000000") << "nchars is -1, must be positive"
        << QList<int>{-1, 32, 2, 3} << false << qint64(-1) << QByteArray();
    QTest::newRow("zero width: the header alone")
        << Hex("E0000000 20000000 00000000 18000000") << "w is 0, must be positive"
        << QList<int>{224, 32, 0, 24} << false << qint64(-1) << QByteArray();
    QTest::newRow("zero height") << Hex("E0000000 20000000 0C000000 00000000")
                                 << "h is 0, must be positive" << QList<int>{224, 32, 12, 0}
                                 << false << qint64(-1) << QByteArray();
    // 2^30 * 2 is one more than the largest 32-bit int, so this is the smallest product that has
    // to be refused.
    QTest::newRow("nchars * w * h of 2^31")
        << Hex("00000040 20000000 02000000 01000000")
        << "nchars * w * h (1073741824 * 2 * 1) is more than 2147483647"
        << QList<int>{1073741824, 32, 2, 1} << false << qint64(-1) << QByteArray();
    // This product would wrap to 0 in 32 bits and pass a check made after the multiplication, so
    // it has to be computed wider or tested before.
    QTest::newRow("nchars * w * h of 2^32 (2^16 * 2^16 * 1)")
        << Hex("00000100 20000000 00000100 01000000")
        << "nchars * w * h (65536 * 65536 * 1) is more than 2147483647"
        << QList<int>{65536, 32, 65536, 1} << false << qint64(-1) << QByteArray();
    // The largest product allowed: the header is accepted and only the missing cells are reported.
    // The expected length, 2147483647 + 16, no longer fits an int, which is why the column is
    // qint64.
    QTest::newRow("nchars * w * h of 2147483647 without the cells")
        << Hex("FFFFFF7F 20000000 01000000 01000000")
        << "0 bytes of cell data, header promises 2147483647" << QList<int>{2147483647, 32, 1, 1}
        << false << qint64(2147483663) << QByteArray();
    QTest::newRow("short body") << OneCell + Hex("0001010100")
                                << "5 bytes of cell data, header promises 6"
                                << QList<int>{1, 65, 2, 3} << false << qint64(22) << zeroOne;
    // The 07 is counted in the reason's 7 bytes but is absent from values, which stops at the 6
    // promised bytes.
    QTest::newRow("trailing byte, not counted as cell data")
        << OneCell + Hex("000101010000 07") << "7 bytes of cell data, header promises 6"
        << QList<int>{1, 65, 2, 3} << false << qint64(22) << zeroOne;
    // 2C010000 is 300, and 300 * 300 = 90000. The stray byte must be found, and kept out of
    // values, when the cells span several reads.
    QTest::newRow("trailing byte after cell data longer than one read")
        << Hex("01000000 20000000 2C010000 2C010000") + Cells(90000) + Hex("07")
        << "90001 bytes of cell data, header promises 90000" << QList<int>{1, 32, 300, 300} << false
        << qint64(90016) << zeroOne;
    // Read as little-endian, 000000E0 becomes 0xE0000000, a negative int, so nchars is refused
    // first.
    QTest::newRow("big-endian header of 224 cells of 12 x 24")
        << Hex("000000E0 00000020 0000000C 00000018") + Cells(64512)
        << "nchars is -536870912, must be positive"
        << QList<int>{-536870912, 536870912, 201326592, 402653184} << true << qint64(-1) << zeroOne;
    // Here all four misread fields are positive (00000001 becomes 16777216), so it is the product
    // that gives the file away.
    QTest::newRow("big-endian header of one cell of 2 x 3")
        << Hex("00000001 00000041 00000002 00000003 000101010000")
        << "nchars * w * h (16777216 * 33554432 * 50331648) is more than 2147483647"
        << QList<int>{16777216, 1090519040, 33554432, 50331648} << true << qint64(-1) << zeroOne;
}

void GdFontTest::check() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    QFETCH(QList<int>, header);
    QFETCH(bool, swapped);
    QFETCH(qint64, expectedLength);
    QFETCH(QByteArray, values);

    const GdFontReport report = InspectBytes(Bytes(bytes));
    QCOMPARE(QString::fromStdString(report.reason), reason);
    QCOMPARE(report.loadableByPhp, reason.isEmpty());
    // The header exists from 16 bytes on, even if its fields are then refused.
    QCOMPARE(report.HasHeader(), bytes.size() >= 16);
    const GdFontHeader& read = report.header;
    QCOMPARE((QList<int>{read.nchars, read.offset, read.w, read.h}), header);
    // Swapping each field back must give the header as read, so the swapped copy is checked for
    // refused samples too.
    const GdFontHeader& back = report.swappedHeader;
    QCOMPARE((QList<int>{qbswap(back.nchars), qbswap(back.offset), qbswap(back.w), qbswap(back.h)}),
             header);
    QCOMPARE(report.looksByteSwapped, swapped);
    QCOMPARE(report.expectedLength, expectedLength);
    QCOMPARE(report.actualLength, bytes.size());
    QCOMPARE(FromSpan(report.cellByteValues), values);
    // The two counts add up to the size only if no other value occurs. An empty list passes as
    // well: 0 + 0 == 0.
    QCOMPARE(report.OnlyZeroAndOne(), values.count('\0') + values.count('\1') == values.size());
}

void GdFontTest::parse() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    QFETCH(QList<int>, header);

    // Both ways out are checked: a font that parses must have no reason in its row, and one that
    // throws must carry exactly that reason. A good sample that throws fails too, since its
    // message is compared with an empty string.
    try {
        const GdFont font = GdFont::Parse(Bytes(bytes));
        QVERIFY2(reason.isEmpty(), "accepted a file PHP rejects");
        const GdFontHeader& read = font.Header();
        QCOMPARE((QList<int>{read.nchars, read.offset, read.w, read.h}), header);
        QCOMPARE(font.CellCount(), read.nchars);
        const qsizetype size = read.w * read.h;
        // Cells follow the header without gaps. In the 12 x 24 font each takes 288 bytes, so cell
        // 2 starts at 16 + 2 * 288 = 592.
        for (int i = 0; i < font.CellCount(); ++i) {
            QCOMPARE(FromSpan(font.Cell(i)), bytes.mid(16 + i * size, size));
        }
    } catch (const EGdFontError& error) {
        QCOMPARE(QString::fromUtf8(error.what()), reason);
    }
}

void GdFontTest::php() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    QFETCH(QList<int>, header);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("sample.gdf");
    QVERIFY(WriteFile(path, bytes));
    const PhpFont php = PhpLoadFont(path);
    // Comparing the size as well as the verdict catches a font that PHP loads with other
    // dimensions.
    const QString verdict = php.loaded ? QString("%1x%2").arg(php.w).arg(php.h) : "rejected";
    const QString expected =
        reason.isEmpty() ? QString("%1x%2").arg(header[2]).arg(header[3]) : "rejected";
    QCOMPARE(verdict, expected);
}

void GdFontTest::checkFile() {
    QFETCH(QByteArray, bytes);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("sample.gdf");
    QVERIFY(WriteFile(path, bytes));
    // Reading from disk must give the same report as the bytes in memory, also for samples longer
    // than one read.
    QVERIFY(InspectFile(path.toStdString()) == InspectBytes(Bytes(bytes)));
}

void GdFontTest::accessors() {
    // Cell 0 has ink at its top-left pixel; cell 1 at (0, 1) and (1, 2).
    const QByteArray bytes = Hex("02000000 41000000 02000000 03000000 010000000000 000001000001");
    // Pixels are stored row by row, at y * w + x. The ones in cell 1 are at 1 * 2 + 0 = 2 and 2 *
    // 2 + 1 = 5.
    const GdFont font = GdFont::Parse(Bytes(bytes));
    QCOMPARE(font.Pixel(0, 0, 0), 1);
    QCOMPARE(font.Pixel(0, 1, 0), 0);
    QCOMPARE(font.Pixel(1, 0, 1), 1);
    QCOMPARE(font.Pixel(1, 1, 0), 0);
    QCOMPARE(font.Pixel(1, 1, 2), 1);
    QVERIFY(!font.HasCode(64));
    QVERIFY(font.HasCode(65));
    QVERIFY(font.HasCode(66));
    QVERIFY(!font.HasCode(67));
    // Equal pointers show that code 66 leads to cell 66 - 65 = 1 itself.
    QCOMPARE(font.CellForCode(66).data(), font.Cell(1).data());
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, font.Cell(2));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, font.Cell(-1));
    // Each coordinate has to be checked by itself: x = 2 in row 0 would otherwise land on byte 2,
    // the first pixel of row 1, and y = 3 on the first byte of cell 1.
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, font.Pixel(0, 2, 0));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, font.Pixel(0, 0, 3));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, font.CellForCode(67));

    const GdFont last = GdFont::Parse(Bytes(Hex("01000000 FFFFFF7F 01000000 01000000 01")));
    QVERIFY(last.HasCode(2147483647));
    QVERIFY(!last.HasCode(2147483646));
    QCOMPARE(last.CellForCode(2147483647)[0], 1);

    // The codes of a font at the end of the int range run past it.
    const GdFont beyond = GdFont::Parse(Bytes(Hex("02000000 FFFFFF7F 01000000 01000000 0001")));
    // The second code is 2147483647 + 1, so codes need a type wider than int, and so does the sum
    // of offset and index.
    QVERIFY(beyond.HasCode(2147483648));
    QVERIFY(!beyond.HasCode(2147483649));
    QCOMPARE(beyond.CellForCode(2147483648)[0], 1);
}

void GdFontTest::load_data() {
    QTest::addColumn<QString>("file"); // in the test's folder, %1 below
    QTest::addColumn<QString>("outcome");

    QTest::newRow("good") << "good.gdf"
                          << "loaded 1 cells of 2 x 3";
    QTest::newRow("missing")
        << "none.gdf"
        << "Cannot open GD font file \"%1/none.gdf\". No such file or directory";
    QTest::newRow("directory") << "folder.gdf"
                               << "Cannot open GD font file \"%1/folder.gdf\". Is a directory";
    QTest::newRow("unreadable") << "secret.gdf"
                                << "Cannot open GD font file \"%1/secret.gdf\". Permission denied";
    // A parse error gets the file's name in front; the rest is the reason samples() expects for
    // the same bytes.
    QTest::newRow("bad content")
        << "short.gdf"
        << "GD font file \"%1/short.gdf\": 5 bytes of cell data, header promises 6";
}

// In a child, as nobody when the tests run as root, so that the unreadable file is unreadable.
void GdFontTest::load() {
    QFETCH(QString, file);
    QFETCH(QString, outcome);

    QTemporaryDir tempDir;
    QVERIFY(tempDir.isValid());
    const QString base = QFileInfo(tempDir.path()).canonicalFilePath();
    // Lets the child in when it runs as another user, so that the secret.gdf row fails on the file
    // and not on the folder.
    QCOMPARE(chmod(QFile::encodeName(base).constData(), 0755), 0);
    QVERIFY(WriteFile(base + "/good.gdf", OneCell + Hex("000101010000")));
    QVERIFY(WriteFile(base + "/short.gdf", OneCell + Hex("0001010100")));
    QVERIFY(WriteFile(base + "/secret.gdf", OneCell + Hex("000101010000"), 0));
    QVERIFY(QDir(base).mkdir("folder.gdf"));

    const std::string path = (base + "/" + file).toStdString();
    const std::string result = RunInChild([&]() -> std::string {
        try {
            const GdFont font = GdFont::Load(path);
            return "loaded " + std::to_string(font.CellCount()) + " cells of " +
                   std::to_string(font.Header().w) + " x " + std::to_string(font.Header().h);
        } catch (const EGdFontError& error) {
            return error.what();
        }
    });
    QCOMPARE(QString::fromStdString(result), outcome.replace("%1", base));
}

QTEST_GUILESS_MAIN(GdFontTest)
#include "test_gdfont_reader.moc"
