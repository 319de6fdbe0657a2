#include "platform/widgets/TFontDialog.h"

#include "codepage/CodePage.h"
#include "platform/widgets/BitmapImage.h"
#include "platform/widgets/TImage.h"
#include "text/Charsets.h"
#include "text/FaceScripts.h"
#include "text/FontFamilies.h"
#include "text/TBitmap.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <iterator>
#include <utility>

using namespace gdf::codepage;
using namespace gdf::text;

namespace {

constexpr const char* StandardColorNames[] = {
    "Black",  "Maroon", "Green", "Olive",  "Navy", "Purple",  "Teal", "Gray",
    "Silver", "Red",    "Lime",  "Yellow", "Blue", "Fuchsia", "Aqua", "White"};
static_assert(std::size(StandardColorNames) == std::size(StandardColors));

constexpr int SizeChoices[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};
// The range of sizes the Windows font dialog accepts.
constexpr int MinSize = 1;
constexpr int MaxSize = 1638;

enum StyleChoice { Regular, Italic, Bold, BoldItalic };
constexpr const char* StyleNames[] = {"Regular", "Italic", "Bold", "Bold Italic"};

// The sample in the script's own letters, as the Windows font dialog shows it.
QString SampleText(int codePage) {
    switch (codePage) {
    case 1250:
        return QStringLiteral("AaBbÁáÔô");
    case 1251:
        return QStringLiteral("AaBbБбФф");
    case 1253:
        return QStringLiteral("AaBbΑαΒβ");
    case 1254:
        return QStringLiteral("AaBbĞğŞş");
    case 1255:
        return QStringLiteral("AaBbאבגד");
    case 1256:
        return QStringLiteral("AaBbابجد");
    case 1257:
        return QStringLiteral("AaBbĀāŅņ");
    case 1258:
        return QStringLiteral("AaBbƯưƠơ");
    case 874:
        return QStringLiteral("AaBbกขคง");
    default:
        return QStringLiteral("AaBbYyZz");
    }
}

QString CharsetName(TFontCharset charset) {
    for (const CharsetInfo& info : Charsets())
        if (info.charset == charset)
            return QDialog::tr(info.name);
    return QDialog::tr("Character set %1").arg(charset);
}

QIcon Swatch(TColor rgb) {
    QPixmap pixmap(16, 12);
    pixmap.fill(QColor(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb)));
    return QIcon(pixmap);
}

// An effect's check box. Its access key toggles it at once, as in the Windows dialog, rather
// than after the short press a Qt button shows, so that Return right after it counts it.
class EffectBox : public QCheckBox {
public:
    using QCheckBox::QCheckBox;

protected:
    bool event(QEvent* event) override {
        if (event->type() != QEvent::Shortcut)
            return QCheckBox::event(event);
        setFocus(Qt::ShortcutFocusReason);
        click();
        return true;
    }
};

// The dialog's widgets, filled from a font and read back into it. Face, style and size are
// each an edit box above a list, as in the Windows dialog: the edit box keeps the focus, the
// arrow keys move through the list, and what the edit box shows is the choice.
class FontDialogWindow : public QDialog {
public:
    FontDialogWindow(const TFont& font, QWidget* parent);
    void WriteInto(TFont& font) const;

    void accept() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* AddEdit(const char* name);
    QListWidget* AddList(const char* name, QLineEdit* edit);
    void FillFaces(const QString& current);
    void FillColors(TColor current);
    void FillScripts(TFontCharset wanted);
    void TypeAhead(QLineEdit* edit, QListWidget* list, const QString& typed);
    void ListChosen(QLineEdit* edit, QListWidget* list);
    void SizeTyped(const QString& typed);
    void FaceChanged(TFontCharset wanted);
    void UpdateSample();
    void ChooseCustomColor();
    void SelectColor(TColor rgb);
    void Refuse(QLineEdit* field, const QString& message);

    QString ChosenFace() const;
    int ChosenStyle() const; // -1 when the style box names none
    TFontCharset ChosenCharset() const;
    TColor SelectedColor() const;
    TFont ChosenFont() const;

    QLineEdit* faceEdit_;
    QListWidget* faceList_;
    QLineEdit* styleEdit_;
    QListWidget* styleList_;
    QLineEdit* sizeEdit_;
    QListWidget* sizeList_;
    QCheckBox* strikeoutBox_;
    QCheckBox* underlineBox_;
    QComboBox* colorBox_;
    QPushButton* customColorButton_;
    TImage* sample_;
    QLabel* faceNote_;
    QComboBox* scriptBox_;
    QPushButton* okButton_;
    QPushButton* cancelButton_;
    const TFont initial_;
    const TColor initialColor_;
    FaceCoverage coverage_;
    bool typing_ = false;     // the list follows what is typed, not the other way round
    bool completing_ = false; // the key at hand types a character
};

FontDialogWindow::FontDialogWindow(const TFont& font, QWidget* parent)
    : QDialog(parent), initial_(font), initialColor_(ColorToRGB(font.Color)) {
    setObjectName("fontDialog");
    setWindowTitle(tr("Font"));

    faceEdit_ = AddEdit("faceEdit");
    faceList_ = AddList("faceList", faceEdit_);
    styleEdit_ = AddEdit("styleEdit");
    styleList_ = AddList("styleList", styleEdit_);
    sizeEdit_ = AddEdit("sizeEdit");
    sizeList_ = AddList("sizeList", sizeEdit_);
    strikeoutBox_ = new EffectBox(tr("Stri&keout"), this);
    strikeoutBox_->setObjectName("strikeoutBox");
    underlineBox_ = new EffectBox(tr("&Underline"), this);
    underlineBox_->setObjectName("underlineBox");
    colorBox_ = new QComboBox(this);
    colorBox_->setObjectName("colorBox");
    customColorButton_ = new QPushButton(tr("Cus&tom..."), this);
    customColorButton_->setObjectName("customColorButton");
    customColorButton_->setAutoDefault(false);
    sample_ = new TImage(this);
    sample_->setObjectName("sample");
    faceNote_ = new QLabel(this);
    faceNote_->setObjectName("faceNote");
    scriptBox_ = new QComboBox(this);
    scriptBox_->setObjectName("scriptBox");
    okButton_ = new QPushButton(tr("OK"), this);
    okButton_->setObjectName("okButton");
    cancelButton_ = new QPushButton(tr("Cancel"), this);
    cancelButton_->setObjectName("cancelButton");
    okButton_->setDefault(true);

    FillFaces(font.Name);
    for (const char* style : StyleNames)
        styleList_->addItem(tr(style));
    const bool bold = font.Style.Contains(TFontStyle::fsBold);
    const bool italic = font.Style.Contains(TFontStyle::fsItalic);
    styleList_->setCurrentRow(bold ? (italic ? BoldItalic : Bold) : (italic ? Italic : Regular));
    styleEdit_->setText(styleList_->currentItem()->text());
    for (int size : SizeChoices)
        sizeList_->addItem(QString::number(size));
    // Digits only, four of them at most: the size is in whole points, 1 to 1638.
    sizeEdit_->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,4}")), this));
    sizeEdit_->setText(QString::number(font.Size()));
    SizeTyped(sizeEdit_->text());
    strikeoutBox_->setChecked(font.Style.Contains(TFontStyle::fsStrikeOut));
    underlineBox_->setChecked(font.Style.Contains(TFontStyle::fsUnderline));
    FillColors(initialColor_);

    // Wide enough for four digits; the lists' widths do not follow their entries, so that a
    // long face name (one from a settings file, say) scrolls instead of widening the dialog.
    const int digits = sizeEdit_->fontMetrics().horizontalAdvance(QStringLiteral("0000"));
    sizeList_->setFixedWidth(digits + 40);
    sizeEdit_->setFixedWidth(sizeList_->width());
    faceList_->setMinimumWidth(180);
    styleList_->setFixedWidth(120);
    styleEdit_->setFixedWidth(styleList_->width());
    for (QListWidget* list : {faceList_, styleList_, sizeList_}) {
        list->setFixedHeight(list->sizeHintForRow(0) * 7 + 2 * list->frameWidth());
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    }
    sample_->setFixedSize(220, 48);
    // Room for the note on a face that is not installed, whether it is there or not; its
    // width follows the box, never the name.
    faceNote_->setWordWrap(true);
    faceNote_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    faceNote_->setFixedHeight(faceNote_->fontMetrics().lineSpacing() * 2 + 2);
    faceNote_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    scriptBox_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    scriptBox_->setMinimumContentsLength(16);

    auto labelFor = [this](const QString& text, QWidget* buddy) {
        auto* label = new QLabel(text, this);
        label->setBuddy(buddy);
        return label;
    };
    auto* effects = new QGroupBox(tr("Effects"), this);
    auto* effectsLayout = new QGridLayout(effects);
    effectsLayout->addWidget(strikeoutBox_, 0, 0, 1, 2);
    effectsLayout->addWidget(underlineBox_, 1, 0, 1, 2);
    effectsLayout->addWidget(labelFor(tr("&Color:"), colorBox_), 2, 0, 1, 2);
    effectsLayout->addWidget(colorBox_, 3, 0);
    effectsLayout->addWidget(customColorButton_, 3, 1);
    effectsLayout->setRowStretch(4, 1);

    auto* sampleBox = new QGroupBox(tr("Sample"), this);
    auto* sampleLayout = new QVBoxLayout(sampleBox);
    sampleLayout->addWidget(sample_, 0, Qt::AlignCenter);
    sampleLayout->addWidget(faceNote_);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(okButton_);
    buttons->addWidget(cancelButton_);
    buttons->addStretch(1);

    auto* layout = new QGridLayout(this);
    layout->addWidget(labelFor(tr("&Font:"), faceEdit_), 0, 0);
    layout->addWidget(labelFor(tr("Font st&yle:"), styleEdit_), 0, 1);
    layout->addWidget(labelFor(tr("&Size:"), sizeEdit_), 0, 2);
    layout->addWidget(faceEdit_, 1, 0);
    layout->addWidget(styleEdit_, 1, 1);
    layout->addWidget(sizeEdit_, 1, 2);
    layout->addWidget(faceList_, 2, 0);
    layout->addWidget(styleList_, 2, 1);
    layout->addWidget(sizeList_, 2, 2);
    layout->addLayout(buttons, 1, 3, 2, 1);
    layout->addWidget(effects, 3, 0, 3, 1);
    layout->addWidget(sampleBox, 3, 1, 1, 3);
    layout->addWidget(labelFor(tr("Sc&ript:"), scriptBox_), 4, 1, 1, 3);
    layout->addWidget(scriptBox_, 5, 1, 1, 3, Qt::AlignTop);
    layout->setColumnStretch(0, 1);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    setTabOrder(faceEdit_, styleEdit_);
    setTabOrder(styleEdit_, sizeEdit_);
    setTabOrder(sizeEdit_, strikeoutBox_);
    setTabOrder(strikeoutBox_, underlineBox_);
    setTabOrder(underlineBox_, colorBox_);
    setTabOrder(colorBox_, customColorButton_);
    setTabOrder(customColorButton_, scriptBox_);
    setTabOrder(scriptBox_, okButton_);
    setTabOrder(okButton_, cancelButton_);

    connect(faceEdit_, &QLineEdit::textEdited, this,
            [this](const QString& text) { TypeAhead(faceEdit_, faceList_, text); });
    connect(styleEdit_, &QLineEdit::textEdited, this,
            [this](const QString& text) { TypeAhead(styleEdit_, styleList_, text); });
    connect(sizeEdit_, &QLineEdit::textEdited, this, &FontDialogWindow::SizeTyped);
    connect(faceList_, &QListWidget::currentRowChanged, this,
            [this] { ListChosen(faceEdit_, faceList_); });
    connect(styleList_, &QListWidget::currentRowChanged, this,
            [this] { ListChosen(styleEdit_, styleList_); });
    connect(sizeList_, &QListWidget::currentRowChanged, this,
            [this] { ListChosen(sizeEdit_, sizeList_); });
    for (QCheckBox* box : {strikeoutBox_, underlineBox_})
        connect(box, &QCheckBox::toggled, this, &FontDialogWindow::UpdateSample);
    connect(colorBox_, &QComboBox::currentIndexChanged, this, &FontDialogWindow::UpdateSample);
    connect(scriptBox_, &QComboBox::currentIndexChanged, this, &FontDialogWindow::UpdateSample);
    connect(customColorButton_, &QPushButton::clicked, this, &FontDialogWindow::ChooseCustomColor);
    connect(okButton_, &QPushButton::clicked, this, &FontDialogWindow::accept);
    connect(cancelButton_, &QPushButton::clicked, this, &FontDialogWindow::reject);

    FaceChanged(font.Charset);
    faceEdit_->setFocus();
    faceEdit_->selectAll();
}

QLineEdit* FontDialogWindow::AddEdit(const char* name) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QLatin1StringView(name));
    edit->installEventFilter(this);
    return edit;
}

// A click into a list chooses its entry; the keyboard stays in the edit box above it.
QListWidget* FontDialogWindow::AddList(const char* name, QLineEdit* edit) {
    auto* list = new QListWidget(this);
    list->setObjectName(QLatin1StringView(name));
    list->setFocusPolicy(Qt::NoFocus);
    list->setFocusProxy(edit);
    return list;
}

// A face that is not installed stays the current choice, so that OK without a
// new choice keeps the font's own name.
void FontDialogWindow::FillFaces(const QString& current) {
    for (const FontFamily& family : FontFamilies())
        faceList_->addItem(family.name);
    const QList<QListWidgetItem*> found = faceList_->findItems(current, Qt::MatchFixedString);
    if (!found.isEmpty())
        faceList_->setCurrentItem(found.first());
    faceEdit_->setText(found.isEmpty() ? current : found.first()->text());
}

void FontDialogWindow::FillColors(TColor current) {
    for (size_t i = 0; i < std::size(StandardColors); ++i)
        colorBox_->addItem(Swatch(StandardColors[i]), tr(StandardColorNames[i]),
                           QVariant::fromValue(StandardColors[i]));
    SelectColor(current);
}

// The scripts the face covers, with the wanted one chosen when it is among them and the
// face's own (the first it covers) otherwise. A face that covers none keeps the wanted one.
void FontDialogWindow::FillScripts(TFontCharset wanted) {
    const QSignalBlocker blocker(scriptBox_);
    scriptBox_->clear();
    std::vector<TFontCharset> listed = coverage_.charsets;
    if (listed.empty())
        listed.push_back(wanted);
    for (TFontCharset charset : listed)
        scriptBox_->addItem(CharsetName(charset), QVariant::fromValue(int(charset)));
    scriptBox_->setCurrentIndex(std::max(0, scriptBox_->findData(int(wanted))));
}

// Type-ahead as in the Windows dialog's edit boxes: the first entry that begins with what
// was typed, spaces included and case ignored, is chosen, and the rest of its name follows
// the typed text, selected, so that typing on replaces it. Deleting completes nothing.
void FontDialogWindow::TypeAhead(QLineEdit* edit, QListWidget* list, const QString& typed) {
    const bool grew = std::exchange(completing_, false) && edit->cursorPosition() == typed.size();
    int row = -1;
    for (int i = 0; i < list->count() && !typed.isEmpty(); ++i) {
        if (list->item(i)->text().startsWith(typed, Qt::CaseInsensitive)) {
            row = i;
            break;
        }
    }
    {
        const QScopedValueRollback typing(typing_, true);
        list->setCurrentRow(row);
    }
    if (row >= 0) {
        list->scrollToItem(list->item(row));
        if (grew) {
            const QString whole = list->item(row)->text();
            edit->setText(whole);
            edit->setSelection(whole.size(), typed.size() - whole.size());
        }
    }
    if (edit == faceEdit_)
        FaceChanged(ChosenCharset());
    else
        UpdateSample();
}

void FontDialogWindow::ListChosen(QLineEdit* edit, QListWidget* list) {
    if (typing_ || !list->currentItem())
        return;
    edit->setText(list->currentItem()->text());
    edit->selectAll();
    if (edit == faceEdit_)
        FaceChanged(ChosenCharset());
    else
        UpdateSample();
}

void FontDialogWindow::SizeTyped(const QString& typed) {
    const QList<QListWidgetItem*> found = sizeList_->findItems(typed, Qt::MatchExactly);
    {
        const QScopedValueRollback typing(typing_, true);
        sizeList_->setCurrentItem(found.isEmpty() ? nullptr : found.first());
    }
    if (!found.isEmpty())
        sizeList_->scrollToItem(found.first());
    UpdateSample();
}

// The scripts follow the face: the wanted one stays while the new face covers it.
void FontDialogWindow::FaceChanged(TFontCharset wanted) {
    const int style = ChosenStyle();
    coverage_ = CoverageOf(ChosenFace(), style == Bold || style == BoldItalic,
                           style == Italic || style == BoldItalic, ChosenFont().Height);
    FillScripts(wanted);
    const QString face = ChosenFace();
    const bool installed = !faceList_->findItems(face, Qt::MatchFixedString).isEmpty();
    if (installed || face.isEmpty()) {
        faceNote_->clear();
    } else {
        const QString shown =
            faceNote_->fontMetrics().elidedText(face, Qt::ElideMiddle, sample_->width());
        faceNote_->setText(tr("\"%1\" is not installed: %2 is drawn in its place.")
                               .arg(shown, coverage_.drawnFamily));
    }
    UpdateSample();
}

// The chosen face, style, size, effects and colour, in the script's letters, centred on
// the dialog's face colour. A size outside the range keeps the last sample.
void FontDialogWindow::UpdateSample() {
    const TFont font = ChosenFont();
    const int size = sizeEdit_->text().toInt();
    if (size < MinSize || size > MaxSize)
        return;
    const int codePage = CharsetToCodePage(font.Charset);
    const QString text = SampleText(codePage);
    sample_->setAccessibleDescription(text);
    const QColor face = palette().color(QPalette::Window);
    const QSize pixels = sample_->PixelSize();
    TBitmap bitmap(TPixelFormat::pf32bit);
    TCanvas& canvas = bitmap.Canvas();
    canvas.Brush.Color = RGBColor(uint8_t(face.red()), uint8_t(face.green()), uint8_t(face.blue()));
    bitmap.SetSize(pixels.width(), pixels.height());
    // A face that cannot be drawn leaves the sample empty; the preview tells the error.
    try {
        canvas.Font = font;
        const std::string bytes = CodePage::Get(codePage).Encode(text);
        canvas.TextOut((pixels.width() - canvas.TextWidth(bytes)) / 2,
                       (pixels.height() - canvas.TextHeight(bytes)) / 2, bytes);
    } catch (const std::exception&) {
    }
    sample_->SetPicture(ImageOf(bitmap));
}

// Standard colours are chosen from the list; any other is the one custom
// entry after them.
void FontDialogWindow::SelectColor(TColor rgb) {
    const int standard = colorBox_->findData(QVariant::fromValue(rgb));
    if (standard >= 0 && standard < int(std::size(StandardColors))) {
        colorBox_->setCurrentIndex(standard);
        return;
    }
    const int custom = int(std::size(StandardColors));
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
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QColor chosen = dialog.selectedColor();
    SelectColor(RGBColor(uint8_t(chosen.red()), uint8_t(chosen.green()), uint8_t(chosen.blue())));
}

// The arrow and page keys of an edit box move through the list below it. A key that types
// a character may complete the face or style; deleting completes nothing.
bool FontDialogWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        completing_ = !key->text().isEmpty() && key->text().front().isPrint();
        QListWidget* list = watched == faceEdit_    ? faceList_
                            : watched == styleEdit_ ? styleList_
                            : watched == sizeEdit_  ? sizeList_
                                                    : nullptr;
        const int k = key->key();
        if (list && (k == Qt::Key_Up || k == Qt::Key_Down || k == Qt::Key_PageUp ||
                     k == Qt::Key_PageDown)) {
            if (list->currentRow() < 0 && list->count() > 0)
                list->setCurrentRow(0);
            else
                QCoreApplication::sendEvent(list, event);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

QString FontDialogWindow::ChosenFace() const {
    const QString face = faceEdit_->text();
    const QList<QListWidgetItem*> found = faceList_->findItems(face, Qt::MatchFixedString);
    return found.isEmpty() ? face : found.first()->text();
}

int FontDialogWindow::ChosenStyle() const {
    for (int i = 0; i < styleList_->count(); ++i)
        if (QString::compare(styleList_->item(i)->text(), styleEdit_->text(),
                             Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

TFont FontDialogWindow::ChosenFont() const {
    TFont font = initial_;
    font.Name = ChosenFace();
    font.SetSize(sizeEdit_->text().toInt());
    const int style = ChosenStyle();
    font.Style.Set(TFontStyle::fsBold, style == Bold || style == BoldItalic);
    font.Style.Set(TFontStyle::fsItalic, style == Italic || style == BoldItalic);
    font.Style.Set(TFontStyle::fsUnderline, underlineBox_->isChecked());
    font.Style.Set(TFontStyle::fsStrikeOut, strikeoutBox_->isChecked());
    // An unchanged choice keeps a system colour such as clWindowText, which the
    // list can only show by its present value.
    if (SelectedColor() != initialColor_)
        font.Color = SelectedColor();
    if (ChosenCharset() != initial_.Charset)
        font.Charset = ChosenCharset();
    return font;
}

TFontCharset FontDialogWindow::ChosenCharset() const {
    return TFontCharset(scriptBox_->currentData().toInt());
}

void FontDialogWindow::Refuse(QLineEdit* field, const QString& message) {
    QMessageBox box(QMessageBox::Warning, windowTitle(), message, QMessageBox::Ok, this);
    box.exec();
    activateWindow();
    field->setFocus();
    field->selectAll();
}

// OK, and Return from any field, takes what every field shows; a field that names nothing
// keeps the dialog open with the Windows dialog's message.
void FontDialogWindow::accept() {
    if (ChosenFace().trimmed().isEmpty())
        return Refuse(faceEdit_, tr("There is no font with that name.\nChoose a font from the "
                                    "list of fonts."));
    if (ChosenStyle() < 0)
        return Refuse(styleEdit_, tr("There is no style of that name.\nChoose a style from the "
                                     "list of styles."));
    bool number = false;
    const int size = sizeEdit_->text().toInt(&number);
    if (!number)
        return Refuse(sizeEdit_, tr("Size must be a number."));
    if (size < MinSize || size > MaxSize)
        return Refuse(sizeEdit_,
                      tr("Size must be between %1 and %2 points.").arg(MinSize).arg(MaxSize));
    QDialog::accept();
}

void FontDialogWindow::WriteInto(TFont& font) const {
    font = ChosenFont();
}

} // namespace

bool TFontDialog::Execute(QWidget* parent) {
    FontDialogWindow window(Font, parent);
    if (window.exec() != QDialog::Accepted)
        return false;
    window.WriteInto(Font);
    return true;
}
