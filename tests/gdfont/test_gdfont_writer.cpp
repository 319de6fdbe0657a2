#include "RunInChild.h"
#include "TGdFontWriter.h"
#include "TestFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <optional>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

enum Fill { Pattern, Blank };
enum Scenario {
    MissingFolder,
    UnwritableFolder,
    TargetIsFolder,
    TargetIsPipe,
    ReadOnlyTarget,
    RelativeName,
    TooLarge,
    NotClosed,
};

// A umask that differs from the permission bits of the replaced files below.
constexpr mode_t kUmask = 027;

// Cells differ from each other, so that a lost, repeated or reordered cell shows.
std::vector<uint8_t> MakeCell(int index, int size, Fill fill) {
    std::vector<uint8_t> cell(static_cast<size_t>(size), 0);
    if (fill == Pattern) {
        for (int j = 0; j < size; ++j) {
            cell[static_cast<size_t>(j)] = (index * 7 + j) % 5 == 0 ? 1 : 0;
        }
    }
    return cell;
}

QByteArray OldContent(qsizetype size) {
    QByteArray bytes(size, '\0');
    for (qsizetype i = 0; i < size; ++i) {
        bytes[i] = static_cast<char>(0xA0 + i % 7);
    }
    return bytes;
}

mode_t PermissionBits(const QString& path) {
    struct stat st;
    return stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

QString Owner(const QString& path) {
    struct stat st;
    return stat(QFile::encodeName(path).constData(), &st) == 0
               ? QString("%1:%2").arg(st.st_uid).arg(st.st_gid)
               : QString("missing");
}

// Every entry below folder, temporaries included.
QStringList EntriesBelow(const QString& folder) {
    QStringList entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        entries << QDir(folder).relativeFilePath(it.next());
    }
    entries.sort();
    return entries;
}

} // namespace

class TGdFontWriterTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { FOldUmask = umask(kUmask); }
    void cleanupTestCase() { umask(FOldUmask); }
    void writes_data();
    void writes();
    void failures_data();
    void failures();

private:
    mode_t FOldUmask = 0;
};

void TGdFontWriterTest::writes_data() {
    QTest::addColumn<int>("nchars");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("w");
    QTest::addColumn<int>("h");
    QTest::addColumn<int>("cells");
    QTest::addColumn<int>("fill");
    QTest::addColumn<int>("oldSize"); // -1: no file of that name yet
    QTest::addColumn<int>("oldMode");
    QTest::addColumn<bool>("viaSymlink");
    QTest::addColumn<QByteArray>("header");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<int>("mode");

    const int newMode = 0666 & ~kUmask;
    QTest::newRow("224 cells of 12 x 24")
        << 224 << 32 << 12 << 24 << 224 << int(Pattern) << -1 << 0 << false
        << QByteArray::fromHex("E0000000 20000000 0C000000 18000000") << qint64(64528) << newMode;
    QTest::newRow("zero width: header alone")
        << 224 << 32 << 0 << 24 << 224 << int(Pattern) << -1 << 0 << false
        << QByteArray::fromHex("E0000000 20000000 00000000 18000000") << qint64(16) << newMode;
    QTest::newRow("zero height: header alone")
        << 224 << 32 << 12 << 0 << 224 << int(Pattern) << -1 << 0 << false
        << QByteArray::fromHex("E0000000 20000000 0C000000 00000000") << qint64(16) << newMode;
    QTest::newRow("fields little-endian, negative ones too")
        << 0x12345678 << -2 << 0 << 0x7FFFFFFF << 0 << int(Pattern) << -1 << 0 << false
        << QByteArray::fromHex("78563412 FEFFFFFF 00000000 FFFFFF7F") << qint64(16) << newMode;
    QTest::newRow("all-background cells are zeros")
        << 224 << 32 << 12 << 24 << 224 << int(Blank) << -1 << 0 << false
        << QByteArray::fromHex("E0000000 20000000 0C000000 18000000") << qint64(64528) << newMode;
    QTest::newRow("over a longer file, keeping its permission bits")
        << 224 << 32 << 12 << 24 << 224 << int(Pattern) << 100000 << 0604 << false
        << QByteArray::fromHex("E0000000 20000000 0C000000 18000000") << qint64(64528) << 0604;
    QTest::newRow("through a symlink: the file it points to is replaced")
        << 224 << 32 << 2 << 3 << 224 << int(Pattern) << 5000 << 0600 << true
        << QByteArray::fromHex("E0000000 20000000 02000000 03000000") << qint64(1360) << 0600;
}

void TGdFontWriterTest::writes() {
    QFETCH(int, nchars);
    QFETCH(int, offset);
    QFETCH(int, w);
    QFETCH(int, h);
    QFETCH(int, cells);
    QFETCH(int, fill);
    QFETCH(int, oldSize);
    QFETCH(int, oldMode);
    QFETCH(bool, viaSymlink);
    QFETCH(QByteArray, header);
    QFETCH(qint64, size);
    QFETCH(int, mode);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString target = dir.filePath("font.gdf");
    QStringList entries{"font.gdf"};
    // Root can give a replaced file back to its owner, so the replacement keeps it too.
    const bool checkOwner = oldSize >= 0 && geteuid() == 0;
    if (oldSize >= 0) {
        QVERIFY(WriteFile(target, OldContent(oldSize), static_cast<mode_t>(oldMode)));
    }
    if (checkOwner) {
        QCOMPARE(chown(QFile::encodeName(target).constData(), 65534, 65534), 0);
    }
    QString name = target;
    if (viaSymlink) {
        name = dir.filePath("link.gdf");
        QVERIFY(QFile::link(target, name));
        entries << "link.gdf";
    }

    QByteArray expected = header;
    {
        TGdFontWriter writer(name.toStdString());
        writer.WriteHeader(nchars, offset, w, h);
        for (int i = 0; i < cells; ++i) {
            std::vector<uint8_t> cell = MakeCell(i, w * h, Fill(fill));
            writer.AppendCell(cell);
            expected.append(reinterpret_cast<const char*>(cell.data()),
                            static_cast<qsizetype>(cell.size()));
        }
        writer.Close();
    }

    const QByteArray written = ReadFile(target);
    QCOMPARE(written.size(), size);
    QCOMPARE(written, expected);
    QCOMPARE(PermissionBits(target), static_cast<mode_t>(mode));
    QCOMPARE(EntriesBelow(dir.path()), entries);
    if (checkOwner) {
        QCOMPARE(Owner(target), "65534:65534");
    }
    if (viaSymlink) {
        QVERIFY(QFileInfo(name).isSymLink());
    }
}

void TGdFontWriterTest::failures_data() {
    QTest::addColumn<int>("scenario");
    QTest::addColumn<int>("w");
    QTest::addColumn<int>("h");
    QTest::addColumn<bool>("oldFile");
    QTest::addColumn<QString>("outcome"); // %1: the test's folder

    QTest::newRow("missing folder")
        << int(MissingFolder) << 12 << 24 << false
        << "EFCreateError: Cannot create file \"%1/missing/font.gdf\". No such file or directory";
    QTest::newRow("relative name in a missing folder: the full path is named")
        << int(RelativeName) << 12 << 24 << false
        << "EFCreateError: Cannot create file \"%1/missing/font.gdf\". No such file or directory";
    QTest::newRow("folder not writable")
        << int(UnwritableFolder) << 12 << 24 << false
        << "EFCreateError: Cannot create file \"%1/fonts/font.gdf\". Permission denied";
    QTest::newRow("target is a folder")
        << int(TargetIsFolder) << 12 << 24 << false
        << "EFCreateError: Cannot create file \"%1/fonts/font.gdf\". Is a directory";
    QTest::newRow("target is a pipe: no plain file put in its place")
        << int(TargetIsPipe) << 12 << 24 << false
        << "EFCreateError: Cannot create file \"%1/fonts/font.gdf\". Invalid argument";
    QTest::newRow("read-only target in a writable folder")
        << int(ReadOnlyTarget) << 12 << 24 << true
        << "EFCreateError: Cannot create file \"%1/fonts/font.gdf\". Permission denied";
    QTest::newRow("file too large, failing in Close")
        << int(TooLarge) << 12 << 24 << true
        << "EWriteError: Cannot write file \"%1/fonts/font.gdf\". File too large";
    QTest::newRow("file too large, failing in AppendCell")
        << int(TooLarge) << 40 << 72 << true
        << "EWriteError: Cannot write file \"%1/fonts/font.gdf\". File too large";
    QTest::newRow("destroyed without Close")
        << int(NotClosed) << 12 << 24 << true << "destroyed without Close";
}

// Each case runs in a child, as nobody when the tests run as root, so that permission
// checks apply and the file size limit stays in the child.
void TGdFontWriterTest::failures() {
    QFETCH(int, scenario);
    QFETCH(int, w);
    QFETCH(int, h);
    QFETCH(bool, oldFile);
    QFETCH(QString, outcome);

    QTemporaryDir tempDir;
    QVERIFY(tempDir.isValid());
    const QString base = QFileInfo(tempDir.path()).canonicalFilePath();
    const QString fonts = base + "/fonts";
    const QString target = fonts + "/font.gdf";
    QVERIFY(QDir().mkdir(fonts));
    QCOMPARE(chmod(QFile::encodeName(base).constData(), 0755), 0);
    QCOMPARE(chmod(QFile::encodeName(fonts).constData(), 0777), 0);

    const QByteArray old = OldContent(1000);
    const mode_t oldMode = scenario == ReadOnlyTarget ? 0444 : 0666;
    if (oldFile) {
        QVERIFY(WriteFile(target, old, oldMode));
    }
    std::string name = target.toStdString();
    if (scenario == MissingFolder) {
        name = (base + "/missing/font.gdf").toStdString();
    } else if (scenario == RelativeName) {
        name = "missing/font.gdf";
    } else if (scenario == UnwritableFolder) {
        QCOMPARE(chmod(QFile::encodeName(fonts).constData(), 0555), 0);
    } else if (scenario == TargetIsFolder) {
        QVERIFY(QDir().mkdir(target));
    } else if (scenario == TargetIsPipe) {
        QCOMPARE(mkfifo(QFile::encodeName(target).constData(), 0666), 0);
    }
    const QStringList entries = EntriesBelow(base);

    const std::string result = RunInChild([&]() -> std::string {
        if (scenario == RelativeName && chdir(QFile::encodeName(base).constData()) != 0) {
            return "cannot enter the test folder";
        }
        if (scenario == TooLarge) {
            signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{16384, 16384};
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        std::optional<TGdFontWriter> writer;
        try {
            writer.emplace(name);
        } catch (const EFCreateError& error) {
            return std::string("EFCreateError: ") + error.what();
        }
        const std::vector<uint8_t> cell = MakeCell(1, w * h, Pattern);
        try {
            writer->WriteHeader(224, 32, w, h);
            for (int i = 0; i < 224; ++i) {
                writer->AppendCell(cell);
            }
            if (scenario == NotClosed) {
                writer.reset();
                return "destroyed without Close";
            }
            writer->Close();
            return "closed";
        } catch (const EWriteError& error) {
            const std::string message = std::string("EWriteError: ") + error.what();
            try {
                writer->Close();
                return message + ", yet Close() then succeeded";
            } catch (const EWriteError&) {
                return message;
            }
        }
    });

    QCOMPARE(QString::fromStdString(result), outcome.replace("%1", base));
    QCOMPARE(EntriesBelow(base), entries);
    if (oldFile) {
        QCOMPARE(ReadFile(target), old);
        QCOMPARE(PermissionBits(target), oldMode);
    }
}

QTEST_GUILESS_MAIN(TGdFontWriterTest)
#include "test_gdfont_writer.moc"
