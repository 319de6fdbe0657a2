#include "RunInChild.h"
#include "TestFiles.h"
#include "TestMount.h"
#include "gdfont/TGdFontWriter.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstring>
#include <optional>
#include <vector>

#include <fcntl.h>
#include <grp.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace gdf::files;
using namespace gdf::gdfont;

namespace {

enum Fill { Pattern, Blank };
// How the name written to reaches font.gdf: itself, a link to its full path, or a chain of
// two relative links, as "ln -s font.gdf hop.gdf; ln -s hop.gdf link.gdf" makes them.
enum Link { NoLink, LinkToFile, TwoLinks };
enum Scenario {
    MissingFolder,
    UnwritableFolder,
    TargetIsFolder,
    TargetIsPipe,
    ReadOnlyTarget,
    RelativeName,
    TooLarge,
    NotClosed,
    LinkIntoMissingFolder,
    LinkLoop,
};
// Saves over a file that a replacement could not stand for, or on file systems that make
// saving hard.
enum Keeping {
    ReadOnlyFolder,
    HardLink,
    ForeignGroup,
    ForeignOwner,
    FullDiskInPlace,   // no room left before the save
    FillsUpInPlace,    // another program fills the disk while the file is written
    FullDiskReplacing, // no room left, and the file could be replaced
    NoUnnamedFilesFuse,
    NoUnnamedFilesKernel,
};
enum Content { NewBytes, OldBytes, Incomplete };

constexpr uid_t Nobody = 65534;

// A umask that differs from the permission bits of the replaced files below.
constexpr mode_t Umask = 027;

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

struct FileId {
    ino_t inode = 0;
    nlink_t links = 0;
    QString owner;
    mode_t mode = 0;
};

FileId Identify(const QString& path) {
    struct stat st;
    if (stat(QFile::encodeName(path).constData(), &st) != 0) {
        return {};
    }
    return {st.st_ino, st.st_nlink, QString("%1:%2").arg(st.st_uid).arg(st.st_gid),
            st.st_mode & 07777};
}

// Writes zeros into a new file until the file system has no room left.
bool FillDisk(const QString& path) {
    const int handle =
        open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (handle < 0) {
        return false;
    }
    const std::vector<char> zeros(64 * 1024, 0);
    ssize_t written = 0;
    while ((written = write(handle, zeros.data(), zeros.size())) > 0) {
    }
    const bool full = written < 0 && errno == ENOSPC;
    close(handle);
    return full;
}

// From here on the kernel answers O_TMPFILE in this process as a file system without unnamed
// files does. False where no such filter can be installed.
bool RefuseUnnamedFiles() {
#if defined(__x86_64__) || defined(__aarch64__)
#if defined(__x86_64__)
    constexpr uint32_t Arch = AUDIT_ARCH_X86_64;
#else
    constexpr uint32_t Arch = AUDIT_ARCH_AARCH64;
#endif
    constexpr uint32_t Unnamed = O_TMPFILE & ~O_DIRECTORY;
    constexpr uint32_t Flags = offsetof(seccomp_data, args) + 2 * sizeof(uint64_t);
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, Arch, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_openat, 0, 3),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, Flags),
        BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, Unnamed, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EOPNOTSUPP),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    const sock_fprog program{sizeof filter / sizeof filter[0], filter};
    return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
#else
    return false;
#endif
}

// The bytes TGdFontWriter is given for 224 cells of w x h, as the file should hold them.
QByteArray NewFont(int w, int h) {
    QByteArray bytes;
    for (int32_t field : {224, 32, w, h}) {
        for (int b = 0; b < 4; ++b) {
            bytes.append(char(uint32_t(field) >> (8 * b)));
        }
    }
    for (int i = 0; i < 224; ++i) {
        const std::vector<uint8_t> cell = MakeCell(i, w * h, Pattern);
        bytes.append(reinterpret_cast<const char*>(cell.data()), qsizetype(cell.size()));
    }
    return bytes;
}

} // namespace

class TGdFontWriterTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { FOldUmask = umask(Umask); }
    void cleanupTestCase() { umask(FOldUmask); }
    void writes_data();
    void writes();
    void failures_data();
    void failures();
    void keepsTheUsersFile_data();
    void keepsTheUsersFile();
    void killedSaveLeavesTheOldFile_data();
    void killedSaveLeavesTheOldFile();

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
    QTest::addColumn<int>("link");
    QTest::addColumn<QByteArray>("header");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<int>("mode");

    const int newMode = 0666 & ~Umask;
    QTest::newRow("224 cells of 12 x 24")
        << 224 << 32 << 12 << 24 << 224 << int(Pattern) << -1 << 0 << int(NoLink)
        << QByteArray::fromHex("E0000000 20000000 0C000000 18000000") << qint64(64528) << newMode;
    QTest::newRow("zero width: header alone")
        << 224 << 32 << 0 << 24 << 224 << int(Pattern) << -1 << 0 << int(NoLink)
        << QByteArray::fromHex("E0000000 20000000 00000000 18000000") << qint64(16) << newMode;
    QTest::newRow("zero height: header alone")
        << 224 << 32 << 12 << 0 << 224 << int(Pattern) << -1 << 0 << int(NoLink)
        << QByteArray::fromHex("E0000000 20000000 0C000000 00000000") << qint64(16) << newMode;
    QTest::newRow("fields little-endian, negative ones too")
        << 0x12345678 << -2 << 0 << 0x7FFFFFFF << 0 << int(Pattern) << -1 << 0 << int(NoLink)
        << QByteArray::fromHex("78563412 FEFFFFFF 00000000 FFFFFF7F") << qint64(16) << newMode;
    QTest::newRow("all-background cells are zeros")
        << 224 << 32 << 12 << 24 << 224 << int(Blank) << -1 << 0 << int(NoLink)
        << QByteArray::fromHex("E0000000 20000000 0C000000 18000000") << qint64(64528) << newMode;
    QTest::newRow("over a longer file, keeping its permission bits")
        << 224 << 32 << 12 << 24 << 224 << int(Pattern) << 100000 << 0604 << int(NoLink)
        << QByteArray::fromHex("E0000000 20000000 0C000000 18000000") << qint64(64528) << 0604;
    QTest::newRow("through a symlink: the file it points to is replaced")
        << 224 << 32 << 2 << 3 << 224 << int(Pattern) << 5000 << 0600 << int(LinkToFile)
        << QByteArray::fromHex("E0000000 20000000 02000000 03000000") << qint64(1360) << 0600;
    QTest::newRow("through a dangling symlink: the file it points to is created")
        << 224 << 32 << 2 << 3 << 224 << int(Pattern) << -1 << 0 << int(LinkToFile)
        << QByteArray::fromHex("E0000000 20000000 02000000 03000000") << qint64(1360) << newMode;
    QTest::newRow("through two dangling symlinks")
        << 224 << 32 << 2 << 3 << 224 << int(Pattern) << -1 << 0 << int(TwoLinks)
        << QByteArray::fromHex("E0000000 20000000 02000000 03000000") << qint64(1360) << newMode;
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
    QFETCH(int, link);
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
    if (link == TwoLinks) {
        QCOMPARE(symlink("font.gdf", QFile::encodeName(dir.filePath("hop.gdf")).constData()), 0);
        QCOMPARE(symlink("hop.gdf", QFile::encodeName(dir.filePath("link.gdf")).constData()), 0);
        entries << "hop.gdf";
    } else if (link == LinkToFile) {
        QVERIFY(QFile::link(target, dir.filePath("link.gdf")));
    }
    if (link != NoLink) {
        name = dir.filePath("link.gdf");
        entries << "link.gdf";
        entries.sort();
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
    if (link != NoLink) {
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
    QTest::newRow("dangling link into a missing folder: the file it points to is named")
        << int(LinkIntoMissingFolder) << 12 << 24 << false
        << "EFCreateError: Cannot create file \"%1/missing/font.gdf\". No such file or directory";
    QTest::newRow("link to itself")
        << int(LinkLoop) << 12 << 24 << false
        << "EFCreateError: Cannot create file \"%1/fonts/font.gdf\". Too many levels of symbolic "
           "links";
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
    // The child's own file, so that a replacement can keep its owner and is not written in
    // place.
    if (oldFile && geteuid() == 0) {
        QCOMPARE(chown(QFile::encodeName(target).constData(), 65534, 65534), 0);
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
    } else if (scenario == LinkIntoMissingFolder) {
        QCOMPARE(symlink("../missing/font.gdf", QFile::encodeName(target).constData()), 0);
    } else if (scenario == LinkLoop) {
        QCOMPARE(symlink("font.gdf", QFile::encodeName(target).constData()), 0);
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

void TGdFontWriterTest::keepsTheUsersFile_data() {
    QTest::addColumn<int>("scenario");
    QTest::addColumn<int>("w");
    QTest::addColumn<int>("h");
    QTest::addColumn<QString>("outcome"); // %1: the target's full path
    QTest::addColumn<int>("content");
    QTest::addColumn<bool>("sameInode");
    QTest::addColumn<int>("links");

    const QString closed = "closed";
    const QString full = "EWriteError: Cannot write file \"%1\". No space left on device";
    QTest::newRow("writable file in a read-only folder: written in place")
        << int(ReadOnlyFolder) << 12 << 24 << closed << int(NewBytes) << true << 1;
    QTest::newRow("hard link: both names get the new font")
        << int(HardLink) << 12 << 24 << closed << int(NewBytes) << true << 2;
    QTest::newRow("a group the user cannot set: written in place, group kept")
        << int(ForeignGroup) << 12 << 24 << closed << int(NewBytes) << true << 1;
    QTest::newRow("an owner the user cannot set: written in place, owner kept")
        << int(ForeignOwner) << 12 << 24 << closed << int(NewBytes) << true << 1;
    QTest::newRow("in place, disk full before: refused, old bytes kept")
        << int(FullDiskInPlace) << 12 << 24 << full << int(OldBytes) << true << 1;
    QTest::newRow("in place, disk filled up during the write: said to be incomplete")
        << int(FillsUpInPlace) << 40 << 72 << full + "; the file is now incomplete"
        << int(Incomplete) << true << 1;
    QTest::newRow("replacing, disk full: old file kept")
        << int(FullDiskReplacing) << 12 << 24 << full << int(OldBytes) << true << 1;
    QTest::newRow("FUSE without unnamed files: a named temporary, renamed")
        << int(NoUnnamedFilesFuse) << 12 << 24 << closed << int(NewBytes) << false << 1;
    QTest::newRow("kernel refusing unnamed files: a named temporary, renamed")
        << int(NoUnnamedFilesKernel) << 12 << 24 << closed << int(NewBytes) << false << 1;
}

// Each case saves over an existing font as nobody (when the tests run as root) in a child.
// The file keeps what the user had: its inode and other names where it is written in place,
// its permission bits, owner and group either way; and no other file is left.
void TGdFontWriterTest::keepsTheUsersFile() {
    QFETCH(int, scenario);
    QFETCH(int, w);
    QFETCH(int, h);
    QFETCH(QString, outcome);
    QFETCH(int, content);
    QFETCH(bool, sameInode);
    QFETCH(int, links);

    const bool root = geteuid() == 0;
    if (!root && (scenario == ForeignGroup || scenario == ForeignOwner)) {
        QSKIP("only root can give the test's file an owner or group its user cannot set");
    }
    QTemporaryDir tempDir;
    QVERIFY(tempDir.isValid());
    const QString base = QFileInfo(tempDir.path()).canonicalFilePath();
    const QString fonts = base + "/fonts";
    const QString target = fonts + "/font.gdf";
    const QString filler = fonts + "/spare/filler";
    QVERIFY(QDir().mkdir(fonts));
    QCOMPARE(chmod(QFile::encodeName(base).constData(), 0755), 0);

    TestMount mount;
    if (scenario == FullDiskInPlace || scenario == FullDiskReplacing) {
        const QString why = mount.Tmpfs(fonts, "256k");
        if (!why.isEmpty()) {
            QSKIP(qPrintable(why));
        }
    } else if (scenario == FillsUpInPlace) {
        const QString why = mount.Tmpfs(fonts, "2m");
        if (!why.isEmpty()) {
            QSKIP(qPrintable(why));
        }
    } else if (scenario == NoUnnamedFilesFuse) {
        const QString source = base + "/source";
        QVERIFY(QDir().mkdir(source));
        QCOMPARE(chmod(QFile::encodeName(source).constData(), 0777), 0);
        const QString why = mount.Bindfs(source, fonts);
        if (!why.isEmpty()) {
            QSKIP(qPrintable(why));
        }
        const int handle = open(QFile::encodeName(fonts).constData(), O_TMPFILE | O_RDWR, 0600);
        if (handle >= 0) {
            close(handle);
            QSKIP("this FUSE file system has unnamed files, so it needs no named temporary");
        }
    }
    QCOMPARE(chmod(QFile::encodeName(fonts).constData(), 0777), 0);

    const QByteArray old = OldContent(1000);
    QVERIFY(WriteFile(target, old, scenario == ForeignGroup ? 0664 : 0666));
    if (root && scenario != ForeignOwner) {
        QCOMPARE(chown(QFile::encodeName(target).constData(), Nobody,
                       scenario == ForeignGroup ? 0 : Nobody),
                 0);
    }
    if (scenario == HardLink) {
        QCOMPARE(link(QFile::encodeName(target).constData(),
                      QFile::encodeName(fonts + "/other.gdf").constData()),
                 0);
    }
    if (scenario == FullDiskInPlace || scenario == FillsUpInPlace ||
        scenario == FullDiskReplacing) {
        QVERIFY(QDir().mkdir(fonts + "/spare"));
        QCOMPARE(chmod(QFile::encodeName(fonts + "/spare").constData(), 0777), 0);
    }
    if (scenario == FullDiskInPlace || scenario == FullDiskReplacing) {
        QVERIFY(FillDisk(filler));
    }
    // A folder the user cannot write makes the save write in place.
    if (scenario == ReadOnlyFolder || scenario == FullDiskInPlace || scenario == FillsUpInPlace) {
        QCOMPARE(chmod(QFile::encodeName(fonts).constData(), 0555), 0);
    }
    const FileId before = Identify(target);
    const QStringList entries = EntriesBelow(base);

    const std::string result = RunInChild([&]() -> std::string {
        if (scenario == NoUnnamedFilesKernel && !RefuseUnnamedFiles()) {
            return "child: cannot install a seccomp filter";
        }
        std::optional<TGdFontWriter> writer;
        try {
            writer.emplace(target.toStdString());
        } catch (const EFCreateError& error) {
            return std::string("EFCreateError: ") + error.what();
        }
        try {
            writer->WriteHeader(224, 32, w, h);
            for (int i = 0; i < 224; ++i) {
                if (scenario == FillsUpInPlace && i == 112 && !FillDisk(filler)) {
                    return "the disk did not fill up";
                }
                writer->AppendCell(MakeCell(i, w * h, Pattern));
            }
            writer->Close();
            return "closed";
        } catch (const EWriteError& error) {
            const std::string message = std::string("EWriteError: ") + error.what();
            if (scenario == FillsUpInPlace) {
                unlink(QFile::encodeName(filler).constData());
            }
            try {
                writer->Close();
                return message + ", yet Close() then succeeded";
            } catch (const EWriteError&) {
                return message;
            }
        }
    });
    QCOMPARE(chmod(QFile::encodeName(fonts).constData(), 0777), 0);

    QCOMPARE(QString::fromStdString(result), outcome.arg(target));
    const QByteArray expected = NewFont(w, h);
    const QByteArray written = ReadFile(target);
    if (content == NewBytes) {
        QCOMPARE(written, expected);
    } else if (content == OldBytes) {
        QCOMPARE(written, old);
    } else {
        QVERIFY2(written.size() < expected.size() && expected.startsWith(written),
                 qPrintable(QString("%1 bytes").arg(written.size())));
    }
    if (scenario == HardLink) {
        QCOMPARE(ReadFile(fonts + "/other.gdf"), written);
    }
    const FileId after = Identify(target);
    QCOMPARE(after.inode == before.inode, sameInode);
    QCOMPARE(int(after.links), links);
    QCOMPARE(after.owner, before.owner);
    QCOMPARE(after.mode, before.mode);
    QCOMPARE(EntriesBelow(base), entries);
}

void TGdFontWriterTest::killedSaveLeavesTheOldFile_data() {
    QTest::addColumn<int>("point");
    QTest::newRow("writer created") << 0;
    QTest::newRow("header written") << 1;
    QTest::newRow("half the cells written") << 2;
    QTest::newRow("every cell written, not yet closed") << 3;
}

// A child saving a 14 MB font is killed with SIGKILL at one point of its save: the old file
// is all that is left.
void TGdFontWriterTest::killedSaveLeavesTheOldFile() {
    QFETCH(int, point);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QCOMPARE(chmod(QFile::encodeName(dir.path()).constData(), 0777), 0);
    const QString target = dir.filePath("font.gdf");
    const QByteArray old = OldContent(1000);
    QVERIFY(WriteFile(target, old, 0644));
    if (geteuid() == 0) {
        QCOMPARE(chown(QFile::encodeName(target).constData(), Nobody, Nobody), 0);
    }
    const FileId before = Identify(target);

    int ready[2];
    QCOMPARE(pipe(ready), 0);
    const pid_t child = fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        close(ready[0]);
        if (geteuid() == 0 &&
            (setgroups(0, nullptr) != 0 || setgid(Nobody) != 0 || setuid(Nobody) != 0)) {
            _exit(2);
        }
        // Tells the parent where the save is, and waits there to be killed.
        auto reached = [&](int at) {
            const char c = char(at);
            if (write(ready[1], &c, 1) != 1) {
                _exit(3);
            }
            while (at == point) {
                pause();
            }
        };
        try {
            TGdFontWriter writer(target.toStdString());
            reached(0);
            writer.WriteHeader(224, 32, 255, 255);
            reached(1);
            for (int i = 0; i < 224; ++i) {
                if (i == 112) {
                    reached(2);
                }
                writer.AppendCell(MakeCell(i, 255 * 255, Pattern));
            }
            reached(3);
            writer.Close();
        } catch (...) {
            _exit(4);
        }
        _exit(0);
    }
    close(ready[1]);
    char at = -1;
    while (at != char(point) && read(ready[0], &at, 1) == 1) {
    }
    close(ready[0]);
    kill(child, SIGKILL);
    int status = 0;
    QCOMPARE(waitpid(child, &status, 0), child);
    QCOMPARE(at, char(point));
    QVERIFY(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    QCOMPARE(EntriesBelow(dir.path()), QStringList{"font.gdf"});
    QCOMPARE(ReadFile(target), old);
    QCOMPARE(Identify(target).inode, before.inode);
}

QTEST_GUILESS_MAIN(TGdFontWriterTest)
#include "test_gdfont_writer.moc"
