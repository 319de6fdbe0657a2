/*
 * Checks how TSaveDialog picks its starting folder, turns a filter into name filters, completes a
 * typed name and asks before overwriting. Execute runs a modal dialog, so a test first hands
 * WhenModal a handler that looks at the dialog and answers it, then calls Execute and compares the
 * result and FileName. The folder of the last confirmed save outlives a single TSaveDialog; the
 * slots therefore share state, and a new slot that saves must not come before the first one.
 */
#include "ModalDialogs.h"
#include "UserInput.h"
#include "platform/widgets/TSaveDialog.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace gdf::platform;

// Qt Test runs the slots in the order declared here, and a slot with a _data partner once for each
// row of that table.
class TSaveDialogTest : public QObject {
    Q_OBJECT

private slots:
    // First: it needs a run in which no save has been confirmed yet.
    void firstBareNameOpensInTheWorkingFolder();
    void bareNameOpensInTheLastSaveFolder();
    void filterBecomesNameFilters_data();
    void filterBecomesNameFilters();
    void typedNameGetsTheDefaultExtension();
    void cancelKeepsTheName();
    void overwriteIsAskedOnlyWhenWanted_data();
    void overwriteIsAskedOnlyWhenWanted();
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

    // Any dialog of the run, not only the one that saved.
    TSaveDialog next;
    // A bare name, so the folder can come only from the save made through the other object.
    next.FileName = "DejaVu Sans.gdf";
    Opened opened = ExecuteAndAnswer(next, second.filePath("x.gdf"), &accepted);
    QCOMPARE(opened.folder, first.path());
    QCOMPARE(opened.name, "DejaVu Sans.gdf");
    QVERIFY(accepted);

    // A cancelled dialog leaves the folder as it was.
    opened = ExecuteAndAnswer(next, {});
    QCOMPARE(opened.folder, second.path());
    // Accepting put the full path into FileName, so a bare name is set again; otherwise the folder
    // could come from the name and not from the remembered save.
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

// Widgets need the QApplication that this macro creates before the slots run.
QTEST_MAIN(TSaveDialogTest)
#include "test_savedialog.moc"
