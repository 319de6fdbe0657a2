#include "platform/widgets/FaceScripts.h"
#include "platform/widgets/FontFileDrop.h"
#include "text/FontFamilies.h"

#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>

#include <filesystem>
#include <string>

using namespace gdf::platform;
using namespace gdf::text;

// What a file manager's drop names: the text/uri-list as it sends it, byte for byte.
class FontFileDropTest : public QObject {
    Q_OBJECT

private slots:
    void dropNamesALocalFileByItsBytes_data();
    void dropNamesALocalFileByItsBytes();
    void droppedFaceScriptsNeedNoSecondReading();
};

void FontFileDropTest::dropNamesALocalFileByItsBytes_data() {
    QTest::addColumn<QByteArray>("name"); // the font file's name in the test's folder
    QTest::addColumn<QByteArray>("uris"); // DIR: the test's folder's path, escaped as a URI
    QTest::addColumn<bool>("taken");

    // Once "cannot open resource": the name's byte 0xE9 became U+FFFD on its way to open().
    QTest::newRow("a name that is no UTF-8")
        << QByteArray("caf\xe9.ttf") << QByteArray("file://DIR/caf%E9.ttf\r\n") << true;
    QTest::newRow("a UTF-8 name with a blank, from localhost")
        << QByteArray("caf\xc3\xa9 sans.ttf")
        << QByteArray("file://localhostDIR/caf%C3%A9%20sans.ttf\r\n") << true;
    // The folder's first part as the host: once opened as this machine's file of the host
    // and path joined.
    QTest::newRow("another host's file")
        << QByteArray("font.ttf") << QByteArray("file:/DIR/font.ttf\r\n") << false;
}

void FontFileDropTest::dropNamesALocalFileByItsBytes() {
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, uris);
    QFETCH(bool, taken);
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    std::filesystem::copy_file(GDF_SOURCE_DIR "/tests/fonts/spare/GdfSpare.ttf",
                               folder + "/" + name.toStdString());
    QMimeData data;
    data.setData(
        "text/uri-list",
        QByteArray(uris).replace("DIR", QByteArray::fromStdString(folder).toPercentEncoding("/")));
    QCOMPARE(HoldsDroppedFile(&data), taken);
    if (taken) {
        QCOMPARE(AddDroppedFontFile(&data), QString("Gdf Spare"));
        ForgetFontFiles();
    } else {
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, AddDroppedFontFile(&data));
    }
}

// The font dialog asks which scripts a dropped face covers from what was read when the face was
// listed: its file is not read again (once 5 s for a packed font that unpacked to gigabytes),
// so that the answer stands when the file has gone since.
void FontFileDropTest::droppedFaceScriptsNeedNoSecondReading() {
    QTemporaryDir dir;
    // The installed face's scripts; then a copy of its file dropped and gone before the query,
    // which the copy's face answers, as a dropped face is drawn in place of an installed one.
    const FaceCoverage listed = CoverageOf("DejaVu Sans", false, false, 0);
    QVERIFY(listed.Charsets.size() > 5);
    const QString file = dir.filePath("sans.ttf");
    QVERIFY(QFile::copy(GDF_TEST_FONT_DIR "/DejaVuSans.ttf", file));
    QCOMPARE(AddFontFile(file.toStdString()), std::vector<std::string>{"DejaVu Sans"});
    QVERIFY(QFile::remove(file));
    const FaceCoverage later = CoverageOf("DejaVu Sans", false, false, 0);
    QCOMPARE(later.DrawnFamily, QString("DejaVu Sans"));
    QCOMPARE(later.Charsets, listed.Charsets);
    ForgetFontFiles();
}

QTEST_GUILESS_MAIN(FontFileDropTest)
#include "test_font_file_drop.moc"
