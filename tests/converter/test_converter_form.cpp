/*
 * Runs the converter's window as a user would, with keys, clicks, list picks, dropped files and a
 * few direct handler calls, and checks what the window then holds. A change to a control leads to
 * a posted rebuild, so the tests send the input, let the event loop run until the rebuild has been
 * handled, and then look at the cells and the preview. The expected cells come from a separate
 * rendering of settings the test wrote down itself, and the preview is compared with the window's
 * own cells at computed grid places. The checks share the starting state of a 742 x 222 preview,
 * 12 x 24 cells and the first face of the list. Input sent before the window is active, or counts
 * taken before its start-up events have run, would make the results depend on timing.
 */
#include "BareApplication.h"
#include "BitmapImages.h"
#include "FormTestSupport.h"
#include "SpareFont.h"

#include "DamagedFont.h"
#include "DropFiles.h"
#include "MarkedTexts.h"

#include "TestFiles.h"
#include "codepage/CodePage.h"
#include "converter/app/RightNowText.h"
#include "converter/core/TestTexts.h"
#include "platform/widgets/FormFont.h"
#include "platform/widgets/TApplication.h"
#include "platform/widgets/TImage.h"
#include "platform/widgets/TSpeedButton.h"
#include "platform/widgets/TfrxComboBox.h"
#include "platform/widgets/TfrxFontComboBox.h"
#include "text/FontFamilies.h"

#include <QComboBox>
#include <QDateTime>
#include <QFile>
#include <QFontInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>

#include <functional>

using namespace gdf::gdfont;
using namespace gdf::text;
using namespace gdf::platform;
using namespace gdf::converter;

// Holds no state of its own: the test functions build a new TForm1, so one test's changes to the
// controls don't reach the next. Qt Test pairs a slot whose name ends in _data with the slot of
// the same name without it and runs the latter once per table row, so the two have to be renamed
// together.
class ConverterFormTest : public QObject {
    Q_OBJECT

private slots:
    void startUpState();
    void controlsStandWhereTheLayoutSays_data();
    void controlsStandWhereTheLayoutSays();
    void tabOrder();
    void shortcutsWorkWhereverTheFocusIs_data();
    void shortcutsWorkWhereverTheFocusIs();
    void saveShortcutWaitsForSizesThatCanBeSaved();
    void tooltipsNameTheShortcuts();
    void typedFaceNameGoesOnThroughSpaces_data();
    void typedFaceNameGoesOnThroughSpaces();
    void everyChangeRebuilds_data();
    void everyChangeRebuilds();
    void sizeTextsThatAreNoNumbersDisableSave_data();
    void sizeTextsThatAreNoNumbersDisableSave();
    void heightsTypedDigitByDigitShowNoError_data();
    void heightsTypedDigitByDigitShowNoError();
    void longTestTextIsReadInTheCodePage();
    void vanishedFaceShowsTheErrorAndTheWindowGoesOn();
    void damagedFaceShowsTheErrorAndSaveStaysDisabled_data();
    void damagedFaceShowsTheErrorAndSaveStaysDisabled();
    void droppedFontFileIsListedAndChosen();
    void droppedFileThatIsNoFontChangesNothing();
    void closeReleasesTheCellsAndALateRebuildIsHarmless();
    void textsTheUserReadsGoThroughTranslation();
};

namespace {

// What the window starts with: the first face of its list, the design sizes and no toggles.
CellSettings StartSettings(const TForm1& form) {
    CellSettings settings;
    // The face is read from item 0 of the list and not from the box's current text, so the answer
    // stays the start-up face even after a test has picked another one. Tests rely on this when
    // they call the function after their change and then overwrite one field.
    settings.Face = form.frxFontComboBox1->itemText(0).toStdString();
    settings.Height = 24;
    settings.Width = 12;
    return settings;
}

// The cells one rebuild from the settings the test itself made gives.
void CompareWithOneRebuild(const TForm1& form, const CellSettings& settings) {
    // Renders into a list of its own, so the window's cells are compared with a result that no
    // earlier change of the window could have influenced. The window must still hold its cells,
    // since Cells() is null once it has been closed. A failing QCOMPARE leaves this helper and
    // marks the test as failed, but the caller goes on.
    TCellList fresh = CreateCells();
    RenderCells(settings, fresh);
    for (size_t k = 0; k < fresh.size(); ++k) {
        QCOMPARE(ImageOf(*form.Cells()->at(k)), ImageOf(*fresh[k]));
    }
}

// Every cell stands in the preview's grid where a 742-wide preview puts 12 x 24 cells.
void CompareGridWithCells(const TForm1& form) {
    const QImage& picture = form.Image1->Picture();
    for (int k = 0; k < CellCount; ++k) {
        // The first cell stands 10 pixels in from the left and the top, 60 cells go to a row, and
        // a row takes 29 pixels: 24 of cell and 5 of gap. Cell 61 is thus the second of the second
        // row, at x = 10 + 1 * 12 = 22 and y = 10 + 1 * 29 = 39.
        const QPoint at(10 + k % 60 * 12, 10 + k / 60 * 29);
        QCOMPARE(Region(picture, at, QSize(12, 24)), CellImage(form, FirstCode + k));
    }
}

// Shows the window, makes it the active one and lets it handle what showing it posted.
bool ShowActive(TForm1& form) {
    form.show();
    QApplication::setActiveWindow(&form);
    // The wait ends with false when the window has not become active in time; the callers pass
    // that to QVERIFY, so a test stops there and sends no keys to a window without the focus.
    if (!QTest::qWaitForWindowActive(&form)) {
        return false;
    }
    // A rebuild still waiting from the showing would otherwise be handled after a test has made
    // its RebuildCounter and be counted as the answer to the test's own input.
    QCoreApplication::processEvents();
    return true;
}

// Tells whether the picture shows nothing but background. The mask drops the alpha byte, so white
// counts as white whatever its alpha, and a picture without pixels counts as white too.
bool AllWhite(const QImage& picture) {
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if ((picture.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) {
                return false;
            }
        }
    }
    return true;
}

} // namespace

void ConverterFormTest::startUpState() {
    // The form writes the current time into its second test text while it is built. Taking the
    // text before and after gives two accepted values, so the test still passes when the clock
    // moves on during the construction.
    const QString before = RightNowText(QDateTime::currentDateTime(), QLocale());
    TForm1 form;
    const QString after = RightNowText(QDateTime::currentDateTime(), QLocale());

    QCOMPARE(form.windowTitle(), "Tavrel");
    QCOMPARE(Application->Title(), "Tavrel");
    QCOMPARE(form.frxFontComboBox1->currentIndex(), 0);
    QCOMPARE(form.frxFontComboBox1->Text(), QString::fromStdString(FontFamilies().front().Name));
    QCOMPARE(form.TestStrComboBox->Text(), "The quick brown fox jumped over the lazy dog");
    QCOMPARE(form.TestStrComboBox->count(), 2);
    const QString rightNow = form.TestStrComboBox->itemText(1);
    QVERIFY2(rightNow == before || rightNow == after, qPrintable(rightNow));
    QCOMPARE(form.HeightComboBox->Text(), "24");
    // The starting sizes are plain text in the box: no list item is chosen, although the text
    // reads 24.
    QCOMPARE(form.HeightComboBox->ItemIndex(), -1);
    QCOMPARE(form.CharWidthComboBox->Text(), "12");
    QCOMPARE(form.CharWidthComboBox->ItemIndex(), -1);
    for (const TSpeedButton* toggle :
         {form.BoldButton, form.ItalButton, form.UnderlineButton, form.StrikeoutButton}) {
        QVERIFY(!toggle->Down());
    }
    QVERIFY(form.SpeedButton1->isEnabled());

    QCOMPARE(form.Cells()->size(), size_t(CellCount));
    for (const auto& cell : *form.Cells()) {
        QCOMPARE(cell->Width(), 12);
        QCOMPARE(cell->Height(), 24);
    }
    // First the cells are checked against a fresh rendering, then the picture against the cells.
    // Together the two steps tie the preview to the settings, and a failure shows which half went
    // wrong.
    CompareWithOneRebuild(form, StartSettings(form));
    QCOMPARE(form.Image1->Picture().size(), QSize(742, 222));
    CompareGridWithCells(form);
    // The test text's first letter at the start of its row.
    QCOMPARE(Region(form.Image1->Picture(), QPoint(10, 155), QSize(12, 24)), CellImage(form, 'T'));
}

void ConverterFormTest::controlsStandWhereTheLayoutSays_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("place"); // relative to Panel1, or to the window for the two parts
    QTest::addColumn<QString>("caption");
    // clang-format off
    QTest::newRow("Panel1") << "Panel1" << QRect(0, 0, 742, 73) << "";
    // The preview begins at y = 73, where the 73 pixels of Panel1 end, and its 742 x 222 is the
    // size the grid checks count on.
    QTest::newRow("Image1") << "Image1" << QRect(0, 73, 742, 222) << "";
    // The labels end 7 pixels before their boxes and stand 3 pixels lower: here 8 + 41 = 49
    // against the box's 56, and 16 against 13. Moving a box means moving its label's row as well.
    QTest::newRow("Label1") << "Label1" << QRect(8, 16, 41, 13) << "Font";
    QTest::newRow("frxFontComboBox1") << "frxFontComboBox1" << QRect(56, 13, 201, 19) << "";
    // The four toggles are 23 wide and stand 24 apart, which leaves one pixel between neighbours:
    // 264 + 23 = 287, and the next starts at 288.
    QTest::newRow("BoldButton") << "BoldButton" << QRect(264, 11, 23, 22) << "B";
    QTest::newRow("ItalButton") << "ItalButton" << QRect(288, 11, 23, 22) << "I";
    QTest::newRow("UnderlineButton") << "UnderlineButton" << QRect(312, 11, 23, 22) << "U";
    QTest::newRow("StrikeoutButton") << "StrikeoutButton" << QRect(336, 11, 23, 22) << "S";
    QTest::newRow("Label2") << "Label2" << QRect(368, 16, 49, 13) << "Height";
    QTest::newRow("HeightComboBox") << "HeightComboBox" << QRect(424, 13, 49, 19) << "";
    QTest::newRow("Label3") << "Label3" << QRect(480, 16, 57, 13) << "Char Width";
    QTest::newRow("CharWidthComboBox") << "CharWidthComboBox" << QRect(544, 13, 49, 19) << "";
    QTest::newRow("SpeedButton1") << "SpeedButton1" << QRect(616, 11, 97, 22) << "Save to File";
    QTest::newRow("Label4") << "Label4" << QRect(8, 42, 41, 13) << "Preview";
    QTest::newRow("TestStrComboBox") << "TestStrComboBox" << QRect(56, 39, 617, 19) << "";
    QTest::newRow("SpeedButton2") << "SpeedButton2" << QRect(689, 38, 23, 22) << "";
    // clang-format on
}

void ConverterFormTest::controlsStandWhereTheLayoutSays() {
    QFETCH(QString, name);
    QFETCH(QRect, place);
    QFETCH(QString, caption);
    TForm1 form;
    // Controls are found by their object names, so a control that loses or changes its name fails
    // at the next line before its place is looked at.
    const QWidget* control = form.findChild<QWidget*>(name);
    QVERIFY(control);
    QCOMPARE(control->geometry(), place);
    // The casts give null for other kinds of widget. Panels, boxes and the image are therefore
    // checked for their place alone, and their caption column stays empty.
    if (const auto* label = qobject_cast<const QLabel*>(control)) {
        QCOMPARE(label->text(), caption);
        QCOMPARE(label->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
        QCOMPARE(label->font(), FormFont());
        // QFontInfo names the family the system really draws with, while the font compared above
        // is the one that was asked for. The line fails on a system that substitutes some other
        // family.
        QCOMPARE(QFontInfo(label->font()).family(), "Liberation Sans"); // for MS Sans Serif
    }
    if (const auto* button = qobject_cast<const TSpeedButton*>(control)) {
        QCOMPARE(button->text(), caption);
        QVERIFY(button->autoRaise());
        // The length of the caption tells the toggles from the other buttons: "B" has one
        // character and must be checkable, while "Save to File" with 12 and the empty caption with
        // none must not be.
        QCOMPARE(button->isCheckable(), caption.size() == 1);
    }
}

namespace {

// The places the focus takes in Tab order, from the start.
QList<QWidget*> FocusPlaces(const TForm1& form) {
    // Index 0 is where the focus starts, and index n is where n presses of Tab lead. The shortcut
    // test uses its tabs column as an index into this list, so its row names have to keep the same
    // order.
    return {form.frxFontComboBox1, form.HeightComboBox, form.CharWidthComboBox,
            form.TestStrComboBox};
}

// The buttons whose shortcut toggles them, and the other two with the dialog each opens.
TSpeedButton* ToggleOf(const TForm1& form, const QString& name) {
    return form.findChild<TSpeedButton*>(name);
}

} // namespace

// Only the face, the two sizes and the test text take the focus, in this order; the buttons
// are reached by their shortcuts.
void ConverterFormTest::tabOrder() {
    TForm1 form;
    QVERIFY(ShowActive(form));
    const QList<QWidget*> places = FocusPlaces(form);
    QCOMPARE(QApplication::focusWidget(), places[0]);
    // The loop runs one step past the last place to check that Tab wraps round: with four places,
    // i = 4 gives 4 % 4 = 0, the face box again.
    for (int i = 1; i <= places.size(); ++i) {
        PressKey(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), places[i % places.size()]);
    }
    // The forward loop ended on place 0, so the first step back must wrap to place 3, and the last
    // one returns to place 0. Qt reports Shift+Tab as a key of its own, Key_Backtab.
    for (int i = places.size() - 1; i >= 0; --i) {
        PressKey(Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), places[i]);
    }
}

void ConverterFormTest::shortcutsWorkWhereverTheFocusIs_data() {
    QTest::addColumn<int>("tabs");     // from the face box, where the focus starts
    QTest::addColumn<QString>("keys"); // as QKeySequence reads them
    QTest::addColumn<QString>("toggle");
    QTest::addColumn<QString>("dialog"); // the caption of the dialog the keys open
    const QStringList places = {"face", "height", "width", "test text"};
    // A row names either the button it toggles or the dialog it opens and leaves the other empty.
    // The test takes its branch from whichever is filled.
    const std::tuple<const char*, const char*, const char*> shortcuts[] = {
        {"Ctrl+B", "BoldButton", ""},      {"Ctrl+I", "ItalButton", ""},
        {"Ctrl+U", "UnderlineButton", ""}, {"Ctrl+T", "StrikeoutButton", ""},
        {"Ctrl+S", "", "Save Font To"},    {"F1", "", "About"}};
    // Crosses the four focus places with the six shortcuts, which makes 24 rows with names such as
    // "Ctrl+B in the face box".
    for (int tabs = 0; tabs < places.size(); ++tabs) {
        for (const auto& [keys, toggle, dialog] : shortcuts) {
            QTest::addRow("%s in the %s box", keys, qPrintable(places[tabs]))
                << tabs << keys << toggle << dialog;
        }
    }
}

// Each key does its button's job wherever the focus is, and the text of the box with the
// focus stays as it was (Ctrl+U deletes a line edit's text, elsewhere).
void ConverterFormTest::shortcutsWorkWhereverTheFocusIs() {
    QFETCH(int, tabs);
    QFETCH(QString, keys);
    QFETCH(QString, toggle);
    QFETCH(QString, dialog);
    TForm1 form;
    QVERIFY(ShowActive(form));
    for (int i = 0; i < tabs; ++i) {
        PressKey(Qt::Key_Tab);
    }
    // If the focus is on something other than a combo box the cast gives null, and the comparison
    // below ends the test before the pointer is used.
    auto* focused = qobject_cast<QComboBox*>(QApplication::focusWidget());
    QCOMPARE(focused, FocusPlaces(form)[tabs]);
    const QString text = focused->currentText();
    RebuildCounter counter(&form);

    QString caption;
    ModalDriver driver;
    // The step has to be in place before the keys are sent, because the dialog they open is modal
    // and waits to be closed. Rows for toggles register no step, so a dialog appearing there ends
    // up in Unexpected.
    if (!dialog.isEmpty()) {
        driver.Then<QDialog>([&caption](QDialog* opened) {
            caption = opened->windowTitle();
            opened->reject();
        });
    }
    QTest::keySequence(focused, QKeySequence(keys));
    if (!toggle.isEmpty()) {
        // The key's effect arrives through the event loop, so both the button's state and the
        // rebuild are waited for. The cells are compared after the rebuild has been counted, since
        // until then they still show the old settings.
        QTRY_VERIFY(ToggleOf(form, toggle)->Down());
        QTRY_COMPARE(counter.Count, 1);
        CellSettings settings = StartSettings(form);
        // The comparisons set exactly the flag of the row's button and leave the other three
        // false, so a shortcut that also switched a second toggle would give different cells.
        settings.Bold = toggle == "BoldButton";
        settings.Italic = toggle == "ItalButton";
        settings.Underline = toggle == "UnderlineButton";
        settings.Strikeout = toggle == "StrikeoutButton";
        CompareWithOneRebuild(form, settings);
    }
    QTRY_VERIFY(driver.Done());
    QCOMPARE(driver.Unexpected, QStringList());
    QCOMPARE(caption, dialog);
    QCOMPARE(focused->currentText(), text);
    QCOMPARE(form.focusWidget(), focused); // where the focus comes back once a dialog is gone
}

// Ctrl+S is "Save to File", so it saves nothing while the button is disabled.
void ConverterFormTest::saveShortcutWaitsForSizesThatCanBeSaved() {
    TForm1 form;
    QVERIFY(ShowActive(form));
    TypeInto(form.HeightComboBox, "abc");
    QTRY_VERIFY(!form.SpeedButton1->isEnabled());
    {
        // This driver has no steps, so it records whatever modal widget turns up. The inner block
        // ends it before the second half, where a dialog is expected and gets a driver of its own.
        ModalDriver noModal;
        PressKey(Qt::Key_S, Qt::ControlModifier);
        QTest::qWait(200); // the pressed button's click would come within it
        QCOMPARE(noModal.Unexpected, QStringList());
    }
    // Goes back to a usable height, to show that the shortcut was blocked by the text alone and
    // works again as soon as the button is enabled.
    TypeInto(form.HeightComboBox, "24");
    QTRY_VERIFY(form.SpeedButton1->isEnabled());
    ModalDriver driver;
    QString caption;
    driver.Then<QDialog>([&caption](QDialog* opened) {
        caption = opened->windowTitle();
        opened->reject();
    });
    PressKey(Qt::Key_S, Qt::ControlModifier);
    QTRY_VERIFY(driver.Done());
    QCOMPARE(caption, "Save Font To");
}

void ConverterFormTest::tooltipsNameTheShortcuts() {
    const TForm1 form;
    const std::pair<const TSpeedButton*, QString> tips[] = {
        {form.BoldButton, "Bold (Ctrl+B)"},           {form.ItalButton, "Italic (Ctrl+I)"},
        {form.UnderlineButton, "Underline (Ctrl+U)"}, {form.StrikeoutButton, "Strikeout (Ctrl+T)"},
        {form.SpeedButton1, "Save to File (Ctrl+S)"}, {form.SpeedButton2, "About (F1)"}};
    for (const auto& [button, tip] : tips) {
        QCOMPARE(button->toolTip(), tip);
        // Without a focus policy the buttons stay out of the Tab order, and clicking one leaves
        // the focus in the box where the user was typing.
        QCOMPARE(button->focusPolicy(), Qt::NoFocus);
    }
    // The captions stay.
    QCOMPARE(form.BoldButton->text(), "B");
    QCOMPARE(form.StrikeoutButton->text(), "S");
    QCOMPARE(form.SpeedButton1->text(), "Save to File");
    QCOMPARE(form.SpeedButton2->text(), "");
}

void ConverterFormTest::typedFaceNameGoesOnThroughSpaces_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("face");
    QTest::newRow("Cantarell L") << "Cantarell L"
                                 << "Cantarell Light";
    QTest::newRow("DejaVu Sans M") << "DejaVu Sans M"
                                   << "DejaVu Sans Mono";
    QTest::newRow("lower case") << "dejavu sans c"
                                << "DejaVu Sans Condensed";
    // The trailing space is the last key typed, the case where a space is most easily taken for
    // the key that opens the list. Liberation Serif begins with the same letters, so the row also
    // fixes which of the matching faces is chosen.
    QTest::newRow("a space last") << "Liberation "
                                  << "Liberation Mono";
}

// Typed into the closed face list, a name goes on through its spaces: a space is part of it
// and does not open the list.
void ConverterFormTest::typedFaceNameGoesOnThroughSpaces() {
    QFETCH(QString, typed);
    QFETCH(QString, face);
    TForm1 form;
    QVERIFY(ShowActive(form));
    QCOMPARE(QApplication::focusWidget(), form.frxFontComboBox1);
    RebuildCounter counter(&form);
    QTest::keyClicks(form.frxFontComboBox1, typed);
    QVERIFY(!form.frxFontComboBox1->view()->isVisible());
    QCOMPARE(form.frxFontComboBox1->Text(), face);
    // Letters on the way to the full name may choose other faces first, so the number of rebuilds
    // is not fixed and the test waits for at least one. The events handled next let any others
    // finish before the cells are compared.
    QTRY_VERIFY(counter.Count > 0);
    QCoreApplication::processEvents();
    CellSettings settings = StartSettings(form);
    settings.Face = face.toStdString();
    CompareWithOneRebuild(form, settings);
}

namespace {

// The kinds of input one test row can make. They pass through the test table as int and are cast
// back, and both MakeChange and SettingsAfter must know a new one.
enum Change {
    BoldClick,
    ItalicClick,
    UnderlineClick,
    StrikeoutClick,
    FacePicked,
    HeightTyped,
    HeightPicked,
    WidthPicked,
    TestTextTyped,
    TestTextPicked,
    Resized
};

const QString PickedFace = "Liberation Serif";
// One digit, so typing it takes a single key. Like the picked values it differs from the starting
// size, since the test requires the preview to change.
const QString TypedHeight = "9";
const QString PickedHeight = "48";
const QString PickedWidth = "20";

void MakeChange(TForm1& form, Change change) {
    switch (change) {
    case BoldClick:
        QTest::mouseClick(form.BoldButton, Qt::LeftButton);
        break;
    case ItalicClick:
        QTest::mouseClick(form.ItalButton, Qt::LeftButton);
        break;
    case UnderlineClick:
        QTest::mouseClick(form.UnderlineButton, Qt::LeftButton);
        break;
    case StrikeoutClick:
        QTest::mouseClick(form.StrikeoutButton, Qt::LeftButton);
        break;
    case FacePicked:
        PickFromOpenList(form.frxFontComboBox1, PickedFace);
        break;
    case HeightTyped:
        TypeInto(form.HeightComboBox, TypedHeight);
        break;
    case HeightPicked:
        PickFromOpenList(form.HeightComboBox, PickedHeight);
        break;
    case WidthPicked:
        PickFromOpenList(form.CharWidthComboBox, PickedWidth);
        break;
    case TestTextTyped:
        form.TestStrComboBox->lineEdit()->setFocus();
        QTest::keyClicks(form.TestStrComboBox->lineEdit(), "!");
        break;
    case TestTextPicked:
        PickFromOpenList(form.TestStrComboBox, form.TestStrComboBox->itemText(1));
        break;
    case Resized:
        // Cells keep their size here and the change shows in the preview alone: one 700 pixels
        // wide has room for 56 cells of 12 in a row, not 60.
        form.resize(700, 400);
        break;
    }
}

// The settings as the change left them: the one the user made, the others as at the start.
CellSettings SettingsAfter(const TForm1& form, Change change) {
    CellSettings settings = StartSettings(form);
    // Typing or picking a test text and resizing the window match none of these conditions, so the
    // start settings come back unchanged: such changes alter the preview but must leave the cells
    // as they were.
    settings.Bold = change == BoldClick;
    settings.Italic = change == ItalicClick;
    settings.Underline = change == UnderlineClick;
    settings.Strikeout = change == StrikeoutClick;
    if (change == FacePicked) {
        settings.Face = PickedFace.toStdString();
    }
    if (change == HeightTyped) {
        settings.Height = TypedHeight.toInt();
    }
    if (change == HeightPicked) {
        settings.Height = PickedHeight.toInt();
    }
    if (change == WidthPicked) {
        settings.Width = PickedWidth.toInt();
    }
    return settings;
}

} // namespace

void ConverterFormTest::everyChangeRebuilds_data() {
    QTest::addColumn<int>("change");
    QTest::addColumn<int>("rebuilds");
    QTest::newRow("bold toggle") << int(BoldClick) << 1;
    QTest::newRow("italic toggle") << int(ItalicClick) << 1;
    QTest::newRow("underline toggle") << int(UnderlineClick) << 1;
    QTest::newRow("strikeout toggle") << int(StrikeoutClick) << 1;
    QTest::newRow("face picked") << int(FacePicked) << 1;
    QTest::newRow("height typed") << int(HeightTyped) << 1;
    // A pick from either size list is expected to rebuild twice, while a pick of a face or a test
    // text rebuilds once. The test compares the exact number, so a change in how requests are
    // posted shows up in these rows.
    QTest::newRow("height picked from the list") << int(HeightPicked) << 2;
    QTest::newRow("width picked from the list") << int(WidthPicked) << 2;
    QTest::newRow("test text typed") << int(TestTextTyped) << 1;
    QTest::newRow("test text picked") << int(TestTextPicked) << 1;
    QTest::newRow("window resized") << int(Resized) << 1;
}

void ConverterFormTest::everyChangeRebuilds() {
    QFETCH(int, change);
    QFETCH(int, rebuilds);
    TForm1 form;
    form.show();
    QApplication::setActiveWindow(&form);
    QVERIFY(QTest::qWaitForWindowActive(&form));
    RebuildCounter counter(&form);
    QCoreApplication::processEvents(); // what showing the window posted
    // The counter was made before the start-up events ran and may have counted their rebuilds, so
    // it starts afresh here, right before the change.
    counter.Count = 0;
    const QImage before = form.Image1->Picture();

    MakeChange(form, Change(change));
    // Nothing is rebuilt before the input has been handled.
    QCOMPARE(counter.Count, 0);
    // The wait stops the moment the number is reached. Handling events once more and comparing
    // again catches a rebuild too many, which the wait alone would let pass.
    QTRY_COMPARE(counter.Count, rebuilds);
    QCoreApplication::processEvents();
    QCOMPARE(counter.Count, rebuilds);

    CompareWithOneRebuild(form, SettingsAfter(form, Change(change)));
    // The picture must have the size the image control has now, which matters in the resize row: a
    // preview painted for the old size would fail here.
    QCOMPARE(form.Image1->Picture().size(), form.Image1->size());
    QVERIFY(form.Image1->Picture() != before);
}

void ConverterFormTest::sizeTextsThatAreNoNumbersDisableSave_data() {
    QTest::addColumn<QString>("height");
    QTest::addColumn<bool>("saveEnabled");
    // The height the cells are left with: 0 where the text gives no number.
    QTest::addColumn<int>("H");
    QTest::newRow("letters") << "abc" << false << 0;
    QTest::newRow("empty") << "" << false << 0;
    QTest::newRow("dollar alone") << "$" << false << 0;
    // Twelve digits are more than a 32-bit int can hold (at most 2147483647), and the text is
    // expected to count as no number and not as a cut-off one.
    QTest::newRow("huge") << "123456789012" << false << 0;
    // The expected cell height is what remains of the number in one byte: 300 - 256 = 44. The text
    // is still a number, so saving stays possible.
    QTest::newRow("300") << "300" << true << 44;
    QTest::newRow("hexadecimal") << "0x30" << true << 48;
}

void ConverterFormTest::sizeTextsThatAreNoNumbersDisableSave() {
    QFETCH(QString, height);
    QFETCH(bool, saveEnabled);
    QFETCH(int, H);
    TForm1 form;
    form.show();
    QApplication::setActiveWindow(&form);
    QVERIFY(QTest::qWaitForWindowActive(&form));
    ModalDriver noModal; // no step: every modal widget is unexpected

    TypeInto(form.HeightComboBox, height);
    QTRY_COMPARE(form.SpeedButton1->isEnabled(), saveEnabled);
    // In the rows where Save stays enabled the wait above can be over at once, as the button was
    // enabled from the start. Handling the events here lets the rebuild run before the cells are
    // read.
    QCoreApplication::processEvents();
    QCOMPARE(form.Cells()->front()->Height(), H);
    // Cells of height 0 leave nothing to draw, so the preview must be blank exactly when H is 0.
    // The comparison also fails if a usable height leaves it blank.
    QCOMPARE(AllWhite(form.Image1->Picture()), H == 0);

    TypeInto(form.HeightComboBox, "24");
    QTRY_VERIFY(form.SpeedButton1->isEnabled());
    // The button alone does not show that the rebuild is done in the rows that never disabled it,
    // so the cell height is waited for as well.
    QTRY_COMPARE(form.Cells()->front()->Height(), 24);
    QCOMPARE(noModal.Unexpected, QStringList());
}

void ConverterFormTest::heightsTypedDigitByDigitShowNoError_data() {
    QTest::addColumn<QString>("face"); // empty: the first of the list, as at start-up
    QTest::newRow("first face of the list") << QString();
    QTest::newRow("DejaVu Sans") << "DejaVu Sans";
}

// Each key is a change of its own, rebuilt before the next one: "16" passes through height 1
// and "24" through 2, where advances round to 0.
void ConverterFormTest::heightsTypedDigitByDigitShowNoError() {
    QFETCH(QString, face);
    TForm1 form;
    form.show();
    QApplication::setActiveWindow(&form);
    QVERIFY(QTest::qWaitForWindowActive(&form));
    if (!face.isEmpty()) {
        PickFromOpenList(form.frxFontComboBox1, face);
    }
    // The rebuilds of showing the window and of picking the face are finished before the watch and
    // the counter exist, so what these record belongs to the typing.
    QCoreApplication::processEvents();
    MessageBoxWatch boxes;
    RebuildCounter counter(&form);

    QLineEdit* field = form.HeightComboBox->lineEdit();
    for (const QString text : {"16", "24", "12"}) {
        field->setFocus();
        field->selectAll();
        // Emptying the field first makes the digits build up from nothing: "16" gives the heights
        // 1 and 16, not a digit added to the number before.
        QTest::keyClick(field, Qt::Key_Delete);
        for (const QChar digit : text) {
            const int before = counter.Count;
            QTest::keyClicks(field, QString(digit));
            // Waits for more than the old count and not for exactly one more, because the Delete
            // above is a change too and its rebuild may be handled only here.
            QTRY_VERIFY(counter.Count > before);
            QCOMPARE(form.Cells()->front()->Height(), form.HeightComboBox->Text().toInt());
        }
    }
    QCoreApplication::processEvents();
    QCOMPARE(boxes.Texts(), QStringList());
    QCOMPARE(form.HeightComboBox->Text(), "12");
    QVERIFY(form.SpeedButton1->isEnabled());
    CellSettings typed = StartSettings(form);
    if (!face.isEmpty()) {
        typed.Face = face.toStdString();
    }
    typed.Height = 12;
    CompareWithOneRebuild(form, typed);
}

// In a 742 x 222 preview the rows of test text start at 155, 184 and 213, and 213 + 9 = 222 is the
// bottom edge. At 60 characters a row, at most 180 of the 100000 can be seen, and the rest must do
// no harm.
void ConverterFormTest::longTestTextIsReadInTheCodePage() {
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Code page 1252 has "€" as 0x80 but no "Ж", which becomes "?".
    const QString text = QString::fromUtf8("A\u0416\u20AC") + QString(99997, 'x');
    form.TestStrComboBox->SetText(text);
    // The handler is called directly, in place of typing 100000 characters one by one.
    form.TestStrComboBoxChange(form.TestStrComboBox);
    // The place of the second character is a good one to wait for: it showed the "h" of the
    // starting text, so it turns into "?" only when the new text has been painted.
    QTRY_COMPARE(Region(form.Image1->Picture(), QPoint(22, 155), QSize(12, 24)),
                 CellImage(form, '?'));
    // The replacement by "?" belongs to the preview alone; the box keeps the whole text the user
    // gave it.
    QCOMPARE(form.TestStrComboBox->Text().size(), 100000);
    QCOMPARE(Region(form.Image1->Picture(), QPoint(10, 155), QSize(12, 24)), CellImage(form, 'A'));
    QCOMPARE(Region(form.Image1->Picture(), QPoint(34, 155), QSize(12, 24)), CellImage(form, 0x80));
    // The rows go on to the bottom edge: the fourth text row is clipped there.
    QCOMPARE(Region(form.Image1->Picture(), QPoint(10, 213), QSize(12, 9)),
             CellImage(form, 'x').copy(0, 0, 12, 9));
}

void ConverterFormTest::vanishedFaceShowsTheErrorAndTheWindowGoesOn() {
    const SpareFont spare;
    QVERIFY(spare.Added());
    const QString file = QString::fromStdString(spare.Path());
    TForm1 form;
    QVERIFY(ShowActive(form));
    const QImage before = form.Image1->Picture();
    // The file goes away after the window has read its list, so the face can still be picked but
    // no longer opened.
    QVERIFY(QFile::remove(file));

    QString error;
    WhenModal<QMessageBox>([&](QMessageBox* box) {
        error = box->text();
        QCOMPARE(box->windowTitle(), "Tavrel");
        box->button(QMessageBox::Ok)->click();
    });
    PickFromOpenList(form.frxFontComboBox1, "Gdf Spare");
    QTRY_VERIFY(!error.isEmpty());
    QVERIFY2(error.contains("Gdf Spare"), qPrintable(error));
    QVERIFY(!form.SpeedButton1->isEnabled());
    // The failed rebuild leaves the last good preview standing and does not blank it.
    QCOMPARE(form.Image1->Picture(), before);

    CellSettings picked = StartSettings(form);
    picked.Face = "DejaVu Sans";
    // Picking a face that can be drawn has to bring everything back: Save is enabled again and the
    // cells match a fresh rendering, with nothing left over from the failure.
    PickFromOpenList(form.frxFontComboBox1, QString::fromStdString(picked.Face));
    QTRY_VERIFY(form.SpeedButton1->isEnabled());
    CompareWithOneRebuild(form, picked);
}

void ConverterFormTest::damagedFaceShowsTheErrorAndSaveStaysDisabled_data() {
    // Fills the damage and reason columns the test fetches: the way the file is spoiled and the
    // words the error must contain.
    AddDamageRows();
}

// The box names the face, its file and what is wrong with it; Save stays disabled, so
// nothing of the face can be saved.
void ConverterFormTest::damagedFaceShowsTheErrorAndSaveStaysDisabled() {
    QFETCH(int, damage);
    QFETCH(QString, reason);
    const SpareFont spare;
    QVERIFY(spare.Added());
    const QString file = QString::fromStdString(spare.Path());
    // The damage is done after the font has been added and before the window is built, so the face
    // stands in the list and the trouble comes to light when it is picked.
    QVERIFY(DamageFont(file, Damage(damage)));
    TForm1 form;
    QVERIFY(ShowActive(form));

    // Two boxes are expected in this test, one for the pick and one for the later click, so a
    // watch that collects them is used in place of a single waiting step.
    MessageBoxWatch errors;
    PickFromOpenList(form.frxFontComboBox1, "Gdf Spare");
    QTRY_COMPARE(errors.Boxes.size(), 1);
    const QString error = errors.Boxes.front().text;
    QVERIFY2(error.contains("\"Gdf Spare\""), qPrintable(error));
    QVERIFY2(error.contains('"' + file + '"'), qPrintable(error));
    QVERIFY2(error.contains(reason), qPrintable(error));
    QVERIFY(!form.SpeedButton1->isEnabled());
    // Another change of the controls keeps the error and the disabled button.
    QTest::mouseClick(form.BoldButton, Qt::LeftButton);
    QTRY_COMPARE(errors.Boxes.size(), 2);
    QVERIFY(!form.SpeedButton1->isEnabled());
}

void ConverterFormTest::droppedFontFileIsListedAndChosen() {
    // CopyOnly leaves the font out of the known faces. The check for -1 below confirms it, so a
    // later entry in the list can come only from the drop.
    const SpareFont spare(SpareFont::CopyOnly);
    QVERIFY(spare.Added());
    const QString file = QString::fromStdString(spare.Path());
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCoreApplication::processEvents();
    QCOMPARE(form.frxFontComboBox1->findText("Gdf Spare"), -1);
    const QImage before = form.Image1->Picture();

    QVERIFY(DropFile(&form, file));
    // The name is in the box as soon as the drop has been handled, while the cells and the preview
    // follow with the posted rebuild, which is why the picture is waited for.
    QCOMPARE(form.frxFontComboBox1->Text(), "Gdf Spare");
    QTRY_VERIFY(form.Image1->Picture() != before);
    QCoreApplication::processEvents();
    CellSettings dropped = StartSettings(form);
    dropped.Face = "Gdf Spare";
    CompareWithOneRebuild(form, dropped);
    QVERIFY(form.SpeedButton1->isEnabled());
    // The letters of the file's own font: one rectangle of ink each, unlike any installed face.
    QVERIFY(CellImage(form, 'A') != CellImage(form, 'a'));
    // The folder still holds just the font, so taking the file in has written nothing beside it.
    QCOMPARE(Entries(QString::fromStdString(spare.Folder())), QStringList{"GdfSpare.ttf"});
}

void ConverterFormTest::droppedFileThatIsNoFontChangesNothing() {
    QTemporaryDir folder;
    const QString file = folder.filePath("letter.ttf");
    // The name ends like a font's but the content is plain text, so the file has to be turned down
    // for what is in it.
    QVERIFY(WriteFile(file, "Dear reader,\n"));
    TForm1 form;
    QVERIFY(ShowActive(form));
    const QImage before = form.Image1->Picture();
    const int faces = form.frxFontComboBox1->count();
    const QString face = form.frxFontComboBox1->Text();

    ShownBox shown;
    WhenModal<QMessageBox>(NoteAndPressOk(shown));
    QVERIFY(DropFile(&form, file));
    QTRY_VERIFY(!shown.text.isEmpty());
    QCOMPARE(shown.caption, "Tavrel");
    QCOMPARE(shown.icon, QMessageBox::Critical);
    QVERIFY2(shown.text.contains('"' + file + '"'), qPrintable(shown.text));
    // Lets a rebuild that was posted by mistake run now, so that it would show in the comparisons
    // below.
    QCoreApplication::processEvents();
    QCOMPARE(form.frxFontComboBox1->count(), faces);
    QCOMPARE(form.frxFontComboBox1->Text(), face);
    QCOMPARE(form.Image1->Picture(), before);
    QVERIFY(form.SpeedButton1->isEnabled());
}

void ConverterFormTest::closeReleasesTheCellsAndALateRebuildIsHarmless() {
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCoreApplication::processEvents();
    RebuildCounter counter(&form);
    // Kept to show that the preview outlives the cells: after closing, Cells() is null but the
    // picture must be the same as before.
    const QImage shown = form.Image1->Picture();

    form.FontPropertiesChangeClick(form.BoldButton); // still queued when the window closes
    form.close();
    QCOMPARE(form.Cells(), nullptr);
    PostMessage(&form, WM_REBUILD); // and one posted after
    QCoreApplication::processEvents();
    // Two requests were made around the closing and the counter is expected at exactly 1. Whatever
    // is still handled must neither create the cells again nor paint over the picture.
    QCOMPARE(counter.Count, 1);
    QCOMPARE(form.Cells(), nullptr);
    QCOMPARE(form.Image1->Picture(), shown);
}

void ConverterFormTest::textsTheUserReadsGoThroughTranslation() {
    // Has to exist before the form, which takes its texts while it is being built.
    const MarkedTexts marked;
    const TForm1 form;
    // A pair of brackets stands for one pass through translation, so nested pairs show a text put
    // together from translated parts. In "[[Bold] ([Ctrl][+]B)]" the name, the modifier and the
    // plus sign are translated on their own, the letter B is not, and the outer pair belongs to
    // the whole pattern.
    const std::pair<QString, QString> shown[] = {
        {form.windowTitle(), "[Tavrel]"},
        {Application->Title(), "[Tavrel]"},
        {form.Label1->text(), "[Font]"},
        {form.BoldButton->text(), "[B]"},
        {form.BoldButton->Hint, "[Bold]"},
        {form.ItalButton->text(), "[I]"},
        {form.ItalButton->Hint, "[Italic]"},
        {form.UnderlineButton->text(), "[U]"},
        {form.UnderlineButton->Hint, "[Underline]"},
        {form.StrikeoutButton->text(), "[S]"},
        {form.StrikeoutButton->Hint, "[Strikeout]"},
        {form.Label2->text(), "[Height]"},
        {form.Label3->text(), "[Char Width]"},
        {form.SpeedButton1->text(), "[Save to File]"},
        // The names of the keys as Qt translates them.
        {form.BoldButton->toolTip(), "[[Bold] ([Ctrl][+]B)]"},
        {form.SpeedButton1->toolTip(), "[[Save to File] ([Ctrl][+]S)]"},
        {form.SpeedButton2->toolTip(), "[[About] ([F1])]"},
        {form.Label4->text(), "[Preview]"},
        {form.SaveDialog1.Title, "[Save Font To]"},
        {form.SaveDialog1.Filter, "[Font Files (*.gdf)|*.gdf|All Files (*.*)|*.*]"},
        // Values and names, not texts: as they are.
        {form.HeightComboBox->Text(), "24"},
        {form.SaveDialog1.DefaultExt, "gdf"},
        {form.Label1->objectName(), "Label1"},
    };
    for (const auto& [actual, expected] : shown) {
        QCOMPARE(actual, expected);
    }
}

int main(int argc, char** argv) {
    BareApplication application(argc, argv);
    // Tests close or destroy their window again and again. With Qt's default the last one closing
    // would ask the application to quit, which could end the event loops later tests wait in.
    application.setQuitOnLastWindowClosed(false);
    ConverterFormTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_converter_form.moc"
