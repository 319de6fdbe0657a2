/*
 * Runs the two font windows and the gdfont command line on the same settings and demands
 * byte-identical files. A table row gives the command, the face, the command-line options and the
 * file names; a helper turns the options into window controls or font fields, presses the window's
 * button and answers the dialogs that follow. The test then passes the same options to gdfont and
 * compares the two folders and the two files. The helpers report failure through Qt Test's state,
 * which the test must read before it goes on.
 */
#include "BareApplication.h"
#include "CliTestSupport.h"
#include "ModalDialogs.h"
#include "TestFiles.h"
#include "UserInput.h"

#include "converter/app/ConverterWindow.h"
#include "generator/app/GeneratorWindow.h"

#include "platform/widgets/TApplication.h"
#include "platform/widgets/TImage.h"
#include "platform/widgets/TSpeedButton.h"
#include "platform/widgets/TfrxComboBox.h"
#include "platform/widgets/TfrxFontComboBox.h"
#include "text/FontFamilies.h"

#include <QFile>
#include <QFileDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace gdf::text;
using namespace gdf::platform;

// gdfont convert and generate against the files the two windows save for the same settings.
class CliWindowsTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test finds the rows by the _data suffix: it runs that slot first, then the test once per
    // row, so the two names must stay in step.
    void sameFileAsTheWindow_data();
    void sameFileAsTheWindow();
};

namespace {

// The value of an option in a gdfont command line, or fallback when it is not there.
QString ValueOf(const QStringList& options, const QString& name, const QString& fallback = {}) {
    // The value is whatever follows the name, so a name standing last in the list yields the
    // fallback, as a missing one does.
    const qsizetype at = options.indexOf(name);
    return at >= 0 && at + 1 < options.size() ? options[at + 1] : fallback;
}

// Answers the save dialog with name, typed into its name field.
std::function<void(QFileDialog*)> TypeName(const QString& name) {
    // The name is captured by value, since the function runs only later, when the dialog is open.
    return [name](QFileDialog* dialog) { TypeAndAccept(dialog, name); };
}

// Sets Tavrel's controls as a user would, lets the rebuild run and saves through the dialog.
void SaveWithTavrel(const QString& face, const QStringList& options, const QString& path) {
    Tavrel::TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Height and width fall back to 24 and 12 when the options leave them out, so the defaults row
    // also checks that gdfont picks these sizes by itself.
    PickFromOpenList(form.frxFontComboBox1, face);
    TypeInto(form.HeightComboBox, ValueOf(options, "--height", "24"));
    TypeInto(form.CharWidthComboBox, ValueOf(options, "--width", "12"));
    const std::pair<const char*, TSpeedButton*> toggles[] = {{"--bold", form.BoldButton},
                                                             {"--italic", form.ItalButton},
                                                             {"--underline", form.UnderlineButton},
                                                             {"--strikeout", form.StrikeoutButton}};
    // A click toggles a button, so it is made only for a flag that is present; the form is new on
    // each call and carries no state over from an earlier row.
    for (const auto& [flag, button] : toggles) {
        if (options.contains(flag)) {
            QTest::mouseClick(button, Qt::LeftButton);
        }
    }
    // The rebuild waits in the queue as a posted message. Delivering it here, for this form alone,
    // brings the cells up to date before the checks and the save.
    QCoreApplication::sendPostedEvents(&form, Tavrel::WM_REBUILD);
    QCOMPARE(form.frxFontComboBox1->Text(), face);
    QVERIFY(form.SpeedButton1->isEnabled());

    ModalDriver driver;
    // The answer is queued before the click, because the dialog has to be dealt with while the
    // click is still being handled; Done() is checked straight after it.
    driver.Then<QFileDialog>(TypeName(path));
    QTest::mouseClick(form.SpeedButton1, Qt::LeftButton);
    QVERIFY(driver.Done());
    QCOMPARE(driver.Unexpected, QStringList());
}

// Gives Ondrix's font the face, size, styles and character set, and generates the file.
void GenerateWithOndrix(const QString& face, const QStringList& options, int charset,
                        const QString& path) {
    // Declared before the form, so that it is destroyed after it and the folder is there for as
    // long as the window lives.
    QTemporaryDir appDir; // for the settings.ini the window reads and writes
    Ondrix::TForm1 form(appDir.path() + u'/');
    form.show();
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    // The first activation's preview, and no resize tick to come.
    QCoreApplication::processEvents();
    QVERIFY(QTest::qWaitFor(
        [&form] { return !form.Image1->Picture().isNull() && !form.TimerResize->isActive(); }));

    // The colour stays the window's own: every colour but white gives the same cells.
    TFont& font = form.FontDialog1.Font;
    // The settings go straight into the font dialog's font; the dialog itself is not opened.
    font.Name = face.toStdString();
    // Points at 96 dpi, as with no screen, whatever the test screen's resolution.
    font.Height = options.contains("--em-pixels")
                      ? -ValueOf(options, "--em-pixels").toInt()
                      : -RoundedMulDiv(ValueOf(options, "--size", "10").toInt(), 96, 72);
    // Clears whatever styles the window started with, so that only those in the options remain.
    font.Style = {};
    font.Style.Set(TFontStyle::fsBold, options.contains("--bold"));
    font.Style.Set(TFontStyle::fsItalic, options.contains("--italic"));
    font.Style.Set(TFontStyle::fsUnderline, options.contains("--underline"));
    font.Style.Set(TFontStyle::fsStrikeOut, options.contains("--strikeout"));
    font.Charset = TFontCharset(charset);

    ModalDriver driver;
    // Two dialogs come in this order: the save dialog, then the message that the file is made.
    driver.Then<QFileDialog>(TypeName(path)).Then<QMessageBox>([](QMessageBox* box) {
        QCOMPARE(box->text(), "Fontfile generated!");
        box->button(QMessageBox::Ok)->click();
    });
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    QVERIFY(driver.Done());
    QCOMPARE(driver.Unexpected, QStringList());
}

} // namespace

void CliWindowsTest::sameFileAsTheWindow_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("face"); // empty: no --face, and the window gets sans-serif's
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("charset");     // what --charset stands for in Ondrix's font
    QTest::addColumn<QString>("typed");   // into the save dialog, and given to -o
    QTest::addColumn<QString>("written"); // the file that both create

    // Stands for no --charset in the options. The convert rows carry it only to fill the column,
    // as Tavrel's helper takes no character set.
    const int none = DEFAULT_CHARSET;
    QTest::newRow("convert, defaults") << "convert"
                                       << "" << QStringList() << none << "plain"
                                       << "plain.gdf";
    QTest::newRow("convert, 72 x 40 bold italic")
        << "convert"
        << "Liberation Serif"
        << QStringList{"--height", "72", "--width", "40", "--bold", "--italic"} << none
        << "serif.gdf"
        << "serif.gdf";
    QTest::newRow("convert, 300 and $10 underlined and struck out")
        << "convert"
        << "DejaVu Sans Mono"
        << QStringList{"--height", "300", "--width", "$10", "--underline", "--strikeout"} << none
        << "mono.v2"
        << "mono.v2";
    // Sizes travel as text to both sides, blank and sign included, so the rows with odd numbers
    // compare how each side reads them.
    QTest::newRow("convert, leading blank and -1")
        << "convert"
        << "Liberation Sans" << QStringList{"--height", " 8", "--width", "-1"} << none << "wide.GDF"
        << "wide.GDF";
    // Here font.txt gains .gdf, while convert keeps mono.v2 as typed. An ending .GDF in capitals
    // is kept by both.
    QTest::newRow("generate, defaults") << "generate"
                                        << "" << QStringList() << none << "font.txt"
                                        << "font.txt.gdf";
    QTest::newRow("generate, 14 pt bold italic underlined")
        << "generate"
        << "Liberation Mono" << QStringList{"--size", "14", "--bold", "--italic", "--underline"}
        << none << "FONT.GDF"
        << "FONT.GDF";
    // gdfont gets the character set as a word, the window as the matching number from the charset
    // column.
    QTest::newRow("generate, Cyrillic by name, struck out")
        << "generate"
        << "Liberation Serif" << QStringList{"--size", "12", "--charset", "cyrillic", "--strikeout"}
        << int(RUSSIAN_CHARSET) << "cyr"
        << "cyr.gdf";
    QTest::newRow("generate, 20 pixels per em, Greek by identifier")
        << "generate"
        << "DejaVu Serif" << QStringList{"--em-pixels", "20", "--charset", "greek_charset"}
        << int(GREEK_CHARSET) << "greek.gdf"
        << "greek.gdf";
}

void CliWindowsTest::sameFileAsTheWindow() {
    QFETCH(QString, command);
    QFETCH(QString, face);
    QFETCH(QStringList, options);
    QFETCH(int, charset);
    QFETCH(QString, typed);
    QFETCH(QString, written);

    // Separate folders let both sides use the same file name, and let the listing below show any
    // extra file.
    QTemporaryDir windowDir, cliDir;
    QVERIFY(windowDir.isValid() && cliDir.isValid());
    const QString windowFace =
        face.isEmpty() ? QString::fromStdString(ResolvedFamily("sans-serif")) : face;
    QVERIFY(!windowFace.isEmpty());
    if (command == "convert") {
        SaveWithTavrel(windowFace, options, windowDir.filePath(typed));
    } else {
        GenerateWithOndrix(windowFace, options, charset, windowDir.filePath(typed));
    }
    // A failed check in a helper returns from that helper only, so without this the test would go
    // on to compare a file that may not exist.
    if (QTest::currentTestFailed()) {
        return;
    }

    // The name goes in as typed, so gdfont has to add the extension itself where the row expects
    // one.
    QStringList arguments{command, "-o", cliDir.filePath(typed)};
    if (!face.isEmpty()) {
        arguments << "--face" << face;
    }
    std::vector<std::string> words;
    for (const QString& argument : arguments + options) {
        words.push_back(argument.toStdString());
    }
    const GdfontRun run = RunGdfont(words);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(QString::fromStdString(run.err), QString());

    QCOMPARE(Entries(windowDir.path()), QStringList{written});
    QCOMPARE(Entries(cliDir.path()), QStringList{written});
    const QByteArray fromWindow = ReadFile(windowDir.filePath(written));
    const QByteArray fromCli = ReadFile(cliDir.filePath(written));
    // More than the 16 header bytes: two files without cells would otherwise agree and prove
    // nothing.
    QVERIFY(fromWindow.size() > 16);
    QCOMPARE(fromCli.left(16).toHex(' '), fromWindow.left(16).toHex(' ')); // the header
    // Equal sizes also keep the loop below inside both arrays, as it tests only the length of
    // fromCli.
    QCOMPARE(fromCli.size(), fromWindow.size());
    qsizetype firstDifference = 0;
    while (firstDifference < fromCli.size() &&
           fromCli[firstDifference] == fromWindow[firstDifference]) {
        ++firstDifference;
    }
    QVERIFY2(firstDifference == fromCli.size(),
             qPrintable(QString("the files differ from byte %1 on").arg(firstDifference)));
}

int main(int argc, char** argv) {
    BareApplication application(argc, argv);
    // Each row's window goes away while more rows may follow, and by default Qt quits the
    // application when the last window closes.
    application.setQuitOnLastWindowClosed(false);
    CliWindowsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_cli_windows.moc"
