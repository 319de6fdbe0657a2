#include "CliTestSupport.h"
#include "TestFiles.h"

#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

// Fonts and names from outside that once made gdfont write files PHP cannot load, run for
// minutes, block, or print control characters: each case answers within its time bound with
// its message.
class CliBadInputTest : public QObject {
    Q_OBJECT

private slots:
    void badInput_data();
    void badInput();
};

namespace {

const QString Spare = QStringLiteral(GDF_SOURCE_DIR "/tests/fonts/spare/");

} // namespace

// In the arguments and messages, DIR is the test's folder and SPARE the fixture fonts'
// folder; the run writes into DIR, which holds "pipe", a named pipe no one writes to.
void CliBadInputTest::badInput_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("err");
    QTest::addColumn<QStringList>("written"); // the files DIR holds afterwards, beside the pipe
    QTest::addColumn<int>("seconds");

    const QString oversized =
        "gdfont generate: %1: The cells of this font are %2 pixels: 224 of them make %3 bytes, "
        "more than the 2,147,483,647 bytes of cells PHP loads from a GD font file. Nothing was "
        "written; choose a smaller size.\n";
    // 6400 x 8000 units at 16 units per em: 5200 x 6500 pixels at 13 pixels per em, once
    // 7.5 GB written in 46 s.
    QTest::newRow("an oversized cell: 16 units per em at 10 points")
        << QStringList{"generate", "--font-file", "SPARE/GdfTinyEm.ttf", "-o", "DIR/font.gdf"} << 1
        << oversized.arg("--size 10", "5200 x 6500", "7,571,200,000") << QStringList() << 5;
    // 1 pixel per em would do (400 x 500), but a list is written whole or not at all.
    QTest::newRow("an oversized cell in a list of sizes")
        << QStringList{"generate", "--font-file", "SPARE/GdfTinyEm.ttf", "--em-pixels",
                       "1,7",      "-o",          "DIR/{size}.gdf"}
        << 1 << oversized.arg("--em-pixels 7", "2800 x 3500", "2,195,200,000") << QStringList()
        << 5;
    // A cell one unit high: 600 units of advance are 8 pixels at 13 pixels per em.
    QTest::newRow("a cell 0 pixels high is refused")
        << QStringList{"generate", "--font-file", "SPARE/GdfFlatCell.ttf", "-o", "DIR/font.gdf"}
        << 1
        << "gdfont generate: --size 10: The cells of this font are 8 x 0 pixels. PHP's "
           "imageloadfont() loads no GD font whose cells are empty. Nothing was written.\n"
        << QStringList() << 5;
    // Cells of 24 pixels are 24000 pixels per em; each glyph is 12000 x 19200 pixels, of which
    // the cells show a strip. Once 11 s.
    QTest::newRow("a cell one unit high, at a cell height of 24 pixels")
        << QStringList{"convert", "--font-file", "SPARE/GdfFlatCell.ttf", "-o", "DIR/font.gdf"} << 0
        << QString() << QStringList{"font.gdf"} << 5;
    const QString negative =
        "gdfont %1: Cannot use the font \"Gdf Negative\". The font file "
        "\"SPARE/GdfNegative.pcf\" gives glyph 2 an advance width of -8 pixels; text cannot be "
        "set with a negative advance.\n";
    QTest::newRow("a negative advance: generate")
        << QStringList{"generate", "--font-file", "SPARE/GdfNegative.pcf", "-o", "DIR/font.gdf"}
        << 1 << negative.arg("generate") << QStringList() << 5;
    QTest::newRow("a negative advance: convert")
        << QStringList{"convert", "--font-file", "SPARE/GdfNegative.pcf", "-o", "DIR/font.gdf"} << 1
        << negative.arg("convert") << QStringList() << 5;
    QTest::newRow("control characters in --face")
        << QStringList{"convert", "--face", "DejaVu\nSans\t\a\x1b[2J", "-o", "DIR/font.gdf"} << 0
        << "gdfont convert: warning: no installed family is named 'DejaVu?Sans???[2J'; "
           "fontconfig draws it with 'DejaVu Sans'\n"
        << QStringList{"font.gdf"} << 5;
    QTest::newRow("control characters in a font file's face names")
        << QStringList{"convert", "--font-file", "SPARE/GdfControls.ttf", "--face",
                       "Nope\r",  "-o",          "DIR/font.gdf"}
        << 2
        << "gdfont convert: --face: the font file has no face 'Nope?'; its faces are "
           "'Gdf?Control?Name?'\nTry 'gdfont convert --help'.\n"
        << QStringList() << 5;
    QTest::newRow("a named pipe as the font file")
        << QStringList{"faces", "--font-file", "DIR/pipe"} << 1
        << "gdfont faces: Cannot use the font file \"DIR/pipe\": it is not a regular file.\n"
        << QStringList() << 5;
}

void CliBadInputTest::badInput() {
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, err);
    QFETCH(QStringList, written);
    QFETCH(int, seconds);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QCOMPARE(mkfifo(QFile::encodeName(dir.filePath("pipe")).constData(), 0644), 0);
    const auto placed = [&](QString text) {
        return text.replace("DIR/", dir.path() + '/').replace("SPARE/", Spare);
    };
    for (QString& argument : arguments) {
        argument = placed(argument);
    }
    const GdfontRun run = RunGdfont(arguments, {}, seconds);
    QCOMPARE(QString::fromUtf8(run.err), placed(err));
    QCOMPARE(run.exitCode, exitCode);
    QCOMPARE(Entries(dir.path()), QStringList(written) << "pipe");
}

QTEST_GUILESS_MAIN(CliBadInputTest)
#include "test_cli_bad_input.moc"
