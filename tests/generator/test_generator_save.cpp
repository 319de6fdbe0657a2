/*
 * Drives the generator's window through whole saves and checks the message box, the buttons and
 * the file that each one leaves. Generate() clicks the button, answers the save dialog and the
 * box, and returns what it saw in a Run; the Verify helpers compare that Run with the outcome a
 * test expects. A test that needs another font sets it on the form before the click, and written
 * files are loaded again with GdFont. A slot ending in _data supplies the rows for the slot of the
 * same name.
 */
#include "../converter/FixtureFonts.h"
#include "BareApplication.h"
#include "DamagedFont.h"
#include "FormTestSupport.h"
#include "GeneratorTestSupport.h"
#include "ModalDialogs.h"
#include "SpareFont.h"

#include "TestFiles.h"
#include "generator/core/CellMeasure.h"
#include "platform/widgets/TApplication.h"
#include "text/FontFamilies.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <sys/stat.h>

using namespace gdf::gdfont;
using namespace gdf::text;
using namespace gdf::platform;
using namespace gdf::generator;

class GenerateFontFileTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void fileGetsTheHeaderAndTheForcedName_data();
    void fileGetsTheHeaderAndTheForcedName();
    void nextSaveOpensInTheLastSaveFolder();
    void failedSaveLeavesTheLastSaveFolder();
    void cancelWritesNothing();
    void existingFileIsReplacedWithoutAQuestion();
    void whiteInkGivesEmptyCells_data();
    void whiteInkGivesEmptyCells();
    void faceWithoutGlyphsWarns();
    void sizeTooSmallWarnsAndSuggestsASizeThatDraws();
    void underlineIsPartOfEveryCell();
    void unwritableFolderShowsTheError();
    void damagedFaceShowsTheErrorAndWritesNothing_data();
    void damagedFaceShowsTheErrorAndWritesNothing();
    void closeDuringGenerationWaitsForTheEnd();
};

namespace {

// What one click on "Generate fontfile" showed.
struct Run {
    QString dialogTitle;
    QStringList nameFilters;
    QString proposedName;
    QString folder; // where the save dialog opened
    ShownBox box;
    // This and the next are read while the message box is still open, which a check after the
    // click could not see.
    bool buttonsEnabledAtBox = false;
    bool formVisibleAtBox = false;
    QStringList unexpected;
};

// Clicks "Generate fontfile", types path into the save dialog and presses OK on
// the one message box that follows.
Run Generate(TForm1& form, const QString& path) {
    // The answers are queued before the click, because Done() is asked as soon as the click
    // returns: by then both dialogs must have come and gone.
    Run run;
    ModalDriver driver;
    driver
        .Then<QFileDialog>([&run, path](QFileDialog* dialog) {
            run.dialogTitle = dialog->windowTitle();
            run.nameFilters = dialog->nameFilters();
            auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit");
            // Read before setText() below replaces it with the path.
            run.proposedName = edit->text();
            run.folder = dialog->directory().absolutePath();
            edit->setText(path);
            QTest::keyClick(edit, Qt::Key_Return);
        })
        .Then<QMessageBox>([&run, &form](QMessageBox* box) {
            run.buttonsEnabledAtBox = form.Button1->isEnabled() && form.Button2->isEnabled();
            run.formVisibleAtBox = form.isVisible();
            NoteAndPressOk(run.box)(box);
        });
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    // Noted in the result instead of checked here: QVERIFY returns without a value, which a
    // function returning a Run cannot do. VerifySuccess and VerifyNoInkWarning fail on any entry.
    if (!driver.Done()) {
        run.unexpected << "not every dialog was shown";
    }
    QTest::qWait(20); // a box that comes late still counts
    run.unexpected << driver.Unexpected;
    return run;
}

// Measures the font over all codes on a bitmap of its own, so the expected cell size does not come
// from the file under test. A file holds 224 cells, the first for code 32, so the last is for code
// 255.
GdFontHeader HeaderOf(const TFont& font) {
    TBitmap bitmap;
    bitmap.Canvas().Font = font;
    const TCellSize cell = MeasureCell(bitmap.Canvas(), AllCodes());
    return {224, 32, cell.Width, cell.Height};
}

// While the success box is open the buttons are still disabled, and they must be enabled again
// once it is closed. That is why the state at the box and the state now are checked separately.
void VerifySuccess(const Run& run, const TForm1& form) {
    QCOMPARE(run.unexpected, QStringList());
    QCOMPARE(run.box.text, "Fontfile generated!");
    QCOMPARE(run.box.caption, "Ondrix");
    QCOMPARE(run.box.icon, QMessageBox::Information);
    QCOMPARE(run.box.buttons, QMessageBox::Ok);
    QVERIFY(!run.buttonsEnabledAtBox);
    QVERIFY(form.Button1->isEnabled());
    QVERIFY(form.Button2->isEnabled());
}

// The bytes of ink in all the cells of a file.
int InkBytes(const GdFont& font) {
    int ink = 0;
    for (int i = 0; i < 224; ++i) {
        for (uint8_t byte : font.Cell(i)) {
            // The comparison adds 1 for a byte that is not zero, whatever its value. With one byte
            // per pixel this counts the ink pixels.
            ink += byte != 0;
        }
    }
    return ink;
}

// The file was written, so the box is a warning where "Fontfile generated!" would be.
void VerifyNoInkWarning(const Run& run, const TForm1& form, const QString& why) {
    QCOMPARE(run.unexpected, QStringList());
    // The first paragraph is the same for each cause; why is the second, after the blank line.
    QCOMPARE(run.box.text,
             "The font file was written, but none of its 224 characters has any ink.\n\n" + why);
    QCOMPARE(run.box.caption, "Ondrix");
    QCOMPARE(run.box.icon, QMessageBox::Warning);
    QCOMPARE(run.box.buttons, QMessageBox::Ok);
    QVERIFY(form.Button1->isEnabled());
    QVERIFY(form.Button2->isEnabled());
}

} // namespace

void GenerateFontFileTest::initTestCase() {
    Application->SetTitle("Ondrix");
}

// The ending counts in either case and is kept as typed; after another ending .gdf is added, not
// put in its place. The last row has its dot in the folder's name, which is no ending of the file,
// so font still becomes font.gdf.
void GenerateFontFileTest::fileGetsTheHeaderAndTheForcedName_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");
    QTest::newRow("font.gdf") << "font.gdf"
                              << "font.gdf";
    QTest::newRow("FONT.GDF") << "FONT.GDF"
                              << "FONT.GDF";
    QTest::newRow("font.txt") << "font.txt"
                              << "font.txt.gdf";
    QTest::newRow("a folder my.fonts, a file font") << "my.fonts/font"
                                                    << "my.fonts/font.gdf";
}

void GenerateFontFileTest::fileGetsTheHeaderAndTheForcedName() {
    QFETCH(QString, typed);
    QFETCH(QString, written);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir("my.fonts"));
    const auto form = ShownForm();
    QVERIFY(form);
    const Run run = Generate(*form, dir.filePath(typed));
    VerifySuccess(run, *form);
    QCOMPARE(run.dialogTitle, "Save GD-Font");
    QCOMPARE(run.nameFilters, QStringList{"GD Font (*.gdf)"});
    QCOMPARE(run.proposedName, "MS Sans Serif.gdf");

    const QString file = dir.filePath(written);
    const GdFontHeader header = HeaderOf(form->FontDialog1.Font);
    QCOMPARE(GdFont::Load(file.toStdString()).Header(), header);
    // Four header numbers of 4 bytes each, then one byte per pixel: cells of 10 x 16 would make 16
    // + 224 * 160 = 35856 bytes.
    QCOMPARE(QFileInfo(file).size(), 16 + 224 * header.w * header.h);
    // The count 224 (0xE0) and the first code 32 (0x20), lowest byte first.
    QCOMPARE(ReadFile(file).left(8), QByteArray::fromHex("e000000020000000"));
    QStringList files = Entries(dir.path()) + Entries(dir.filePath("my.fonts"));
    // The folder my.fonts and the one font file, wherever it went: for font.gdf two entries in dir
    // and none in my.fonts, for the last row one in each.
    QCOMPARE(files.size(), 2);
}

// The save dialog opens in the folder of the run's last save, proposing the face's name.
void GenerateFontFileTest::nextSaveOpensInTheLastSaveFolder() {
    QTemporaryDir first, second;
    const auto form = ShownForm();
    QVERIFY(form);
    VerifySuccess(Generate(*form, first.filePath("a.gdf")), *form);
    form->FontDialog1.Font.Name = "DejaVu Serif";
    Run run = Generate(*form, second.filePath("b.gdf"));
    VerifySuccess(run, *form);
    // The folder is noted when the dialog opens, before the path is typed, so this run shows the
    // folder of the save before it.
    QCOMPARE(run.folder, first.path());
    QCOMPARE(run.proposedName, "DejaVu Serif.gdf");
    run = Generate(*form, second.filePath("c.gdf"));
    QCOMPARE(run.folder, second.path());
    QCOMPARE(Entries(second.path()), (QStringList{"b.gdf", "c.gdf"}));
}

// A save that failed (a name that is a named pipe's, which no font file replaces) leaves the
// next dialog in the folder of the last save that worked.
void GenerateFontFileTest::failedSaveLeavesTheLastSaveFolder() {
    QTemporaryDir worked, failed;
    const QString pipe = failed.filePath("pipe.gdf");
    QCOMPARE(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const auto form = ShownForm();
    QVERIFY(form);
    VerifySuccess(Generate(*form, worked.filePath("a.gdf")), *form);
    Run run = Generate(*form, pipe);
    QCOMPARE(run.folder, worked.path());
    QCOMPARE(run.unexpected, QStringList());
    QCOMPARE(run.box.icon, QMessageBox::Critical);
    QVERIFY2(run.box.text.contains('"' + pipe + '"'), qPrintable(run.box.text));
    // The failed save went to the other folder, so a dialog that opens in the first one shows that
    // the failure did not move it. This save succeeds in the other folder, and the next dialog
    // follows it there.
    run = Generate(*form, failed.filePath("b.gdf"));
    QCOMPARE(run.folder, worked.path());
    VerifySuccess(run, *form);
    QCOMPARE(Generate(*form, worked.filePath("c.gdf")).folder, failed.path());
}

void GenerateFontFileTest::cancelWritesNothing() {
    QTemporaryDir dir;
    const auto form = ShownForm();
    QVERIFY(form);
    ModalDriver driver;
    driver.Then<QFileDialog>([](QFileDialog* dialog) { dialog->reject(); });
    QTest::mouseClick(form->Button1, Qt::LeftButton);
    QVERIFY(driver.Done());
    QTest::qWait(20); // a box that comes late still counts
    QCOMPARE(driver.Unexpected, QStringList());
    QVERIFY(form->Button1->isEnabled());
    QVERIFY(form->Button2->isEnabled());
    QCOMPARE(Entries(dir.path()), QStringList());
}

void GenerateFontFileTest::existingFileIsReplacedWithoutAQuestion() {
    QTemporaryDir dir;
    const QString file = dir.filePath("font.gdf");
    // A question about replacing the file would be taken for the result box, and VerifySuccess
    // would fail on its text.
    QVERIFY(WriteFile(file, QByteArray(300000, '\x07')));
    const auto form = ShownForm();
    QVERIFY(form);
    const Run run = Generate(*form, file);
    VerifySuccess(run, *form);
    const GdFont font = GdFont::Load(file.toStdString());
    QCOMPARE(font.Header(), HeaderOf(form->FontDialog1.Font));
    QCOMPARE(Entries(dir.path()), QStringList{"font.gdf"});
}

void GenerateFontFileTest::whiteInkGivesEmptyCells_data() {
    QTest::addColumn<TColor>("color");
    QTest::newRow("white") << clWhite;
    // clWindow names a system colour rather than white itself, so it has to be turned into its
    // real colour before it can be found to be white.
    QTest::newRow("a system colour that is white") << clWindow;
}

void GenerateFontFileTest::whiteInkGivesEmptyCells() {
    QFETCH(TColor, color);
    QTemporaryDir dir;
    const auto form = ShownForm();
    QVERIFY(form);
    // The form's own colour gives the reference file: equal headers show that the white cells keep
    // their size, and its ink shows that the face does draw.
    VerifySuccess(Generate(*form, dir.filePath("black.gdf")), *form);
    form->FontDialog1.Font.Color = color;
    const Run run = Generate(*form, dir.filePath("white.gdf"));
    VerifyNoInkWarning(run, *form,
                       "The font colour is white, and a GD font file keeps as ink only what is "
                       "not white, so every cell is empty. Choose another colour and generate the "
                       "file again.");

    const GdFont black = GdFont::Load(dir.filePath("black.gdf").toStdString());
    const GdFont white = GdFont::Load(dir.filePath("white.gdf").toStdString());
    QCOMPARE(white.Header(), black.Header());
    QVERIFY(InkBytes(black) > 0);
    QCOMPARE(InkBytes(white), 0);
}

// A face that has nothing to draw for the codes 32 to 255, its missing-glyph shape empty.
void GenerateFontFileTest::faceWithoutGlyphsWarns() {
    QVERIFY(AddFixtureFont("GdfBlank.ttf"));
    QTemporaryDir dir;
    const auto form = ShownForm();
    QVERIFY(form);
    form->FontDialog1.Font.Name = "Gdf Blank";
    // Black rules out the white-ink message, so the missing glyphs are left as the cause.
    form->FontDialog1.Font.Color = clBlack;
    const Run run = Generate(*form, dir.filePath("blank.gdf"));
    VerifyNoInkWarning(run, *form,
                       "The face \"Gdf Blank\" has no glyph for the codes 32 to 255 in code page "
                       "1252, so nothing was drawn. Choose another face or script and generate "
                       "the file again.");
    const GdFont blank = GdFont::Load(dir.filePath("blank.gdf").toStdString());
    QCOMPARE(blank.Header(), HeaderOf(form->FontDialog1.Font));
    // Cells of no size would have no ink either, so the size is checked before the ink.
    QVERIFY(blank.Header().w > 0 && blank.Header().h > 0);
    QCOMPARE(InkBytes(blank), 0);
}

// The face has glyphs for the codes, but none of them draws a pixel at 1 point; at the size
// the box suggests they do.
void GenerateFontFileTest::sizeTooSmallWarnsAndSuggestsASizeThatDraws() {
    AddFontFile("/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf");
    QTemporaryDir dir;
    const auto form = ShownForm();
    QVERIFY(form);
    TFont& font = form->FontDialog1.Font;
    font.Name = "Noto Color Emoji";
    font.Style = {};
    font.SetSize(1);
    const Run run = Generate(*form, dir.filePath("emoji1.gdf"));
    VerifyNoInkWarning(run, *form,
                       "The face \"Noto Color Emoji\" draws no ink at size 1: the size is too "
                       "small for it. It draws at size 2; choose that size or a larger one and "
                       "generate the file again.");
    QCOMPARE(InkBytes(GdFont::Load(dir.filePath("emoji1.gdf").toStdString())), 0);

    // Follows the box's advice: the size it names must draw ink.
    font.SetSize(2);
    VerifySuccess(Generate(*form, dir.filePath("emoji2.gdf")), *form);
    QVERIFY(InkBytes(GdFont::Load(dir.filePath("emoji2.gdf").toStdString())) > 0);
}

// The line runs across each character's advance, the space's included.
void GenerateFontFileTest::underlineIsPartOfEveryCell() {
    QTemporaryDir dir;
    const auto form = ShownForm();
    QVERIFY(form);
    form->FontDialog1.Font.Style = {};
    VerifySuccess(Generate(*form, dir.filePath("plain.gdf")), *form);
    form->FontDialog1.Font.Style = TFontStyle::fsUnderline;
    VerifySuccess(Generate(*form, dir.filePath("underlined.gdf")), *form);

    const GdFont plain = GdFont::Load(dir.filePath("plain.gdf").toStdString());
    const GdFont underlined = GdFont::Load(dir.filePath("underlined.gdf").toStdString());
    // The line must not enlarge the cell: with equal headers, pixel x, y of one file can be
    // compared with the same pixel of the other.
    QCOMPARE(underlined.Header(), plain.Header());
    const int w = plain.Header().w, h = plain.Header().h;
    QList<int> lineRows;
    for (int y = 0; y < h; ++y) {
        // Cell 0 is the space, blank without the underline, so ink in its left column can come
        // from the line alone. The rows found here are then expected under every character.
        QCOMPARE(plain.Pixel(0, 0, y), uint8_t(0));
        if (underlined.Pixel(0, 0, y)) {
            lineRows << y;
        }
    }
    QVERIFY(!lineRows.isEmpty());
    QVERIFY(lineRows.last() < h);

    TBitmap bitmap;
    bitmap.Canvas().Font = form->FontDialog1.Font;
    for (int i = 0; i < 224; ++i) {
        // The line is as long as the character's advance, but the file holds no pixels past the
        // cell: an advance of 12 in a cell 10 wide is checked for x from 0 to 9.
        const int advance = std::min(w, bitmap.Canvas().TextWidth(std::string(1, char(32 + i))));
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                if (plain.Pixel(i, x, y)) {
                    QVERIFY(underlined.Pixel(i, x, y));
                }
                if (lineRows.contains(y) && x < advance) {
                    QVERIFY2(underlined.Pixel(i, x, y), qPrintable(QString::number(32 + i)));
                }
            }
        }
    }
}

// Below a regular file no one can create a file, root included.
void GenerateFontFileTest::unwritableFolderShowsTheError() {
    QTemporaryDir dir;
    QVERIFY(WriteFile(dir.filePath("plain"), "not a folder"));
    const QString target = dir.filePath("plain/font.gdf");
    const auto form = ShownForm();
    QVERIFY(form);
    const Run run = Generate(*form, target);
    QCOMPARE(run.unexpected, QStringList());
    QCOMPARE(run.box.icon, QMessageBox::Critical);
    QCOMPARE(run.box.caption, "Ondrix");
    QVERIFY2(run.box.text.contains('"' + target + '"'), qPrintable(run.box.text));
    QVERIFY2(run.box.text.contains("Not a directory"), qPrintable(run.box.text));
    // Unlike at the success box, the buttons are already enabled when the error is shown.
    QVERIFY(run.buttonsEnabledAtBox);
    QVERIFY(form->Button1->isEnabled());
    QVERIFY(form->Button2->isEnabled());
    QCOMPARE(Entries(dir.path()), QStringList{"plain"});
}

void GenerateFontFileTest::damagedFaceShowsTheErrorAndWritesNothing_data() {
    AddDamageRows();
}

void GenerateFontFileTest::damagedFaceShowsTheErrorAndWritesNothing() {
    QFETCH(int, damage);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const SpareFont spare;
    QVERIFY(spare.Added());
    const QString file = QString::fromStdString(spare.Path());
    // Added() is checked while the file is still whole; the damage follows, before the form is
    // given the face.
    QVERIFY(DamageFont(file, Damage(damage)));
    const auto form = ShownForm();
    QVERIFY(form);
    form->FontDialog1.Font.Name = "Gdf Spare";
    const Run run = Generate(*form, dir.filePath("font.gdf"));
    QCOMPARE(run.unexpected, QStringList());
    QCOMPARE(run.box.icon, QMessageBox::Critical);
    QCOMPARE(run.box.caption, "Ondrix");
    QVERIFY2(run.box.text.contains("\"Gdf Spare\""), qPrintable(run.box.text));
    QVERIFY2(run.box.text.contains('"' + file + '"'), qPrintable(run.box.text));
    QVERIFY2(run.box.text.contains(reason), qPrintable(run.box.text));
    QVERIFY(form->Button1->isEnabled());
    QVERIFY(!QFile::exists(dir.filePath("font.gdf")));
}

// The window's close button during generation: the file is finished and
// reported before the window closes.
void GenerateFontFileTest::closeDuringGenerationWaitsForTheEnd() {
    QTemporaryDir dir;
    const auto form = ShownForm();
    QVERIFY(form);
    // Asks the form to close as soon as the watched button is disabled, the sign that generation
    // has begun. The filter returns false, so the event still reaches the button.
    struct CloseOnDisable : QObject {
        QWidget* form;
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (event->type() == QEvent::EnabledChange &&
                !static_cast<QWidget*>(watched)->isEnabled()) {
                // Queued, so close() runs later from the event loop and not inside the button's
                // own change event.
                QMetaObject::invokeMethod(form, &QWidget::close, Qt::QueuedConnection);
            }
            return false;
        }
    } closer;
    // closer is declared after form and so is destroyed first; Qt then drops it as a filter.
    closer.form = form.get();
    form->Button1->installEventFilter(&closer);

    const Run run = Generate(*form, dir.filePath("font.gdf"));
    // The close was asked for when the button was disabled, yet the form must still be visible at
    // the box; it goes once the box is answered.
    QVERIFY(run.formVisibleAtBox);
    VerifySuccess(run, *form);
    QCOMPARE(GdFont::Load(dir.filePath("font.gdf").toStdString()).Header(),
             HeaderOf(form->FontDialog1.Font));
    QTRY_VERIFY(!form->isVisible());
}

int main(int argc, char** argv) {
    BareApplication application(argc, argv);
    GenerateFontFileTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_generator_save.moc"
