/*
 * Checks which settings file is chosen under given folder permissions and environments, what
 * writing to it gives and what a reset leaves behind. Each data row builds a temporary tree, and
 * the test then runs the whole sequence of choosing, creating the folder, writing, reading and
 * removing in a child process. The child hands back one string of four lines, which the parent
 * compares with the row. The parent then looks at the tree itself for stray files, changed content
 * and folder modes.
 */
#include "RunInChild.h"
#include "TestFiles.h"
#include "generator/settings/SettingsLocation.h"
#include "platform/inifile/TIniFile.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace gdf::platform;
using namespace gdf::generator;

namespace {

// The rows carry these values as int, so that the columns need no metatype of their own.
enum Folder { WritableFolder, ReadOnlyFolder, BelowRegularFile };
enum Beside { NoFile, WritableFile, ReadOnlyFile };
enum Environment { XdgConfigHome, HomeOnly, RelativeXdgConfigHome, NoHome };

// Arial differs from the name the test writes, so a read shows whether the old content survived.
const QByteArray OldSettings = "; by hand\n[Font]\nName=Arial\n";

// Gives 0 when stat fails, so a missing folder cannot pass the comparison with 0700.
mode_t Mode(const QString& path) {
    struct stat st;
    return stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

} // namespace

class SettingsLocationTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test pairs this slot with the test by the _data suffix, so the two must be renamed
    // together.
    void chosenFileIsWrittenReadAndReset_data();
    void chosenFileIsWrittenReadAndReset();
};

// Where a run keeps its settings, what writing them there gives, and what the reset leaves.
// %1 stands for the test's folder: app/ holds the executable, home/ is the user's home, whose
// config/ is XDG_CONFIG_HOME where the environment names it.
void SettingsLocationTest::chosenFileIsWrittenReadAndReset_data() {
    QTest::addColumn<int>("folder");
    QTest::addColumn<int>("beside");
    QTest::addColumn<int>("environment");
    QTest::addColumn<bool>("storeWritable");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("written"); // "written", or the error
    QTest::addColumn<QString>("reset");   // what the reset leaves: "gone" or "empty"

    const QString beside = "%1/app/settings.ini";
    const QString xdg = "%1/home/config/Ondrix/settings.ini";
    const QString dotConfig = "%1/home/.config/Ondrix/settings.ini";
    const QString written = "written";
    QTest::newRow("writable folder, no file")
        << int(WritableFolder) << int(NoFile) << int(XdgConfigHome) << true << beside << written
        << "gone";
    // The reset still gives "gone" because deleting a file needs write permission on its folder,
    // not on the file.
    QTest::newRow("writable folder, a read-only file stays the file, as before")
        << int(WritableFolder) << int(ReadOnlyFile) << int(XdgConfigHome) << true << beside
        << "Cannot create file \"" + beside + "\". Permission denied"
        << "gone";
    QTest::newRow("read-only folder, no file")
        << int(ReadOnlyFolder) << int(NoFile) << int(XdgConfigHome) << true << xdg << written
        << "gone";
    // The reverse case: the file can be written but its entry cannot be deleted from a 0555
    // folder, so the reset leaves it empty.
    QTest::newRow("read-only folder, a writable file beside the executable")
        << int(ReadOnlyFolder) << int(WritableFile) << int(XdgConfigHome) << true << beside
        << written << "empty";
    QTest::newRow("read-only folder, a read-only file beside the executable")
        << int(ReadOnlyFolder) << int(ReadOnlyFile) << int(XdgConfigHome) << true << xdg << written
        << "gone";
    QTest::newRow("read-only folder, an unwritable per-user store")
        << int(ReadOnlyFolder) << int(NoFile) << int(XdgConfigHome) << false << xdg
        << "Cannot create file \"" + xdg + "\". Permission denied"
        << "gone";
    QTest::newRow("read-only folder, XDG_CONFIG_HOME unset")
        << int(ReadOnlyFolder) << int(NoFile) << int(HomeOnly) << true << dotConfig << written
        << "gone";
    QTest::newRow("read-only folder, a relative XDG_CONFIG_HOME is ignored")
        << int(ReadOnlyFolder) << int(NoFile) << int(RelativeXdgConfigHome) << true << dotConfig
        << written << "gone";
    QTest::newRow("read-only folder, no home")
        << int(ReadOnlyFolder) << int(NoFile) << int(NoHome) << true << beside
        << "Cannot create file \"" + beside + "\". Permission denied"
        << "gone";
    // Here app is itself a file, so the open fails with "Not a directory" instead of a permission
    // error, and the choice stays beside the executable.
    QTest::newRow("a folder below a regular file is no refusal")
        << int(BelowRegularFile) << int(NoFile) << int(XdgConfigHome) << true << beside
        << "Cannot create file \"" + beside + "\". Not a directory"
        << "gone";
}

// Each case runs in a child, as nobody when the tests run as root, so that the folders'
// permissions apply. The write is the form's: the folders, then the file.
void SettingsLocationTest::chosenFileIsWrittenReadAndReset() {
    QFETCH(int, folder);
    QFETCH(int, beside);
    QFETCH(int, environment);
    QFETCH(bool, storeWritable);
    QFETCH(QString, chosen);
    QFETCH(QString, written);
    QFETCH(QString, reset);

    QTemporaryDir tempDir;
    QVERIFY(tempDir.isValid());
    const QString base = QFileInfo(tempDir.path()).canonicalFilePath();
    // QTemporaryDir creates its folder for the owner alone; a child running as nobody could not
    // pass through it.
    QCOMPARE(chmod(QFile::encodeName(base).constData(), 0755), 0);
    const QString app = base + "/app";
    const QString home = base + "/home";
    QVERIFY(QDir().mkdir(home));
    if (folder == BelowRegularFile) {
        QVERIFY(WriteFile(app, "not a folder"));
    } else {
        QVERIFY(QDir().mkdir(app));
    }
    if (beside != NoFile) {
        QVERIFY(
            WriteFile(app + "/settings.ini", OldSettings, beside == WritableFile ? 0666 : 0444));
    }
    if (folder != BelowRegularFile) {
        // The mode is set only after settings.ini is in place, since a 0555 folder would refuse
        // the new file when the tests do not run as root.
        QCOMPARE(chmod(QFile::encodeName(app).constData(), folder == ReadOnlyFolder ? 0555 : 0777),
                 0);
    }
    QCOMPARE(chmod(QFile::encodeName(home).constData(), storeWritable ? 0777 : 0555), 0);
    // Declared after tempDir, so it runs before the folder is deleted, also when a failed check
    // returns early. Without write permission the contents could not be removed.
    const auto restoreModes = qScopeGuard([&] {
        chmod(QFile::encodeName(app).constData(), 0755);
        chmod(QFile::encodeName(home).constData(), 0755);
    });

    // Starts empty, so the HOME and XDG_CONFIG_HOME of whoever runs the tests do not reach the
    // choice.
    QProcessEnvironment env;
    env.insert("PATH", "/usr/bin:/bin");
    if (environment != NoHome) {
        env.insert("HOME", home);
    }
    if (environment == XdgConfigHome) {
        env.insert("XDG_CONFIG_HOME", home + "/config");
    } else if (environment == RelativeXdgConfigHome) {
        env.insert("XDG_CONFIG_HOME", "config");
    }

    const std::string result = RunInChild([&]() -> std::string {
        const QString name = ChooseSettingsFile(app + '/', env);
        // Stays "written" unless one of the steps below throws, in which case the error's text
        // takes its place.
        QString wrote = "written";
        try {
            CreateSettingsFolder(name);
            TIniFile ini(name);
            ini.WriteString("Font", "Name", "DejaVu Serif");
            ini.UpdateFile();
        } catch (const std::runtime_error& error) {
            wrote = error.what();
        }
        // A new object reads the file again instead of asking the one that wrote it; "none" is the
        // default for a missing file or key.
        const QString read = TIniFile(name).ReadString("Font", "Name", "none");
        RemoveSettingsFile(name);
        const auto left = [&]() -> QString {
            if (!QFileInfo::exists(name)) {
                return "gone";
            }
            // No row expects "kept", so a file left with content fails the test.
            return QFileInfo(name).size() == 0 ? "empty" : "kept";
        };
        return QStringList{name, wrote, read, left()}.join('\n').toStdString();
    });
    const QStringList parts = QString::fromStdString(result).split('\n');
    // Guards the indexing below.
    QCOMPARE(parts.size(), 4);
    const auto at = [&](QString path) { return path.replace("%1", base); };
    QCOMPARE(parts[0], at(chosen));
    QCOMPARE(parts[1], at(written));
    // After a failed write the read gives what was there before: Arial from an existing file,
    // otherwise the default.
    QCOMPARE(parts[2], written == "written" ? "DejaVu Serif" : beside == NoFile ? "none" : "Arial");
    QCOMPARE(parts[3], reset);

    // Nothing went anywhere else: beside the executable only the file that was there, if it
    // was not the one chosen, and in the home only the folders of the store that was chosen,
    // for their owner alone.
    const bool chosenBeside = chosen.startsWith("%1/app/");
    if (folder != BelowRegularFile) {
        // The file remains in two cases: it was passed over for the per-user store, or the reset
        // could only empty it.
        QCOMPARE(Entries(app), (beside != NoFile && !chosenBeside) || reset == "empty"
                                   ? QStringList{"settings.ini"}
                                   : QStringList());
    }
    if (beside != NoFile && !chosenBeside) {
        QCOMPARE(ReadFile(app + "/settings.ini"), OldSettings);
    }
    if (!chosenBeside && written == "written") {
        const QString store = QFileInfo(at(chosen)).absolutePath();
        QCOMPARE(Entries(store), QStringList());
        QCOMPARE(Mode(store), mode_t(0700));
        QCOMPARE(Mode(QFileInfo(store).absolutePath()), mode_t(0700));
        // For a store of home/config/Ondrix the parent's name is "config", which must be the only
        // entry in home.
        QCOMPARE(Entries(home), QStringList{QFileInfo(QFileInfo(store).absolutePath()).fileName()});
    } else {
        QCOMPARE(Entries(home), QStringList());
    }
}

QTEST_GUILESS_MAIN(SettingsLocationTest)
#include "test_settings_location.moc"
