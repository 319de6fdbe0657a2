/*
 * Runs the program's main window, TForm1, under Qt Test and checks its generated font file,
 * settings file, layout, focus, dialogs, preview painting and reaction to dropped files. A test
 * usually takes a shown window from ShownForm, queues answers to the coming modal dialogs on a
 * ModalDriver, sends real key or mouse input, and then compares the window's public members.
 * Preview painting is watched through the PictureChanged signal of Image1 and the 100 ms
 * TimerResize. The settings tests need a separate executable folder, so main doubles as a small
 * program: with "--as-ondrix" and a mode it runs the window instead of the tests.
 */
#include "BareApplication.h"
#include "DropFiles.h"
#include "FontPrinter.h"
#include "FormTestSupport.h"
#include "GeneratorTestSupport.h"
#include "MarkedTexts.h"
#include "ModalDialogs.h"
#include "PreviewImage.h"
#include "SpareFont.h"

#include "FreeTypeGlyphs.h"
#include "TestFiles.h"
#include "UserInput.h"
#include "generator/core/PreviewPicture.h"
#include "platform/widgets/FormFont.h"
#include "platform/widgets/TApplication.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

using namespace gdf::gdfont;
using namespace gdf::text;
using namespace gdf::platform;
using namespace gdf::generator;

// Qt Test runs the private slots in the order they are declared. A slot whose name ends in _data
// is not a test of its own: it fills the rows for the slot of the same name, which then runs once
// for each row and reads it with QFETCH. A renamed test needs its _data slot renamed with it.
class TForm1Test : public QObject {
    Q_OBJECT

private slots:
    void charsAndAppDir();
    void designWindow();
    void onlyTheFirstActivationPaints();
    void tabOrder();
    void focusReturnsToTheButtonAfterGenerating_data();
    void focusReturnsToTheButtonAfterGenerating();
    void returnPressesTheFocusedButton_data();
    void returnPressesTheFocusedButton();
    void controlsFollowTheWindow_data();
    void controlsFollowTheWindow();
    void fontDialogShowsTheFontAndCancelChangesNothing();
    void fontDialogConfirmWritesTheChoice_data();
    void fontDialogConfirmWritesTheChoice();
    void burstOfResizesRendersOnce();
    void dragRendersAboutEveryTick();
    void droppedFontFileBecomesTheFont();
    void droppedFileThatIsNoFontChangesNothing();
    void textsTheUserReadsGoThroughTranslation();
};

namespace {

// The program as it runs from its executable's folder: this test program, copied into a
// folder of its own and started with "--as-ondrix" and a mode. "unactivated" creates the
// window and ends; "close" shows it, lets it be activated and closes it; "reset" does the
// same but clicks "Reset all settings to default" instead of closing, starting nothing.
int RunAsOndrix(const QString& mode) {
    // Made without a folder argument, unlike the windows given a temporary folder below, so the
    // settings file belongs beside the running executable. That is what the caller checks.
    TForm1 form;
    if (mode == "unactivated") {
        return 0;
    }
    form.show();
    form.activateWindow();
    if (!QTest::qWaitForWindowActive(&form)) {
        // The exit code is the one thing the parent process sees, so a window that did not become
        // active must end in a nonzero code. RunCopy then returns false and the test stops there.
        return 1;
    }
    if (mode == "reset") {
        // Replaced before the click, because the reset starts a program through this hook.
        // Returning true reports a successful start without a second process being left behind.
        form.StartProgram = [](const QString&, const QStringList&, const QString&) { return true; };
        form.Button3->click();
    }
    // There is no call to close(): the window goes when form leaves its scope at this return.
    return 0;
}

// Runs the copy at program in workingFolder; whether it ran to its end.
bool RunCopy(const QString& program, const QString& mode, const QString& workingFolder) {
    QProcess copy;
    copy.setWorkingDirectory(workingFolder);
    copy.start(program, {"--as-ondrix", mode});
    // The order matters: exit status and exit code mean something after the process has finished.
    // A copy that could not start or runs longer than two minutes fails the first condition, a
    // crash the second, and a window that was not activated the third.
    return copy.waitForFinished(120000) && copy.exitStatus() == QProcess::NormalExit &&
           copy.exitCode() == 0;
}

} // namespace

void TForm1Test::charsAndAppDir() {
    // The 224 characters: a file generated from the window holds the glyphs of the codes 32 to
    // 255 in order, here of the design face's substitute.
    QTemporaryDir dir;
    const QString name = dir.filePath("font.gdf");
    {
        // The window lives in this inner block, so it is gone before the written file is read and
        // before the copies of the program are started.
        const auto form = ShownForm();
        QVERIFY(form);
        ShownBox box;
        ModalDriver driver;
        // The answers are queued before the click, since the dialogs come up as a result of it.
        // The steps are taken in this order: first the file name, then the closing message box.
        driver.Then<QFileDialog>([name](QFileDialog* dialog) { TypeAndAccept(dialog, name); })
            .Then<QMessageBox>(NoteAndPressOk(box));
        QTest::mouseClick(form->Button1, Qt::LeftButton);
        QTRY_VERIFY(driver.Done());
        QCOMPARE(driver.Unexpected, QStringList());
        QCOMPARE(box.text, "Fontfile generated!");
    }
    // Bold, because the design font is bold. The codec decides which character a code above 127
    // stands for: in cp1252, code 128 is the euro sign, so a mix-up of code and Unicode value
    // would show in the cells.
    const FontSource source{"DejaVuSans-Bold.ttf", "cp1252"};
    const FontFileMetrics metrics = ReadFontFileMetrics(source.Path(), source.codec);
    // 13 is the pixel height of the design font, whose Height is -13. The same number has to go to
    // the FreeType face below, or cells and glyphs would be of different sizes.
    const TCellSize cell = ExpectedCellSize(metrics, 13);
    const GdFont file = GdFont::Load(name.toStdString());
    // 224 is the count from 32 to 255 with both ends included (255 - 32 + 1), and 32 is the first
    // code.
    QCOMPARE(file.Header(), (GdFontHeader{224, 32, cell.Width, cell.Height}));
    const FreeTypeFace face(source.Path(), 13);
    for (int code = 32; code <= 255; ++code) {
        QVERIFY2(CellOf(file, code) ==
                     face.Cell(metrics.characters[size_t(code)], cell.Width, cell.Height),
                 qPrintable(QString::number(code)));
    }

    // The settings file beside the executable, whatever the working folder: not written by a
    // window never activated, written when an activated one closes, and neither kept nor
    // written again after the reset.
    QTemporaryDir folder, elsewhere;
    const QString program = folder.filePath("ondrix");
    // A copy is needed because the settings go to the executable's folder; run in place, the test
    // would write into the build folder and find other files there.
    QVERIFY(QFile::copy(QCoreApplication::applicationFilePath(), program));
    // The working folder differs from the program's folder in each run, so a settings path taken
    // from the working folder would leave a file in elsewhere, which the last check of this test
    // would find.
    QVERIFY(RunCopy(program, "unactivated", elsewhere.path()));
    QCOMPARE(Entries(folder.path()), QStringList{"ondrix"});
    QVERIFY(RunCopy(program, "close", elsewhere.path()));
    QCOMPARE(Entries(folder.path()), (QStringList{"ondrix", "settings.ini"}));
    QVERIFY(ReadFile(folder.filePath("settings.ini")).startsWith("[Font]\nName=MS Sans Serif\n"));
    // This run starts with the settings.ini left by the "close" run. Its absence afterwards
    // therefore proves both that the reset deletes it and that ending the window does not write it
    // anew.
    QVERIFY(RunCopy(program, "reset", elsewhere.path()));
    QCOMPARE(Entries(folder.path()), QStringList{"ondrix"});
    QCOMPARE(Entries(elsewhere.path()), QStringList());
}

void TForm1Test::designWindow() {
    // Built but not shown, so these are the values the constructor sets. It is also why the
    // picture is still null and the resize timer is at rest.
    TForm1 form;
    QVERIFY(form.windowTitle().startsWith("Ondrix 1.1 "));
    QCOMPARE(form.windowTitle(), "Ondrix 1.1 - by the GD Font Tools developers");
    QCOMPARE(form.size(), QSize(471, 285));
    QCOMPARE(form.minimumSize(), QSize(471, 229));
    QCOMPARE(form.Button2->text(), "Choose font");
    QCOMPARE(form.Label1->text(), "Preview (The font-color is not stored inside the GD-fontfile):");
    QCOMPARE(form.Button1->text(), "Generate fontfile");
    QCOMPARE(form.Button3->text(), "Reset all settings to default");
    QCOMPARE(form.Label1->pos(), QPoint(0, 32));
    QCOMPARE(form.TimerResize->interval(), 100);
    QVERIFY(!form.TimerResize->isActive());
    QCOMPARE(form.FontDialog1.Font.Name, "MS Sans Serif");
    // A negative Height is the character height in pixels. At 96 dots per inch, 10 points are 10 *
    // 96 / 72 = 13.3, rounded to 13, which Size() turns back into 10.
    QCOMPARE(form.FontDialog1.Font.Height, -13);
    QCOMPARE(form.FontDialog1.Font.Size(), 10);
    QCOMPARE(form.FontDialog1.Font.Style, TFontStyles(TFontStyle::fsBold));
    QCOMPARE(form.FontDialog1.Font.Color, clWindowText);
    QCOMPARE(form.FontDialog1.Font.Charset, DEFAULT_CHARSET);
    QCOMPARE(form.SaveDialog1.Title, "Save GD-Font");
    QCOMPARE(form.SaveDialog1.Filter, "GD Font|*.gdf");
    QCOMPARE(form.SaveDialog1.DefaultExt, "gdf");
    QVERIFY(!form.SaveDialog1.OverwritePrompt);
    QVERIFY(form.Image1->Picture().isNull());
}

void TForm1Test::onlyTheFirstActivationPaints() {
    QTemporaryDir dir;
    TForm1 form(dir.path() + '/');
    QSignalSpy renders(form.Image1, &TImage::PictureChanged);
    form.show();
    QVERIFY(form.Image1->Picture().isNull());
    // Created after show() but before events are waited for, so a tick of a timer started by the
    // showing cannot slip past uncounted.
    QSignalSpy ticks(form.TimerResize, &QTimer::timeout);
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QCOMPARE(form.Image1->Picture().size(), form.Image1->size());
    QTRY_VERIFY(!form.TimerResize->isActive()); // the tick of a resize made by the showing
    // One paint at the first activation; each other one comes from a tick.
    QCOMPARE(renders.count() - ticks.count(), 1);
    renders.clear();

    // A second window takes the activation away, so that activating the form again is a real
    // change and not a request without effect.
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QTest::qWait(20); // a paint the activation posted would come within it: none may
    QCOMPARE(renders.count(), 0);
}

// The order is Button2, Button1, Button3 and round to Button2, which follows their places from top
// to bottom and not their numbers. The other tests count their Tab presses on it.
void TForm1Test::tabOrder() {
    const auto form = ShownForm();
    QVERIFY(form);
    QCOMPARE(QApplication::focusWidget(), form->Button2);
    QTest::keyClick(form.get(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), form->Button1);
    QTest::keyClick(form.get(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), form->Button3);
    QTest::keyClick(form.get(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), form->Button2);
}

void TForm1Test::focusReturnsToTheButtonAfterGenerating_data() {
    QTest::addColumn<bool>("fails");
    QTest::newRow("after \"Fontfile generated!\"") << false;
    QTest::newRow("after the error box") << true;
}

// Tab to "Generate fontfile", Space, a name and Return in the save dialog, Return on the box
// that follows: the focus is back on "Generate fontfile", so the next Space generates again and
// never presses "Reset all settings to default". A Space pressed while the file is written,
// with the two upper buttons disabled, presses no button either.
void TForm1Test::focusReturnsToTheButtonAfterGenerating() {
    QFETCH(bool, fails);
    QTemporaryDir dir;
    // A plain file stands where the failing row's path needs a folder, so opening "plain/font.gdf"
    // gives the system error "Not a directory", whatever rights the user running the test has.
    QVERIFY(WriteFile(dir.filePath("plain"), "not a folder"));
    const QString name = dir.filePath(fails ? "plain/font.gdf" : "font.gdf");
    const auto form = ShownForm();
    QVERIFY(form);
    // Counts the attempts to start a program, which here is the sign that the reset button was
    // pressed.
    int resets = 0;
    form->StartProgram = [&resets](const QString&, const QStringList&, const QString&) {
        ++resets;
        return true;
    };
    // A failed save raises its error before anything is drawn, so only a writing run has a
    // time between its cells to press a key in.
    struct SpaceWhileWriting : QObject {
        QPushButton* button = nullptr;
        // Set when the key is really sent. Without it the test could pass although no key was
        // pressed during the writing.
        bool pressed = false;
        bool eventFilter(QObject*, QEvent* event) override {
            // The event arrives both when the button is disabled and when it is enabled again, so
            // the state is checked to catch the start of the writing.
            if (event->type() == QEvent::EnabledChange && !button->isEnabled()) {
                // Queued, so the key is sent when the writing code next handles events, between
                // two cells, and not from inside the call that disables the button.
                QMetaObject::invokeMethod(
                    button,
                    [this] {
                        // By the time the queued call runs, the writing may be over. An enabled
                        // button or an open message box means the key would land in another
                        // situation than the one tested, so nothing is sent.
                        if (!button->isEnabled() && !QApplication::activeModalWidget()) {
                            pressed = true;
                            // Where the window sends its keys while it is active.
                            QWidget* window = button->window();
                            QWidget* focused = window->focusWidget();
                            QTest::keyClick(focused ? focused : window, Qt::Key_Space);
                        }
                    },
                    Qt::QueuedConnection);
            }
            // The event is passed on; returning true would keep the button from handling its own
            // change of state.
            return false;
        }
    } spaceWhileWriting;
    spaceWhileWriting.button = form->Button1;
    if (!fails) {
        form->Button1->installEventFilter(&spaceWhileWriting);
    }

    QCOMPARE(QApplication::focusWidget(), form->Button2);
    PressKey(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), form->Button1);
    QString shown;
    {
        ModalDriver driver;
        driver.Then<QFileDialog>([name](QFileDialog* dialog) { TypeAndAccept(dialog, name); })
            .Then<QMessageBox>([&shown](QMessageBox* box) {
                shown = box->text();
                QTest::keyClick(box, Qt::Key_Return);
            });
        PressKey(Qt::Key_Space);
        QTRY_VERIFY(driver.Done());
        QCOMPARE(driver.Unexpected, QStringList());
    }
    QVERIFY2(shown.contains(fails ? "Not a directory" : "Fontfile generated!"), qPrintable(shown));
    // The writing run must have had its key press and the failing run, which has no filter, must
    // not. This gives the zero resets checked next their meaning.
    QCOMPARE(spaceWhileWriting.pressed, !fails);
    QCOMPARE(resets, 0);
    // The window is active again, as the window manager makes it when the box has gone.
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    QCOMPARE(QApplication::focusWidget(), form->Button1);

    ModalDriver again;
    // Rejecting the save dialog is enough: that it opened shows which button the Space reached,
    // and no second file is written.
    again.Then<QFileDialog>([](QFileDialog* dialog) { dialog->reject(); });
    PressKey(Qt::Key_Space);
    QTRY_VERIFY(again.Done());
    QCOMPARE(again.Unexpected, QStringList());
    QCOMPARE(resets, 0);
    QVERIFY(form->isVisible());
}

void TForm1Test::returnPressesTheFocusedButton_data() {
    QTest::addColumn<int>("tabs");
    QTest::addColumn<QString>("opened"); // the caption of the dialog the button opens
    QTest::newRow("Choose font") << 0 << "Font";
    QTest::newRow("Generate fontfile") << 1 << "Save GD-Font";
    // The empty caption marks the button that opens no dialog. The test then queues no step and
    // expects one reset instead.
    QTest::newRow("Reset all settings to default") << 2 << QString();
}

// Return presses the push button that has the focus, as Space does.
void TForm1Test::returnPressesTheFocusedButton() {
    QFETCH(int, tabs);
    QFETCH(QString, opened);
    const auto form = ShownForm();
    QVERIFY(form);
    int resets = 0;
    form->StartProgram = [&resets](const QString&, const QStringList&, const QString&) {
        ++resets;
        return true;
    };
    for (int i = 0; i < tabs; ++i) {
        PressKey(Qt::Key_Tab);
    }
    QString caption;
    ModalDriver driver;
    if (!opened.isEmpty()) {
        driver.Then<QDialog>([&caption](QDialog* dialog) {
            caption = dialog->windowTitle();
            dialog->reject();
        });
    }
    PressKey(Qt::Key_Return);
    // For the reset row the driver has no steps, so this holds at once. For the other rows it
    // waits until the dialog has been seen and rejected.
    QTRY_VERIFY(driver.Done());
    QCOMPARE(driver.Unexpected, QStringList());
    QCOMPARE(caption, opened);
    // One reset for the row with the empty caption, none for the two rows that open a dialog.
    QCOMPARE(resets, int(opened.isEmpty()));
}

void TForm1Test::controlsFollowTheWindow_data() {
    QTest::addColumn<QSize>("asked");
    QTest::addColumn<QSize>("client");
    QTest::newRow("design size") << QSize(471, 285) << QSize(471, 285);
    QTest::newRow("grown") << QSize(900, 600) << QSize(900, 600);
    // The window stops at its minimum size, 471 by 229, so the controls are checked against that
    // and not against the size asked for.
    QTest::newRow("below the minimum") << QSize(100, 100) << QSize(471, 229);
}

void TForm1Test::controlsFollowTheWindow() {
    QFETCH(QSize, asked);
    QFETCH(QSize, client);
    const auto form = ShownForm();
    QVERIFY(form);
    form->resize(asked);
    // The size is waited for, as the window system may apply a resize later than the call.
    QTRY_COMPARE(form->size(), client);
    const int w = client.width(), h = client.height();
    QCOMPARE(form->Button2->geometry(), QRect(0, 2, w - 1, 25));
    // Top and bottom parts are fixed and the preview takes the rest. For the design height of 285
    // it is 285 - 105 = 180 high and ends at 228, four pixels above Button1 at 232; Button3 starts
    // at 260 and ends at the window's edge.
    QCOMPARE(form->Image1->geometry(), QRect(0, 48, w, h - 105));
    QCOMPARE(form->Button1->geometry(), QRect(0, h - 53, w - 1, 25));
    QCOMPARE(form->Button3->geometry(), QRect(0, h - 25, w - 1, 25));
    // The preview is repainted by the timer's tick and so lags behind the layout; an immediate
    // comparison would meet the old picture.
    QTRY_COMPARE(form->Image1->Picture().size(), form->Image1->size());
    QCOMPARE(form->Button1->font(), FormFont());
    QCOMPARE(QFontInfo(form->Button1->font()).family(), "Liberation Sans"); // for MS Sans Serif
}

void TForm1Test::fontDialogShowsTheFontAndCancelChangesNothing() {
    const auto form = ShownForm();
    QVERIFY(form);
    const TFont before = form->FontDialog1.Font;
    const QImage picture = form->Image1->Picture();
    QVERIFY(!picture.isNull());
    QSignalSpy renders(form->Image1, &TImage::PictureChanged);
    QStringList shown;
    ModalDriver driver;
    driver.Then<QDialog>([&shown](QDialog* dialog) {
        for (const char* name : {"faceEdit", "styleEdit", "sizeEdit"}) {
            shown << dialog->findChild<QLineEdit*>(name)->text();
        }
        for (const char* name : {"colorBox", "scriptBox"}) {
            shown << dialog->findChild<QComboBox*>(name)->currentText();
        }
        // The check state is noted as "0" or "1", so all six values fit into one list for the
        // comparison below.
        shown << QString::number(dialog->findChild<QCheckBox*>("underlineBox")->isChecked());
        // Three settings are changed before cancelling, so that a dialog which writes its state
        // despite the cancel would be caught.
        TypeInto(dialog->findChild<QLineEdit*>("faceEdit"), "DejaVu Serif");
        dialog->findChild<QComboBox*>("colorBox")->setCurrentIndex(9);
        dialog->findChild<QCheckBox*>("underlineBox")->setChecked(true);
        dialog->findChild<QPushButton*>("cancelButton")->click();
    });
    QTest::mouseClick(form->Button2, Qt::LeftButton);
    QVERIFY(driver.Done());
    QCOMPARE(driver.Unexpected, QStringList());
    QCOMPARE(shown, (QStringList{"MS Sans Serif", "Bold", "10", "Black", "Default (system)", "0"}));
    QCOMPARE(form->FontDialog1.Font, before);
    // No paint at all is asked for, which is stricter than an equal picture: repainting the same
    // font would give the same image.
    QCOMPARE(renders.count(), 0);
    QCOMPARE(form->Image1->Picture(), picture);
}

// What one row enters in the font dialog. Face, style, size and the two effects are entered in
// each row; colour and script are left alone when empty or invalid, which lets a row check that
// untouched values survive.
struct DialogChoice {
    QString face;
    QString style;
    QString size;
    bool underline = false;
    bool strikeout = false;
    QString color;      // a name of the list, or empty to leave it
    QColor customColor; // chosen through the colour dialog when valid
    QString script;     // empty to leave it
};
// Makes the struct known to QVariant, which carries the values of test rows. It has to stand at
// global scope, before the first use of the type in addColumn.
Q_DECLARE_METATYPE(DialogChoice)

void TForm1Test::fontDialogConfirmWritesTheChoice_data() {
    QTest::addColumn<DialogChoice>("choice");
    QTest::addColumn<TFont>("font");
    // Colour and charset are not set here, so this row relies on the defaults of TFont being those
    // of the design font: clWindowText and DEFAULT_CHARSET.
    TFont unchanged;
    unchanged.Name = "MS Sans Serif";
    unchanged.Height = -13;
    unchanged.Style = TFontStyle::fsBold;
    QTest::newRow("nothing changed keeps the system colour and default script")
        << DialogChoice{"MS Sans Serif", "Bold", "10", false, false, {}, {}, {}} << unchanged;

    TFont italic = unchanged;
    italic.Name = "DejaVu Serif";
    // 36 points at 96 dots per inch are 36 * 96 / 72 = 48 pixels; the 12 points of the next row
    // give 16 in the same way.
    italic.Height = -48;
    italic.Style = TFontStyle::fsItalic | TFontStyle::fsUnderline | TFontStyle::fsStrikeOut;
    QTest::newRow("face, size, style and effects")
        << DialogChoice{"DejaVu Serif", "Italic", "36", true, true, {}, {}, {}} << italic;

    TFont red = unchanged;
    red.Name = "Liberation Sans";
    red.Height = -16;
    red.Style = TFontStyle::fsBold | TFontStyle::fsItalic;
    red.Color = clRed;
    red.Charset = RUSSIAN_CHARSET;
    QTest::newRow("standard colour and script")
        << DialogChoice{"Liberation Sans", "Bold Italic", "12", false, false, "Red", {}, "Cyrillic"}
        << red;

    TFont custom = unchanged;
    // "Regular" stands for the empty set of styles, so the bold of the design font has to be
    // cleared.
    custom.Style = {};
    custom.Color = RGBColor(10, 200, 30);
    QTest::newRow("custom colour")
        << DialogChoice{"MS Sans Serif", "Regular", "10", false, false, {}, QColor(10, 200, 30), {}}
        << custom;
}

void TForm1Test::fontDialogConfirmWritesTheChoice() {
    QFETCH(DialogChoice, choice);
    QFETCH(TFont, font);
    const auto form = ShownForm();
    QVERIFY(form);
    QSignalSpy renders(form->Image1, &TImage::PictureChanged);
    ModalDriver driver;
    driver.Then<QDialog>([choice](QDialog* dialog) {
        TypeInto(dialog->findChild<QLineEdit*>("faceEdit"), choice.face);
        TypeInto(dialog->findChild<QLineEdit*>("styleEdit"), choice.style);
        TypeInto(dialog->findChild<QLineEdit*>("sizeEdit"), choice.size);
        dialog->findChild<QCheckBox*>("underlineBox")->setChecked(choice.underline);
        dialog->findChild<QCheckBox*>("strikeoutBox")->setChecked(choice.strikeout);
        if (!choice.color.isEmpty()) {
            dialog->findChild<QComboBox*>("colorBox")->setCurrentText(choice.color);
        }
        if (choice.customColor.isValid()) {
            // This click opens the colour dialog while the present step is still running, so the
            // driver's next step is carried out inside it. The OK button below is reached after
            // the colour dialog has closed.
            dialog->findChild<QPushButton*>("customColorButton")->click();
        }
        if (!choice.script.isEmpty()) {
            dialog->findChild<QComboBox*>("scriptBox")->setCurrentText(choice.script);
        }
        dialog->findChild<QPushButton*>("okButton")->click();
    });
    // Queued for the custom colour row alone. In the other rows no colour dialog appears, and a
    // step waiting for one would keep the driver from being done.
    if (choice.customColor.isValid()) {
        driver.Then<QColorDialog>([choice](QColorDialog* colors) {
            colors->setCurrentColor(choice.customColor);
            colors->accept();
        });
    }
    QTest::mouseClick(form->Button2, Qt::LeftButton);
    QVERIFY(driver.Done());
    QCOMPARE(driver.Unexpected, QStringList());
    QCOMPARE(form->FontDialog1.Font, font);
    // Painted before the handler returned, not by a later tick.
    QCOMPARE(renders.count(), 1);
    QVERIFY(!form->TimerResize->isActive());
}

void TForm1Test::burstOfResizesRendersOnce() {
    // A loaded machine may stall one burst past the tick; such an attempt proves nothing
    // either way and is tried again. A restarted timer fails every attempt.
    constexpr int Attempts = 5;
    for (int attempt = 1;; ++attempt) {
        // Each attempt takes a new window, so it starts from the design size with no timer running
        // and no paint left over from a stalled burst.
        const auto form = ShownForm();
        QVERIFY(form);
        QElapsedTimer clock;
        QList<qint64> renderTimes;
        connect(form->Image1, &TImage::PictureChanged, this,
                [&] { renderTimes << clock.elapsed(); });

        clock.start();
        form->resize(500, 300);
        // The timer starts when the window gets its resize event, which may come after the call,
        // so the test waits for it before reading the time left.
        QTRY_VERIFY(form->TimerResize->isActive());
        const int firstRemaining = form->TimerResize->remainingTime();
        // A pause that handles no events, then the rest back to back: a restarted timer
        // would show in the time left.
        QThread::msleep(20);
        for (int i = 1; i < 6; ++i) {
            QCoreApplication::processEvents();
            form->resize(500 + i, 300 + i);
        }
        QTRY_COMPARE(form->size(), QSize(505, 305));
        const qint64 burst = clock.elapsed();
        // Close to the 100 ms tick the time left says nothing reliable, and a paint that has
        // already come means the tick is over. Both cases call for a new attempt.
        if (burst >= 90 || !renderTimes.isEmpty()) {
            QVERIFY2(attempt < Attempts, "every burst took longer than one tick");
            continue;
        }
        // The tick keeps its time: a restarted timer would have about 100 ms left.
        QVERIFY(form->TimerResize->remainingTime() <= firstRemaining - burst + 20);

        QTRY_COMPARE(renderTimes.size(), 1);
        QTest::qWait(250); // two more ticks' time, without a second paint
        QCOMPARE(renderTimes.size(), 1);
        // The paint must come from the tick and not from the resize itself; the 10 ms below the
        // interval allow for the timer's inaccuracy.
        QVERIFY2(renderTimes[0] >= 90, qPrintable(QString::number(renderTimes[0])));
        QCOMPARE(form->Image1->Picture().size(), form->Image1->size());
        return;
    }
}

void TForm1Test::dragRendersAboutEveryTick() {
    const auto form = ShownForm();
    QVERIFY(form);
    QList<QSize> rendered;
    connect(form->Image1, &TImage::PictureChanged, this,
            [&] { rendered << form->Image1->Picture().size(); });

    int step = 0;
    QTimer drag;
    // Four resizes fall into one 100 ms tick. If a resize restarted the timer, it would not run
    // out until the drag ends, and the count below would be far too low.
    drag.setInterval(25);
    connect(&drag, &QTimer::timeout, this, [&] {
        ++step;
        form->resize(471 + 3 * step, 285 + 2 * step);
    });
    QElapsedTimer clock;
    clock.start();
    drag.start();
    // The waiting macro handles events while it waits, which is what lets the drag timer and the
    // window's timer fire during this second.
    QTRY_VERIFY_WITH_TIMEOUT(clock.elapsed() >= 1000, 3000);
    drag.stop();
    const QSize final = form->size();
    // The last size painted by its tick.
    QTRY_VERIFY(!form->TimerResize->isActive() && !rendered.isEmpty() &&
                rendered.last() == form->Image1->size());
    // One second holds ten ticks of 100 ms; 7 to 12 leaves room for a slow machine and for the
    // tick after the last resize. Painting at each step would give about 40.
    QVERIFY2(rendered.size() >= 7 && rendered.size() <= 12,
             qPrintable(QString::number(rendered.size())));
    QCOMPARE(final, QSize(471 + 3 * step, 285 + 2 * step));
    QCOMPARE(rendered.last(), form->Image1->size());
    QVERIFY(!form->TimerResize->isActive());
}

void TForm1Test::droppedFontFileBecomesTheFont() {
    const SpareFont spare(SpareFont::CopyOnly);
    QVERIFY(spare.Added());
    const QString file = QString::fromStdString(spare.Path());
    const auto form = ShownForm();
    QVERIFY(form);
    const QImage before = form->Image1->Picture();
    // A copy of the present font with a new name: size, style, colour and charset must stay as
    // they were after the drop.
    TFont expected = form->FontDialog1.Font;
    expected.Name = "Gdf Spare";

    QVERIFY(DropFile(form.get(), file));
    QCOMPARE(form->FontDialog1.Font, expected);
    QVERIFY(form->Image1->Picture() != before);
    // Compared with a picture drawn apart from the window, because a changed picture alone could
    // also come from a fallback font.
    QCOMPARE(form->Image1->Picture(),
             PreviewImage(expected, AllCodes(), form->Image1->Width(), form->Image1->Height()));
    // The drop must leave the font's folder as it was, with no file added or removed.
    QCOMPARE(Entries(QString::fromStdString(spare.Folder())), QStringList{"GdfSpare.ttf"});
}

void TForm1Test::droppedFileThatIsNoFontChangesNothing() {
    QTemporaryDir folder;
    const QString file = folder.filePath("picture.otf");
    // The name ends like a font's but the content is 300 equal bytes, so the file has to be
    // refused for its content and not for its extension.
    QVERIFY(WriteFile(file, QByteArray(300, '\x7F')));
    const auto form = ShownForm();
    QVERIFY(form);
    const QImage before = form->Image1->Picture();
    const TFont font = form->FontDialog1.Font;

    ShownBox shown;
    // Set up before the drop, since the error box is modal and would otherwise wait for a user.
    WhenModal<QMessageBox>(NoteAndPressOk(shown));
    QVERIFY(DropFile(form.get(), file));
    QTRY_VERIFY(!shown.text.isEmpty());
    QCOMPARE(shown.icon, QMessageBox::Critical);
    QVERIFY2(shown.text.contains('"' + file + '"'), qPrintable(shown.text));
    QCOMPARE(form->FontDialog1.Font, font);
    QCOMPARE(form->Image1->Picture(), before);
}

void TForm1Test::textsTheUserReadsGoThroughTranslation() {
    // Has to exist before the window is made, because the texts are looked up while it is built.
    // Each text that goes through translation comes back in square brackets, so one without them
    // was used directly.
    const MarkedTexts marked;
    QTemporaryDir dir;
    const TForm1 form(dir.path() + '/');
    const std::pair<QString, QString> shown[] = {
        {form.windowTitle(), "[Ondrix 1.1 - by the GD Font Tools developers]"},
        {form.Button1->text(), "[Generate fontfile]"},
        {form.Button2->text(), "[Choose font]"},
        {form.Button3->text(), "[Reset all settings to default]"},
        {form.Label1->text(), "[Preview (The font-color is not stored inside the GD-fontfile):]"},
        {form.SaveDialog1.Title, "[Save GD-Font]"},
        {form.SaveDialog1.Filter, "[GD Font|*.gdf]"},
        // Values and names, not texts: as they are.
        {QString::fromStdString(form.FontDialog1.Font.Name), "MS Sans Serif"},
        {form.SaveDialog1.DefaultExt, "gdf"},
        {form.Button1->objectName(), "Button1"},
    };
    for (const auto& [actual, expected] : shown) {
        QCOMPARE(actual, expected);
    }
}

int main(int argc, char** argv) {
    // Created before the mode is looked at, as both the window run and the tests need an
    // application object.
    BareApplication application(argc, argv);
    // Exactly two arguments, the form RunCopy uses. Other command lines go on to Qt Test, so its
    // own options keep working.
    if (argc == 3 && QByteArray(argv[1]) == "--as-ondrix") {
        return RunAsOndrix(QString::fromLocal8Bit(argv[2]));
    }
    TForm1Test test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_generator_window.moc"
