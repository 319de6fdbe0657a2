#include "CliTestSupport.h"
#include "TestFiles.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

namespace {

// gdfont run with fsync failing for files of one length, through the preloaded FailingSync.
GdfontRun RunWithFailingSync(const QStringList& arguments, qint64 failingSize) {
    qputenv("LD_PRELOAD", GDF_FAILING_SYNC_PATH);
    qputenv("GDF_FAIL_FSYNC_SIZE", QByteArray::number(failingSize));
    // Under the sanitizers, their runtime need not come first in the list of libraries.
    const QByteArray sanitizer = qgetenv("ASAN_OPTIONS");
    qputenv("ASAN_OPTIONS", sanitizer + ":verify_asan_link_order=0");
    GdfontRun run = RunGdfont(arguments);
    qunsetenv("LD_PRELOAD");
    qunsetenv("GDF_FAIL_FSYNC_SIZE");
    qputenv("ASAN_OPTIONS", sanitizer);
    return run;
}

} // namespace

class CliDurableFilesTest : public QObject {
    Q_OBJECT

private slots:
    void failedSyncFailsTheCommand_data();
    void failedSyncFailsTheCommand();
};

void CliDurableFilesTest::failedSyncFailsTheCommand_data() {
    QTest::addColumn<QStringList>("arguments"); // writes into the working folder
    QTest::addColumn<QStringList>("files");     // in the order written
    QTest::addColumn<int>("failing");           // the file whose sync fails
    QTest::addColumn<bool>("inPlace");          // it has another link, so it is written in place

    const QStringList convert{"convert", "--face", "DejaVu Sans", "--width", "12"};
    QTest::newRow("convert, one file") << convert + QStringList{"--height", "16", "-o", "one.gdf"}
                                       << QStringList{"one.gdf"} << 0 << false;
    QTest::newRow("convert, a batch")
        << convert + QStringList{"--height", "12,14,16,18,20", "-o", "f-{h}.gdf"}
        << QStringList{"f-12.gdf", "f-14.gdf", "f-16.gdf", "f-18.gdf", "f-20.gdf"} << 2 << false;
    QTest::newRow("convert, a batch, its first file")
        << convert + QStringList{"--height", "12,14,16", "-o", "f-{h}.gdf"}
        << QStringList{"f-12.gdf", "f-14.gdf", "f-16.gdf"} << 0 << false;
    QTest::newRow("convert, a batch, a file written in place")
        << convert + QStringList{"--height", "12,14,16,18", "-o", "f-{h}.gdf"}
        << QStringList{"f-12.gdf", "f-14.gdf", "f-16.gdf", "f-18.gdf"} << 1 << true;
    QTest::newRow("generate, a batch")
        << QStringList{"generate",    "--face", "DejaVu Sans", "--em-pixels",
                       "10,12,14,16", "-o",     "g-{size}.gdf"}
        << QStringList{"g-10.gdf", "g-12.gdf", "g-14.gdf", "g-16.gdf"} << 2 << false;
}

// A file whose bytes cannot be made durable fails the command with the file's name, after
// the files before it, which are complete, and before those after it, which stay as they
// were, and no temporary file is left behind.
void CliDurableFilesTest::failedSyncFailsTheCommand() {
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, files);
    QFETCH(int, failing);
    QFETCH(bool, inPlace);

    // The lengths the files have, from a run that fails nothing.
    QTemporaryDir reference;
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(reference.path()));
    const GdfontRun written = RunGdfont(arguments);
    QVERIFY2(written.exitCode == 0, written.err.constData());
    QList<qint64> sizes;
    for (const QString& file : files) {
        sizes << QFileInfo(file).size();
    }
    QCOMPARE(sizes.count(sizes[failing]), 1);

    QTemporaryDir folder;
    QTemporaryDir elsewhere;
    QVERIFY(QDir::setCurrent(folder.path()));
    const auto back = qScopeGuard([&] { QDir::setCurrent(before); });
    // Old files of every name after the first, which a failure must leave as they are.
    for (qsizetype i = 1; i < files.size(); ++i) {
        QVERIFY(WriteFile(files[i], "old " + files[i].toUtf8()));
    }
    if (inPlace) {
        QVERIFY(link(QFile::encodeName(files[failing]).constData(),
                     QFile::encodeName(elsewhere.filePath("link")).constData()) == 0);
    }
    const GdfontRun run = RunWithFailingSync(arguments, sizes[failing]);
    QCOMPARE(run.exitCode, 1);
    const QByteArray path = QFile::encodeName(folder.filePath(files[failing]));
    QCOMPARE(run.err, "gdfont " + arguments[0].toUtf8() + ": Cannot write file \"" + path +
                          "\". Input/output error" +
                          (inPlace ? "; the file is now incomplete" : "") + "\n");
    for (qsizetype i = 0; i < files.size(); ++i) {
        if (i < failing) {
            QCOMPARE(QFileInfo(files[i]).size(), sizes[i]);
        } else if (i > failing) {
            QCOMPARE(ReadFile(files[i]), "old " + files[i].toUtf8());
        } else if (!inPlace) {
            QCOMPARE(ReadFile(files[i]),
                     i == 0 ? QByteArray("unreadable") : "old " + files[i].toUtf8());
        }
    }
    QStringList left = files;
    if (failing == 0 && !inPlace) {
        left.removeAt(0);
    }
    left.sort();
    QCOMPARE(Entries(folder.path()), left);
}

QTEST_APPLESS_MAIN(CliDurableFilesTest)
#include "test_cli_durable_files.moc"
