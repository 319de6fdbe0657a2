#include "CliTestSupport.h"
#include "DamagedFont.h"
#include "PhpGd.h"
#include "TestFaceSet.h"
#include "TestFiles.h"

#include "codepage/CodePage.h"
#include "gdfont/GdFont.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>

using namespace gdf::gdfont;
using namespace gdf::codepage;

// What gdfont convert and generate write beyond the windows' own settings: other code
// pages, one file per size, the warnings that come with a file, and the files they refuse.
class CliFontFilesTest : public QObject {
    Q_OBJECT

private slots:
    void codePageChangesExactlyItsCharacters_data();
    void codePageChangesExactlyItsCharacters();
    void batchWritesAFileForEverySize_data();
    void batchWritesAFileForEverySize();
    void batchStopsAtItsFirstFailure_data();
    void batchStopsAtItsFirstFailure();
    void faceInAFileNameStaysOneName();
    void faceIsTakenAsFontconfigMatchesIt_data();
    void faceIsTakenAsFontconfigMatchesIt();
    void zeroCellsAreRefused_data();
    void zeroCellsAreRefused();
    void undefinedBytesDrawTheMissingGlyph_data();
    void undefinedBytesDrawTheMissingGlyph();
    void damagedFaceFailsTheRun_data();
    void damagedFaceFailsTheRun();
    void everyWeightAndWidthIsAFace_data();
    void everyWeightAndWidthIsAFace();
    void fontFileIsDrawnAsInstalled_data();
    void fontFileIsDrawnAsInstalled();
    void fontFileThatIsNoFontFailsTheRun();
    void rejectedBitmapFontIsDrawnFromItsFile();
    void everyFaceOfTheSetIsWritten_data();
    void everyFaceOfTheSetIsWritten();
    void tinySizesAreWritten_data();
    void tinySizesAreWritten();
};

namespace {

// The file one gdfont run writes into a fresh folder; empty when the run fails.
QByteArray WrittenBy(const QStringList& arguments, QByteArray* err = nullptr) {
    QTemporaryDir dir;
    const GdfontRun run = RunGdfont(arguments + QStringList{"-o", dir.filePath("font.gdf")});
    if (err != nullptr) {
        *err = run.err;
    }
    if (run.exitCode != 0) {
        qWarning("gdfont failed: %s", run.err.constData());
        return {};
    }
    return ReadFile(dir.filePath("font.gdf"));
}

std::vector<uint8_t> CellOf(const GdFont& font, int code) {
    const auto cell = font.CellForCode(code);
    return {cell.begin(), cell.end()};
}

GdFont Parsed(const QByteArray& bytes) {
    return GdFont::Parse(
        {reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size())});
}

} // namespace

// The tests run under LC_ALL=C.UTF-8, so the system's ANSI code page is 1252. The sizes are
// ones at which both code pages give the same cell.
void CliFontFilesTest::codePageChangesExactlyItsCharacters_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("codePage");
    QTest::newRow("convert, KOI8-R") << QStringList{"convert"} << 20866;
    QTest::newRow("convert, 1251") << QStringList{"convert", "--bold"} << 1251;
    QTest::newRow("generate, 1251") << QStringList{"generate", "--size", "12"} << 1251;
    QTest::newRow("generate, 437") << QStringList{"generate"} << 437;
}

void CliFontFilesTest::codePageChangesExactlyItsCharacters() {
    QFETCH(QStringList, arguments);
    QFETCH(int, codePage);
    arguments << "--face"
              << "DejaVu Sans";
    const GdFont western = Parsed(WrittenBy(arguments));
    const GdFont other =
        Parsed(WrittenBy(arguments + QStringList{"--codepage", QString::number(codePage)}));
    QCOMPARE(other.Header(), western.Header());

    int changed = 0;
    for (int code = 32; code <= 255; ++code) {
        const bool sameCharacter = CodePage::Get(codePage).ToUnicode(uchar(code)) ==
                                   CodePage::Get(1252).ToUnicode(uchar(code));
        const auto a = other.CellForCode(code);
        const auto b = western.CellForCode(code);
        const bool sameCell = std::equal(a.begin(), a.end(), b.begin(), b.end());
        QVERIFY2(sameCell == sameCharacter, qPrintable(QString("code %1").arg(code)));
        changed += !sameCharacter;
    }
    QVERIFY(changed > 80);
}

// Each file of a list is the one a call for its size alone writes.
void CliFontFilesTest::batchWritesAFileForEverySize_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("sizeOption");
    QTest::addColumn<QStringList>("sizes");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("name"); // SIZE stands for the size, W and H for the cell's

    QTest::newRow("convert") << "convert"
                             << "--height" << QStringList{"12", "16", "$18"}
                             << "{face}-{w}x{h}-{cp}"
                             << "DejaVu Sans-WxH-1252.gdf";
    QTest::newRow("generate") << "generate"
                              << "--size" << QStringList{"8", "10", "14"}
                              << "{face} {size}pt {w}x{h} {{{cp}}}.GDF"
                              << "DejaVu Sans SIZEpt WxH {1252}.GDF";
    // More sizes than the machine has threads, so that drawn cells wait for their turn.
    QStringList manySizes;
    for (int size = 5; size <= 44; ++size) {
        manySizes << QString::number(size);
    }
    QTest::newRow("convert, 40 heights") << "convert"
                                         << "--height" << manySizes << "{h}px"
                                         << "SIZEpx.gdf";
    QTest::newRow("generate, 40 em sizes") << "generate"
                                           << "--em-pixels" << manySizes << "{size}px"
                                           << "SIZEpx.gdf";
}

void CliFontFilesTest::batchWritesAFileForEverySize() {
    QFETCH(QString, command);
    QFETCH(QString, sizeOption);
    QFETCH(QStringList, sizes);
    QFETCH(QString, pattern);
    QFETCH(QString, name);

    QTemporaryDir dir;
    const QStringList face{"--face", "DejaVu Sans"};
    const GdfontRun run = RunGdfont(
        QStringList{command, sizeOption, sizes.join(','), "-o", dir.filePath(pattern)} + face);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QByteArray());

    QStringList expected;
    for (const QString& size : sizes) {
        const QByteArray alone = WrittenBy(QStringList{command, sizeOption, size} + face);
        const GdFontHeader header = Parsed(alone).Header();
        QString file = name;
        file.replace("SIZE", size)
            .replace("W", QString::number(header.w))
            .replace("H", QString::number(header.h));
        expected << file;
        QCOMPARE(ReadFile(dir.filePath(file)), alone);
    }
    expected.sort();
    QCOMPARE(Entries(dir.path()), expected);
}

void CliFontFilesTest::batchStopsAtItsFirstFailure_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("sizeOption");
    QTest::addColumn<QString>("pattern");
    QTest::newRow("convert") << "convert"
                             << "--height"
                             << "{h}.gdf";
    QTest::newRow("generate") << "generate"
                              << "--em-pixels"
                              << "{size}.gdf";
}

// A name that cannot be written stops a list where it stands, as runs one size after the other
// would: the files before it are written, none after it, and nothing is left half-done.
void CliFontFilesTest::batchStopsAtItsFirstFailure() {
    QFETCH(QString, command);
    QFETCH(QString, sizeOption);
    QFETCH(QString, pattern);

    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir("16.gdf"));
    const QStringList face{"--face", "DejaVu Sans"};
    const GdfontRun run =
        RunGdfont(QStringList{command, sizeOption, "12,14,16,18,20,22,24,26,28,30,32", "-o",
                              dir.filePath(pattern)} +
                  face);
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains("16.gdf\". Is a directory"), run.err.constData());
    QCOMPARE(Entries(dir.path()), (QStringList{"12.gdf", "14.gdf", "16.gdf"}));
    for (const QString& size : QStringList{"12", "14"}) {
        QCOMPARE(ReadFile(dir.filePath(size + ".gdf")),
                 WrittenBy(QStringList{command, sizeOption, size} + face));
    }
}

void CliFontFilesTest::faceInAFileNameStaysOneName() {
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir("fonts"));
    const GdfontRun run =
        RunGdfont({"convert", "--face", "../x", "-o", dir.filePath("fonts/{face}-{h}.gdf")});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(Entries(dir.path()), QStringList{"fonts"});
    QCOMPARE(Entries(dir.filePath("fonts")), QStringList{"_._x-24.gdf"});
}

// A family name is taken without regard to case; a name no family has is drawn with
// fontconfig's substitute, as the windows draw it, and said so.
void CliFontFilesTest::faceIsTakenAsFontconfigMatchesIt_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("face");
    QTest::addColumn<QString>("drawnWith");
    QTest::addColumn<QByteArray>("warning"); // empty: none

    QTest::newRow("convert, another case") << "convert"
                                           << "liberation MONO"
                                           << "Liberation Mono" << QByteArray();
    QTest::newRow("generate, a metric alias")
        << "generate"
        << "Arial"
        << "Liberation Sans"
        << QByteArray("gdfont generate: warning: no installed family is named 'Arial'; "
                      "fontconfig draws it with 'Liberation Sans'\n");
    QTest::newRow("convert, no such family")
        << "convert"
        << "No Such Face"
        << "DejaVu Sans"
        << QByteArray("gdfont convert: warning: no installed family is named 'No Such Face'; "
                      "fontconfig draws it with 'DejaVu Sans'\n");
}

void CliFontFilesTest::faceIsTakenAsFontconfigMatchesIt() {
    QFETCH(QString, command);
    QFETCH(QString, face);
    QFETCH(QString, drawnWith);
    QFETCH(QByteArray, warning);

    QByteArray said;
    const QByteArray file = WrittenBy({command, "--face", face}, &said);
    QCOMPARE(said, warning);
    QVERIFY(file.size() > 16);
    QCOMPARE(file, WrittenBy({command, "--face", drawnWith}));
}

// The windows save such cells as the header alone, which PHP does not load; the command line
// refuses them before it writes any file, also the other sizes of a list.
void CliFontFilesTest::zeroCellsAreRefused_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("err");
    const QString nothing =
        "PHP's imageloadfont() loads no GD font whose cells are empty. Nothing was written.";
    const QString side = "gdfont convert: %1: '%2' gives a side of 0 pixels (only the low 8 bits "
                         "count): " +
                         nothing + "\nTry 'gdfont convert --help'.\n";
    QTest::newRow("convert, a height of 256")
        << QStringList{"convert", "--height", "256"} << 2 << side.arg("--height", "256");
    QTest::newRow("convert, a height of 0")
        << QStringList{"convert", "--height", "0"} << 2 << side.arg("--height", "0");
    QTest::newRow("convert, a width of 0")
        << QStringList{"convert", "--width", "0"} << 2 << side.arg("--width", "0");
    QTest::newRow("convert, a width of $200")
        << QStringList{"convert", "--width", "$200"} << 2 << side.arg("--width", "$200");
    QTest::newRow("convert, 512 last in a list of heights")
        << QStringList{"convert", "--height", "16,24,512", "-o", "DIR/{h}.gdf"} << 2
        << side.arg("--height", "512");
    // The face's cell is one unit of 1000 high; its advance of 600 units is 8 pixels.
    QTest::newRow("generate, a cell one unit high")
        << QStringList{"generate", "--font-file",
                       GDF_SOURCE_DIR "/tests/fonts/spare/GdfFlatCell.ttf"}
        << 1
        << "gdfont generate: --size 10: The cells of this font are 8 x 0 pixels. " + nothing + "\n";
}

void CliFontFilesTest::zeroCellsAreRefused() {
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, err);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    if (!arguments.contains("-o")) {
        arguments << "-o"
                  << "DIR/font.gdf";
    }
    arguments.replaceInStrings("DIR/", dir.path() + '/');
    const GdfontRun run = RunGdfont(arguments);
    QCOMPARE(QString::fromUtf8(run.err), err);
    QCOMPARE(run.exitCode, exitCode);
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList());
}

void CliFontFilesTest::undefinedBytesDrawTheMissingGlyph_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("byte"); // undefined, as 0x81 is in every code page here
    QTest::newRow("convert, 1253") << QStringList{"convert", "--codepage", "1253"} << 0xAA;
    QTest::newRow("convert, 1255") << QStringList{"convert", "--codepage", "1255"} << 0xD9;
    QTest::newRow("generate, Greek")
        << QStringList{"generate", "--charset", "GREEK_CHARSET"} << 0xFF;
    QTest::newRow("generate, 874") << QStringList{"generate", "--codepage", "874"} << 0xDB;
}

void CliFontFilesTest::undefinedBytesDrawTheMissingGlyph() {
    QFETCH(QStringList, arguments);
    QFETCH(int, byte);
    arguments << "--face"
              << "DejaVu Serif";
    const GdFont font = Parsed(WrittenBy(arguments));
    const GdFont latin1 = Parsed(WrittenBy(
        arguments.mid(0, 1) + QStringList{"--codepage", "28591", "--face", "DejaVu Serif"}));
    QCOMPARE(CellOf(font, byte), CellOf(font, 0x81));
    QVERIFY(CellOf(font, byte) != CellOf(latin1, byte));
}

void CliFontFilesTest::damagedFaceFailsTheRun_data() {
    AddDamageRows();
}

// An installed face damaged after fontconfig listed it: the folder's time is set back, so
// fontconfig's cache still lists the face as it was.
void CliFontFilesTest::damagedFaceFailsTheRun() {
    QFETCH(int, damage);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath("fonts") && QDir(dir.path()).mkpath("cache"));
    const QString file = dir.filePath("fonts/GdfSpare.ttf");
    QVERIFY(QFile::copy(GDF_SOURCE_DIR "/tests/fonts/spare/GdfSpare.ttf", file));
    const QByteArray configuration = "<fontconfig><include>" + qgetenv("FONTCONFIG_FILE") +
                                     "</include><dir>" + dir.filePath("fonts").toUtf8() +
                                     "</dir><cachedir>" + dir.filePath("cache").toUtf8() +
                                     "</cachedir></fontconfig>";
    QVERIFY(WriteFile(dir.filePath("fonts.conf"), configuration));
    const QByteArray testConfiguration = qgetenv("FONTCONFIG_FILE");
    qputenv("FONTCONFIG_FILE", dir.filePath("fonts.conf").toUtf8());
    const auto restore = qScopeGuard([&] { qputenv("FONTCONFIG_FILE", testConfiguration); });
    QVERIFY(RunGdfont({"faces"}).out.split('\n').contains("Gdf Spare"));

    struct stat folder;
    const QByteArray fonts = QFile::encodeName(dir.filePath("fonts"));
    QCOMPARE(stat(fonts.constData(), &folder), 0);
    QVERIFY(DamageFont(file, Damage(damage)));
    const struct timespec times[2] = {folder.st_atim, folder.st_mtim};
    QCOMPARE(utimensat(AT_FDCWD, fonts.constData(), times, 0), 0);

    for (const QString command : {"convert", "generate"}) {
        const QString output = dir.filePath(command + ".gdf");
        const GdfontRun run = RunGdfont({command, "--face", "Gdf Spare", "-o", output});
        QCOMPARE(run.exitCode, 1);
        const QString said = QString::fromUtf8(run.err);
        QVERIFY2(said.startsWith("gdfont " + command + ": Cannot use the font \"Gdf Spare\"."),
                 qPrintable(said));
        QVERIFY2(said.contains('"' + file + '"') && said.contains(reason), qPrintable(said));
        QVERIFY(!QFile::exists(output));
    }
}

void CliFontFilesTest::everyWeightAndWidthIsAFace_data() {
    QTest::addColumn<QString>("face");
    QTest::addColumn<QString>("regular");
    QTest::newRow("DejaVu Sans Condensed") << "DejaVu Sans Condensed"
                                           << "DejaVu Sans";
    QTest::newRow("DejaVu Sans Light") << "DejaVu Sans Light"
                                       << "DejaVu Sans";
    QTest::newRow("Cantarell Light") << "Cantarell Light"
                                     << "Cantarell";
    QTest::newRow("Cantarell Thin") << "Cantarell Thin"
                                    << "Cantarell";
    QTest::newRow("Cantarell Extra Bold") << "Cantarell Extra Bold"
                                          << "Cantarell";
}

// gdfont faces lists the name, and the name draws a face of its own: not the family's regular
// one, and for Extra Bold one with more ink.
void CliFontFilesTest::everyWeightAndWidthIsAFace() {
    QFETCH(QString, face);
    QFETCH(QString, regular);
    const GdfontRun faces = RunGdfont({"faces"});
    QCOMPARE(faces.exitCode, 0);
    QVERIFY2(faces.out.split('\n').contains(face.toUtf8()), faces.out.constData());

    QByteArray warning;
    const QByteArray own = WrittenBy({"generate", "--face", face, "--size", "16"}, &warning);
    QCOMPARE(warning, QByteArray());
    const QByteArray family = WrittenBy({"generate", "--face", regular, "--size", "16"});
    QVERIFY(own.size() > 16 && family.size() > 16);
    QVERIFY(own != family);
    if (face.endsWith("Extra Bold")) {
        QVERIFY(own.mid(16).count('\1') > family.mid(16).count('\1'));
    }
}

void CliFontFilesTest::fontFileIsDrawnAsInstalled_data() {
    QTest::addColumn<QStringList>("files"); // copied into one file; two make a collection
    QTest::addColumn<QString>("face");      // --face with the file; empty: none
    QTest::addColumn<QString>("installed");
    QTest::addColumn<QStringList>("arguments");
    const QString fonts = GDF_TEST_FONT_DIR "/";
    QTest::newRow("TTF, convert") << QStringList{fonts + "DejaVuSans.ttf"} << ""
                                  << "DejaVu Sans" << QStringList{"convert"};
    QTest::newRow("TTF, generate")
        << QStringList{fonts + "LiberationSerif-Regular.ttf"} << "Liberation Serif"
        << "Liberation Serif" << QStringList{"generate", "--size", "14"};
    QTest::newRow("OTF, the legacy name")
        << QStringList{fonts + "Cantarell-Light.otf"} << "cantarell light"
        << "Cantarell Light" << QStringList{"convert", "--height", "18"};
    QTest::newRow("TTC, the second face")
        << QStringList{fonts + "DejaVuSans.ttf", fonts + "DejaVuSerif.ttf"} << "DejaVu Serif"
        << "DejaVu Serif" << QStringList{"generate"};
    QTest::newRow("PCF, gzipped") << QStringList{fonts + "6x13.pcf.gz"} << ""
                                  << "Fixed" << QStringList{"convert", "--height", "13"};
    QTest::newRow("OTB") << QStringList{fonts + "terminus-normal.otb"} << "Terminus"
                         << "Terminus" << QStringList{"generate", "--em-pixels", "16"};
    QTest::newRow("PFB, convert") << QStringList{fonts + "C059-Roman.pfb"} << ""
                                  << "C059" << QStringList{"convert"};
    QTest::newRow("PFB, generate") << QStringList{fonts + "C059-Roman.pfb"} << "C059"
                                   << "C059" << QStringList{"generate", "--size", "12", "--italic"};
}

// A file given with --font-file, in a folder fontconfig does not know, gives the bytes the
// same font gives installed.
void CliFontFilesTest::fontFileIsDrawnAsInstalled() {
    QFETCH(QStringList, files);
    QFETCH(QString, face);
    QFETCH(QString, installed);
    QFETCH(QStringList, arguments);
    QTemporaryDir dir;
    QString loose = dir.filePath(QFileInfo(files.front()).fileName());
    if (files.size() == 1) {
        QVERIFY(QFile::copy(files.front(), loose));
    } else {
        loose = dir.filePath("pair.ttc");
        QProcess python;
        python.start("/usr/bin/python3", {"-c",
                                          "import sys\n"
                                          "from fontTools.ttLib import TTFont\n"
                                          "from fontTools.ttLib.ttCollection import TTCollection\n"
                                          "c = TTCollection()\n"
                                          "c.fonts = [TTFont(f) for f in sys.argv[2:]]\n"
                                          "c.save(sys.argv[1])\n",
                                          loose, files[0], files[1]});
        QVERIFY(python.waitForFinished(60000) && python.exitCode() == 0);
    }
    QStringList withFile = arguments + QStringList{"--font-file", loose};
    if (!face.isEmpty()) {
        withFile << "--face" << face;
    }
    QByteArray warning;
    const QByteArray fromFile = WrittenBy(withFile, &warning);
    QCOMPARE(warning, QByteArray());
    QVERIFY(fromFile.size() > 16);
    QCOMPARE(fromFile, WrittenBy(arguments + QStringList{"--face", installed}));
    // Read in place: the file is neither changed nor copied anywhere.
    QCOMPARE(Entries(dir.path()), QStringList{QFileInfo(loose).fileName()});
}

void CliFontFilesTest::fontFileThatIsNoFontFailsTheRun() {
    QTemporaryDir dir;
    const QString file = dir.filePath("notes.ttf");
    QVERIFY(WriteFile(file, "these are no glyphs\n"));
    for (const QString command : {"convert", "generate", "faces"}) {
        QStringList arguments{command, "--font-file", file};
        if (command != "faces") {
            arguments << "-o" << dir.filePath("font.gdf");
        }
        const GdfontRun run = RunGdfont(arguments);
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(QString::fromUtf8(run.err), "gdfont " + command + ": Cannot use the font file \"" +
                                                 file + "\": unknown file format.\n");
    }
    QCOMPARE(Entries(dir.path()), QStringList{"notes.ttf"});
}

// Debian's rule against bitmap fonts keeps an installed one out of the list; given as a file,
// the same font is drawn.
void CliFontFilesTest::rejectedBitmapFontIsDrawnFromItsFile() {
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath("fonts") && QDir(dir.path()).mkpath("cache"));
    const QString file = dir.filePath("fonts/6x13.pcf.gz");
    QVERIFY(QFile::copy(GDF_TEST_FONT_DIR "/6x13.pcf.gz", file));
    const QByteArray fixed = WrittenBy({"convert", "--face", "Fixed", "--height", "13"});
    QVERIFY(WriteFile(dir.filePath("fonts.conf"),
                      "<fontconfig><dir>" + dir.filePath("fonts").toUtf8() + "</dir><cachedir>" +
                          dir.filePath("cache").toUtf8() +
                          "</cachedir><include>/usr/share/fontconfig/conf.avail/"
                          "70-no-bitmaps.conf</include></fontconfig>"));
    const QByteArray testConfiguration = qgetenv("FONTCONFIG_FILE");
    const QByteArray sanitizer = qgetenv("ASAN_OPTIONS");
    qputenv("FONTCONFIG_FILE", dir.filePath("fonts.conf").toUtf8());
    // fontconfig 2.14 leaks what it parses of a <rejectfont> rule, inside its own XML reader,
    // where no function of ours or a name of its own is on the stack to suppress it by.
    if (!sanitizer.isEmpty()) {
        qputenv("ASAN_OPTIONS", sanitizer + ":detect_leaks=0");
    }
    const auto restore = qScopeGuard([&] {
        qputenv("FONTCONFIG_FILE", testConfiguration);
        if (!sanitizer.isEmpty()) {
            qputenv("ASAN_OPTIONS", sanitizer);
        }
    });

    const GdfontRun installed = RunGdfont({"faces"});
    QCOMPARE(installed.exitCode, 0);
    QVERIFY2(!installed.out.split('\n').contains("Fixed"), installed.out.constData());
    const GdfontRun inFile = RunGdfont({"faces", "--font-file", file});
    QCOMPARE(inFile.out, QByteArray("Fixed\n"));
    QCOMPARE(WrittenBy({"convert", "--font-file", file, "--height", "13"}), fixed);
}

void CliFontFilesTest::everyFaceOfTheSetIsWritten_data() {
    QTest::addColumn<QString>("face");
    const GdfontRun faces = RunGdfont({"faces"});
    QCOMPARE(faces.exitCode, 0);
    const QList<QByteArray> names = faces.out.trimmed().split('\n');
    QVERIFY(names.size() >= 17);
    for (const QByteArray& name : names) {
        QTest::newRow(name.constData()) << QString::fromUtf8(name);
    }
}

// Every face gdfont lists is written by convert, plain and bold italic, and by generate, and
// PHP loads each file; the one damaged face of the set fails each run.
void CliFontFilesTest::everyFaceOfTheSetIsWritten() {
    QFETCH(QString, face);
    QTemporaryDir dir;
    const QList<QStringList> runs = {
        {"convert", "--face", face, "-o", dir.filePath("convert.gdf")},
        {"convert", "--face", face, "--bold", "--italic", "-o", dir.filePath("styled.gdf")},
        {"generate", "--face", face, "--size", "12", "-o", dir.filePath("generate.gdf")},
    };
    for (const QStringList& arguments : runs) {
        const GdfontRun run = RunGdfont(arguments);
        const QString file = arguments.last();
        if (face == "Gdf Truncated") {
            QCOMPARE(run.exitCode, 1);
            QVERIFY2(run.err.contains("is damaged"), run.err.constData());
            continue;
        }
        QVERIFY2(run.exitCode == 0, run.err.constData());
        QCOMPARE(run.err, QByteArray());
        const PhpFont loaded = PhpLoadFont(file);
        QVERIFY2(loaded.loaded, qPrintable(file));
        QCOMPARE(QFileInfo(file).size(), 16 + 224 * loaded.w * loaded.h);
    }
}

void CliFontFilesTest::tinySizesAreWritten_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("face");
    const QStringList faces = ProportionalFamilies();
    QVERIFY(faces.contains("Cantarell Extra Bold"));
    for (const QString& face : faces) {
        QTest::addRow("convert, %s", qPrintable(face)) << "convert" << face;
        QTest::addRow("generate, %s", qPrintable(face)) << "generate" << face;
    }
}

// Heights 1 to 6, in one run each: every file is written, as long as its header says.
void CliFontFilesTest::tinySizesAreWritten() {
    QFETCH(QString, command);
    QFETCH(QString, face);
    QTemporaryDir dir;
    const bool convert = command == "convert";
    const GdfontRun run =
        RunGdfont({command, "--face", face, convert ? "--height" : "--em-pixels", "1,2,3,4,5,6",
                   "-o", dir.filePath(convert ? "{h}.gdf" : "{size}.gdf")});
    QVERIFY2(run.exitCode == 0, run.err.constData());
    const QStringList files = Entries(dir.path());
    QCOMPARE(files.size(), 6);
    for (const QString& file : files) {
        const QByteArray bytes = ReadFile(dir.filePath(file));
        const GdFontHeader header = Parsed(bytes).Header();
        QVERIFY(header.h >= 1);
        if (convert) {
            QCOMPARE(file, QString("%1.gdf").arg(header.h));
        }
        QCOMPARE(bytes.size(), 16 + 224 * header.w * header.h);
    }
}

QTEST_GUILESS_MAIN(CliFontFilesTest)
#include "test_cli_fontfiles.moc"
