/*
 * Shows a modal font dialog built from Qt widgets and copies the result into a TFont. Execute()
 * creates the window from the current font; its constructor fills the boxes, and the user's
 * choices stay in the widgets until OK, when WriteInto() reads them back. Colours and character
 * sets travel as item data beside their visible names. The starting colour and character set are
 * remembered, so that an untouched choice leaves those fields of the font as they were.
 */
#include "TFontDialog.h"

#include "CodePage.h"
#include "FontFamilies.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>

#include <iterator>

namespace {

constexpr const char* StandardColorNames[] = {
    "Black",  "Maroon", "Green", "Olive",  "Navy", "Purple",  "Teal", "Gray",
    "Silver", "Red",    "Lime",  "Yellow", "Blue", "Fuchsia", "Aqua", "White"};
// Names and colours are paired by index, so a colour added to one table alone must not compile.
static_assert(std::size(StandardColorNames) == std::size(StandardColors));

constexpr int SizeChoices[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};
// The range of sizes the Windows font dialog accepts.
constexpr int MinSize = 1;
constexpr int MaxSize = 1638;

// The values are item indexes of styleBox_, so their order must match the addItems() call in the
// constructor.
enum StyleChoice { Regular, Italic, Bold, BoldItalic };

QIcon Swatch(TColor rgb) {
    QPixmap pixmap(16, 12);
    pixmap.fill(QColor(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb)));
    return QIcon(pixmap);
}

// The dialog's widgets, filled from a font and read back into it.
class FontDialogWindow : public QDialog {
public:
    FontDialogWindow(const TFont& font, QWidget* parent);
    void WriteInto(TFont& font) const;

private:
    void FillFaces(const QString& current);
    void FillColors(TColor current);
    void FillScripts(TFontCharset current);
    void ChooseCustomColor();
    void SelectColor(TColor rgb);
    TColor SelectedColor() const;

    QComboBox* faceBox_;
    QComboBox* styleBox_;
    QComboBox* sizeBox_;
    QCheckBox* underlineBox_;
    QCheckBox* strikeoutBox_;
    QComboBox* colorBox_;
    QPushButton* customColorButton_;
    QComboBox* scriptBox_;
    QDialogButtonBox* buttonBox_;
    // The starting colour already resolved to RGB, so that WriteInto() can compare it with the RGB
    // value held by the list.
    TColor initialColor_;
    TFontCharset initialCharset_;
};

FontDialogWindow::FontDialogWindow(const TFont& font, QWidget* parent)
    : QDialog(parent), faceBox_(new QComboBox(this)), styleBox_(new QComboBox(this)),
      sizeBox_(new QComboBox(this)), underlineBox_(new QCheckBox(tr("&Underline"), this)),
      strikeoutBox_(new QCheckBox(tr("Stri&keout"), this)), colorBox_(new QComboBox(this)),
      customColorButton_(new QPushButton(tr("C&ustom..."), this)), scriptBox_(new QComboBox(this)),
      buttonBox_(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this)),
      initialColor_(ColorToRGB(font.Color)), initialCharset_(font.Charset) {
    setObjectName("fontDialog");
    setWindowTitle(tr("Font"));
    faceBox_->setObjectName("faceBox");
    styleBox_->setObjectName("styleBox");
    sizeBox_->setObjectName("sizeBox");
    underlineBox_->setObjectName("underlineBox");
    strikeoutBox_->setObjectName("strikeoutBox");
    colorBox_->setObjectName("colorBox");
    customColorButton_->setObjectName("customColorButton");
    scriptBox_->setObjectName("scriptBox");
    buttonBox_->setObjectName("buttonBox");

    FillFaces(font.Name);

    styleBox_->addItems({tr("Regular"), tr("Italic"), tr("Bold"), tr("Bold Italic")});
    const bool bold = font.Style.Contains(TFontStyle::fsBold);
    const bool italic = font.Style.Contains(TFontStyle::fsItalic);
    // Bold and italic share one box, while underline and strikeout have their own check boxes;
    // WriteInto() splits the index into two flags again.
    styleBox_->setCurrentIndex(bold ? (italic ? BoldItalic : Bold) : (italic ? Italic : Regular));

    sizeBox_->setEditable(true);
    // Keeps a typed size from being added to the list when the user presses Enter.
    sizeBox_->setInsertPolicy(QComboBox::NoInsert);
    for (int size : SizeChoices)
        sizeBox_->addItem(QString::number(size));
    sizeBox_->setValidator(new QIntValidator(MinSize, MaxSize, sizeBox_));
    // The box is editable, so a size missing from the list, such as 13, still appears as its text.
    sizeBox_->setCurrentText(QString::number(font.Size()));

    underlineBox_->setChecked(font.Style.Contains(TFontStyle::fsUnderline));
    strikeoutBox_->setChecked(font.Style.Contains(TFontStyle::fsStrikeOut));
    FillColors(initialColor_);
    FillScripts(font.Charset);

    auto labelFor = [this](const QString& text, QWidget* buddy) {
        auto* label = new QLabel(text, this);
        // The buddy receives the focus when the label's underlined shortcut key is pressed.
        label->setBuddy(buddy);
        return label;
    };
    auto* effects = new QGroupBox(tr("Effects"), this);
    auto* effectsLayout = new QGridLayout(effects);
    effectsLayout->addWidget(underlineBox_, 0, 0, 1, 2);
    effectsLayout->addWidget(strikeoutBox_, 1, 0, 1, 2);
    effectsLayout->addWidget(labelFor(tr("&Color:"), colorBox_), 2, 0, 1, 2);
    effectsLayout->addWidget(colorBox_, 3, 0);
    effectsLayout->addWidget(customColorButton_, 3, 1);

    auto* layout = new QGridLayout(this);
    layout->addWidget(labelFor(tr("&Font:"), faceBox_), 0, 0);
    layout->addWidget(labelFor(tr("Font st&yle:"), styleBox_), 0, 1);
    layout->addWidget(labelFor(tr("&Size:"), sizeBox_), 0, 2);
    layout->addWidget(faceBox_, 1, 0);
    layout->addWidget(styleBox_, 1, 1);
    layout->addWidget(sizeBox_, 1, 2);
    layout->addWidget(effects, 2, 0, 2, 1);
    layout->addWidget(labelFor(tr("Sc&ript:"), scriptBox_), 2, 1, 1, 2, Qt::AlignBottom);
    layout->addWidget(scriptBox_, 3, 1, 1, 2, Qt::AlignTop);
    layout->addWidget(buttonBox_, 4, 0, 1, 3);
    layout->setColumnStretch(0, 1);

    QPushButton* ok = buttonBox_->button(QDialogButtonBox::Ok);
    connect(sizeBox_, &QComboBox::currentTextChanged, ok,
            [this, ok] { ok->setEnabled(sizeBox_->lineEdit()->hasAcceptableInput()); });
    // The signal reports only later changes, so the first state is set by hand. The validator does
    // not stop setCurrentText(), so a font whose size lies outside 1 to 1638 opens with OK
    // disabled.
    ok->setEnabled(sizeBox_->lineEdit()->hasAcceptableInput());
    connect(customColorButton_, &QPushButton::clicked, this, &FontDialogWindow::ChooseCustomColor);
    connect(buttonBox_, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttonBox_, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

// A face that is not installed stays the current choice, so that OK without a
// new choice keeps the font's own name.
void FontDialogWindow::FillFaces(const QString& current) {
    bool listed = false;
    for (const FontFamily& family : FontFamilies()) {
        // Puts a missing face before the first family that sorts after it: with Arial and Times
        // installed, Courier lands between them. This relies on the families coming in ascending
        // order without regard to case; otherwise a face found later would be listed twice.
        if (!listed && QString::compare(family.name, current, Qt::CaseInsensitive) > 0) {
            faceBox_->addItem(current);
            listed = true;
        }
        faceBox_->addItem(family.name);
        listed = listed || QString::compare(family.name, current, Qt::CaseInsensitive) == 0;
    }
    if (!listed)
        faceBox_->addItem(current);
    // MatchFixedString ignores case, like the comparisons above, so "arial" selects the entry
    // "Arial" and WriteInto() returns the name in the list's spelling.
    faceBox_->setCurrentIndex(faceBox_->findText(current, Qt::MatchFixedString));
}

void FontDialogWindow::FillColors(TColor current) {
    // Item i holds StandardColors[i]; SelectColor() relies on these entries coming first and in
    // full.
    for (size_t i = 0; i < std::size(StandardColors); ++i)
        colorBox_->addItem(Swatch(StandardColors[i]), tr(StandardColorNames[i]),
                           QVariant::fromValue(StandardColors[i]));
    SelectColor(current);
}

void FontDialogWindow::FillScripts(TFontCharset current) {
    // The character set is stored as an int, and the lookups below convert to int too, so both
    // sides compare as the same type.
    for (const CharsetInfo& info : Charsets())
        scriptBox_->addItem(tr(info.name), QVariant::fromValue(int(info.charset)));
    // A character set the table does not know gets its own entry, so the lookup that follows finds
    // an item and the font's value is not lost.
    if (scriptBox_->findData(int(current)) < 0)
        scriptBox_->addItem(tr("Character set %1").arg(current), QVariant::fromValue(int(current)));
    scriptBox_->setCurrentIndex(scriptBox_->findData(int(current)));
}

// Standard colours are chosen from the list; any other is the one custom
// entry after them.
void FontDialogWindow::SelectColor(TColor rgb) {
    const int standard = colorBox_->findData(QVariant::fromValue(rgb));
    // The search also covers the custom entry, so the index must be below 16 to count as standard.
    // A repeated custom colour is found at 16 and takes the path below.
    if (standard >= 0 && standard < int(std::size(StandardColors))) {
        colorBox_->setCurrentIndex(standard);
        return;
    }
    const int custom = int(std::size(StandardColors));
    // The count equals 16 only before the first custom colour; later ones overwrite that same
    // entry, so the list stops at 17 items.
    if (colorBox_->count() == custom)
        colorBox_->addItem(QString(), QVariant());
    colorBox_->setItemText(custom, tr("Custom"));
    colorBox_->setItemIcon(custom, Swatch(rgb));
    colorBox_->setItemData(custom, QVariant::fromValue(rgb));
    colorBox_->setCurrentIndex(custom);
}

TColor FontDialogWindow::SelectedColor() const {
    return colorBox_->currentData().value<TColor>();
}

void FontDialogWindow::ChooseCustomColor() {
    const TColor rgb = SelectedColor();
    QColorDialog dialog(QColor(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb)), this);
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    // Cancelling leaves the selected entry and its colour unchanged.
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QColor chosen = dialog.selectedColor();
    SelectColor(RGBColor(uint8_t(chosen.red()), uint8_t(chosen.green()), uint8_t(chosen.blue())));
}

void FontDialogWindow::WriteInto(TFont& font) const {
    // Name, size and the four style flags are written even if the user changed nothing; only
    // colour and character set depend on a change.
    font.Name = faceBox_->currentText();
    font.SetSize(sizeBox_->currentText().toInt());
    const int style = styleBox_->currentIndex();
    font.Style.Set(TFontStyle::fsBold, style == Bold || style == BoldItalic);
    font.Style.Set(TFontStyle::fsItalic, style == Italic || style == BoldItalic);
    font.Style.Set(TFontStyle::fsUnderline, underlineBox_->isChecked());
    font.Style.Set(TFontStyle::fsStrikeOut, strikeoutBox_->isChecked());
    // An unchanged choice keeps a system colour such as clWindowText, which the
    // list can only show by its present value.
    if (SelectedColor() != initialColor_)
        font.Color = SelectedColor();
    // Compared with the starting value, as the colour is, so that the field is assigned only for a
    // different choice.
    const auto charset = TFontCharset(scriptBox_->currentData().toInt());
    if (charset != initialCharset_)
        font.Charset = charset;
}

} // namespace

// Blocks until the dialog closes. Font is both the starting value and the result: it changes only
// on OK, and after Cancel the call returns false with Font untouched.
bool TFontDialog::Execute(QWidget* parent) {
    FontDialogWindow window(Font, parent);
    if (window.exec() != QDialog::Accepted)
        return false;
    window.WriteInto(Font);
    return true;
}
