// The window's stored layout: every control with its place, size and settings, and the
// handlers its events go to.
#include "converter/app/ConverterWindow.h"

#include "converter/app/HelpGlyph.h"
#include "platform/widgets/FormFont.h"
#include "platform/widgets/TImage.h"
#include "platform/widgets/TSpeedButton.h"
#include "platform/widgets/TfrxComboBox.h"
#include "platform/widgets/TfrxFontComboBox.h"

#include <QFont>
#include <QKeySequence>
#include <QLabel>
#include <QScreen>

#include <algorithm>
#include <functional>
#include <utility>

using namespace gdf::platform;

namespace Tavrel {

namespace {

constexpr int ClientWidth = 742;
constexpr int ClientHeight = 295;
constexpr int PanelHeight = 73;
// From the right edge of "Save to File", the last control of the top row, to the window's.
constexpr int RightMargin = ClientWidth - (616 + 97);

QFont ToggleFont() {
    // Liberation Serif has Times New Roman's widths; Qt, asked for the one, draws the other.
    static const QStringList families =
        InstalledOrStandIn(QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"));
    QFont font;
    font.setFamilies(families);
    font.setPixelSize(11);
    font.setBold(true);
    return font;
}

QLabel* MakeLabel(QWidget* parent, const QString& caption, const QRect& place) {
    auto* label = new QLabel(caption, parent);
    label->setGeometry(place);
    label->setAlignment(Qt::AlignRight | Qt::AlignTop);
    return label;
}

TSpeedButton* MakeToggle(QWidget* parent, const QString& caption, const QString& hint, int left) {
    auto* button = new TSpeedButton(parent);
    button->setGeometry(left, 11, 23, 22);
    button->setText(caption);
    button->Hint = hint;
    button->setCheckable(true);
    button->setFont(ToggleFont());
    return button;
}

// The button's shortcut, named in its tooltip after what the button does.
void GiveShortcut(TSpeedButton* button, const QString& what, const QKeySequence& keys) {
    button->setShortcut(keys);
    button->setToolTip(TForm1::tr("%1 (%2)").arg(what, keys.toString(QKeySequence::NativeText)));
}

TfrxComboBox* MakeSizeBox(QWidget* parent, const QStringList& items, const QString& text,
                          int left) {
    auto* box = new TfrxComboBox(parent);
    box->setGeometry(left, 13, 49, 19);
    box->addItems(items);
    box->SetItemIndex(-1);
    box->SetText(text);
    return box;
}

} // namespace

void TForm1::LoadLayout() {
    setWindowTitle(tr("Tavrel"));
    setFont(FormFont());

    Panel1 = new QWidget(this);
    Label1 = MakeLabel(Panel1, tr("Font"), QRect(8, 16, 41, 13));
    frxFontComboBox1 = new TfrxFontComboBox(Panel1);
    frxFontComboBox1->setGeometry(56, 13, 201, 19);
    frxFontComboBox1->setMaxVisibleItems(12);
    BoldButton = MakeToggle(Panel1, tr("B"), tr("Bold"), 264);
    ItalButton = MakeToggle(Panel1, tr("I"), tr("Italic"), 288);
    UnderlineButton = MakeToggle(Panel1, tr("U"), tr("Underline"), 312);
    StrikeoutButton = MakeToggle(Panel1, tr("S"), tr("Strikeout"), 336);
    Label2 = MakeLabel(Panel1, tr("Height"), QRect(368, 16, 49, 13));
    HeightComboBox = MakeSizeBox(Panel1,
                                 {"6", "8", "10", "12", "14", "16", "18", "20", "24", "28", "32",
                                  "36", "40", "48", "56", "72"},
                                 QStringLiteral("24"), 424);
    Label3 = MakeLabel(Panel1, tr("Char Width"), QRect(480, 16, 57, 13));
    CharWidthComboBox = MakeSizeBox(
        Panel1, {"4", "6", "8", "10", "12", "14", "16", "18", "20", "24", "28", "32", "36", "40"},
        QStringLiteral("12"), 544);
    SpeedButton1 = new TSpeedButton(Panel1);
    SpeedButton1->setGeometry(616, 11, 97, 22);
    SpeedButton1->setText(tr("Save to File"));
    Label4 = MakeLabel(Panel1, tr("Preview"), QRect(8, 42, 41, 13));
    TestStrComboBox = new TfrxComboBox(Panel1);
    TestStrComboBox->setGeometry(56, 39, 617, 19);
    SpeedButton2 = new TSpeedButton(Panel1);
    SpeedButton2->setGeometry(689, 38, 23, 22);
    const QPixmap glyph = QuestionMarkGlyph();
    SpeedButton2->SetGlyph(glyph, GreyedGlyph(glyph));

    Image1 = new TImage(this);

    SaveDialog1.Title = tr("Save Font To");
    SaveDialog1.DefaultExt = QStringLiteral("gdf");
    SaveDialog1.Filter = tr("Font Files (*.gdf)|*.gdf|All Files (*.*)|*.*");
    SaveDialog1.OverwritePrompt = true;

    setTabOrder(frxFontComboBox1, HeightComboBox);
    setTabOrder(HeightComboBox, CharWidthComboBox);
    setTabOrder(CharWidthComboBox, TestStrComboBox);

    // The buttons take no focus, so that Tab keeps to the four boxes; keys reach them.
    GiveShortcut(BoldButton, BoldButton->Hint, QKeySequence(Qt::CTRL | Qt::Key_B));
    GiveShortcut(ItalButton, ItalButton->Hint, QKeySequence(Qt::CTRL | Qt::Key_I));
    GiveShortcut(UnderlineButton, UnderlineButton->Hint, QKeySequence(Qt::CTRL | Qt::Key_U));
    GiveShortcut(StrikeoutButton, StrikeoutButton->Hint, QKeySequence(Qt::CTRL | Qt::Key_T));
    GiveShortcut(SpeedButton1, SpeedButton1->text(), QKeySequence(Qt::CTRL | Qt::Key_S));
    GiveShortcut(SpeedButton2, tr("About"), QKeySequence(Qt::Key_F1));
    for (TfrxComboBox* box : {HeightComboBox, CharWidthComboBox, TestStrComboBox}) {
        box->installEventFilter(this);
    }

    const auto changed = std::bind_front(&TForm1::FontPropertiesChangeClick, this);
    frxFontComboBox1->OnClick = changed;
    for (TSpeedButton* toggle : {BoldButton, ItalButton, UnderlineButton, StrikeoutButton}) {
        toggle->OnClick = changed;
    }
    for (TfrxComboBox* size : {HeightComboBox, CharWidthComboBox}) {
        size->OnClick = changed;
        size->OnChange = changed;
    }
    TestStrComboBox->OnChange = std::bind_front(&TForm1::TestStrComboBoxChange, this);
    SpeedButton1->OnClick = std::bind_front(&TForm1::SpeedButton1Click, this);
    SpeedButton2->OnClick = std::bind_front(&TForm1::SpeedButton2Click, this);

    resize(std::max(ClientWidth, FitCaptions()), ClientHeight);
    const std::pair<QWidget*, const char*> names[] = {{Panel1, "Panel1"},
                                                      {frxFontComboBox1, "frxFontComboBox1"},
                                                      {Label1, "Label1"},
                                                      {Label2, "Label2"},
                                                      {Label3, "Label3"},
                                                      {HeightComboBox, "HeightComboBox"},
                                                      {CharWidthComboBox, "CharWidthComboBox"},
                                                      {SpeedButton1, "SpeedButton1"},
                                                      {Image1, "Image1"},
                                                      {BoldButton, "BoldButton"},
                                                      {ItalButton, "ItalButton"},
                                                      {UnderlineButton, "UnderlineButton"},
                                                      {StrikeoutButton, "StrikeoutButton"},
                                                      {TestStrComboBox, "TestStrComboBox"},
                                                      {Label4, "Label4"},
                                                      {SpeedButton2, "SpeedButton2"}};
    for (const auto& [control, name] : names) {
        control->setObjectName(QLatin1StringView(name));
    }

    AlignControls();
    if (const QScreen* desktop = screen()) {
        move(desktop->availableGeometry().center() - rect().center());
    }
}

// The captions' boxes are laid out for MS Sans Serif; a font drawn in its place may need more
// room, and a right-aligned caption wider than its box loses its first letters ("review").
// So each caption (a label's, or "Save to File") is at least as wide as its text, in the font
// it is drawn in, and what follows it in its row keeps its distance from it. The first column
// ("Font" above "Preview") grows alike in both rows, so that the boxes after it stay one above
// the other. Where every caption fits, nothing moves. Gives the width the panel needs.
int TForm1::FitCaptions() {
    const auto more = [](const QWidget* caption) {
        return std::max(0, caption->sizeHint().width() - caption->width());
    };
    const int firstColumn = std::max(more(Label1), more(Label4));
    const QList<QList<QWidget*>> rows = {
        {Label1, frxFontComboBox1, BoldButton, ItalButton, UnderlineButton, StrikeoutButton, Label2,
         HeightComboBox, Label3, CharWidthComboBox, SpeedButton1},
        {Label4, TestStrComboBox, SpeedButton2},
    };
    int needed = 0;
    for (const QList<QWidget*>& row : rows) {
        int shift = 0;
        for (QWidget* control : row) {
            const bool caption =
                qobject_cast<QLabel*>(control) != nullptr || control == SpeedButton1;
            const int grow = !caption                                 ? 0
                             : control == Label1 || control == Label4 ? firstColumn
                                                                      : more(control);
            control->setGeometry(control->x() + shift, control->y(), control->width() + grow,
                                 caption ? std::max(control->height(), control->sizeHint().height())
                                         : control->height());
            shift += grow;
            needed = std::max(needed, control->geometry().right() + 1 + RightMargin);
        }
    }
    return needed;
}

// Panel1 along the top edge, Image1 filling the rest.
void TForm1::AlignControls() {
    Panel1->setGeometry(0, 0, width(), PanelHeight);
    Image1->setGeometry(0, PanelHeight, width(), std::max(height() - PanelHeight, 0));
}

} // namespace Tavrel
