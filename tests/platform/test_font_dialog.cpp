#include "BareApplication.h"
#include "BitmapImages.h"
#include "DesignFont.h"
#include "FontPrinter.h"
#include "MarkedTexts.h"
#include "ModalDialogs.h"
#include "UserInput.h"

#include "platform/widgets/TApplication.h"
#include "platform/widgets/TFontDialog.h"
#include "platform/widgets/TImage.h"
#include "text/TBitmap.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStyleHints>

#include <functional>

using namespace gdf::text;
using namespace gdf::platform;

// Lets TFont be a column type in the data tables. The macro specialises a Qt template, so it has
// to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(TFont)

namespace {

// What the dialog shows of the face and the script, and whether it was accepted.
struct Shown {
    QString face;
    QString faceSelected; // the selected part of the face box
    QString faceListed;   // the face list's current entry, empty for none
    // Empty when the face is installed.
    QString note;
    QString script;
    QStringList scripts;
    QString sample;
    QImage samplePicture;
    QColor sampleBackground;
    QSize dialogSize;
    bool accepted = false;
};

// Reads everything at one moment, and may be called again on the same Shown, whose old values it
// replaces. It has to run before the step that closes the dialog.
void Note(QDialog* dialog, Shown& shown) {
    auto* face = dialog->findChild<QLineEdit*>("faceEdit");
    auto* list = dialog->findChild<QListWidget*>("faceList");
    auto* script = dialog->findChild<QComboBox*>("scriptBox");
    auto* sample = dialog->findChild<TImage*>("sample");
    shown.face = face->text();
    shown.faceSelected = face->selectedText();
    // A face that matches no entry leaves the list without a current item, hence the test for
    // null.
    shown.faceListed = list->currentItem() ? list->currentItem()->text() : QString();
    shown.note = dialog->findChild<QLabel*>("faceNote")->text();
    shown.script = script->currentText();
    // Without this a second call would append the scripts to those of the first.
    shown.scripts.clear();
    for (int i = 0; i < script->count(); ++i) {
        shown.scripts << script->itemText(i);
    }
    // The sample is a picture, so its letters are read from the description meant for assistive
    // tools.
    shown.sample = sample->accessibleDescription();
    shown.samplePicture = sample->Picture();
    shown.sampleBackground = dialog->palette().color(QPalette::Window);
    shown.dialogSize = dialog->frameGeometry().size();
}

// Opens the dialog on font, runs act inside it with the focus where the dialog puts it,
// and returns whether it was accepted; font then holds what the dialog wrote.
bool RunDialog(TFont& font, const std::function<void(QDialog*)>& act) {
    TFontDialog dialog;
    dialog.Font = font;
    bool acted = false;
    // Has to come before Execute, which does not return until the dialog is closed.
    WhenModal<QDialog>([&](QDialog* modal) {
        // The keys go where the focus is, once it is in the dialog.
        if (QTest::qWaitFor([modal] { return modal->isAncestorOf(QApplication::focusWidget()); })) {
            act(modal);
        }
        acted = true;
        // An action that pressed Return has closed the dialog already. One that only looked leaves
        // it open, and rejecting it lets Execute return.
        if (modal->isVisible()) {
            modal->reject();
        }
    });
    const bool accepted = dialog.Execute();
    // No dialog came up, so font keeps what the caller passed in.
    if (!acted) {
        return false;
    }
    // Copied after a rejection too, so a case can check that a refused dialog left the font alone.
    font = dialog.Font;
    return accepted;
}

// The keys of a step: "Alt+S", "Down", "Return", "Tab", or "type:" and text, sent where
// the focus is, as a user's keys go.
void Press(const QString& step) {
    // Looked up anew for every step, because the step before may have moved the focus.
    QWidget* focus = QApplication::focusWidget();
    QVERIFY2(focus, qPrintable(step));
    if (step.startsWith("type:")) {
        // mid(5) drops "type:", so "type:14" sends "14".
        QTest::keyClicks(focus, step.mid(5));
        return;
    }
    const QKeySequence keys(step);
    // A key sequence can hold several strokes, as in "Alt+S, Down". A step is one stroke, so a
    // longer one is an error in the table.
    QVERIFY2(keys.count() == 1, qPrintable(step));
    const QKeyCombination key = keys[0];
    QTest::keyClick(focus, key.key(), key.keyboardModifiers());
}

// The sample as the script's letters look in the face, drawn through the text layer's
// Unicode path, centred in the sample's picture on the dialog's colour.
QImage ExpectedSample(const TFont& font, const QString& text, QSize size, QColor background) {
    TBitmap bitmap(TPixelFormat::pf32bit);
    TCanvas& canvas = bitmap.Canvas();
    // There is no separate fill. The brush has its colour before the bitmap gets its size and
    // before the text is drawn, so both steps see it.
    canvas.Brush.Color = RGBColor(uint8_t(background.red()), uint8_t(background.green()),
                                  uint8_t(background.blue()));
    bitmap.SetSize(size.width(), size.height());
    canvas.Font = font;
    // One element for each character, so letters outside ASCII reach TextOutW as themselves and
    // not as bytes of a charset.
    const std::u32string letters = text.toStdU32String();
    // Integer division, so an odd pixel ends up on the right: 100 wide with a text of 61 starts at
    // 19. The dialog has to round the same way for the pictures to be equal.
    canvas.TextOutW((size.width() - canvas.TextWidthW(letters)) / 2,
                    (size.height() - canvas.TextHeight("A")) / 2, letters);
    return ImageOf(bitmap);
}

// Counts the paints of a widget.
class PaintCount : public QObject {
public:
    explicit PaintCount(QWidget* widget) { widget->installEventFilter(this); }
    int Count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        Count += event->type() == QEvent::Paint;
        return false;
    }
};

// The paints of the focused widget while the user does nothing for three blinks of the caret,
// once it has shown what the user did last.
int IdlePaints() {
    PaintCount paints(QApplication::focusWidget());
    if (!QTest::qWaitFor([&paints] { return paints.Count > 0; })) {
        return -1;
    }
    paints.Count = 0;
    QTest::qWait(3 * QGuiApplication::styleHints()->cursorFlashTime() / 2);
    return paints.Count;
}

} // namespace

class FontDialogTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void returnFromEachField_data();
    void returnFromEachField();
    void typeAheadTakesSpaces_data();
    void typeAheadTakesSpaces();
    void sampleInTheScriptsLetters_data();
    void sampleInTheScriptsLetters();
    void symbolSampleIsItsBytesInTheFace();
    void faceNotInstalledIsNamed();
    void scriptFollowsTheFace_data();
    void scriptFollowsTheFace();
    void scriptStaysThroughFacesOnTheWay_data();
    void scriptStaysThroughFacesOnTheWay();
    void accessKeysAreUnique();
    void faceNotListedKeepsTheDialogOpen_data();
    void faceNotListedKeepsTheDialogOpen();
    void sizeOutOfRangeKeepsTheDialogOpen_data();
    void sizeOutOfRangeKeepsTheDialogOpen();
    void sizeFieldShowsFourDigits();
    void longFaceNameDoesNotWidenTheDialog();
    void wholeNoteShows_data();
    void wholeNoteShows();
    void longTextKeepsTheCaretLit_data();
    void longTextKeepsTheCaretLit();
    void textsTheUserReadsGoThroughTranslation();
};

// QtTest runs this first and skips the other cases if it fails. The heights in the tables are
// pixels computed for 96 per inch, so at another resolution they would all be wrong.
void FontDialogTest::initTestCase() {
    QCOMPARE(ScreenPixelsPerInch(), 96);
}

// From the design font, a step into each field and Return: the dialog is accepted with
// what every field shows.
void FontDialogTest::returnFromEachField_data() {
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<TFont>("font");
    // The typed text is only the start of a name. Return accepts the completed one.
    QTest::newRow("face box") << QStringList{"Alt+F", "type:Liberation Se", "Return"}
                              << DesignFontWith([](TFont& f) { f.Name = "Liberation Serif"; });
    // The list runs Regular, Italic, Bold, Bold Italic, so one step down reaches bold italic from
    // the design font's bold.
    QTest::newRow("style box, Down")
        << QStringList{"Alt+Y", "Down", "Return"}
        << DesignFontWith([](TFont& f) { f.Style = TFontStyle::fsBold | TFontStyle::fsItalic; });
    QTest::newRow("style box, typed")
        << QStringList{"Alt+Y", "type:It", "Return"}
        << DesignFontWith([](TFont& f) { f.Style = TFontStyle::fsItalic; });
    // A height is minus the points times 96 / 72, rounded: 14 points are 18.67 pixels, hence -19.
    QTest::newRow("size box, typed") << QStringList{"Alt+S", "type:14", "Return"}
                                     << DesignFontWith([](TFont& f) { f.Height = -19; });
    // -15 stands for 11 points (14.67 pixels), the entry one step below the design font's size.
    QTest::newRow("size box, Down") << QStringList{"Alt+S", "Down", "Return"}
                                    << DesignFontWith([](TFont& f) { f.Height = -15; });
    // The size is kept although Return is pressed in another field: 36 * 96 / 72 = 48.
    QTest::newRow("a size typed, Return in the face box")
        << QStringList{"Alt+S", "type:36", "Alt+F", "Return"}
        << DesignFontWith([](TFont& f) { f.Height = -48; });
    // 20 points are 26.67 pixels, hence -27. Tab leads from the size box to strikeout, and Return
    // there accepts the dialog instead of ticking the box.
    QTest::newRow("a size typed, Tab, Return in strikeout")
        << QStringList{"Alt+S", "type:20", "Tab", "Return"}
        << DesignFontWith([](TFont& f) { f.Height = -27; });
    // The access key ticks the box, and the styles the font already has stay, hence Include and
    // not an assignment.
    QTest::newRow("strikeout") << QStringList{"Alt+K", "Return"} << DesignFontWith([](TFont& f) {
        f.Style.Include(TFontStyle::fsStrikeOut);
    });
    QTest::newRow("underline") << QStringList{"Alt+U", "Return"} << DesignFontWith([](TFont& f) {
        f.Style.Include(TFontStyle::fsUnderline);
    });
    QTest::newRow("colour") << QStringList{"Alt+C", "Down", "Return"}
                            << DesignFontWith([](TFont& f) { f.Color = clMaroon; });
    QTest::newRow("script") << QStringList{"Alt+R", "Down", "Return"}
                            << DesignFontWith([](TFont& f) { f.Charset = ANSI_CHARSET; });
    // Opening and accepting changes nothing, even though the design face is not installed and
    // another is drawn for it.
    QTest::newRow("nothing changed") << QStringList{"Return"} << DesignFont();
}

void FontDialogTest::returnFromEachField() {
    QFETCH(QStringList, steps);
    QFETCH(TFont, font);
    TFont chosen = DesignFont();
    const bool accepted = RunDialog(chosen, [&](QDialog*) {
        for (const QString& step : steps) {
            Press(step);
        }
    });
    QVERIFY(accepted);
    // Compares the whole font, so a step that also disturbs another field fails its row.
    QCOMPARE(chosen, font);
}

// Typed into the face box: the first face that begins with the text, spaces included and
// case ignored, is chosen, and its name completes the text, the rest selected.
void FontDialogTest::typeAheadTakesSpaces_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("face");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("listed");
    QTest::newRow("DejaVu Sans M") << "DejaVu Sans M"
                                   << "DejaVu Sans Mono"
                                   << "ono"
                                   << "DejaVu Sans Mono";
    QTest::newRow("Liberation Se") << "Liberation Se"
                                   << "Liberation Serif"
                                   << "rif"
                                   << "Liberation Serif";
    QTest::newRow("DejaVu Sans C") << "DejaVu Sans C"
                                   << "DejaVu Sans Condensed"
                                   << "ondensed"
                                   << "DejaVu Sans Condensed";
    // "DejaVu Sans" itself lacks the last space, so it does not begin with the typed text and the
    // next face is taken. The completed name has the list's capitals, not the typed ones.
    QTest::newRow("a space last, other case") << "dejavu sans "
                                              << "DejaVu Sans Condensed"
                                              << "Condensed"
                                              << "DejaVu Sans Condensed";
    // After the space the text is completed to "DejaVu Sans Condensed". The "L" replaces the
    // selected "Condensed", and the search starts again from what was typed.
    QTest::newRow("on past the first completion") << "DejaVu Sans L"
                                                  << "DejaVu Sans Light"
                                                  << "ight"
                                                  << "DejaVu Sans Light";
    // The name is complete, so nothing is left to select.
    QTest::newRow("a whole name") << "Liberation Mono"
                                  << "Liberation Mono" << QString() << "Liberation Mono";
    QTest::newRow("no such face") << "Nothing Like It"
                                  << "Nothing Like It" << QString() << QString();
    // After the "M" the selected rest is "ono". The "x" replaces it, no face begins with the new
    // text, and the list loses its current entry.
    QTest::newRow("typed on over the completion") << "DejaVu Sans Mx"
                                                  << "DejaVu Sans Mx" << QString() << QString();
}

void FontDialogTest::typeAheadTakesSpaces() {
    QFETCH(QString, typed);
    QFETCH(QString, face);
    QFETCH(QString, selected);
    QFETCH(QString, listed);
    TFont font = DesignFont();
    Shown shown;
    // The result is ignored: the action presses no Return, so RunDialog rejects the dialog.
    RunDialog(font, [&](QDialog* dialog) {
        TypeInto(dialog->findChild<QLineEdit*>("faceEdit"), typed);
        Note(dialog, shown);
    });
    QCOMPARE(shown.face, face);
    QCOMPARE(shown.faceSelected, selected);
    QCOMPARE(shown.faceListed, listed);
}

void FontDialogTest::sampleInTheScriptsLetters_data() {
    QTest::addColumn<TFontCharset>("charset");
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("letters");
    QTest::newRow("the system's, Western in C.UTF-8") << DEFAULT_CHARSET << "Default (system)"
                                                      << "AaBbYyZz";
    QTest::newRow("Western") << ANSI_CHARSET << "Western"
                             << "AaBbYyZz";
    QTest::newRow("Cyrillic") << RUSSIAN_CHARSET << "Cyrillic" << QString::fromUtf8("AaBbБбФф");
    QTest::newRow("Greek") << GREEK_CHARSET << "Greek" << QString::fromUtf8("AaBbΑαΒβ");
    QTest::newRow("Central European")
        << EASTEUROPE_CHARSET << "Central European" << QString::fromUtf8("AaBbÁáÔô");
}

void FontDialogTest::sampleInTheScriptsLetters() {
    QFETCH(TFontCharset, charset);
    QFETCH(QString, script);
    QFETCH(QString, letters);
    // Size, slant, underline and colour all differ from plain text, so a sample that drops one of
    // them gives another picture.
    TFont font = DesignFontWith([charset](TFont& f) {
        f.Name = "DejaVu Sans";
        f.SetSize(20);
        f.Style = TFontStyle::fsItalic | TFontStyle::fsUnderline;
        f.Color = clRed;
        f.Charset = charset;
    });
    Shown shown;
    const bool accepted = RunDialog(font, [&](QDialog* dialog) {
        Note(dialog, shown);
        // Accepts the dialog, which writes the font back. The drawing below then uses the font the
        // dialog returned.
        QTest::keyClick(dialog->focusWidget(), Qt::Key_Return);
    });
    QVERIFY(accepted);
    QCOMPARE(shown.script, script);
    QCOMPARE(shown.sample, letters);
    QCOMPARE(shown.note, QString());
    // Takes the size and the background from the dialog itself, so neither its layout nor its
    // palette has to be known here.
    QCOMPARE(shown.samplePicture,
             ExpectedSample(font, letters, shown.samplePicture.size(), shown.sampleBackground));
}

// A symbol face shows the sample's bytes as its symbols, as it draws any text: the fixture
// "Gdf Symbol" has a square for "A" and a bar for "B", and no letter of its own.
void FontDialogTest::symbolSampleIsItsBytesInTheFace() {
    // ExpectedSample does not serve here, since it draws Unicode letters. This case repeats its
    // steps with the byte functions, TextOut and TextWidth.
    TFont font = DesignFontWith([](TFont& f) {
        f.Name = "Gdf Symbol";
        f.SetSize(20);
        f.Charset = SYMBOL_CHARSET;
    });
    Shown shown;
    RunDialog(font, [&](QDialog* dialog) { Note(dialog, shown); });
    QCOMPARE(shown.script, "Symbol");
    // The description keeps the plain letters, although the picture shows the face's symbols for
    // them.
    QCOMPARE(shown.sample, "AaBbYyZz");
    const QSize size = shown.samplePicture.size();
    const QColor background = shown.sampleBackground;
    TBitmap bitmap(TPixelFormat::pf32bit);
    TCanvas& canvas = bitmap.Canvas();
    canvas.Brush.Color = RGBColor(uint8_t(background.red()), uint8_t(background.green()),
                                  uint8_t(background.blue()));
    bitmap.SetSize(size.width(), size.height());
    canvas.Font = font;
    const std::string bytes = "AaBbYyZz";
    canvas.TextOut((size.width() - canvas.TextWidth(bytes)) / 2,
                   (size.height() - canvas.TextHeight(bytes)) / 2, bytes);
    QCOMPARE(shown.samplePicture, ImageOf(bitmap));
}

// The design face is not installed here: the note names the face drawn in its place, and
// the sample shows that face.
void FontDialogTest::faceNotInstalledIsNamed() {
    TFont font = DesignFont();
    Shown shown;
    RunDialog(font, [&](QDialog* dialog) { Note(dialog, shown); });
    // The box keeps the font's own name while the list has no current entry. The substitute is
    // named in the note alone, so accepting the dialog does not swap the face.
    QCOMPARE(shown.face, "MS Sans Serif");
    QCOMPARE(shown.faceListed, QString());
    QCOMPARE(shown.note, "\"MS Sans Serif\" is not installed: DejaVu Sans is drawn in its place.");
    TFont drawn = DesignFont();
    // Only the name is replaced. Size, style and colour of the substitute have to be those of the
    // design font.
    drawn.Name = "DejaVu Sans";
    QCOMPARE(shown.samplePicture,
             ExpectedSample(drawn, "AaBbYyZz", shown.samplePicture.size(), shown.sampleBackground));
}

// A face lists the scripts it covers. Changing the face keeps the script while the new face
// covers it, and takes the new face's own (the first it lists) otherwise; so does a font
// whose face does not cover its script.
void FontDialogTest::scriptFollowsTheFace_data() {
    QTest::addColumn<QString>("face");
    QTest::addColumn<TFontCharset>("charset");
    QTest::addColumn<QString>("typed"); // a new face, or empty
    QTest::addColumn<QString>("script");
    // A script that must be missing from the list once the face is settled.
    QTest::addColumn<QString>("notListed");
    // The charset in the font after the dialog is accepted.
    QTest::addColumn<TFontCharset>("written");
    QTest::newRow("Cyrillic stays: Liberation Serif has it")
        << "DejaVu Sans" << RUSSIAN_CHARSET << "Liberation Serif"
        << "Cyrillic"
        << "Hebrew" << RUSSIAN_CHARSET;
    // Hebrew is not covered, so the script falls back to the first entry and DEFAULT_CHARSET is
    // written.
    QTest::newRow("Hebrew goes: Liberation Serif has none")
        << "DejaVu Sans" << HEBREW_CHARSET << "Liberation Serif"
        << "Default (system)"
        << "Hebrew" << DEFAULT_CHARSET;
    // Nothing is typed: opening the dialog is enough to replace the script, and accepting it then
    // writes the new charset.
    QTest::newRow("a face without the font's script")
        << "Liberation Sans" << ARABIC_CHARSET << QString() << "Default (system)"
        << "Arabic" << DEFAULT_CHARSET;
    // The list of a symbol face has no "Default (system)", so its first entry, and the fallback,
    // is Symbol.
    QTest::newRow("a symbol face lists only Symbol")
        << "DejaVu Sans" << ANSI_CHARSET << "Gdf Symbol"
        << "Symbol"
        << "Western" << SYMBOL_CHARSET;
}

void FontDialogTest::scriptFollowsTheFace() {
    QFETCH(QString, face);
    QFETCH(TFontCharset, charset);
    QFETCH(QString, typed);
    QFETCH(QString, script);
    QFETCH(QString, notListed);
    QFETCH(TFontCharset, written);
    TFont font = DesignFontWith([&](TFont& f) {
        f.Name = face.toStdString();
        f.Charset = charset;
    });
    Shown shown;
    const bool accepted = RunDialog(font, [&](QDialog* dialog) {
        if (!typed.isEmpty()) {
            TypeInto(dialog->findChild<QLineEdit*>("faceEdit"), typed);
        }
        // Has to come before Return, which closes the dialog.
        Note(dialog, shown);
        QTest::keyClick(dialog->focusWidget(), Qt::Key_Return);
    });
    QVERIFY(accepted);
    QCOMPARE(shown.script, script);
    QVERIFY2(!shown.scripts.contains(notListed), qPrintable(shown.scripts.join(", ")));
    // The first entry is what a face falls back to, so its place in the list matters as much as
    // its presence.
    QCOMPARE(shown.scripts.first(), script == "Symbol" ? "Symbol" : "Default (system)");
    QCOMPARE(font.Charset, written);
}

// Typing a face's name key by key passes the faces its first letters complete to, and the
// arrow keys pass the faces between two; the script chosen last (or the font's) stays
// wherever the face reached covers it. Only C059 lacks Vietnamese among the faces that
// begin with "C", and only Fixed has Thai.
void FontDialogTest::scriptStaysThroughFacesOnTheWay_data() {
    QTest::addColumn<QString>("face");
    QTest::addColumn<TFontCharset>("charset");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("script");
    QTest::addColumn<TFontCharset>("written");
    QTest::newRow("typed through C059 to Cantarell")
        << "DejaVu Sans" << VIETNAMESE_CHARSET << QStringList{"type:Cantarell"} << "Vietnamese"
        << VIETNAMESE_CHARSET;
    QTest::newRow("arrowed through DejaVu Serif and back")
        << "Fixed" << THAI_CHARSET << QStringList{"Up", "Down"} << "Thai" << THAI_CHARSET;
    QTest::newRow("typed to a face without it")
        << "DejaVu Sans" << VIETNAMESE_CHARSET << QStringList{"type:C059"} << "Default (system)"
        << DEFAULT_CHARSET;
    QTest::newRow("chosen on the way")
        << "DejaVu Sans" << HEBREW_CHARSET
        << QStringList{"type:Liberation Sans", "Alt+R", "type:G", "Alt+F", "type:DejaVu Sans"}
        << "Greek" << GREEK_CHARSET;
}

void FontDialogTest::scriptStaysThroughFacesOnTheWay() {
    QFETCH(QString, face);
    QFETCH(TFontCharset, charset);
    QFETCH(QStringList, steps);
    QFETCH(QString, script);
    QFETCH(TFontCharset, written);
    TFont font = DesignFontWith([&](TFont& f) {
        f.Name = face.toStdString();
        f.Style = {};
        f.Charset = charset;
    });
    Shown shown;
    const bool accepted = RunDialog(font, [&](QDialog* dialog) {
        for (const QString& step : steps) {
            Press(step);
        }
        Note(dialog, shown);
        Press("Return");
    });
    QVERIFY(accepted);
    QCOMPARE(shown.script, script);
    QCOMPARE(font.Charset, written);
}

// Every access key leads to one control, and each one to the control it names.
void FontDialogTest::accessKeysAreUnique() {
    TFont font = DesignFont();
    QStringList keys;
    QStringList reached;
    RunDialog(font, [&](QDialog* dialog) {
        // Labels, buttons and group boxes mark their access key with '&' before the letter. All
        // the texts are gathered first and searched in one loop.
        QStringList texts;
        for (const QLabel* label : dialog->findChildren<QLabel*>()) {
            texts << label->text();
        }
        for (const QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) {
            texts << button->text();
        }
        for (const QGroupBox* group : dialog->findChildren<QGroupBox*>()) {
            texts << group->title();
        }
        for (QString text : texts) {
            // "&&" stands for a plain ampersand. Left in, its first half would make the second
            // look like an access key.
            text.replace("&&", "");
            // A '&' at the very end has no letter after it and is passed over.
            if (const qsizetype at = text.indexOf('&'); at >= 0 && at + 1 < text.size()) {
                keys << text.mid(at + 1, 1).toUpper();
            }
        }
        // These five lead to fields, so the focus tells where each one went. The keys of strikeout
        // and underline are pressed in returnFromEachField, which checks what they change.
        for (const char* key : {"F", "Y", "S", "C", "R"}) {
            Press(QStringLiteral("Alt+%1").arg(key));
            reached << QApplication::focusWidget()->objectName();
        }
    });
    // findChildren follows the widget tree, not the alphabet, so the letters are sorted. A letter
    // used twice would stand twice in the list and fail the comparison.
    std::sort(keys.begin(), keys.end());
    QCOMPARE(keys, (QStringList{"C", "F", "K", "R", "S", "T", "U", "Y"}));
    QCOMPARE(reached, (QStringList{"faceEdit", "styleEdit", "sizeEdit", "colorBox", "scriptBox"}));
}

// OK with a name that no listed face has shows the Windows dialog's message and keeps the
// dialog open, the name selected for retyping; only the font's own name, installed or not,
// is taken as it is. A listed name in other letter case is that face.
void FontDialogTest::faceNotListedKeepsTheDialogOpen_data() {
    QTest::addColumn<QString>("typed"); // empty: the face box as the dialog opened
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QString>("written");
    QTest::newRow("a file's name") << "focus-test.gdf" << true << QString();
    QTest::newRow("no such face") << "Nothing Like It" << true << QString();
    QTest::newRow("blanks") << "   " << true << QString();
    QTest::newRow("the font's own, not installed") << QString() << false << "MS Sans Serif";
    QTest::newRow("the font's own, typed") << "MS Sans Serif" << false << "MS Sans Serif";
    QTest::newRow("listed, other case") << "liberation serif" << false << "Liberation Serif";
}

void FontDialogTest::faceNotListedKeepsTheDialogOpen() {
    QFETCH(QString, typed);
    QFETCH(bool, refused);
    QFETCH(QString, written);
    TFont font = DesignFont();
    bool openAfter = false;
    QString shownBefore, selectedAfter;
    const MessageBoxWatch boxes;
    const bool accepted = RunDialog(font, [&](QDialog* dialog) {
        auto* faceEdit = dialog->findChild<QLineEdit*>("faceEdit");
        if (!typed.isEmpty()) {
            TypeInto(faceEdit, typed);
        }
        shownBefore = faceEdit->text();
        Press("Return");
        openAfter = dialog->isVisible();
        if (openAfter) {
            QVERIFY(QTest::qWaitFor([faceEdit] { return faceEdit->hasFocus(); }));
            selectedAfter = faceEdit->selectedText();
        }
    });
    if (!refused) {
        QVERIFY(accepted);
        QCOMPARE(QString::fromStdString(font.Name), written);
        QCOMPARE(boxes.Texts(), QStringList());
        return;
    }
    QVERIFY(openAfter);
    QCOMPARE(
        boxes.Texts(),
        QStringList{"There is no font with that name.\nChoose a font from the list of fonts."});
    QCOMPARE(boxes.Boxes.first().caption, "Font");
    QCOMPARE(boxes.Boxes.first().icon, QMessageBox::Warning);
    QCOMPARE(selectedAfter, shownBefore);
    QVERIFY(!accepted);
    QCOMPARE(font, DesignFont());
}

// OK stays usable for any size; pressing it with a size outside 1 to 1638 (or none) shows
// the Windows dialog's message and keeps the dialog open, the size selected for retyping.
void FontDialogTest::sizeOutOfRangeKeepsTheDialogOpen_data() {
    QTest::addColumn<QString>("size");
    QTest::addColumn<QString>("message"); // empty: accepted
    QTest::addColumn<int>("height");
    const QString range = "Size must be between 1 and 1638 points.";
    // The height of 0 in the refused rows is a filler: the case compares heights only where the
    // dialog is accepted.
    QTest::newRow("0") << "0" << range << 0;
    QTest::newRow("1639") << "1639" << range << 0;
    QTest::newRow("9999") << "9999" << range << 0;
    QTest::newRow("none") << ""
                          << "Size must be a number." << 0;
    // The lowest size allowed: 1.33 pixels, rounded to -1.
    QTest::newRow("1") << "1" << QString() << -1;
    // The highest size allowed: 1638 * 96 / 72 is exactly 2184.
    QTest::newRow("1638") << "1638" << QString() << -2184;
}

void FontDialogTest::sizeOutOfRangeKeepsTheDialogOpen() {
    QFETCH(QString, size);
    QFETCH(QString, message);
    QFETCH(int, height);
    TFont font = DesignFont();
    // Filled inside the dialog and checked after it, since the dialog is gone by then.
    bool okEnabled = false;
    bool openAfter = false;
    QWidget* focusAfter = nullptr;
    QString selectedAfter;
    ShownBox box;
    const bool accepted = RunDialog(font, [&](QDialog* dialog) {
        auto* sizeEdit = dialog->findChild<QLineEdit*>("sizeEdit");
        TypeInto(sizeEdit, size);
        auto* ok = dialog->findChild<QPushButton*>("okButton");
        okEnabled = ok->isEnabled();
        if (!message.isEmpty()) {
            // Set up before the click, because the message box opens within click and someone has
            // to answer it there.
            WhenModal<QMessageBox>(NoteAndPressOk(box));
        }
        ok->click();
        // An accepted dialog is hidden by now. A refused one has to be still on the screen.
        openAfter = dialog->isVisible();
        // The focus comes back once the dialog is active again.
        if (QTest::qWaitFor([sizeEdit] { return sizeEdit->hasFocus(); })) {
            focusAfter = sizeEdit;
        }
        selectedAfter = sizeEdit->selectedText();
    });
    QVERIFY(okEnabled);
    // Where no message is expected, box was not touched, and its empty text equals the empty
    // column.
    QCOMPARE(box.text, message);
    if (message.isEmpty()) {
        QVERIFY(accepted);
        QCOMPARE(font.Height, height);
        return;
    }
    QCOMPARE(box.caption, "Font");
    QCOMPARE(box.icon, QMessageBox::Warning);
    QVERIFY(openAfter);
    QVERIFY(focusAfter);
    // The selection equals the whole text, so the next key replaces it. In the row without a size
    // both are empty.
    QCOMPARE(selectedAfter, size);
    QVERIFY(!accepted);
    // The refused size has not reached the font, which RunDialog copies back even after a
    // rejection.
    QCOMPARE(font, DesignFont());
}

// A four-digit size fits its box: with the caret at the end, the text has not scrolled.
void FontDialogTest::sizeFieldShowsFourDigits() {
    TFont font = DesignFont();
    int start = -1, end = -1, advance = 0;
    RunDialog(font, [&](QDialog* dialog) {
        auto* sizeEdit = dialog->findChild<QLineEdit*>("sizeEdit");
        // The caret's rectangle in the field's own coordinates, asked again at each call because
        // the caret moves in between.
        const auto caret = [sizeEdit] {
            return sizeEdit->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        };
        TypeInto(sizeEdit, "1638");
        // Behind the last of the four digits.
        sizeEdit->setCursorPosition(4);
        end = caret().center().x();
        QVERIFY(caret().right() < sizeEdit->width());
        sizeEdit->setCursorPosition(0);
        start = caret().center().x();
        advance = sizeEdit->fontMetrics().horizontalAdvance("1638");
    });
    // In a box too narrow the text scrolls, and the two carets lie closer together than the text
    // is wide. One pixel is allowed for rounding: a text of 28 pixels needs at least 27.
    QVERIFY2(end - start >= advance - 1,
             qPrintable(QString("%1 of %2 pixels shown").arg(end - start).arg(advance)));
}

// A 360-character face name, as a settings file may hold, scrolls in its box and is cut
// short in the note; the dialog keeps its width.
void FontDialogTest::longFaceNameDoesNotWidenTheDialog() {
    TFont font = DesignFont();
    Shown usual;
    // The size with a usual name is the measure for the long one.
    RunDialog(font, [&](QDialog* dialog) { Note(dialog, usual); });
    QString name;
    while (name.size() < 360) {
        name += "Very Long Face Name ";
    }
    // The piece has 20 characters, so 18 rounds give exactly 360. The cut keeps that length if the
    // piece is ever changed.
    name.truncate(360);
    font.Name = name.toStdString();
    Shown shown;
    const bool accepted = RunDialog(font, [&](QDialog* dialog) {
        Note(dialog, shown);
        QTest::keyClick(dialog->focusWidget(), Qt::Key_Return);
    });
    QVERIFY(accepted);
    // The note is shortened, the name is not: it comes back whole from the dialog.
    QCOMPARE(QString::fromStdString(font.Name), name);
    QCOMPARE(shown.face, name);
    QCOMPARE(shown.dialogSize, usual.dialogSize);
    QVERIFY(shown.dialogSize.width() <= QGuiApplication::primaryScreen()->availableSize().width());
    // U+2026 is the ellipsis, the sign that the name was cut in the note.
    QVERIFY(shown.note.contains(QChar(0x2026)));
    QVERIFY(shown.note.size() < 200);
}

// The note on a face that is not installed wraps within its room, whatever the name, and the
// dialog keeps its size.
void FontDialogTest::wholeNoteShows_data() {
    QTest::addColumn<QString>("typed");
    QTest::newRow("a file's name") << "focus-test.gdf";
    QTest::newRow("the design face") << "MS Sans Serif";
    QTest::newRow("a name of one long word") << QString(120, 'W');
    QTest::newRow("a long name of short words") << QString("Wide Name ").repeated(30);
}

void FontDialogTest::wholeNoteShows() {
    QFETCH(QString, typed);
    TFont font = DesignFont();
    QSize usual;
    RunDialog(font, [&](QDialog* dialog) { usual = dialog->size(); });
    QString note;
    int needed = 0, room = 0;
    QSize size;
    RunDialog(font, [&](QDialog* dialog) {
        TypeInto(dialog->findChild<QLineEdit*>("faceEdit"), typed);
        const auto* label = dialog->findChild<QLabel*>("faceNote");
        QTRY_VERIFY(label->width() > 0);
        note = label->text();
        needed = label->heightForWidth(label->width());
        room = label->height();
        size = dialog->size();
    });
    QVERIFY2(note.endsWith(" is drawn in its place."), qPrintable(note));
    QVERIFY2(needed <= room, qPrintable(QString("%1 of %2 pixels").arg(room).arg(needed)));
    QCOMPARE(size, usual);
}

// Qt's line edit measures all of its text at every repaint: in a box that holds a pasted
// text of a million characters the caret stays lit instead of blinking, so that the idle
// dialog repaints nothing. A short text blinks again.
void FontDialogTest::longTextKeepsTheCaretLit_data() {
    QTest::addColumn<QString>("key");
    QTest::newRow("face") << "Alt+F";
    QTest::newRow("style") << "Alt+Y";
}

void FontDialogTest::longTextKeepsTheCaretLit() {
    QFETCH(QString, key);
    QStyleHints* hints = QGuiApplication::styleHints();
    const int flashTime = hints->cursorFlashTime();
    hints->setCursorFlashTime(200); // three blinks in 300 ms
    TFont font = DesignFont();
    int blinking = 0, pasted = 0, typed = 0;
    RunDialog(font, [&](QDialog*) {
        Press(key);
        blinking = IdlePaints();
        QGuiApplication::clipboard()->setText(QString(1000000, 'x'));
        Press("Ctrl+A");
        Press("Ctrl+V");
        QVERIFY(qobject_cast<QLineEdit*>(QApplication::focusWidget())->text().size() > 1000);
        pasted = IdlePaints();
        Press("Ctrl+A");
        Press("type:Bold");
        typed = IdlePaints();
    });
    QCOMPARE(hints->cursorFlashTime(), 200);
    hints->setCursorFlashTime(flashTime);
    QVERIFY2(blinking > 0, "a blinking caret repaints its box");
    QCOMPARE(pasted, 0);
    QVERIFY(typed > 0);
}

// Face names and the sample in the script's letters are shown as they are.
void FontDialogTest::textsTheUserReadsGoThroughTranslation() {
    // While this object lives, translated texts come out in square brackets, so a text without
    // them did not go through translation. It has to exist before the dialog is built.
    const MarkedTexts marked;
    TFont font = DesignFontWith([](TFont& f) {
        f.Name = "DejaVu Sans";
        f.Charset = ANSI_CHARSET;
    });
    Shown shown;
    QString title, ok;
    QStringList styles, colors;
    RunDialog(font, [&](QDialog* dialog) {
        Note(dialog, shown);
        title = dialog->windowTitle();
        ok = dialog->findChild<QPushButton*>("okButton")->text();
        const auto* styleList = dialog->findChild<QListWidget*>("styleList");
        for (int i = 0; i < styleList->count(); ++i) {
            styles << styleList->item(i)->text();
        }
        const auto* colorBox = dialog->findChild<QComboBox*>("colorBox");
        // Two entries stand for the whole list: the first and the sixteenth.
        colors << colorBox->itemText(0) << colorBox->itemText(15);
    });
    QCOMPARE(title, "[Font]");
    QCOMPARE(ok, "[OK]");
    QCOMPARE(styles, (QStringList{"[Regular]", "[Italic]", "[Bold]", "[Bold Italic]"}));
    QCOMPARE(colors, (QStringList{"[Black]", "[White]"}));
    // The name of the script is translated, while the face and the sample's letters below stay
    // without brackets.
    QCOMPARE(shown.script, "[Western]");
    QCOMPARE(shown.face, "DejaVu Sans");
    QCOMPARE(shown.sample, "AaBbYyZz");
}

int main(int argc, char** argv) {
    BareApplication application(argc, argv);
    FontDialogTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_font_dialog.moc"
