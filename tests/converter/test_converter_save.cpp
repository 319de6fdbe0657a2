/*
 * Drives the converter's form through its save button and checks both the dialogs that appear and
 * the file left on disk. Each test, and each data row of a test, starts with a new form and an
 * empty temporary folder from init(), and cleanup() drops both. A test arranges the answer to a
 * dialog before it clicks, because the click comes back only after the dialog has been answered.
 * Results are then read from the folder, from the form's cells, or from variables that the dialog
 * handlers filled in.
 */
#include "BareApplication.h"
#include "FormTestSupport.h"

#include "gdfont/GdFont.h"
#include "platform/widgets/TApplication.h"
#include "platform/widgets/TSpeedButton.h"
#include "platform/widgets/TfrxComboBox.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>

#include <sys/stat.h>

using namespace gdf::gdfont;
using namespace gdf::platform;
using namespace gdf::text;

class ConverterSaveTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void savedFileHoldsEveryCell_data();
    void savedFileHoldsEveryCell();
    void zeroSizeFileIsWrittenWithAWarning_data();
    void zeroSizeFileIsWrittenWithAWarning();
    void cancelWritesNothing();
    void nameWithoutExtensionEndsInGdf();
    void replacingAFileIsAskedFirst();
    void unwritableFolderShowsTheErrorBox();
    void failedSaveReopensInTheLastSaveFolder();

private:
    // Members are destroyed in reverse order of declaration, which would drop the folder before
    // the form; cleanup() resets the two by hand so that the form goes first.
    std::unique_ptr<TForm1> FForm;
    std::unique_ptr<QTemporaryDir> FFolder;
};

namespace {

// Presses "Save to File" and answers the dialog with `name`, or cancels for an empty one.
void SaveAs(TForm1& form, const QString& name) {
    // The handler keeps its own copy of the name, so it does not depend on the caller's string,
    // which is often a temporary.
    WhenModal<QFileDialog>([name](QFileDialog* dialog) {
        QCOMPARE(dialog->windowTitle(), "Save Font To");
        if (name.isEmpty()) {
            dialog->reject();
        } else {
            TypeAndAccept(dialog, name);
        }
    });
    QTest::mouseClick(form.SpeedButton1, Qt::LeftButton);
}

} // namespace

// QtTest calls this before every test function and every data row. Typed keys and focus depend on
// an active window, so no test begins until the form has become active and its pending events are
// handled.
void ConverterSaveTest::init() {
    FFolder = std::make_unique<QTemporaryDir>();
    FForm = std::make_unique<TForm1>();
    FForm->show();
    QApplication::setActiveWindow(FForm.get());
    QVERIFY(QTest::qWaitForWindowActive(FForm.get()));
    QCoreApplication::processEvents();
}

void ConverterSaveTest::cleanup() {
    FForm.reset();
    FFolder.reset();
}

void ConverterSaveTest::savedFileHoldsEveryCell_data() {
    QTest::addColumn<QString>("height");
    QTest::addColumn<QString>("width");
    QTest::addColumn<qint64>("length");
    // The length is a 16-byte header plus one byte per pixel for 224 cells: 16 + 224 * 24 * 12 =
    // 64528, and 16 + 224 * 72 * 40 = 645136 for the next row.
    QTest::newRow("defaults") << "24"
                              << "12" << qint64(64528);
    QTest::newRow("72 x 40") << "72"
                             << "40" << qint64(645136);
}

void ConverterSaveTest::savedFileHoldsEveryCell() {
    QFETCH(QString, height);
    QFETCH(QString, width);
    QFETCH(qint64, length);
    TypeInto(FForm->HeightComboBox, height);
    TypeInto(FForm->CharWidthComboBox, width);
    // The save must not start until the typed size has reached the cells, or the file would be
    // compared with cells of another size. The first cell stands for all of them here.
    QTRY_COMPARE(FForm->Cells()->front()->Height(), height.toInt());
    QTRY_COMPARE(FForm->Cells()->front()->Width(), width.toInt());

    MessageBoxWatch boxes;
    const QString path = FFolder->filePath("font.gdf");
    SaveAs(*FForm, path);
    QTRY_VERIFY(QFile::exists(path));
    QCOMPARE(QFileInfo(path).size(), length);
    // Loading the file checks it through the font reader, independently of the length above. The
    // header values are the number of characters, the code of the first one, the width and the
    // height, in that order.
    const GdFont font = GdFont::Load(QFile::encodeName(path).toStdString());
    QCOMPARE(font.Header(), (GdFontHeader{224, 32, width.toInt(), height.toInt()}));
    for (int i = 0; i < CellCount; ++i) {
        const TBitmap& cell = *FForm->Cells()->at(size_t(i));
        for (int y = 0; y < cell.Height(); ++y) {
            for (int x = 0; x < cell.Width(); ++x) {
                // A byte of 255 in a cell is background and is stored as 0; any other value counts
                // as ink and is stored as 1. Cell i holds character 32 + i, so 'A', code 65, is
                // cell 33.
                QCOMPARE(font.Pixel(i, x, y), cell.ScanLine(y)[x] == 255 ? 0 : 1);
            }
        }
    }
    // An ordinary save is silent: a message box of any kind would have left its text in this list.
    QCOMPARE(boxes.Texts(), QStringList());

    // The dialog opens with the name chosen last.
    QString proposed;
    // Folder and name are joined before the comparison, so it holds both to the last choice.
    WhenModal<QFileDialog>([&](QFileDialog* dialog) {
        proposed =
            dialog->directory().filePath(dialog->findChild<QLineEdit*>("fileNameEdit")->text());
        dialog->reject();
    });
    QTest::mouseClick(FForm->SpeedButton1, Qt::LeftButton);
    QCOMPARE(proposed, path);
}

void ConverterSaveTest::zeroSizeFileIsWrittenWithAWarning_data() {
    QTest::addColumn<QString>("height");
    QTest::addColumn<QString>("width");
    QTest::addColumn<int>("w");
    QTest::addColumn<int>("h");
    QTest::addColumn<QString>("why");
    // The leading space joins this sentence to whichever complaint precedes it. The "both 0" row
    // therefore needs a space of its own only between its two complaints.
    const QString rule = " Only the lowest 8 bits of a size count, so 0 and 256 alike are 0. "
                         "Choose a height and a char width from 1 to 255 and save the file again.";
    const QString high = "The height \"%1\" gives cells 0 pixels high.";
    const QString wide = "The char width \"%1\" gives cells 0 pixels wide.";
    QTest::newRow("height 256") << "256"
                                << "12" << 12 << 0 << high.arg("256") + rule;
    QTest::newRow("height 0") << "0"
                              << "12" << 12 << 0 << high.arg("0") + rule;
    // 0x100 is 256, whose lowest 8 bits are 0, so the width becomes 0 while the height stays 24.
    // The message quotes the text as it was typed, not the number read from it.
    QTest::newRow("width 0x100") << "24"
                                 << "0x100" << 0 << 24 << wide.arg("0x100") + rule;
    QTest::newRow("both 0") << "0"
                            << "0" << 0 << 0 << high.arg("0") + ' ' + wide.arg("0") + rule;
}

// The file holds the header alone, which PHP refuses; it is written, and the box says so.
void ConverterSaveTest::zeroSizeFileIsWrittenWithAWarning() {
    QFETCH(QString, height);
    QFETCH(QString, width);
    QFETCH(int, w);
    QFETCH(int, h);
    QFETCH(QString, why);
    TypeInto(FForm->HeightComboBox, height);
    TypeInto(FForm->CharWidthComboBox, width);
    // The cells already have the reduced size before the save: typing 256 gives a height of 0, not
    // 256.
    QTRY_COMPARE(FForm->Cells()->front()->Height(), h);
    QTRY_COMPARE(FForm->Cells()->front()->Width(), w);
    QVERIFY(FForm->SpeedButton1->isEnabled());

    ShownBox shown;
    // The warning comes after the file dialog, so its handler is set up before SaveAs() adds the
    // one for the dialog. Both are waiting by the time the button is clicked.
    WhenModal<QMessageBox>(NoteAndPressOk(shown));
    const QString path = FFolder->filePath("empty.gdf");
    SaveAs(*FForm, path);
    QTRY_VERIFY(!shown.text.isEmpty());
    // Width comes first here, although the form takes the height first: "height 256" reads "12 x 0
    // pixels". The reason is appended after the arg() calls, so the quoted input is never searched
    // for place markers.
    QCOMPARE(shown.text, QString("The font file was written, but its cells are %1 x %2 pixels: it "
                                 "holds no characters, and PHP's imageloadfont() will not load "
                                 "it.\n\n")
                                 .arg(w)
                                 .arg(h) +
                             why);
    QCOMPARE(shown.icon, QMessageBox::Warning);
    QCOMPARE(shown.caption, "Tavrel");
    QCOMPARE(shown.buttons, QMessageBox::Ok);
    // With one side 0 the pixel data is 224 * 12 * 0 = 0 bytes, which leaves the 16 bytes of the
    // header.
    QCOMPARE(QFileInfo(path).size(), 16);
    QCOMPARE(InspectFile(QFile::encodeName(path).toStdString()).Header,
             (GdFontHeader{224, 32, w, h}));
}

void ConverterSaveTest::cancelWritesNothing() {
    SaveAs(*FForm, QString());
    QCoreApplication::processEvents();
    // No dialog may follow the cancelled one, such as an error about an empty name.
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    // Hidden entries are included so that a leftover temporary file would be noticed as well; "."
    // and ".." are left out because every folder has them.
    QVERIFY(QDir(FFolder->path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
}

void ConverterSaveTest::nameWithoutExtensionEndsInGdf() {
    SaveAs(*FForm, FFolder->filePath("plain"));
    QTRY_VERIFY(QFile::exists(FFolder->filePath("plain.gdf")));
    // Comparing the whole listing also shows that no file called "plain" was left beside the one
    // with the extension.
    QCOMPARE(QDir(FFolder->path()).entryList(QDir::Files | QDir::Hidden), QStringList{"plain.gdf"});
}

void ConverterSaveTest::replacingAFileIsAskedFirst() {
    const QString path = FFolder->filePath("old.gdf");
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    // The old file is longer than the new one on purpose: had the save only overwritten its
    // beginning, the size would still be 100000 and not 64528.
    old.write(QByteArray(100000, 'x'));
    old.close();
    bool asked = false;
    WhenModal<QFileDialog>([&](QFileDialog* dialog) {
        // The question appears while the file dialog is being accepted, so its handler must be in
        // place before TypeAndAccept() runs.
        WhenModal<QMessageBox>([&](QMessageBox* question) {
            asked = true;
            question->button(QMessageBox::Yes)->click();
        });
        TypeAndAccept(dialog, path);
    });
    QTest::mouseClick(FForm->SpeedButton1, Qt::LeftButton);
    QTRY_COMPARE(QFileInfo(path).size(), 64528);
    QVERIFY(asked);
}

void ConverterSaveTest::unwritableFolderShowsTheErrorBox() {
    // A folder path through a regular file cannot be written, not even by root.
    QFile plain(FFolder->filePath("plain-file"));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.close();
    const QString path = FFolder->filePath("plain-file/font.gdf");
    // The handler only notes what the box shows and closes it; the comparisons wait until the
    // click is over. The starting icon differs from the expected one, so a box that never came
    // cannot pass.
    QString caption, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    WhenModal<QFileDialog>([&](QFileDialog* dialog) {
        WhenModal<QMessageBox>([&](QMessageBox* box) {
            caption = box->windowTitle();
            text = box->text();
            icon = box->icon();
            box->button(QMessageBox::Ok)->click();
        });
        TypeAndAccept(dialog, path);
    });
    QTest::mouseClick(FForm->SpeedButton1, Qt::LeftButton);
    QTRY_VERIFY(!text.isEmpty());
    QCOMPARE(caption, "Tavrel");
    QCOMPARE(icon, QMessageBox::Critical);
    QVERIFY2(text.contains('"' + path + '"'), qPrintable(text));
    // This is the system's own wording for a path that has a regular file where a folder is
    // needed, so the message must carry the cause as well as the path.
    QVERIFY2(text.contains("Not a directory"), qPrintable(text));

    // The window goes on: the cells are as they were, and the next save works.
    QCOMPARE(FForm->Cells()->size(), size_t(CellCount));
    QVERIFY(FForm->SpeedButton1->isEnabled());
    SaveAs(*FForm, FFolder->filePath("next.gdf"));
    QTRY_VERIFY(QFile::exists(FFolder->filePath("next.gdf")));
}

// After a save that failed (a name that is a named pipe's, which no font file replaces), the
// dialog proposes that name again in the folder of the last save that worked.
void ConverterSaveTest::failedSaveReopensInTheLastSaveFolder() {
    SaveAs(*FForm, FFolder->filePath("worked.gdf"));
    QTRY_VERIFY(QFile::exists(FFolder->filePath("worked.gdf")));
    // A second folder, apart from FFolder, lets the last check tell the folder of the failed save
    // from that of the one that worked.
    QTemporaryDir failed;
    const QString pipe = failed.filePath("pipe.gdf");
    QCOMPARE(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    ShownBox error;
    {
        // Typed into the focused name field, which then takes the proposed file's selection
        // away.
        ModalDriver driver;
        // Three boxes must come in this order: the file dialog, the question about replacing the
        // pipe, and the error. The enclosing block ends the driver before WhenModal() handles the
        // next dialog.
        driver
            .Then<QFileDialog>([&](QFileDialog* dialog) {
                auto* field = dialog->findChild<QLineEdit*>("fileNameEdit");
                QVERIFY(QTest::qWaitFor([field] { return field->hasFocus(); }));
                field->setText(pipe);
                QTest::keyClick(field, Qt::Key_Return);
            })
            .Then<QMessageBox>([](QMessageBox* question) {
                QVERIFY2(question->text().startsWith("pipe.gdf already exists"),
                         qPrintable(question->text()));
                question->button(QMessageBox::Yes)->click();
            })
            .Then<QMessageBox>(NoteAndPressOk(error));
        QTest::mouseClick(FForm->SpeedButton1, Qt::LeftButton);
        QTRY_VERIFY(driver.Done());
        QCOMPARE(driver.Unexpected, QStringList());
    }
    QCOMPARE(error.icon, QMessageBox::Critical);
    QVERIFY2(error.text.contains('"' + pipe + '"'), qPrintable(error.text));

    QString folder, name;
    WhenModal<QFileDialog>([&](QFileDialog* dialog) {
        folder = dialog->directory().absolutePath();
        name = dialog->findChild<QLineEdit*>("fileNameEdit")->text();
        dialog->reject();
    });
    QTest::mouseClick(FForm->SpeedButton1, Qt::LeftButton);
    // The two halves come from different saves: the folder from worked.gdf, the name from the
    // failed attempt.
    QCOMPARE(folder, FFolder->path());
    QCOMPARE(name, "pipe.gdf");
}

int main(int argc, char** argv) {
    BareApplication application(argc, argv);
    // Every cleanup() destroys the only window. Without this setting, that could ask the
    // application to quit while further tests still need its event loop.
    application.setQuitOnLastWindowClosed(false);
    ConverterSaveTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_converter_save.moc"
