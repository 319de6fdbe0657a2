#include "CliTestSupport.h"
#include "TestFiles.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

// A save killed by the kernel at the system call that names the new file: strace's fault
// injection kills gdfont there, as a power cut or an out-of-memory kill could.
class CliKilledSaveTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void killedSave_data();
    void killedSave();
    void saveInProgressKeepsItsTemporary();
};

namespace {

const QRegularExpression Leftover("^\\.font\\.gdf\\.[a-z0-9]{8}$");

QStringList SaveTo(const QString& target) {
    return {"convert", "--face", "DejaVu Sans", "--height", "13", "-o", target};
}

// gdfont run under strace, killed when it makes one of the system calls.
int RunKilledAt(const QString& calls, const QStringList& arguments) {
    QProcess process;
    process.start("strace", QStringList{"-f", "-qq", "-o", "/dev/null", "-e", "trace=" + calls,
                                        "-e", "inject=" + calls + ":signal=KILL", GDFONT_CLI_PATH} +
                                arguments);
    process.waitForFinished(60000);
    return process.exitCode();
}

QStringList LeftoversIn(const QString& folder) {
    return Entries(folder).filter(Leftover);
}

} // namespace

void CliKilledSaveTest::initTestCase() {
    if (QStandardPaths::findExecutable("strace").isEmpty()) {
        QSKIP("strace is missing (scripts/install-deps installs it)");
    }
}

void CliKilledSaveTest::killedSave_data() {
    QTest::addColumn<bool>("oldFile");
    QTest::addColumn<bool>("saved"); // the rename is not needed, and the save ends well
    QTest::addColumn<int>("leftovers");
    // Once a complete hidden copy of the font stayed beside it for good.
    QTest::newRow("a new file, named in one step") << false << true << 0;
    QTest::newRow("over an old file, killed as it is renamed") << true << false << 1;
}

// Killed at the rename, the old file stays as it was; what the kill leaves beside it, the next
// save removes.
void CliKilledSaveTest::killedSave() {
    QFETCH(bool, oldFile);
    QFETCH(bool, saved);
    QFETCH(int, leftovers);
    QTemporaryDir dir;
    const QString target = dir.filePath("font.gdf");
    const QByteArray old("the old font");
    if (oldFile) {
        QVERIFY(WriteFile(target, old));
    }
    RunKilledAt("rename,renameat,renameat2", SaveTo(target));
    QCOMPARE(ReadFile(target).size(), saved ? 16 + 224 * 12 * 13 : old.size());
    QCOMPARE(LeftoversIn(dir.path()).size(), leftovers);
    QCOMPARE(Entries(dir.path()).size(), leftovers + 1);

    const GdfontRun run = RunGdfont(SaveTo(target));
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(Entries(dir.path()), QStringList{"font.gdf"});
    QCOMPARE(ReadFile(target).size(), 16 + 224 * 12 * 13);
}

// Another save still writing holds a lock on its temporary, which is no leftover.
void CliKilledSaveTest::saveInProgressKeepsItsTemporary() {
    QTemporaryDir dir;
    const QString target = dir.filePath("font.gdf");
    const QString busy = dir.filePath(".font.gdf.busy0000");
    const int handle =
        open(QFile::encodeName(busy).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    QVERIFY(handle >= 0);
    QCOMPARE(flock(handle, LOCK_EX), 0);
    QCOMPARE(RunGdfont(SaveTo(target)).exitCode, 0);
    QCOMPARE(Entries(dir.path()), (QStringList{".font.gdf.busy0000", "font.gdf"}));
    close(handle);
    QCOMPARE(RunGdfont(SaveTo(target)).exitCode, 0);
    QCOMPARE(Entries(dir.path()), QStringList{"font.gdf"});
}

QTEST_GUILESS_MAIN(CliKilledSaveTest)
#include "test_cli_killed_save.moc"
