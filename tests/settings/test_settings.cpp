#include "DesignFont.h"
#include "EventLoopWatch.h"
#include "FontPrinter.h"
#include "PreviewImage.h"
#include "RunInChild.h"
#include "gdfont/GdFontCodes.h"
#include "generator/settings/Settings.h"

#include "TestFiles.h"
#include "generator/core/PreviewPicture.h"
#include "platform/inifile/TIniFile.h"
#include "text/FontFamilies.h"
#include "text/TBitmap.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <climits>
#include <functional>

#include <sys/stat.h>

using namespace gdf::gdfont;
using namespace gdf::text;
using namespace gdf::platform;
using namespace gdf::generator;

Q_DECLARE_METATYPE(TFont)
Q_DECLARE_METATYPE(WindowPlacement)

// Found by QCOMPARE through the type's namespace.
namespace gdf::generator {
static char* toString(const WindowPlacement& p) {
    return qstrdup(QString("%1,%2 %3x%4 state %5")
                       .arg(p.Left)
                       .arg(p.Top)
                       .arg(p.Width)
                       .arg(p.Height)
                       .arg(int(p.State))
                       .toUtf8()
                       .constData());
}
} // namespace gdf::generator

namespace {

const QString Fixtures = QStringLiteral(GDF_SOURCE_DIR "/tests/settings/");

// The form's design placement: centred at 479 x 312.
const WindowPlacement DesignPlacement{400, 300, 479, 312, TWindowState::wsNormal};

WindowPlacement Placement(const std::function<void(WindowPlacement&)>& change) {
    WindowPlacement placement = DesignPlacement;
    change(placement);
    return placement;
}

template <size_t N> QByteArray Bytes(const char (&text)[N]) {
    return QByteArray(text, N - 1);
}

// What is found at settings.ini, or where it leads.
enum SettingsPlace {
    HandWritten,           // a file with these bytes
    AdministratorsFile,    // a writable file of root's in a folder the user cannot write
    DanglingLink,          // a link to shared/settings.ini, which does not exist yet
    LinkIntoMissingFolder, // a link to missing/settings.ini
    Fifo,                  // a named pipe no one writes to
};

} // namespace

class SettingsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QCOMPARE(ScreenPixelsPerInch(), 96); }
    void fileIsAppliedOverTheDesignFontAndPlace_data();
    void fileIsAppliedOverTheDesignFontAndPlace();
    void savedFileHoldsTheFontAndPlace_data();
    void savedFileHoldsTheFontAndPlace();
    void fontFileIsKeptBesideCharset_data();
    void fontFileIsKeptBesideCharset();
    void faceNameStaysLiteral_data();
    void faceNameStaysLiteral();
    void absurdSizeIsRefusedWhenDrawing();
    void failedSaveKeepsTheOldFile();
    void fileFromOutsideIsLoadedAndSavedSafely_data();
    void fileFromOutsideIsLoadedAndSavedSafely();
    void hostileFontsAreDrawnQuickly_data();
    void hostileFontsAreDrawnQuickly();
};

// A file (none: no file) applied over the design font and placement, the minimum size
// clamped afterwards as the form does.
void SettingsTest::fileIsAppliedOverTheDesignFontAndPlace_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("startState");
    QTest::addColumn<TFont>("font");
    QTest::addColumn<WindowPlacement>("placement");

    const int normal = int(TWindowState::wsNormal);
    QTest::newRow("no file") << QByteArray() << normal << DesignFont() << DesignPlacement;
    QTest::newRow("what a first run writes")
        << ReadFile(Fixtures + "first-run.ini") << normal << DesignFont() << DesignPlacement;
    QTest::newRow("Bold 0 restores a font that is not bold")
        << QByteArray("[Font]\nBold=0\n") << normal
        << DesignFontWith([](TFont& f) { f.Style.Exclude(TFontStyle::fsBold); }) << DesignPlacement;
    QTest::newRow("only Name") << QByteArray("[Font]\nName=DejaVu Sans\n") << normal
                               << DesignFontWith([](TFont& f) { f.Name = "DejaVu Sans"; })
                               << DesignPlacement;
    QTest::newRow("empty Name leaves the face")
        << QByteArray("[Font]\nName=\n") << normal << DesignFont() << DesignPlacement;
    QTest::newRow("Bold true leaves bold")
        << QByteArray("[Font]\nBold=true\n") << normal << DesignFont() << DesignPlacement;
    QTest::newRow("Size 0xC gives 12 points")
        << QByteArray("[Font]\nSize=0xC\n") << normal
        << DesignFontWith([](TFont& f) { f.Height = -16; }) << DesignPlacement;
    QTest::newRow("Size letters leave it")
        << QByteArray("[Font]\nSize=ten\n") << normal << DesignFont() << DesignPlacement;
    QTest::newRow("all styles, colour, other-case names")
        << QByteArray("[FONT]\nitalic=1\nUNDERLINE=2\nStrikeOut=-1\nBold=0\ncolor=0xFF\n") << normal
        << DesignFontWith([](TFont& f) {
               f.Style = TFontStyle::fsItalic | TFontStyle::fsUnderline | TFontStyle::fsStrikeOut;
               f.Color = clRed;
           })
        << DesignPlacement;
    QTest::newRow("the maximised run")
        << ReadFile(Fixtures + "maximized.ini") << normal << DesignFontWith([](TFont& f) {
               f.Name = "DejaVu Sans";
               f.Height = -16;
               f.Style = TFontStyle::fsItalic | TFontStyle::fsUnderline | TFontStyle::fsStrikeOut;
               f.Color = clRed;
           })
        << WindowPlacement{-8, -8, 1936, 1056, TWindowState::wsMaximized};
    QTest::newRow("WindowState maximized in lower case leaves it normal")
        << QByteArray("[Window]\nWindowState=maximized\n") << normal << DesignFont()
        << DesignPlacement;
    QTest::newRow("WindowState Minimized")
        << QByteArray("[Window]\nWindowState=Minimized\n") << normal << DesignFont()
        << Placement([](WindowPlacement& p) { p.State = TWindowState::wsMinimized; });
    QTest::newRow("WindowState Normal restores")
        << QByteArray("[Window]\nWindowState=Normal\n") << int(TWindowState::wsMaximized)
        << DesignFont() << DesignPlacement;
    QTest::newRow("an unknown WindowState keeps the current one")
        << QByteArray("[Window]\nWindowState=Hidden\n") << int(TWindowState::wsMaximized)
        << DesignFont()
        << Placement([](WindowPlacement& p) { p.State = TWindowState::wsMaximized; });
    QTest::newRow("Width 100 gives 479, Height 100 gives 256")
        << QByteArray("[Window]\nWidth=100\nHeight=100\n") << normal << DesignFont()
        << Placement([](WindowPlacement& p) { p.Height = 256; });
    QTest::newRow("only Left and Top") << QByteArray("[Window]\nLeft=-5\nTop=7\n") << normal
                                       << DesignFont() << Placement([](WindowPlacement& p) {
                                              p.Left = -5;
                                              p.Top = 7;
                                          });
    QTest::newRow("absurd numbers")
        << QByteArray("[Font]\nSize=100000\n[Window]\nLeft=-2147483648\nTop=2147483647\n"
                      "Width=2000000000\nHeight=-2147483648\n")
        << normal << DesignFontWith([](TFont& f) { f.Height = -133333; })
        << WindowPlacement{INT_MIN, INT_MAX, 2000000000, 256, TWindowState::wsNormal};
    QTest::newRow("a size the arithmetic cannot hold")
        << QByteArray("[Font]\nSize=-2147483648\n") << normal
        << DesignFontWith([](TFont& f) { f.Height = 1; }) << DesignPlacement;
    QTest::newRow("random bytes") << Bytes("\x8f\x00[\x01]==\n\xff\xfe\r\r\n[Font\n=") << normal
                                  << DesignFont() << DesignPlacement;
    QTest::newRow("Charset 204 gives Cyrillic")
        << QByteArray("[Font]\nCharset=204\n") << normal
        << DesignFontWith([](TFont& f) { f.Charset = RUSSIAN_CHARSET; }) << DesignPlacement;
    QTest::newRow("Charset 0xEE gives Central European")
        << QByteArray("[font]\ncharset=0xEE\n") << normal
        << DesignFontWith([](TFont& f) { f.Charset = EASTEUROPE_CHARSET; }) << DesignPlacement;
    QTest::newRow("Charset 0 gives Western")
        << QByteArray("[Font]\nCharset=0\n") << normal
        << DesignFontWith([](TFont& f) { f.Charset = ANSI_CHARSET; }) << DesignPlacement;
    QTest::newRow("Charset 256 is no character set")
        << QByteArray("[Font]\nCharset=256\n") << normal << DesignFont() << DesignPlacement;
    QTest::newRow("Charset -1 is no character set")
        << QByteArray("[Font]\nCharset=-1\n") << normal << DesignFont() << DesignPlacement;
    QTest::newRow("Charset letters leave it")
        << QByteArray("[Font]\nCharset=Cyrillic\n") << normal << DesignFont() << DesignPlacement;
    QTest::newRow("a file written before Charset keeps the design character set")
        << QByteArray("[Font]\nName=DejaVu Sans\nSize=12\nBold=1\nItalic=0\nUnderline=0\n"
                      "Strikeout=0\nColor=-16777208\n[Window]\nLeft=400\nTop=300\n"
                      "Width=479\nHeight=312\nWindowState=Normal\n")
        << normal << DesignFontWith([](TFont& f) {
               f.Name = "DejaVu Sans";
               f.Height = -16;
           })
        << DesignPlacement;
}

void SettingsTest::fileIsAppliedOverTheDesignFontAndPlace() {
    QFETCH(QByteArray, content);
    QFETCH(int, startState);
    QFETCH(TFont, font);
    QFETCH(WindowPlacement, placement);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("settings.ini");
    if (!content.isNull()) {
        QVERIFY(WriteFile(path, content));
    }
    const TIniFile ini(QFile::encodeName(path).toStdString());
    TFont loaded = DesignFont();
    LoadFontSettings(ini, loaded);
    WindowPlacement start = DesignPlacement;
    start.State = TWindowState(startState);
    QCOMPARE(loaded, font);
    QCOMPARE(ClampToMinimumSize(LoadWindowSettings(ini, start)), placement);
}

// SaveSettings over a file (none: no file) gives the reference file byte for byte.
void SettingsTest::savedFileHoldsTheFontAndPlace_data() {
    QTest::addColumn<QString>("before");
    QTest::addColumn<TFont>("font");
    QTest::addColumn<WindowPlacement>("placement");
    QTest::addColumn<QString>("after");

    QTest::newRow("first run: Font first, keys in table order, then Window")
        << QString() << DesignFont() << DesignPlacement << "first-run.ini";
    QTest::newRow("maximised, every style but bold") << QString() << DesignFontWith([](TFont& f) {
        f.Name = "DejaVu Sans";
        f.SetSize(12);
        f.Style = TFontStyle::fsItalic | TFontStyle::fsUnderline | TFontStyle::fsStrikeOut;
        f.Color = clRed;
    }) << WindowPlacement{-8, -8, 1936, 1056, TWindowState::wsMaximized}
                                                     << "maximized.ini";
    QTest::newRow("minimised: the bounds as the form reports them")
        << QString() << DesignFont()
        << WindowPlacement{-32000, -32000, 160, 28, TWindowState::wsMinimized} << "minimized.ini";
    QTest::newRow("over the first run's file")
        << "first-run.ini" << DesignFont() << DesignPlacement << "first-run.ini";
    QTest::newRow("hand-written sections, keys and comments survive")
        << "hand-written.before.ini" << DesignFont() << DesignPlacement << "hand-written.after.ini";
    QTest::newRow("Cyrillic") << QString()
                              << DesignFontWith([](TFont& f) { f.Charset = RUSSIAN_CHARSET; })
                              << DesignPlacement << "cyrillic.ini";
}

void SettingsTest::savedFileHoldsTheFontAndPlace() {
    QFETCH(QString, before);
    QFETCH(TFont, font);
    QFETCH(WindowPlacement, placement);
    QFETCH(QString, after);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("settings.ini");
    if (!before.isEmpty()) {
        QVERIFY(QFile::copy(Fixtures + before, path));
    }
    TIniFile ini(QFile::encodeName(path).toStdString());
    SaveSettings(ini, font, placement);
    QCOMPARE(ReadFile(path), ReadFile(Fixtures + after));

    // What was saved comes back.
    const TIniFile reread(QFile::encodeName(path).toStdString());
    TFont loaded;
    LoadFontSettings(reread, loaded);
    QCOMPARE(loaded, font);
    QCOMPARE(LoadWindowSettings(reread, WindowPlacement{}), placement);
}

// The file a face was dropped from (empty: none), written over a file (null: none), and what
// "Font" then holds after "Charset" (null: no FontFile line).
void SettingsTest::fontFileIsKeptBesideCharset_data() {
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("fontFile");
    QTest::addColumn<QByteArray>("after");
    const QString file = "/home/me/Fonts/Gdf Spare.ttf";
    QTest::newRow("a new file") << QByteArray() << file
                                << QByteArray("Charset=1\nFontFile=" + file.toUtf8() +
                                              "\n[Window]");
    QTest::newRow("none, none in the file")
        << QByteArray() << QString() << QByteArray("Charset=1\n[Window]");
    QTest::newRow("over the one the file has") << QByteArray("[Font]\nFontFile=/old.ttf\n") << file
                                               << QByteArray("FontFile=" + file.toUtf8() + "\n");
    QTest::newRow("none over the one the file has: emptied")
        << QByteArray("[Font]\nFontFile=/old.ttf\n") << QString() << QByteArray("FontFile=\n");
}

void SettingsTest::fontFileIsKeptBesideCharset() {
    QFETCH(QByteArray, before);
    QFETCH(QString, fontFile);
    QFETCH(QByteArray, after);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("settings.ini");
    if (!before.isNull()) {
        QVERIFY(WriteFile(path, before));
    }
    TIniFile ini(QFile::encodeName(path).toStdString());
    SaveSettings(ini, DesignFont(), DesignPlacement, fontFile.toStdString());
    const QByteArray written = ReadFile(path);
    QVERIFY2(written.contains(after), written.constData());
    QCOMPARE(written.count("FontFile"), after.count("FontFile"));
    QCOMPARE(QString::fromStdString(LoadFontFile(TIniFile(QFile::encodeName(path).toStdString()))),
             fontFile);
}

// The name goes to the file and comes back as it is; nothing on the way reads pattern
// syntax into it.
void SettingsTest::faceNameStaysLiteral_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("line");
    QTest::newRow("weight") << "DejaVu Sans:weight=200"
                            << QByteArray("Name=DejaVu Sans:weight=200");
    QTest::newRow("file") << "Liberation Mono:file=/etc/passwd"
                          << QByteArray("Name=Liberation Mono:file=/etc/passwd");
    QTest::newRow("key syntax") << "A=B;C [Window]" << QByteArray("Name=A=B;C [Window]");
    QTest::newRow("code page") << QString::fromUtf8("Café") << QByteArray("Name=Caf\xe9");
}

void SettingsTest::faceNameStaysLiteral() {
    QFETCH(QString, name);
    QFETCH(QByteArray, line);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("settings.ini");
    TFont font = DesignFont();
    font.Name = name.toStdString();
    TIniFile ini(QFile::encodeName(path).toStdString());
    SaveSettings(ini, font, DesignPlacement);
    QVERIFY(ReadFile(path).startsWith("[Font]\n" + line + "\n"));

    TFont loaded = DesignFont();
    LoadFontSettings(TIniFile(QFile::encodeName(path).toStdString()), loaded);
    QCOMPARE(QString::fromStdString(loaded.Name), name);
}

// A size read from the file that no font can have: drawing refuses it with the error the
// form shows in its error box.
void SettingsTest::absurdSizeIsRefusedWhenDrawing() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("settings.ini");
    QVERIFY(WriteFile(path, "[Font]\nName=DejaVu Sans\nSize=100000\n"));
    TBitmap bitmap;
    bitmap.SetSize(10, 10);
    LoadFontSettings(TIniFile(QFile::encodeName(path).toStdString()), bitmap.Canvas().Font);
    try {
        bitmap.Canvas().TextOut(0, 0, "A");
        QFAIL("a font of 100000 points was drawn");
    } catch (const std::runtime_error& error) {
        QCOMPARE(QString(error.what()),
                 "A font height of -133333 pixels is out of range (at most 32767).");
    }
}

// A read-only file in a read-only folder: the error names the file; nothing of the old file
// is lost. Run as nobody when the tests run as root, so that the permissions apply.
void SettingsTest::failedSaveKeepsTheOldFile() {
    QTemporaryDir tempDir;
    QVERIFY(tempDir.isValid());
    const QString base = QFileInfo(tempDir.path()).canonicalFilePath();
    const QString path = base + "/settings.ini";
    const QByteArray old = ReadFile(Fixtures + "hand-written.before.ini");
    QVERIFY(WriteFile(path, old, 0444));
    QCOMPARE(chmod(QFile::encodeName(base).constData(), 0555), 0);

    const std::string result = RunInChild([&]() -> std::string {
        TIniFile ini(QFile::encodeName(path).toStdString());
        try {
            SaveSettings(ini, DesignFont(), DesignPlacement);
            return "saved";
        } catch (const std::runtime_error& error) {
            return error.what();
        }
    });
    QCOMPARE(chmod(QFile::encodeName(base).constData(), 0755), 0);
    QCOMPARE(QString::fromStdString(result),
             "Cannot create file \"" + path + "\". Permission denied");
    QCOMPARE(ReadFile(path), old);
    QCOMPARE(QDir(base).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{"settings.ini"});
}

// What the settings file holds or where it leads, loaded and saved at the end of a run as
// nobody (when the tests run as root) in a child given 10 seconds: what the save said, and
// what the file it reaches holds afterwards.
void SettingsTest::fileFromOutsideIsLoadedAndSavedSafely_data() {
    QTest::addColumn<int>("place");
    QTest::addColumn<QByteArray>("content"); // for HandWritten
    QTest::addColumn<QString>("outcome");    // %1: the test's folder
    QTest::addColumn<QString>("reached");    // the file holding the settings, if any
    QTest::addColumn<QByteArray>("saved");

    const QByteArray firstRun = ReadFile(Fixtures + "first-run.ini");
    // A lone CR ends a line, as the system's profile functions read it: the keys written go
    // after the face name's line, with its line ending, and the rest of it stays a line of
    // its own.
    QByteArray fontLines = firstRun.left(firstRun.indexOf("[Window]"));
    fontLines.replace("MS Sans Serif", "DejaVu").replace('\n', '\r').replace("[Font]\r", "");
    QTest::newRow("a lone CR ends the face name's line")
        << int(HandWritten) << QByteArray("[Font]\nName=DejaVu\rSans\n") << "saved"
        << "settings.ini"
        << "[Font]\n" + fontLines + "Sans\n" + firstRun.mid(firstRun.indexOf("[Window]"));
    // Once its settings were ignored and a copy of them appended at every end.
    // Once read as one line: its settings were ignored and a copy of them appended at every
    // end. Read as lines, a font that is not bold is written back as it was.
    const QByteArray crOnly = QByteArray(firstRun).replace("Bold=1", "Bold=0").replace('\n', '\r');
    QTest::newRow("CR line ends") << int(HandWritten) << crOnly << "saved"
                                  << "settings.ini" << crOnly;
    QTest::newRow("an administrator's writable file in a read-only folder: written in place")
        << int(AdministratorsFile) << QByteArray() << "saved"
        << "settings.ini" << firstRun;
    QTest::newRow("a dangling link: the file it points to is created")
        << int(DanglingLink) << QByteArray() << "saved"
        << "shared/settings.ini" << firstRun;
    QTest::newRow("a link into a missing folder: the file it points to is named")
        << int(LinkIntoMissingFolder) << QByteArray()
        << "Cannot create file \"%1/missing/settings.ini\". No such file or directory" << QString()
        << QByteArray();
    QTest::newRow("a pipe with no writer: read as missing, not written, no wait")
        << int(Fifo) << QByteArray() << "Cannot write file \"%1/settings.ini\". Invalid argument"
        << QString() << QByteArray();
}

void SettingsTest::fileFromOutsideIsLoadedAndSavedSafely() {
    QFETCH(int, place);
    QFETCH(QByteArray, content);
    QFETCH(QString, outcome);
    QFETCH(QString, reached);
    QFETCH(QByteArray, saved);

    QTemporaryDir tempDir;
    QVERIFY(tempDir.isValid());
    const QString base = QFileInfo(tempDir.path()).canonicalFilePath();
    const QString path = base + "/settings.ini";
    const QByteArray link = QFile::encodeName(path);
    if (place == HandWritten) {
        QVERIFY(WriteFile(path, content, 0666));
        if (geteuid() == 0) {
            QCOMPARE(chown(link.constData(), 65534, 65534), 0);
        }
    } else if (place == AdministratorsFile) {
        QVERIFY(WriteFile(path, QByteArray(), 0666));
    } else if (place == DanglingLink) {
        QVERIFY(QDir(base).mkdir("shared"));
        QCOMPARE(chmod(QFile::encodeName(base + "/shared").constData(), 0777), 0);
        QCOMPARE(symlink("shared/settings.ini", link.constData()), 0);
    } else if (place == LinkIntoMissingFolder) {
        QCOMPARE(symlink("missing/settings.ini", link.constData()), 0);
    } else if (place == Fifo) {
        QCOMPARE(mkfifo(link.constData(), 0666), 0);
    }
    QCOMPARE(chmod(QFile::encodeName(base).constData(), place == AdministratorsFile ? 0555 : 0777),
             0);
    struct stat before;
    QCOMPARE(lstat(link.constData(), &before), 0);
    const QStringList entries = Entries(base);

    const std::string result = RunInChild(
        [&]() -> std::string {
            TIniFile ini(QFile::encodeName(path).toStdString());
            TFont font = DesignFont();
            LoadFontSettings(ini, font);
            const WindowPlacement window = LoadWindowSettings(ini, DesignPlacement);
            try {
                SaveSettings(ini, font, ClampToMinimumSize(window));
                return "saved";
            } catch (const std::runtime_error& error) {
                return error.what();
            }
        },
        10);
    QCOMPARE(chmod(QFile::encodeName(base).constData(), 0755), 0);

    QCOMPARE(QString::fromStdString(result), outcome.arg(base));
    if (!reached.isEmpty()) {
        QCOMPARE(ReadFile(base + "/" + reached), saved);
    }
    // The link, pipe or administrator's file is still the one that was there.
    struct stat after;
    QCOMPARE(lstat(link.constData(), &after), 0);
    if (place != HandWritten) {
        QCOMPARE(after.st_ino, before.st_ino);
    }
    QCOMPARE(after.st_mode & S_IFMT, before.st_mode & S_IFMT);
    QCOMPARE(Entries(base), entries);
}

// A font from the file that once took a minute to draw, or that cannot be drawn: the
// generator's first preview (471 x 180 pixels, as the window starts) within a second, or the
// error it shows; and the end of the run writes the file's values back, since the next start
// draws them as quickly. A face name may hold any control character but a line break.
void SettingsTest::hostileFontsAreDrawnQuickly_data() {
    QTest::addColumn<QByteArray>("font"); // the [Font] lines
    QTest::addColumn<QString>("error");   // SPARE: the fixture fonts' folder

    QTest::newRow("Size=24000, 32000 pixels per em")
        << QByteArray("Name=DejaVu Sans\nSize=24000\n") << QString();
    QTest::newRow("the largest size that can be drawn")
        << QByteArray("Name=DejaVu Sans\nSize=24575\nItalic=1\n") << QString();
    QTest::newRow("a cell of 32767 pixels")
        << QByteArray("Name=DejaVu Sans\nSize=-24575\n") << QString();
    QTest::newRow("16 units per em") << QByteArray("Name=Gdf Tiny Em\n") << QString();
    QTest::newRow("16 units per em at 1638 points")
        << QByteArray("Name=Gdf Tiny Em\nSize=1638\n") << QString();
    QTest::newRow("a cell one unit high")
        << QByteArray("Name=Gdf Flat Cell\nSize=1638\n") << QString();
    QTest::newRow("a negative advance")
        << QByteArray("Name=Gdf Negative\n")
        << "Cannot use the font \"Gdf Negative\". The font file \"SPARE/GdfNegative.pcf\" gives "
           "glyph 2 an advance width of -8 pixels; text cannot be set with a negative advance.";
    QTest::newRow("control characters in the name")
        << QByteArray("Name=Gdf\tControl\a\x1b[2J\x7fName\n") << QString();
}

void SettingsTest::hostileFontsAreDrawnQuickly() {
    QFETCH(QByteArray, font);
    QFETCH(QString, error);
    const QString spare = GDF_SOURCE_DIR "/tests/fonts/spare/";
    static const bool added = [&] {
        for (const char* file : {"GdfTinyEm.ttf", "GdfFlatCell.ttf", "GdfNegative.pcf"}) {
            AddFontFile((spare + file).toStdString());
        }
        return true;
    }();
    QVERIFY(added);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("settings.ini");
    QVERIFY(WriteFile(path, "[Font]\n" + font));
    TFont loaded = DesignFont();
    LoadFontSettings(TIniFile(QFile::encodeName(path).toStdString()), loaded);
    QString raised;
    QImage picture;
    {
        EventLoopWatch watch(1000);
        try {
            picture = PreviewImage(loaded, AllCodes(), 471, 180);
        } catch (const std::runtime_error& failure) {
            raised = QString::fromUtf8(failure.what());
        }
    }
    QCOMPARE(raised, QString(error).replace("SPARE/", spare));
    QCOMPARE(picture.isNull(), !error.isEmpty());

    TIniFile ini(QFile::encodeName(path).toStdString());
    SaveSettings(ini, loaded, DesignPlacement);
    for (const QByteArray& line : font.trimmed().split('\n')) {
        QVERIFY2(ReadFile(path).contains("\n" + line + "\n"), line.constData());
    }
}

QTEST_GUILESS_MAIN(SettingsTest)
#include "test_settings.moc"
