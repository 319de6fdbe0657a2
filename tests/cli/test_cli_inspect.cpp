/*
 * Writes small font files with known headers and bodies, runs gdfont inspect on them as a separate
 * process, and checks its exit status, text and JSON. In the verdict test, PhpLoadFont must first
 * agree with the table row, and only then is gdfont held to the same answer, so a wrong row fails
 * before gdfont is blamed. Parsed JSON is enough for checking values, while the last test compares
 * raw bytes, because escaping and layout vanish once JSON is parsed. The samples live in temporary
 * folders made anew for each run of a test function.
 */
#include "CliTestSupport.h"
#include "PhpGd.h"

#include "gdfont/TGdFontWriter.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <filesystem>
#include <fstream>

using namespace gdf::gdfont;

namespace {

// Writes the header (byte-swapped when asked) and then cellBytes bytes of Pattern cells,
// so that the body can fall short of the header or run past it.
void WriteSample(const QString& path, const QList<int>& header, qint64 cellBytes, bool bigEndian) {
    const int nchars = header[0], offset = header[1], w = header[2], h = header[3];
    TGdFontWriter writer(path.toStdString());
    if (bigEndian) {
        // Swapping makes small numbers huge or negative: 224 is 0x000000E0 and becomes 0xE0000000,
        // which is -536870912 as an int.
        writer.WriteHeader(qbswap(nchars), qbswap(offset), qbswap(w), qbswap(h));
    } else {
        writer.WriteHeader(nchars, offset, w, h);
    }
    // At least 1, because a zero width would otherwise make the division below divide by zero.
    const qint64 cellSize = qMax<qint64>(1, qint64(w) * h);
    std::vector<uint8_t> cell;
    // The step is the size of the cell just written, and the last cell may be cut short: 7 bytes
    // of 2 x 2 cells come out as 4 and then 3.
    for (qint64 done = 0; done < cellBytes; done += qint64(cell.size())) {
        cell.clear();
        const qint64 i = done / cellSize;
        for (qint64 j = 0; j < qMin(cellSize, cellBytes - done); ++j) {
            // Cells are stored row by row, so with w = 6 byte 13 is x 1, y 2.
            cell.push_back(Pattern(int(offset + i), int(j % qMax(w, 1)), int(j / qMax(w, 1))));
        }
        writer.AppendCell(cell);
    }
    writer.Close();
}

QJsonObject HeaderJson(const QList<int>& h) {
    return {{"nchars", h[0]}, {"offset", h[1]}, {"w", h[2]}, {"h", h[3]}};
}

// The standard output of `gdfont inspect --json name`, run in dir. xargs -0 hands gdfont the
// name's bytes as they are, which a QString argument cannot carry when they are not UTF-8.
QByteArray InspectJson(const QString& dir, const QByteArray& name) {
    QProcess process;
    // Running inside dir lets the name stay relative, so the report's "file" holds the bare name
    // and not the temporary path.
    process.setWorkingDirectory(dir);
    process.start("xargs", {"-0", GDFONT_CLI_PATH, "inspect", "--json"});
    process.write(name + '\0');
    // xargs reads names until end of input, so without this it would keep waiting and
    // waitForFinished would run into its timeout.
    process.closeWriteChannel();
    process.waitForFinished();
    return process.readAllStandardOutput();
}

} // namespace

class CliInspectTest : public QObject {
    Q_OBJECT

private slots:
    void verdictIsPhps_data();
    void verdictIsPhps();
    void exitStatusCoversEveryFile();
    void jsonTextIsExact_data();
    void jsonTextIsExact();
};

void CliInspectTest::verdictIsPhps_data() {
    QTest::addColumn<QList<int>>("header"); // nchars, offset, w, h as meant
    QTest::addColumn<qint64>("cellBytes");
    QTest::addColumn<bool>("bigEndian");
    QTest::addColumn<bool>("loads");
    QTest::addColumn<QString>("byteOrder"); // empty: cannot be told

    QTest::newRow("good") << QList<int>{224, 32, 6, 8} << qint64(224 * 48) << false << true
                          << "little-endian";
    QTest::newRow("good, one cell at 200")
        << QList<int>{1, 200, 3, 2} << qint64(6) << false << true << "little-endian";
    // Zero is the same in both byte orders, so neither reading gives a usable width and the order
    // stays untold.
    QTest::newRow("zero width") << QList<int>{224, 32, 0, 24} << qint64(0) << false << false << "";
    // One byte short of 224 cells of 6 * 8 = 48 bytes, the nearest miss below the exact length.
    QTest::newRow("short body") << QList<int>{224, 32, 6, 8} << qint64(224 * 48 - 1) << false
                                << false << "little-endian";
    QTest::newRow("trailing bytes")
        << QList<int>{224, 32, 6, 8} << qint64(224 * 48 + 3) << false << false << "little-endian";
    QTest::newRow("big-endian header")
        << QList<int>{224, 32, 6, 8} << qint64(224 * 48) << true << false << "big-endian";
    // 65536 * 65536 is 2^32, which 32-bit arithmetic would wrap to 0 and so match the empty body.
    // Read swapped, the product is 256 * 256 * 16777216 = 2^40, too large as well, so the byte
    // order cannot be told.
    QTest::newRow("over the size limit")
        << QList<int>{65536, 32, 65536, 1} << qint64(0) << false << false << "";
    // The body size still fits an int, but with the 16 header bytes the expected length is
    // 2147483663, which does not.
    QTest::newRow("2 GB header claim")
        << QList<int>{2147483647, 0, 1, 1} << qint64(100) << false << false << "little-endian";
}

void CliInspectTest::verdictIsPhps() {
    QFETCH(QList<int>, header);
    QFETCH(qint64, cellBytes);
    QFETCH(bool, bigEndian);
    QFETCH(bool, loads);
    QFETCH(QString, byteOrder);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("sample.gdf");
    WriteSample(path, header, cellBytes, bigEndian);
    QCOMPARE(PhpLoadFont(path).loaded, loads);

    const GdfontRun text = RunGdfont({"inspect", path});
    QCOMPARE(text.exitCode, loads ? 0 : 1);
    // A font that does not load is a result, not an error of the command, so standard error stays
    // empty even with exit 1.
    QCOMPARE(text.err, QByteArray());
    const QByteArray firstLine = text.out.left(text.out.indexOf('\n'));
    const QString verdict = path + (loads ? ": loads in PHP" : ": does not load in PHP");
    QVERIFY2(firstLine.startsWith(verdict.toUtf8()), firstLine.constData());
    QCOMPARE(firstLine.contains("big-endian"), byteOrder == "big-endian");

    const GdfontRun json = RunGdfont({"inspect", "--json", path});
    QCOMPARE(json.exitCode, loads ? 0 : 1);
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json.out, &error);
    QCOMPARE(error.error, QJsonParseError::NoError);
    QCOMPARE(document.array().size(), 1);
    const QJsonObject report = document.array().first().toObject();
    QCOMPARE(report["file"].toString(), path);
    QCOMPARE(report["loadable"].toBool(), loads);
    QCOMPARE(report.contains("reason"), !loads);
    QCOMPARE(report["length"].toInteger(), 16 + cellBytes);
    // "header" holds the numbers as a little-endian reader sees them, and "bigEndianHeader" the
    // meant ones. Where the latter is absent, toObject gives the empty object expected here.
    const QList<int> asRead = bigEndian ? QList<int>{qbswap(header[0]), qbswap(header[1]),
                                                     qbswap(header[2]), qbswap(header[3])}
                                        : header;
    QCOMPARE(report["header"].toObject(), HeaderJson(asRead));
    QCOMPARE(report["byteOrder"].toString(), byteOrder);
    QCOMPARE(report["bigEndianHeader"].toObject(), bigEndian ? HeaderJson(header) : QJsonObject());
    const qint64 body = qint64(header[0]) * header[2] * header[3];
    if (byteOrder.isEmpty()) {
        // A missing key would be undefined, for which isNull is false, so the key must be present
        // and hold null.
        QVERIFY(report["expectedLength"].isNull());
    } else {
        QCOMPARE(report["expectedLength"].toInteger(), 16 + body);
    }
    // The codes follow the header as meant, even when it is stored swapped: 32 to 32 + 224 - 1 =
    // 255.
    QCOMPARE(report["firstCode"].toInteger(), header[1]);
    QCOMPARE(report["lastCode"].toInteger(), qint64(header[1]) + header[0] - 1);
}

void CliInspectTest::exitStatusCoversEveryFile() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString good = dir.filePath("good.gdf");
    const QString other = dir.filePath("other.gdf");
    const QString bad = dir.filePath("bad.gdf");
    WriteSample(good, {2, 65, 2, 2}, 8, false);
    WriteSample(other, {1, 32, 3, 3}, 9, false);
    WriteSample(bad, {2, 65, 2, 2}, 7, false);

    const GdfontRun both = RunGdfont({"inspect", good, other});
    QCOMPARE(both.exitCode, 0);
    QCOMPARE(both.out.count("loads in PHP"), 2);

    // The bad file stands in the middle, so a good one after it must neither reset the exit status
    // nor go unreported.
    const GdfontRun oneBad = RunGdfont({"inspect", "--json", good, bad, other});
    QCOMPARE(oneBad.exitCode, 1);
    const QJsonArray reports = QJsonDocument::fromJson(oneBad.out).array();
    QCOMPARE(reports.size(), 3);
    QCOMPARE(reports[0].toObject()["loadable"].toBool(), true);
    QCOMPARE(reports[1].toObject()["loadable"].toBool(), false);
    QCOMPARE(reports[1].toObject()["reason"].toString(), "7 bytes of cell data, header promises 8");
    QCOMPARE(reports[2].toObject()["file"].toString(), other);
}

void CliInspectTest::jsonTextIsExact_data() {
    QTest::addColumn<QByteArray>("name");    // the file's name, as bytes
    QTest::addColumn<QByteArray>("written"); // as it stands between the quotes

    QTest::newRow("plain") << QByteArray("a.gdf") << QByteArray("a.gdf");
    QTest::newRow("quote, backslash") << QByteArray("a\"b\\c") << QByteArray(R"(a\"b\\c)");
    QTest::newRow("short escapes") << QByteArray("\t\n\r\b\f") << QByteArray(R"(\t\n\r\b\f)");
    QTest::newRow("other controls, DEL as is")
        << QByteArray("\x01\x1f\x7f") << QByteArray("\\u0001\\u001f\x7f");
    QTest::newRow("UTF-8 as is") << QByteArray("\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80")
                                 << QByteArray("\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80");
    QTest::newRow("byte-order mark first, kept")
        << QByteArray("\xef\xbb\xbfz") << QByteArray("\xef\xbb\xbfz");
    // Each byte that begins no well-formed sequence stands for itself as U+FFFD.
    const QByteArray fffd("\xef\xbf\xbd");
    QTest::newRow("stray byte") << QByteArray("a\xff") << "a" + fffd;
    QTest::newRow("overlong") << QByteArray("\xc0\x80") << fffd + fffd;
    QTest::newRow("surrogate") << QByteArray("\xed\xa0\x80") << fffd + fffd + fffd;
    QTest::newRow("beyond U+10FFFF") << QByteArray("\xf4\x90\x80\x80") << fffd + fffd + fffd + fffd;
    // A broken-off sequence gives one U+FFFD for each of its bytes, not one for the whole, and the
    // z that interrupts it survives.
    QTest::newRow("cut short") << QByteArray("\xe2\x82z\xe2\x82")
                               << fffd + fffd + "z" + fffd + fffd;
}

// The whole text, for a font that gives every kind of value: null, nested object and array.
void CliInspectTest::jsonTextIsExact() {
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, written);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // nchars 1, offset 65, w 0, h 1, then the bytes 0 and 2.
    const std::string path = dir.path().toStdString() + "/" + name.toStdString();
    // The explicit length 18 keeps the NUL bytes, at which a plain literal would end. The unnamed
    // stream closes at the end of the statement, so the file is complete before gdfont reads it.
    std::ofstream(path, std::ios::binary)
        << std::string("\x01\0\0\0A\0\0\0\0\0\0\0\x01\0\0\0\0\x02", 18);
    // The output is compared only after the file is removed, since a failing QCOMPARE returns at
    // once and would leave it behind.
    const QByteArray out = InspectJson(dir.path(), name);
    // QTemporaryDir cannot remove a name that is not UTF-8.
    QVERIFY(std::filesystem::remove(path));
    const QByteArray expected = R"([
    {
        "byteOrder": null,
        "byteValues": [
            0,
            2
        ],
        "expectedLength": null,
        "file": ")" + written + R"(",
        "firstCode": 65,
        "header": {
            "h": 1,
            "nchars": 1,
            "offset": 65,
            "w": 0
        },
        "lastCode": 65,
        "length": 18,
        "loadable": false,
        "onlyZeroAndOne": false,
        "readToEnd": true,
        "reason": "w is 0, must be positive"
    }
]
)";
    QCOMPARE(out, expected);
}

QTEST_GUILESS_MAIN(CliInspectTest)
#include "test_cli_inspect.moc"
