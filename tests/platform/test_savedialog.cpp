#include "ModalDialogs.h"
#include "TestFiles.h"
#include "UserInput.h"
#include "platform/widgets/TSaveDialog.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace gdf::platform;

class TSaveDialogTest : public QObject {
    Q_OBJECT

private slots:
    // First: it needs a run in which no save has been confirmed yet.
    void firstBareNameOpensInTheWorkingFolder();
    void bareNameOpensInTheLastSaveFolder();
    void failedSaveLeavesTheFolderOfTheLastThatWorked();
    void filterBecomesNameFilters_data();
    void filterBecomesNameFilters();
    void typedNameGetsTheDefaultExtension();
    void cancelKeepsTheName();
    void overwriteIsAskedOnlyWhenWanted_data();
    void overwriteIsAskedOnlyWhenWanted();
    void filesAreToldByTheirNamesAlone();
};

namespace {

// Where the dialog opened and the name it proposed; then answered with `typed` (an empty
// one cancels).
struct Opened {
    QString folder;
    QString name;
};

// The handler has to be set before Execute, which does not come back until the dialog is closed.
// It captures the locals by reference, and they are still alive while it runs.
Opened ExecuteAndAnswer(TSaveDialog& save, const QString& typed, bool* accepted = nullptr) {
    Opened opened;
    WhenModal<QFileDialog>([&](QFileDialog* modal) {
        // Read before answering, because typing replaces the proposed name.
        opened = {modal->directory().absolutePath(),
                  modal->findChild<QLineEdit*>("fileNameEdit")->text()};
        if (typed.isEmpty()) {
            modal->reject();
        } else {
            TypeAndAccept(modal, typed);
        }
    });
    const bool result = save.Execute();
    if (accepted) {
        *accepted = result;
    }
    return opened;
}

// Whether a process holds the named pipe open for reading, or waits to: opening its other
// end without waiting works only then. Closing it at once lets such a reader go on.
bool PipeHasAReader(const QString& pipe) {
    const int end = open(QFile::encodeName(pipe).constData(), O_WRONLY | O_NONBLOCK);
    if (end < 0) {
        return false;
    }
    close(end);
    return true;
}

} // namespace

void TSaveDialogTest::firstBareNameOpensInTheWorkingFolder() {
    TSaveDialog save;
    save.FileName = "DejaVu Sans.gdf";
    // Cancelling means that this slot confirms no save either.
    const Opened opened = ExecuteAndAnswer(save, {});
    QCOMPARE(opened.folder, QDir::currentPath());
    QCOMPARE(opened.name, "DejaVu Sans.gdf");
}

void TSaveDialogTest::bareNameOpensInTheLastSaveFolder() {
    QTemporaryDir first, second, other;
    TSaveDialog save;
    save.DefaultExt = "gdf";
    save.FileName = "font.gdf";
    bool accepted = false;
    ExecuteAndAnswer(save, first.filePath("font.gdf"), &accepted);
    QVERIFY(accepted);
    save.Saved();

    // Any dialog of the run, not only the one that saved.
    TSaveDialog next;
    next.FileName = "DejaVu Sans.gdf";
    Opened opened = ExecuteAndAnswer(next, second.filePath("x.gdf"), &accepted);
    QCOMPARE(opened.folder, first.path());
    QCOMPARE(opened.name, "DejaVu Sans.gdf");
    QVERIFY(accepted);
    next.Saved();

    // A cancelled dialog leaves the folder as it was.
    opened = ExecuteAndAnswer(next, {});
    QCOMPARE(opened.folder, second.path());
    next.FileName = "Liberation Serif.gdf";
    WhenModal<QFileDialog>([&](QFileDialog* modal) {
        modal->setDirectory(other.path());
        modal->reject();
    });
    QVERIFY(!next.Execute());
    QCOMPARE(ExecuteAndAnswer(next, {}).folder, second.path());

    // A name with a folder of its own opens there.
    next.FileName = other.filePath("kept.gdf");
    opened = ExecuteAndAnswer(next, {});
    QCOMPARE(opened.folder, other.path());
    QCOMPARE(opened.name, "kept.gdf");
}

// A name given for a save that failed reopens, as a bare name, in the folder of the last save
// that worked, also after a cancel; as a bare name does in any dialog of the run.
void TSaveDialogTest::failedSaveLeavesTheFolderOfTheLastThatWorked() {
    QTemporaryDir worked, failed;
    TSaveDialog save;
    bool accepted = false;
    ExecuteAndAnswer(save, worked.filePath("a.gdf"), &accepted);
    QVERIFY(accepted);
    save.Saved();
    ExecuteAndAnswer(save, failed.filePath("b.gdf"), &accepted);
    QVERIFY(accepted);
    QCOMPARE(save.FileName, failed.filePath("b.gdf"));

    Opened opened = ExecuteAndAnswer(save, {});
    QCOMPARE(opened.folder, worked.path());
    QCOMPARE(opened.name, "b.gdf");
    QCOMPARE(ExecuteAndAnswer(save, {}).folder, worked.path());
    TSaveDialog other;
    other.FileName = "c.gdf";
    QCOMPARE(ExecuteAndAnswer(other, {}).folder, worked.path());

    // Once it works, its folder is the one.
    ExecuteAndAnswer(save, failed.filePath("b.gdf"), &accepted);
    save.Saved();
    QCOMPARE(ExecuteAndAnswer(save, {}).folder, failed.path());
    QCOMPARE(ExecuteAndAnswer(other, {}).folder, failed.path());
}

void TSaveDialogTest::filterBecomesNameFilters_data() {
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("nameFilters");
    QTest::newRow("described patterns") << "Font Files (*.gdf)|*.gdf|All Files (*.*)|*.*"
                                        << QStringList{"Font Files (*.gdf)", "All Files (*.*)"};
    // A description without its patterns gets them appended in brackets; one that already shows
    // them, as above, is left alone.
    QTest::newRow("bare description") << "GD Font|*.gdf" << QStringList{"GD Font (*.gdf)"};
    // Qt separates patterns by blanks, so the semicolon has to go.
    QTest::newRow("several patterns")
        << "Pictures|*.png;*.gif" << QStringList{"Pictures (*.png *.gif)"};
    QTest::newRow("empty") << "" << QStringList{};
}

void TSaveDialogTest::filterBecomesNameFilters() {
    QFETCH(QString, filter);
    QFETCH(QStringList, nameFilters);
    TSaveDialog dialog;
    dialog.Filter = filter;
    QCOMPARE(dialog.NameFilters(), nameFilters);
}

void TSaveDialogTest::typedNameGetsTheDefaultExtension() {
    QTemporaryDir dir;
    TSaveDialog save;
    save.Title = "Save Font To";
    save.DefaultExt = "gdf";
    save.Filter = "Font Files (*.gdf)|*.gdf|All Files (*.*)|*.*";
    // FileName supplies the folder and DefaultExt the ending: "typed" becomes typed.gdf in dir.
    save.FileName = dir.filePath("proposed.gdf");
    QString shownTitle, shownName;
    WhenModal<QDialog>([&](QDialog* modal) {
        shownTitle = modal->windowTitle();
        shownName = modal->findChild<QLineEdit*>("fileNameEdit")->text();
        TypeAndAccept(modal, "typed");
    });
    QVERIFY(save.Execute());
    QCOMPARE(shownTitle, "Save Font To");
    QCOMPARE(shownName, "proposed.gdf");
    QCOMPARE(save.FileName, dir.filePath("typed.gdf"));
}

void TSaveDialogTest::cancelKeepsTheName() {
    TSaveDialog save;
    save.FileName = "/tmp/kept.gdf";
    WhenModal<QDialog>([](QDialog* modal) { modal->reject(); });
    QVERIFY(!save.Execute());
    QCOMPARE(save.FileName, "/tmp/kept.gdf");
}

void TSaveDialogTest::overwriteIsAskedOnlyWhenWanted_data() {
    QTest::addColumn<bool>("prompt");
    QTest::newRow("asks") << true;
    QTest::newRow("replaces silently") << false;
}

void TSaveDialogTest::overwriteIsAskedOnlyWhenWanted() {
    QFETCH(bool, prompt);
    QTemporaryDir dir;
    // Opening for writing is enough to create the file. The dialog proposes x.gdf, so the clash
    // comes from the typed name alone.
    QFile existing(dir.filePath("old.gdf"));
    QVERIFY(existing.open(QIODevice::WriteOnly));
    existing.close();
    TSaveDialog save;
    save.DefaultExt = "gdf";
    save.OverwritePrompt = prompt;
    save.FileName = dir.filePath("x.gdf");
    bool asked = false;
    WhenModal<QFileDialog>([&](QFileDialog* modal) {
        if (prompt) {
            // The question comes up while TypeAndAccept is still running, so its handler must be
            // in place first. Without a prompt none is set and asked stays false.
            WhenModal<QMessageBox>([&](QMessageBox* question) {
                asked = true;
                question->button(QMessageBox::Yes)->click();
            });
        }
        TypeAndAccept(modal, "old.gdf");
    });
    QVERIFY(save.Execute());
    QCOMPARE(asked, prompt);
    QCOMPARE(save.FileName, dir.filePath("old.gdf"));
}

// The dialog lists a folder without reading its files: a named pipe would keep the reader
// waiting for a writer (as /proc/kmsg would for a message of the kernel), and a file's type
// is the one its name says.
void TSaveDialogTest::filesAreToldByTheirNamesAlone() {
    QTemporaryDir dir;
    const QString pipe = dir.filePath("pipe.gdf");
    QCOMPARE(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    QVERIFY(WriteFile(dir.filePath("picture"), QByteArray::fromHex("89504e470d0a1a0a")));
    TSaveDialog save;
    save.FileName = dir.filePath("font.gdf");
    bool pipeRead = true;
    QString pictureType;
    WhenModal<QFileDialog>([&](QFileDialog* dialog) {
        auto* model = dialog->findChild<QFileSystemModel*>();
        QVERIFY(model);
        const auto typeOf = [model](const QString& path) {
            return model->type(model->index(path));
        };
        // The model learns the folder's files on a thread of its own, which a read of the
        // pipe would keep waiting.
        QVERIFY(QTest::qWaitFor(
            [&] { return !typeOf(dir.filePath("picture")).isEmpty() || PipeHasAReader(pipe); }));
        pipeRead = PipeHasAReader(pipe);
        pictureType = typeOf(dir.filePath("picture"));
        dialog->reject();
    });
    QVERIFY(!save.Execute());
    QVERIFY(!pipeRead);
    QVERIFY2(!pictureType.contains("PNG"), qPrintable(pictureType));
}

// Widgets need the QApplication that this macro creates before the slots run.
QTEST_MAIN(TSaveDialogTest)
#include "test_savedialog.moc"
