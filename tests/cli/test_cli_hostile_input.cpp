#include "CliTestSupport.h"
#include "MadeFonts.h"
#include "TestFiles.h"
#include "TestMount.h"

#include <QTemporaryDir>
#include <QTest>

#include <cstdint>

#include <unistd.h>

// Files from outside that once took gigabytes, ran for seconds, destroyed a file or wrote over
// the command's own input: each made here, each command run with the memory it may use
// bounded a little above what it needs.
class CliHostileInputTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void boundedRun_data();
    void boundedRun();
    void exportCInPlaceOnAFullDiskKeepsTheOldFile();
    void outputNamingAnInputIsRefused_data();
    void outputNamingAnInputIsRefused();

private:
    QTemporaryDir FMade;
};

namespace {

constexpr uint64_t MB = 1024 * 1024;

// A GD font file of the header given whose cells are a hole of zeros: 2 GB take no room.
bool WriteSparseFont(const QString& path, int32_t nchars, int32_t w, int32_t h) {
    QByteArray header;
    for (const int32_t value : {nchars, int32_t{32}, w, h}) {
        for (int shift = 0; shift < 32; shift += 8) {
            header += char(uint32_t(value) >> shift & 0xFF);
        }
    }
    return WriteFile(path, header) &&
           truncate(QFile::encodeName(path).constData(), off_t(16 + int64_t{nchars} * w * h)) == 0;
}

QString Placed(QString text, const QString& made) {
    return text.replace("MADE/", made + '/');
}

} // namespace

void CliHostileInputTest::initTestCase() {
    const QString made = FMade.path();
    QVERIFY(WriteHostileFonts(made.toStdString()));
    // 2 GB of cells each: a billion cells of 2 x 1, and one cell of 46340 x 46340.
    QVERIFY(WriteSparseFont(made + "/cells.gdf", 1073741823, 2, 1));
    QVERIFY(WriteSparseFont(made + "/cell.gdf", 1, 46340, 46340));
    // 64 MB: its C source is 128 MB.
    QVERIFY(WriteSparseFont(made + "/64mb.gdf", 1, 8192, 8192));
    if (!DataBoundsApply()) {
        qWarning("AddressSanitizer's memory counts as the program's: no memory bounds are set");
    }
}

// The command (MADE: the folder of the made files; the run writes into MADE/out), the memory
// it may map, its exit code and what it says.
void CliHostileInputTest::boundedRun_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("megabytes");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("err");

    const QString bomb = "Cannot use the font file \"MADE/packed-bomb.pcf.gz\": it unpacks to "
                         "more than 32 MB, more than any font file holds.\n";
    // Once 13 s and 20 s: 1.8 GB unpacked afresh for every table before the last one read.
    QTest::newRow("faces of a packed font that unpacks to 40 MB")
        << QStringList{"faces", "--font-file", "MADE/packed-bomb.pcf.gz"} << 100 << 1
        << "gdfont faces: " + bomb;
    QTest::newRow("convert of it")
        << QStringList{"convert", "--font-file", "MADE/packed-bomb.pcf.gz", "-o", "MADE/out"} << 100
        << 1 << "gdfont convert: " + bomb;
    // Once 3.5 GB for a picture of the claimed strike.
    QTest::newRow("convert of a strike of 60000 pixels")
        << QStringList{"convert", "--font-file", "MADE/strike-60000.bdf", "-o", "MADE/out"} << 100
        << 1
        << "gdfont convert: Cannot use the font \"Gdf Strike 60000\". The font file "
           "\"MADE/strike-60000.bdf\" has a strike more than 4096 pixels high; a bitmap font's "
           "glyphs may be at most 4096 pixels each way.\n";
    // Once 9.4 GB of kept runs for each height.
    QTest::newRow("convert of a checkered strike of 3000 pixels")
        << QStringList{"convert",  "--font-file", "MADE/checkered-3000.pcf",
                       "--italic", "-o",          "MADE/out"}
        << 200 << 0 << QString();
    QTest::newRow("convert of it at four heights at once")
        << QStringList{"convert",    "--font-file", "MADE/checkered-3000.pcf",
                       "--height",   "8,24,40,56",  "-o",
                       "MADE/out{h}"}
        << 600 << 0 << QString();
    // Each command once read the 2 GB whole before it looked at the header.
    QTest::newRow("thumbnail of 2 GB of small cells")
        << QStringList{"thumbnail", "MADE/cells.gdf", "MADE/out"} << 40 << 0 << QString();
    QTest::newRow("render of it") << QStringList{"render", "MADE/cells.gdf", "--text", "Ab\xc3\xbf",
                                                 "-o",     "MADE/out"}
                                  << 40 << 0 << QString();
    QTest::newRow("sheet of it, too large a picture")
        << QStringList{"sheet", "MADE/cells.gdf", "-o", "MADE/out"} << 40 << 1
        << "gdfont sheet: the picture would be 217 x 872415253 pixels, more than 134217728 in "
           "all\n";
    const QString tooLarge =
        "gdfont %1: the picture would be %2 x 46340 pixels, more than 134217728 in all\n";
    QTest::newRow("thumbnail of one cell of 2 GB")
        << QStringList{"thumbnail", "MADE/cell.gdf", "MADE/out"} << 40 << 1
        << tooLarge.arg("thumbnail", "46340");
    QTest::newRow("render of it") << QStringList{"render", "MADE/cell.gdf", "--text", "AB",
                                                 "-o",     "MADE/out"}
                                  << 40 << 1 << tooLarge.arg("render", "92680");
    QTest::newRow("export-c of 64 MB, read as it is written")
        << QStringList{"export-c", "MADE/64mb.gdf", "--name", "gdFontLarge", "-o", "MADE/out.c"}
        << 40 << 0 << QString();
}

void CliHostileInputTest::boundedRun() {
    QFETCH(QStringList, arguments);
    QFETCH(int, megabytes);
    QFETCH(int, exitCode);
    QFETCH(QString, err);
    for (QString& argument : arguments) {
        argument = Placed(argument, FMade.path());
    }
    const GdfontRun run = RunGdfontWithin(arguments, uint64_t(megabytes) * MB);
    QCOMPARE(QString::fromUtf8(run.err), Placed(err, FMade.path()));
    QCOMPARE(run.exitCode, exitCode);
    for (const QString& name : Entries(FMade.path())) {
        if (name.startsWith("out")) {
            QVERIFY(QFile::remove(FMade.filePath(name)));
        }
    }
}

// A target with a second name is written in place; with no room for the new source, both
// names keep the old bytes, and nothing else is left beside them.
void CliHostileInputTest::exportCInPlaceOnAFullDiskKeepsTheOldFile() {
    QTemporaryDir dir;
    const QString disk = dir.filePath("disk");
    QVERIFY(QDir().mkdir(disk));
    TestMount mount;
    if (const QString why = mount.Tmpfs(disk, "200k"); !why.isEmpty()) {
        QSKIP(qPrintable(why));
    }
    // 224 cells of 24 x 24 make 270 KB of source, more than the disk holds even without the
    // old file.
    WriteFont(dir.filePath("font.gdf"), 224, 32, 24, 24, 224, Pattern);
    const QByteArray old(48 * 1024, 'o');
    QVERIFY(WriteFile(disk + "/font.c", old));
    QCOMPARE(link(QFile::encodeName(disk + "/font.c").constData(),
                  QFile::encodeName(disk + "/twin.c").constData()),
             0);
    const GdfontRun run = RunGdfont(
        {"export-c", dir.filePath("font.gdf"), "--name", "gdFontFull", "-o", disk + "/font.c"});
    QCOMPARE(QString::fromUtf8(run.err), "gdfont export-c: Cannot write file \"" + disk +
                                             "/font.c\". No space left on device\n");
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(ReadFile(disk + "/font.c"), old);
    QCOMPARE(ReadFile(disk + "/twin.c"), old);
    QCOMPARE(Entries(disk), (QStringList{"font.c", "twin.c"}));
}

// The command; DIR is a folder holding font.gdf, a symbolic link to it (link.gdf), a second
// name of it (twin.gdf) and font.pcf.
void CliHostileInputTest::outputNamingAnInputIsRefused_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("err");
    const QString refused = "gdfont %1: '%2' is the input file '%3'; write to another file\n"
                            "Try 'gdfont %1 --help'.\n";
    // Once the font was replaced by the PNG, and the command said it had done well.
    QTest::newRow("sheet over its input")
        << QStringList{"sheet", "DIR/font.gdf", "-o", "DIR/font.gdf"}
        << refused.arg("sheet", "DIR/font.gdf", "DIR/font.gdf");
    QTest::newRow("render over its input, named another way")
        << QStringList{"render", "DIR/font.gdf", "--text", "A", "-o", "DIR/./font.gdf"}
        << refused.arg("render", "DIR/./font.gdf", "DIR/font.gdf");
    QTest::newRow("thumbnail over a link to its input")
        << QStringList{"thumbnail", "DIR/font.gdf", "DIR/link.gdf"}
        << refused.arg("thumbnail", "DIR/link.gdf", "DIR/font.gdf");
    QTest::newRow("export-c over a second name of its input, as the header")
        << QStringList{"export-c", "DIR/font.gdf", "--name", "gdFontX", "-o", "DIR/twin"}
        << refused.arg("export-c", "DIR/twin.h", "DIR/font.gdf");
    QTest::newRow("convert over its font file, in a list")
        << QStringList{"convert", "--font-file", "DIR/font.pcf",   "--height",
                       "8,13",    "-o",          "DIR/font{h}.pcf"}
        << refused.arg("convert", "DIR/font13.pcf", "DIR/font.pcf");
    QTest::newRow("generate over its font file")
        << QStringList{"generate", "--font-file", "DIR/font.pcf", "-o", "DIR/font.pcf"}
        << refused.arg("generate", "DIR/font.pcf.gdf", "DIR/font.pcf");
}

void CliHostileInputTest::outputNamingAnInputIsRefused() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, err);
    QTemporaryDir dir;
    const QString path = dir.path();
    WriteFont(dir.filePath("font.gdf"), 224, 32, 4, 6, 224, Pattern);
    const QByteArray font = ReadFile(dir.filePath("font.gdf"));
    QCOMPARE(symlink("font.gdf", QFile::encodeName(dir.filePath("link.gdf")).constData()), 0);
    QCOMPARE(link(QFile::encodeName(dir.filePath("font.gdf")).constData(),
                  QFile::encodeName(dir.filePath("twin.h")).constData()),
             0);
    MadeBitmapFont made;
    QVERIFY(WriteBytes(dir.filePath("font.pcf").toStdString(), MadePcf(made)));
    QVERIFY(QFile::link(dir.filePath("font.pcf"), dir.filePath("font13.pcf")));
    QVERIFY(QFile::link(dir.filePath("font.pcf"), dir.filePath("font.pcf.gdf")));
    const QByteArray pcf = ReadFile(dir.filePath("font.pcf"));
    for (QString& argument : arguments) {
        argument.replace("DIR/", path + '/');
    }
    const GdfontRun run = RunGdfont(arguments);
    QCOMPARE(QString::fromUtf8(run.err), QString(err).replace("DIR/", path + '/'));
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(ReadFile(dir.filePath("font.gdf")), font);
    QCOMPARE(ReadFile(dir.filePath("font.pcf")), pcf);
    QCOMPARE(Entries(path), (QStringList{"font.gdf", "font.pcf", "font.pcf.gdf", "font13.pcf",
                                         "link.gdf", "twin.h"}));
}

QTEST_GUILESS_MAIN(CliHostileInputTest)
#include "test_cli_hostile_input.moc"
