// The window: Ondrix keeps its settings, run after run, in the file the settings library chooses.
// The library's rules alone: tests/settings/test_settings_location_rules.
#include "BareApplication.h"
#include "FormTestSupport.h"
#include "ModalDialogs.h"
#include "RunInChild.h"

#include "TestFiles.h"
#include "platform/inifile/TIniFile.h"
#include "platform/widgets/TApplication.h"

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <sys/stat.h>

using namespace gdf::platform;

namespace {

enum Folder { WritableFolder, ReadOnlyFolder };

} // namespace

class SettingsLocationFormTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void runsKeepTheirSettingsInTheChosenFile_data();
    void runsKeepTheirSettingsInTheChosenFile();
};

void SettingsLocationFormTest::initTestCase() {
    Application->SetTitle("Ondrix");
}

// %1 stands for the test's folder: app/ holds the executable, home/config/ is
// XDG_CONFIG_HOME.
void SettingsLocationFormTest::runsKeepTheirSettingsInTheChosenFile_data() {
    QTest::addColumn<int>("folder");
    QTest::addColumn<bool>("fileBeside");
    QTest::addColumn<bool>("storeWritable");
    QTest::addColumn<QString>("used");
    QTest::addColumn<QString>("error"); // the box shown when the first run ends, if any
    QTest::addColumn<QString>("reset"); // what the reset leaves of the file: "gone", "empty"

    const QString beside = "%1/app/settings.ini";
    const QString store = "%1/home/config/Ondrix/settings.ini";
    QTest::newRow("writable folder") << int(WritableFolder) << false << true << beside << ""
                                     << "gone";
    QTest::newRow("read-only folder, no file")
        << int(ReadOnlyFolder) << false << true << store << ""
        << "gone";
    QTest::newRow("read-only folder, a writable file beside the executable")
        << int(ReadOnlyFolder) << true << true << beside << ""
        << "empty";
    QTest::newRow("read-only folder, an unwritable per-user store")
        << int(ReadOnlyFolder) << false << false << store
        << "Cannot create file \"" + store + "\". Permission denied"
        << "gone";
}

// Two runs of the program, each in a child (as nobody when the tests run as root, so that the
// folders' permissions apply): the first chooses a face and ends, the second starts with it
// and is reset. What the second run read, the box the first showed, and what the reset left.
void SettingsLocationFormTest::runsKeepTheirSettingsInTheChosenFile() {
    QFETCH(int, folder);
    QFETCH(bool, fileBeside);
    QFETCH(bool, storeWritable);
    QFETCH(QString, used);
    QFETCH(QString, error);
    QFETCH(QString, reset);

    QTemporaryDir tempDir;
    QVERIFY(tempDir.isValid());
    const QString base = QFileInfo(tempDir.path()).canonicalFilePath();
    const auto at = [&](QString path) { return path.replace("%1", base); };
    QCOMPARE(chmod(QFile::encodeName(base).constData(), 0755), 0);
    const QString app = base + "/app";
    const QString home = base + "/home";
    QVERIFY(QDir().mkdir(app));
    QVERIFY(QDir().mkdir(home));
    if (fileBeside) {
        QVERIFY(WriteFile(app + "/settings.ini", "[Font]\nName=Arial\n", 0666));
    }
    QCOMPARE(chmod(QFile::encodeName(app).constData(), folder == ReadOnlyFolder ? 0555 : 0777), 0);
    QCOMPARE(chmod(QFile::encodeName(home).constData(), storeWritable ? 0777 : 0555), 0);
    const auto restoreModes = qScopeGuard([&] {
        chmod(QFile::encodeName(app).constData(), 0755);
        chmod(QFile::encodeName(home).constData(), 0755);
    });
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home + "/config"));
    const auto restoreEnvironment = qScopeGuard([] { qunsetenv("XDG_CONFIG_HOME"); });

    const std::string first = RunInChild([&]() -> std::string {
        ShownBox shown;
        ModalDriver driver;
        if (!error.isEmpty()) {
            driver.Then<QMessageBox>(NoteAndPressOk(shown));
        }
        {
            TForm1 form(app + '/');
            form.show();
            form.FormActivate();
            form.FontDialog1.Font.Name = "DejaVu Serif";
        }
        if (!driver.Done() || !driver.Unexpected.isEmpty()) {
            return "boxes: " + driver.Unexpected.join(", ").toStdString();
        }
        return shown.text.toStdString();
    });
    QCOMPARE(QString::fromStdString(first), at(error));
    QCOMPARE(TIniFile(QFile::encodeName(at(used)).toStdString()).ReadString("Font", "Name", "none"),
             error.isEmpty() ? "DejaVu Serif" : "none");

    const std::string second = RunInChild([&]() -> std::string {
        TForm1 form(app + '/');
        int starts = 0;
        form.StartProgram = [&](const QString&, const QStringList&, const QString&) {
            ++starts;
            return true;
        };
        form.show();
        form.FormActivate();
        const QString read = QString::fromStdString(form.FontDialog1.Font.Name);
        form.Button3Click();
        const QString left = !QFileInfo::exists(at(used))      ? "gone"
                             : QFileInfo(at(used)).size() == 0 ? "empty"
                                                               : "kept";
        return QStringList{read, left, QString::number(starts)}.join('\n').toStdString();
    });
    const QString designFace = "MS Sans Serif";
    const QStringList expected{error.isEmpty() ? "DejaVu Serif" : designFace, reset, "1"};
    QCOMPARE(QString::fromStdString(second), expected.join('\n'));
    // The file the reset left is the one the next run reads: the design face again.
    QCOMPARE(TIniFile(QFile::encodeName(at(used)).toStdString())
                 .ReadString("Font", "Name", designFace.toStdString()),
             designFace.toStdString());
    QCOMPARE(Entries(app), reset == "empty" ? QStringList{"settings.ini"} : QStringList());
}

int main(int argc, char** argv) {
    BareApplication application(argc, argv);
    SettingsLocationFormTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_generator_window_settings_location.moc"
