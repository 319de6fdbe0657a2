// The settings library alone: where settings.ini lives and what writing it there gives
// (generator/settings/SettingsLocation). The window over it:
// tests/generator/test_generator_window_settings_location.
#include "RunInChild.h"
#include "TestFiles.h"
#include "generator/settings/SettingsLocation.h"
#include "platform/inifile/TIniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace gdf::platform;
using namespace gdf::generator;

namespace {

enum Folder { WritableFolder, ReadOnlyFolder, BelowRegularFile };
enum Beside { NoFile, WritableFile, ReadOnlyFile };
enum Environment { XdgConfigHome, HomeOnly, RelativeXdgConfigHome, NoHome, NoHomeAnywhere };

const QByteArray OldSettings = "; by hand\n[Font]\nName=Arial\n";

mode_t Mode(const QString& path) {
    struct stat st;
    return stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

} // namespace

class SettingsLocationRulesTest : public QObject {
    Q_OBJECT

private slots:
    void chosenFileIsWrittenReadAndReset_data();
    void chosenFileIsWrittenReadAndReset();
    void packagedFoldersAreSystemFolders_data();
    void packagedFoldersAreSystemFolders();
    void resetThroughALinkRemovesTheFileItNames_data();
    void resetThroughALinkRemovesTheFileItNames();
};

// Where a run keeps its settings, what writing them there gives, and what the reset leaves.
// %1 stands for the test's folder: app/ holds the executable, home/ is the user's home, whose
// config/ is XDG_CONFIG_HOME where the environment names it; the user database gives home/
// as the home, but where the environment names none anywhere.
void SettingsLocationRulesTest::chosenFileIsWrittenReadAndReset_data() {
    QTest::addColumn<bool>("system"); // app/ is taken for a system folder, as /usr/bin is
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
        << false << int(WritableFolder) << int(NoFile) << int(XdgConfigHome) << true << beside
        << written << "gone";
    QTest::newRow("writable folder, a read-only file stays the file, as before")
        << false << int(WritableFolder) << int(ReadOnlyFile) << int(XdgConfigHome) << true << beside
        << "Cannot create file \"" + beside + "\". Permission denied"
        << "gone";
    QTest::newRow("read-only folder, no file")
        << false << int(ReadOnlyFolder) << int(NoFile) << int(XdgConfigHome) << true << xdg
        << written << "gone";
    QTest::newRow("read-only folder, a writable file beside the executable")
        << false << int(ReadOnlyFolder) << int(WritableFile) << int(XdgConfigHome) << true << beside
        << written << "empty";
    QTest::newRow("read-only folder, a read-only file beside the executable")
        << false << int(ReadOnlyFolder) << int(ReadOnlyFile) << int(XdgConfigHome) << true << xdg
        << written << "gone";
    QTest::newRow("read-only folder, an unwritable per-user store")
        << false << int(ReadOnlyFolder) << int(NoFile) << int(XdgConfigHome) << false << xdg
        << "Cannot create file \"" + xdg + "\". Permission denied"
        << "gone";
    QTest::newRow("read-only folder, XDG_CONFIG_HOME unset")
        << false << int(ReadOnlyFolder) << int(NoFile) << int(HomeOnly) << true << dotConfig
        << written << "gone";
    QTest::newRow("read-only folder, a relative XDG_CONFIG_HOME is ignored")
        << false << int(ReadOnlyFolder) << int(NoFile) << int(RelativeXdgConfigHome) << true
        << dotConfig << written << "gone";
    QTest::newRow("read-only folder, no home")
        << false << int(ReadOnlyFolder) << int(NoFile) << int(NoHome) << true << beside
        << "Cannot create file \"" + beside + "\". Permission denied"
        << "gone";
    QTest::newRow("a folder below a regular file is no refusal")
        << false << int(BelowRegularFile) << int(NoFile) << int(XdgConfigHome) << true << beside
        << "Cannot create file \"" + beside + "\". Not a directory"
        << "gone";
    // A system folder keeps nothing beside the executable, even where it may be written, as
    // /usr/bin may by root; a file an administrator put there is still used.
    QTest::newRow("a system folder that may be written, no file")
        << true << int(WritableFolder) << int(NoFile) << int(XdgConfigHome) << true << xdg
        << written << "gone";
    QTest::newRow("a system folder, a writable file an administrator put there")
        << true << int(WritableFolder) << int(WritableFile) << int(XdgConfigHome) << true << beside
        << written << "gone";
    QTest::newRow("a system folder, a read-only file beside the executable")
        << true << int(ReadOnlyFolder) << int(ReadOnlyFile) << int(XdgConfigHome) << true << xdg
        << written << "gone";
    QTest::newRow("a system folder, no home in the environment: the user database's")
        << true << int(WritableFolder) << int(NoFile) << int(NoHome) << true << dotConfig << written
        << "gone";
    QTest::newRow("a system folder, no home anywhere: no file")
        << true << int(WritableFolder) << int(NoFile) << int(NoHomeAnywhere) << true << ""
        << "Cannot create file \"\". No such file or directory"
        << "gone";
}

// Each case runs in a child, as nobody when the tests run as root, so that the folders'
// permissions apply. The write is the form's: the folders, then the file.
void SettingsLocationRulesTest::chosenFileIsWrittenReadAndReset() {
    QFETCH(bool, system);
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
        QCOMPARE(chmod(QFile::encodeName(app).constData(), folder == ReadOnlyFolder ? 0555 : 0777),
                 0);
    }
    QCOMPARE(chmod(QFile::encodeName(home).constData(), storeWritable ? 0777 : 0555), 0);
    const auto restoreModes = qScopeGuard([&] {
        chmod(QFile::encodeName(app).constData(), 0755);
        chmod(QFile::encodeName(home).constData(), 0755);
    });

    SettingsEnvironment env;
    if (environment != NoHome && environment != NoHomeAnywhere) {
        env.Home = QFile::encodeName(home).toStdString();
    }
    if (environment == XdgConfigHome) {
        env.ConfigHome = QFile::encodeName(home + "/config").toStdString();
    } else if (environment == RelativeXdgConfigHome) {
        env.ConfigHome = "config";
    }

    const std::string result = RunInChild([&]() -> std::string {
        const std::string name = ChooseSettingsFile(
            QFile::encodeName(app + '/').toStdString(), env, system,
            environment == NoHomeAnywhere ? "" : QFile::encodeName(home).toStdString());
        QString wrote = "written";
        try {
            CreateSettingsFolder(name);
            TIniFile ini(name);
            ini.WriteString("Font", "Name", "DejaVu Serif");
            ini.UpdateFile();
        } catch (const std::runtime_error& error) {
            wrote = error.what();
        }
        const std::string read = TIniFile(name).ReadString("Font", "Name", "none");
        RemoveSettingsFile(name);
        const auto left = [&]() -> QString {
            const QFileInfo file(QFile::decodeName(name.c_str()));
            if (!file.exists()) {
                return "gone";
            }
            return file.size() == 0 ? "empty" : "kept";
        };
        return QStringList{QFile::decodeName(name.c_str()), wrote, QString::fromStdString(read),
                           left()}
            .join('\n')
            .toStdString();
    });
    const QStringList parts = QString::fromStdString(result).split('\n');
    QCOMPARE(parts.size(), 4);
    const auto at = [&](QString path) { return path.replace("%1", base); };
    QCOMPARE(parts[0], at(chosen));
    QCOMPARE(parts[1], at(written));
    QCOMPARE(parts[2], written == "written" ? "DejaVu Serif" : beside == NoFile ? "none" : "Arial");
    QCOMPARE(parts[3], reset);

    // Nothing went anywhere else: beside the executable only the file that was there, if it
    // was not the one chosen, and in the home only the folders of the store that was chosen,
    // for their owner alone.
    const bool chosenBeside = chosen.startsWith("%1/app/");
    if (folder != BelowRegularFile) {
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
        QCOMPARE(Entries(home), QStringList{QFileInfo(QFileInfo(store).absolutePath()).fileName()});
    } else {
        QCOMPARE(Entries(home), QStringList());
    }
}

// %1 stands for the test's folder, whose lists/ holds a package's file list as dpkg keeps it.
void SettingsLocationRulesTest::packagedFoldersAreSystemFolders_data() {
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("system");
    QTest::newRow("/usr/bin") << "/usr/bin" << true;
    QTest::newRow("/usr/local/bin") << "/usr/local/bin" << true;
    QTest::newRow("/usr itself") << "/usr" << true;
    QTest::newRow("/opt") << "/opt" << true;
    QTest::newRow("a link to /usr/bin") << "%1/link" << true;
    QTest::newRow("a folder a package holds") << "%1/packaged" << true;
    QTest::newRow("a folder a package's folder begins with") << "%1/pack" << false;
    QTest::newRow("a folder only a list of another kind names") << "%1/other" << false;
    QTest::newRow("a folder of its own") << "%1/own" << false;
    QTest::newRow("a folder of its own named usr") << "%1/usr/bin" << false;
    QTest::newRow("a folder that is missing") << "%1/missing" << false;
}

void SettingsLocationRulesTest::packagedFoldersAreSystemFolders() {
    QFETCH(QString, folder);
    QFETCH(bool, system);
    QTemporaryDir tempDir;
    QVERIFY(tempDir.isValid());
    const QString base = QFileInfo(tempDir.path()).canonicalFilePath();
    for (const char* made : {"lists", "packaged", "pack", "other", "own", "usr/bin"}) {
        QVERIFY(QDir().mkpath(base + '/' + QString::fromLatin1(made)));
    }
    QVERIFY(QFile::link("/usr/bin", base + "/link"));
    QVERIFY(WriteFile(
        base + "/lists/example.list",
        ("/.\n/usr\n/usr/bin\n" + base + "/packaged\n" + base + "/packaged/tool\n").toUtf8()));
    QVERIFY(WriteFile(base + "/lists/example.md5sums", (base + "/other\n").toUtf8()));
    QCOMPARE(IsSystemFolder(QFile::encodeName(folder.replace("%1", base)).toStdString(),
                            QFile::encodeName(base + "/lists").toStdString()),
             system);
}

// settings.ini as a symbolic link (to a file elsewhere, through a second link, relative, or
// naming no file yet), as a user keeps a settings file in a folder of their own.
void SettingsLocationRulesTest::resetThroughALinkRemovesTheFileItNames_data() {
    QTest::addColumn<QString>("link");     // where settings.ini points, in the test's folder %1
    QTest::addColumn<QString>("hop");      // a second link on the way; empty: none
    QTest::addColumn<bool>("targetThere"); // the file the links end at exists
    QTest::newRow("to a file elsewhere") << "%1/kept/settings.ini" << QString() << true;
    QTest::newRow("through a second link") << "%1/hop.ini"
                                           << "%1/kept/settings.ini" << true;
    QTest::newRow("relative") << "../kept/settings.ini" << QString() << true;
    QTest::newRow("to no file yet") << "%1/kept/settings.ini" << QString() << false;
}

// Once the link went and the file it named kept the old settings, and the next end of the
// program wrote a plain file where the link was. The reset removes the file the settings came
// from, the link stays, and the next save writes through it again.
void SettingsLocationRulesTest::resetThroughALinkRemovesTheFileItNames() {
    QFETCH(QString, link);
    QFETCH(QString, hop);
    QFETCH(bool, targetThere);
    QTemporaryDir dir;
    const QString base = QFileInfo(dir.path()).canonicalFilePath();
    QVERIFY(QDir().mkdir(base + "/app"));
    QVERIFY(QDir().mkdir(base + "/kept"));
    const QString target = base + "/kept/settings.ini";
    if (targetThere) {
        QVERIFY(WriteFile(target, OldSettings));
    }
    const QString name = base + "/app/settings.ini";
    QVERIFY(QFile::link(QString(link).replace("%1", base), name));
    if (!hop.isEmpty()) {
        QVERIFY(QFile::link(QString(hop).replace("%1", base), QString(link).replace("%1", base)));
    }
    RemoveSettingsFile(QFile::encodeName(name).toStdString());
    QVERIFY(QFileInfo(name).isSymLink());
    QVERIFY(!QFileInfo::exists(target));
    QCOMPARE(TIniFile(QFile::encodeName(name).toStdString()).ReadString("Font", "Name", "none"),
             "none");

    TIniFile ini(QFile::encodeName(name).toStdString());
    ini.WriteString("Font", "Name", "DejaVu Serif");
    ini.UpdateFile();
    QVERIFY(QFileInfo(name).isSymLink());
    QCOMPARE(TIniFile(QFile::encodeName(target).toStdString()).ReadString("Font", "Name", "none"),
             "DejaVu Serif");
    QCOMPARE(Entries(base + "/app"), QStringList{"settings.ini"});
    QCOMPARE(Entries(base + "/kept"), QStringList{"settings.ini"});
}

QTEST_GUILESS_MAIN(SettingsLocationRulesTest)
#include "test_settings_location_rules.moc"
