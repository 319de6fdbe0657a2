#include "RunInChild.h"
#include "TestFiles.h"
#include "platform/inifile/TIniFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <climits>
#include <random>

#include <sys/stat.h>

using namespace gdf::platform;

namespace {

const QString Fixtures = QStringLiteral(GDF_SOURCE_DIR "/tests/platform/inifile/");

enum Failure { UnwritableFolder, BelowRegularFile, ReadOnlyFile, UnreadableFile, FolderInPlace };

} // namespace

class TIniFileTest : public QObject {
    Q_OBJECT

private slots:
    void eachReaderTakesItsValueOrItsDefault_data();
    void eachReaderTakesItsValueOrItsDefault();
    void keyIsFoundWhateverItsCaseAndBlanks_data();
    void keyIsFoundWhateverItsCaseAndBlanks();
    void updateFileGivesTheReferenceBytes_data();
    void updateFileGivesTheReferenceBytes();
    void writtenBytes();
    void readsBackWrites();
    void valuesWrittenBack_data();
    void valuesWrittenBack();
    void valueEndingInCarriageReturn();
    void failedUpdateNamesTheFileAndKeepsIt_data();
    void failedUpdateNamesTheFileAndKeepsIt();
    void outsideInput_data();
    void outsideInput();
};

// One key "[S] K=<raw>" read by each reader: ReadString with default "default",
// ReadInteger with default 777, ReadBool with default false and with default true.
void TIniFileTest::eachReaderTakesItsValueOrItsDefault_data() {
    QTest::addColumn<QByteArray>("raw");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("integer");
    QTest::addColumn<bool>("boolDefaultFalse");
    QTest::addColumn<bool>("boolDefaultTrue");

    QTest::newRow("decimal") << QByteArray("12") << "12" << 12 << true << true;
    QTest::newRow("negative") << QByteArray("-16777208") << "-16777208" << -16777208 << true
                              << true;
    QTest::newRow("0xC") << QByteArray("0xC") << "0xC" << 12 << true << true;
    QTest::newRow("0X1f") << QByteArray("0X1f") << "0X1f" << 31 << true << true;
    QTest::newRow("0xFFFFFFFF: the 32-bit pattern")
        << QByteArray("0xFFFFFFFF") << "0xFFFFFFFF" << -1 << true << true;
    QTest::newRow("0x alone") << QByteArray("0x") << "0x" << 777 << false << true;
    QTest::newRow("$C, as StrToInt reads it") << QByteArray("$C") << "$C" << 12 << true << true;
    QTest::newRow("0") << QByteArray("0") << "0" << 0 << false << false;
    QTest::newRow("0x0") << QByteArray("0x0") << "0x0" << 0 << false << false;
    QTest::newRow("2") << QByteArray("2") << "2" << 2 << true << true;
    QTest::newRow("letters") << QByteArray("abc") << "abc" << 777 << false << true;
    QTest::newRow("true") << QByteArray("true") << "true" << 777 << false << true;
    QTest::newRow("false") << QByteArray("false") << "false" << 777 << false << true;
    QTest::newRow("12a") << QByteArray("12a") << "12a" << 777 << false << true;
    QTest::newRow("1.5") << QByteArray("1.5") << "1.5" << 777 << false << true;
    QTest::newRow("empty: a value, not a missing key")
        << QByteArray("") << "" << 777 << false << true;
    QTest::newRow("leading blank") << QByteArray(" 12") << "12" << 12 << true << true;
    QTest::newRow("trailing blank") << QByteArray("12 ") << "12" << 12 << true << true;
    QTest::newRow("tabs") << QByteArray("\t12\t") << "12" << 12 << true << true;
    QTest::newRow("double quotes") << QByteArray("\"12\"") << "12" << 12 << true << true;
    QTest::newRow("single quotes keep inner blanks")
        << QByteArray("' a b '") << " a b " << 777 << false << true;
    QTest::newRow("unmatched quotes stay")
        << QByteArray("'12\"") << "'12\"" << 777 << false << true;
    QTest::newRow("inner blank") << QByteArray("1 2") << "1 2" << 777 << false << true;
    QTest::newRow("largest") << QByteArray("2147483647") << "2147483647" << INT_MAX << true << true;
    QTest::newRow("smallest") << QByteArray("-2147483648") << "-2147483648" << INT_MIN << true
                              << true;
    QTest::newRow("too large") << QByteArray("2147483648") << "2147483648" << 777 << false << true;
    QTest::newRow("absurdly long number")
        << QByteArray(1000, '9') << QString(1000, '9') << 777 << false << true;
    QTest::newRow("code page bytes")
        << QByteArray("Caf\xe9 \x80") << QString::fromUtf8("Café €") << 777 << false << true;
    QTest::newRow("NUL inside") << QByteArray("1\0002", 3) << QString::fromUtf8("1\0002", 3) << 777
                                << false << true;
    QTest::newRow("semicolon is no comment after a value")
        << QByteArray("12 ; size") << "12 ; size" << 777 << false << true;
}

void TIniFileTest::eachReaderTakesItsValueOrItsDefault() {
    QFETCH(QByteArray, raw);
    QFETCH(QString, text);
    QFETCH(int, integer);
    QFETCH(bool, boolDefaultFalse);
    QFETCH(bool, boolDefaultTrue);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("settings.ini");
    QVERIFY(WriteFile(path, "[S]\nK=" + raw + "\n"));

    const TIniFile ini(QFile::encodeName(path).toStdString());
    QCOMPARE(QString::fromStdString(ini.ReadString("S", "K", "default")), text);
    QCOMPARE(ini.ReadInteger("S", "K", 777), integer);
    QCOMPARE(ini.ReadBool("S", "K", false), boolDefaultFalse);
    QCOMPARE(ini.ReadBool("S", "K", true), boolDefaultTrue);
}

// Which line, if any, ReadString("Font", "Name", "default") takes its value from.
void TIniFileTest::keyIsFoundWhateverItsCaseAndBlanks_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("name");

    QTest::newRow("exact") << QByteArray("[Font]\nName=A\n") << "A";
    QTest::newRow("other case") << QByteArray("[fONT]\nnAME=A\n") << "A";
    QTest::newRow("blanks around names") << QByteArray("[ Font ]\n  Name  =A\n") << "A";
    QTest::newRow("CRLF") << QByteArray("[Font]\r\nName=A\r\n") << "A";
    QTest::newRow("no final newline") << QByteArray("[Font]\nName=A") << "A";
    QTest::newRow("other section") << QByteArray("[Fonts]\nName=A\n") << "default";
    QTest::newRow("before any section") << QByteArray("Name=A\n[Font]\n") << "default";
    QTest::newRow("commented out") << QByteArray("[Font]\n;Name=A\n") << "default";
    QTest::newRow("first of two") << QByteArray("[Font]\nName=A\nName=B\n") << "A";
    QTest::newRow("in a second section of that name")
        << QByteArray("[Font]\nSize=1\n[Window]\n[Font]\nName=B\n") << "B";
    QTest::newRow("header without ]") << QByteArray("[Font]\n[Window\nName=A\n") << "A";
    QTest::newRow("'=' in the value") << QByteArray("[Font]\nName=a=b\n") << "a=b";
    QTest::newRow("empty") << QByteArray() << "default";
}

void TIniFileTest::keyIsFoundWhateverItsCaseAndBlanks() {
    QFETCH(QByteArray, content);
    QFETCH(QString, name);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("settings.ini");
    QVERIFY(WriteFile(path, content));
    QCOMPARE(TIniFile(QFile::encodeName(path).toStdString()).ReadString("Font", "Name", "default"),
             name.toStdString());
}

// Each row writes the same four keys, in two rounds of UpdateFile, over <case>.before.ini
// (none: no file) and must give <case>.after.ini byte for byte.
void TIniFileTest::updateFileGivesTheReferenceBytes_data() {
    QTest::addColumn<QString>("name");
    for (const char* name :
         {"new-file", "empty-file", "replaced-in-place", "kept-lines", "other-case", "crlf",
          "no-final-newline", "missing-key", "missing-section", "quoted-and-padded", "duplicates",
          "odd-headers", "binary-lines"}) {
        QTest::newRow(name) << QString(name);
    }
}

void TIniFileTest::updateFileGivesTheReferenceBytes() {
    QFETCH(QString, name);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("settings.ini");
    const QString before = Fixtures + name + ".before.ini";
    if (QFile::exists(before)) {
        QVERIFY(QFile::copy(before, path));
    }
    const QByteArray expected = ReadFile(Fixtures + name + ".after.ini");
    QVERIFY(expected != "unreadable");

    TIniFile ini(QFile::encodeName(path).toStdString());
    ini.WriteString("Font", "Name", "DejaVu Sans");
    ini.WriteInteger("Font", "Size", 12);
    ini.UpdateFile();
    ini.WriteBool("Font", "Bold", true);
    ini.WriteInteger("Window", "Left", -8);
    ini.UpdateFile();

    QCOMPARE(ReadFile(path), expected);
    QCOMPARE(Entries(dir.path()), QStringList{"settings.ini"});
}

void TIniFileTest::writtenBytes() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("settings.ini");
    TIniFile ini(QFile::encodeName(path).toStdString());
    // U+0416 has no place in code page 1252; a line break would start a line of its own.
    ini.WriteString("Font", "Name", "Café €\u0416\n[Window]\r\nLeft=1");
    ini.WriteInteger("Font", "Color", INT_MIN);
    ini.WriteBool("Font", "Bold", false);
    ini.UpdateFile();
    QCOMPARE(
        ReadFile(path),
        QByteArray("[Font]\nName=Caf\xe9 \x80??[Window]??Left=1\nColor=-2147483648\nBold=0\n"));
}

void TIniFileTest::readsBackWrites() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("settings.ini");
    QVERIFY(WriteFile(path, "[Font]\nName=Arial\n"));

    TIniFile ini(QFile::encodeName(path).toStdString());
    ini.WriteString("font", "NAME", "replaced");
    ini.WriteInteger("Font", "Size", 9);
    ini.WriteInteger("Font", "size", 10); // the same added key again
    ini.WriteBool("Window", "Maximized", true);
    auto check = [](const TIniFile& reader) {
        QCOMPARE(reader.ReadString("Font", "Name", "default"), "replaced");
        QCOMPARE(reader.ReadInteger("Font", "Size", 0), 10);
        QCOMPARE(reader.ReadBool("WINDOW", "maximized", false), true);
    };
    check(ini);
    ini.UpdateFile();
    check(TIniFile(QFile::encodeName(path).toStdString()));
    QCOMPARE(ReadFile(path), "[Font]\nName=replaced\nSize=10\n[Window]\nMaximized=1\n");

    // Not written without UpdateFile.
    {
        TIniFile dropped(QFile::encodeName(path).toStdString());
        dropped.WriteString("Font", "Name", "dropped");
    }
    QCOMPARE(TIniFile(QFile::encodeName(path).toStdString()).ReadString("Font", "Name", "default"),
             "replaced");
}

// The value of "[S] K" as read, written back unchanged: the file stays byte for byte, but for
// a line break the value would gain on the way.
void TIniFileTest::valuesWrittenBack_data() {
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");

    QTest::newRow("lone CR inside") << QByteArray("[S]\nK=a\rb\n") << QByteArray("[S]\nK=a\rb\n");
    QTest::newRow("lone CR inside, CRLF file")
        << QByteArray("[S]\r\nK=a\rb\r\n") << QByteArray("[S]\r\nK=a\rb\r\n");
    QTest::newRow("CR at the end of a CRLF line")
        << QByteArray("[S]\r\nK=a\r\r\n") << QByteArray("[S]\r\nK=a\r\r\n");
    QTest::newRow("CR at the end of the last line")
        << QByteArray("[S]\nK=a\r") << QByteArray("[S]\nK=a\r");
    QTest::newRow("CRs alone on their line")
        << QByteArray("[S]\nK=\r\r\r\n[T]\n") << QByteArray("[S]\nK=\r\r\r\n[T]\n");
}

void TIniFileTest::valuesWrittenBack() {
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("settings.ini");
    QVERIFY(WriteFile(path, before));
    TIniFile ini(QFile::encodeName(path).toStdString());
    const std::string value = ini.ReadString("S", "K", "missing");
    ini.WriteString("S", "K", value);
    ini.UpdateFile();
    QCOMPARE(ReadFile(path), after);
    QCOMPARE(TIniFile(QFile::encodeName(path).toStdString()).ReadString("S", "K", "missing"),
             value);
}

// A value ending in CR, written where an LF follows, would lose its CR to the line break.
void TIniFileTest::valueEndingInCarriageReturn() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("settings.ini");
    QVERIFY(WriteFile(path, "[S]\nK=old\nL=old\n"));
    TIniFile ini(QFile::encodeName(path).toStdString());
    ini.WriteString("S", "K", "a\r");
    ini.WriteString("S", "New", "b\r");
    ini.WriteString("T", "New", "c\r");
    ini.UpdateFile();
    QCOMPARE(ReadFile(path), "[S]\nK=a?\nL=old\nNew=b?\n[T]\nNew=c?\n");
}

void TIniFileTest::failedUpdateNamesTheFileAndKeepsIt_data() {
    QTest::addColumn<int>("failure");
    QTest::addColumn<QString>("message"); // %1: the test's folder

    QTest::newRow("no file yet, folder not writable")
        << int(UnwritableFolder) << "Cannot create file \"%1/app/settings.ini\". Permission denied";
    QTest::newRow("path below a regular file")
        << int(BelowRegularFile) << "Cannot create file \"%1/app/settings.ini\". Not a directory";
    QTest::newRow("read-only file")
        << int(ReadOnlyFile) << "Cannot create file \"%1/app/settings.ini\". Permission denied";
    QTest::newRow("unreadable file is not replaced by what could be read")
        << int(UnreadableFile) << "Cannot write file \"%1/app/settings.ini\". Permission denied";
    QTest::newRow("folder in its place")
        << int(FolderInPlace) << "Cannot write file \"%1/app/settings.ini\". Is a directory";
}

// Each case runs in a child, as nobody when the tests run as root, so that permission checks
// apply. A file that cannot be read gives the defaults; the old file stays byte for byte.
void TIniFileTest::failedUpdateNamesTheFileAndKeepsIt() {
    QFETCH(int, failure);
    QFETCH(QString, message);

    QTemporaryDir tempDir;
    QVERIFY(tempDir.isValid());
    const QString base = QFileInfo(tempDir.path()).canonicalFilePath();
    QCOMPARE(chmod(QFile::encodeName(base).constData(), 0755), 0);
    const QString app = base + "/app";
    QString path = app + "/settings.ini";
    const QByteArray old = "; hand-written\n[Font]\nName=Arial\n";
    if (failure == BelowRegularFile) {
        QVERIFY(WriteFile(app, old));
    } else if (failure == FolderInPlace) {
        QVERIFY(QDir().mkpath(path));
    } else if (failure == UnwritableFolder) {
        QVERIFY(QDir().mkdir(app));
    } else {
        QVERIFY(QDir().mkdir(app));
        const mode_t mode = failure == ReadOnlyFile ? 0444 : 0222;
        QVERIFY(WriteFile(path, old, mode));
    }
    QCOMPARE(chmod(QFile::encodeName(app).constData(), failure == UnwritableFolder ? 0555 : 0777),
             0);
    const QStringList entries = Entries(app);

    const std::string result = RunInChild([&]() -> std::string {
        TIniFile ini(QFile::encodeName(path).toStdString());
        if (failure != UnwritableFolder && failure != ReadOnlyFile &&
            ini.ReadString("Font", "Name", "default") != "default") {
            return "a value was read";
        }
        ini.WriteString("Font", "Name", "DejaVu Sans");
        try {
            ini.UpdateFile();
            return "written";
        } catch (const std::runtime_error& error) {
            return error.what();
        }
    });
    QCOMPARE(QString::fromStdString(result), message.arg(base));
    QCOMPARE(Entries(app), entries);
    if (failure == UnwritableFolder) {
        QVERIFY(!QFile::exists(path));
    } else if (failure != FolderInPlace) {
        QCOMPARE(ReadFile(failure == BelowRegularFile ? app : path), old);
    }
}

// Outside input: whatever the bytes, loading and writing keep every byte not written to.
void TIniFileTest::outsideInput_data() {
    QTest::addColumn<QByteArray>("content");

    std::mt19937 random(6);
    QByteArray noise(64 * 1024, '\0');
    for (char& c : noise) {
        c = char(random());
    }
    QTest::newRow("random bytes") << noise;

    const int tenMegabytes = 10 * 1024 * 1024;
    QByteArray keys = "[Other]\n";
    while (keys.size() < tenMegabytes) {
        keys += "Key" + QByteArray::number(keys.size()) + "=value\n";
    }
    QTest::newRow("10 MB of keys") << keys;
    QTest::newRow("10 MB of section headers") << QByteArray("[Font]\n").repeated(1500000);
    QTest::newRow("one 10 MB line") << "[Other]\nLong=" + QByteArray(tenMegabytes, 'x');
    QTest::newRow("10 MB of line breaks") << QByteArray(tenMegabytes, '\n');
    QTest::newRow("NUL bytes") << QByteArray(100000, '\0');
}

void TIniFileTest::outsideInput() {
    QFETCH(QByteArray, content);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("settings.ini");
    QVERIFY(WriteFile(path, content));

    TIniFile ini(QFile::encodeName(path).toStdString());
    QCOMPARE(ini.ReadInteger("Window", "Width", 479), 479);
    ini.WriteInteger("Window", "Width", 640);
    ini.UpdateFile();

    // Added lines take the file's first line ending; with no final newline they come after one.
    const qsizetype newline = content.indexOf('\n');
    const QByteArray eol = newline > 0 && content[newline - 1] == '\r' ? "\r\n" : "\n";
    const QByteArray added = content.isEmpty() || content.endsWith('\n')
                                 ? "[Window]" + eol + "Width=640" + eol
                                 : eol + "[Window]" + eol + "Width=640";
    const QByteArray written = ReadFile(path);
    QVERIFY(written.startsWith(content));
    QCOMPARE(written.mid(content.size()), added);
    QCOMPARE(TIniFile(QFile::encodeName(path).toStdString()).ReadInteger("Window", "Width", 479),
             640);
}

QTEST_GUILESS_MAIN(TIniFileTest)
#include "test_inifile.moc"
