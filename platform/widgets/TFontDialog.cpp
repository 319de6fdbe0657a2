#include "platform/widgets/TFontDialog.h"

#include "codepage/CodePage.h"
#include "platform/widgets/BitmapImage.h"
#include "platform/widgets/FaceScripts.h"
#include "platform/widgets/Handler.h"
#include "platform/widgets/KeepOverOwner.h"
#include "platform/widgets/SteadyCaretEdit.h"
#include "platform/widgets/TImage.h"
#include "text/Charsets.h"
#include "text/FontFamilies.h"
#include "text/FontSizes.h"
#include "text/TBitmap.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QFontMetrics>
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

#include <algorithm>
#include <iterator>
#include <utility>

using namespace gdf::codepage;
using namespace gdf::text;

namespace gdf::platform {

namespace {

constexpr const char* StandardColorNames[] = {
    QT_TRANSLATE_NOOP("TFontDialog", "Black"),  QT_TRANSLATE_NOOP("TFontDialog", "Maroon"),
    QT_TRANSLATE_NOOP("TFontDialog", "Green"),  QT_TRANSLATE_NOOP("TFontDialog", "Olive"),
    QT_TRANSLATE_NOOP("TFontDialog", "Navy"),   QT_TRANSLATE_NOOP("TFontDialog", "Purple"),
    QT_TRANSLATE_NOOP("TFontDialog", "Teal"),   QT_TRANSLATE_NOOP("TFontDialog", "Gray"),
    QT_TRANSLATE_NOOP("TFontDialog", "Silver"), QT_TRANSLATE_NOOP("TFontDialog", "Red"),
    QT_TRANSLATE_NOOP("TFontDialog", "Lime"),   QT_TRANSLATE_NOOP("TFontDialog", "Yellow"),
    QT_TRANSLATE_NOOP("TFontDialog", "Blue"),   QT_TRANSLATE_NOOP("TFontDialog", "Fuchsia"),
    QT_TRANSLATE_NOOP("TFontDialog", "Aqua"),   QT_TRANSLATE_NOOP("TFontDialog", "White")};
static_assert(std::size(StandardColorNames) == std::size(StandardColors));

constexpr int SizeChoices[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};
constexpr int MinSize = MinDialogFontSize;
constexpr int MaxSize = MaxDialogFontSize;

enum StyleChoice { Regular, Italic, Bold, BoldItalic };
constexpr const char* StyleNames[] = {
    QT_TRANSLATE_NOOP("TFontDialog", "Regular"), QT_TRANSLATE_NOOP("TFontDialog", "Italic"),
    QT_TRANSLATE_NOOP("TFontDialog", "Bold"), QT_TRANSLATE_NOOP("TFontDialog", "Bold Italic")};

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
    for (const CharsetInfo& info : Charsets()) {
        if (info.Charset == charset) {
            return QCoreApplication::translate("TFontDialog", info.Name);
        }
    }
    return QCoreApplication::translate("TFontDialog", "Character set %1").arg(charset);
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
        if (event->type() != QEvent::Shortcut) {
            return QCheckBox::event(event);
        }
        setFocus(Qt::ShortcutFocusReason);
        click();
        return true;
    }
};

// The dialog's widgets, filled from a font and read back into it. Face, style and size are
// each an edit box above a list, as in the Windows dialog: the edit box keeps the focus, the
// arrow keys move through the list, and what the edit box shows is the choice.
class FontDialogWindow : public QDialog {
    Q_DECLARE_TR_FUNCTIONS(TFontDialog)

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
    void FaceChanged();
    void ShowFaceNote();
    void UpdateSample();
    void ChooseCustomColor();
    void SelectColor(TColor rgb);
    void Refuse(QLineEdit* field, const QString& message);

    QString ChosenFace() const;
    bool Listed(const QString& face) const;
    int ChosenStyle() const; // -1 when the style box names none
    TFontCharset ChosenCharset() const;
    TColor SelectedColor() const;
    TFont ChosenFont() const;

    QLineEdit* FFaceEdit;
    QListWidget* FFaceList;
    QLineEdit* FStyleEdit;
    QListWidget* FStyleList;
    QLineEdit* FSizeEdit;
    QListWidget* FSizeList;
    QCheckBox* FStrikeoutBox;
    QCheckBox* FUnderlineBox;
    QComboBox* FColorBox;
    QPushButton* FCustomColorButton;
    TImage* FSample;
    QLabel* FFaceNote;
    QComboBox* FScriptBox;
    QPushButton* FOkButton;
    QPushButton* FCancelButton;
    const TFont FInitial;
    const TColor FInitialColor;
    FaceCoverage FCoverage;
    // The script last chosen, or the font's: the faces passed on the way to another, by
    // typing or by the arrow keys, do not change it.
    TFontCharset FWantedCharset;
    bool FTyping = false;     // the list follows what is typed, not the other way round
    bool FCompleting = false; // the key at hand types a character
};

FontDialogWindow::FontDialogWindow(const TFont& font, QWidget* parent)
    : QDialog(parent), FInitial(font), FInitialColor(ColorToRGB(font.Color)),
      FWantedCharset(font.Charset) {
    setObjectName(QStringLiteral("fontDialog"));
    setWindowTitle(tr("Font"));
    KeepOverOwner(this);

    FFaceEdit = AddEdit("faceEdit");
    FFaceList = AddList("faceList", FFaceEdit);
    FStyleEdit = AddEdit("styleEdit");
    FStyleList = AddList("styleList", FStyleEdit);
    FSizeEdit = AddEdit("sizeEdit");
    FSizeList = AddList("sizeList", FSizeEdit);
    FStrikeoutBox = new EffectBox(tr("Stri&keout"), this);
    FStrikeoutBox->setObjectName(QStringLiteral("strikeoutBox"));
    FUnderlineBox = new EffectBox(tr("&Underline"), this);
    FUnderlineBox->setObjectName(QStringLiteral("underlineBox"));
    FColorBox = new QComboBox(this);
    FColorBox->setObjectName(QStringLiteral("colorBox"));
    FCustomColorButton = new QPushButton(tr("Cus&tom..."), this);
    FCustomColorButton->setObjectName(QStringLiteral("customColorButton"));
    FCustomColorButton->setAutoDefault(false);
    FSample = new TImage(this);
    FSample->setObjectName(QStringLiteral("sample"));
    FFaceNote = new QLabel(this);
    FFaceNote->setObjectName(QStringLiteral("faceNote"));
    FScriptBox = new QComboBox(this);
    FScriptBox->setObjectName(QStringLiteral("scriptBox"));
    FOkButton = new QPushButton(tr("OK"), this);
    FOkButton->setObjectName(QStringLiteral("okButton"));
    FCancelButton = new QPushButton(tr("Cancel"), this);
    FCancelButton->setObjectName(QStringLiteral("cancelButton"));
    FOkButton->setDefault(true);

    FillFaces(QString::fromStdString(font.Name));
    for (const char* style : StyleNames) {
        FStyleList->addItem(tr(style));
    }
    const bool bold = font.Style.Contains(TFontStyle::fsBold);
    const bool italic = font.Style.Contains(TFontStyle::fsItalic);
    FStyleList->setCurrentRow(bold ? (italic ? BoldItalic : Bold) : (italic ? Italic : Regular));
    FStyleEdit->setText(FStyleList->currentItem()->text());
    for (int size : SizeChoices) {
        FSizeList->addItem(QString::number(size));
    }
    // Digits only, four of them at most: the size is in whole points, 1 to 1638.
    FSizeEdit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,4}")), this));
    FSizeEdit->setText(QString::number(font.Size()));
    SizeTyped(FSizeEdit->text());
    FStrikeoutBox->setChecked(font.Style.Contains(TFontStyle::fsStrikeOut));
    FUnderlineBox->setChecked(font.Style.Contains(TFontStyle::fsUnderline));
    FillColors(FInitialColor);

    // Wide enough for four digits; the lists' widths do not follow their entries, so that a
    // long face name (one from a settings file, say) scrolls instead of widening the dialog.
    const int digits = FSizeEdit->fontMetrics().horizontalAdvance(QStringLiteral("0000"));
    FSizeList->setFixedWidth(digits + 40);
    FSizeEdit->setFixedWidth(FSizeList->width());
    FFaceList->setMinimumWidth(180);
    FStyleList->setFixedWidth(120);
    FStyleEdit->setFixedWidth(FStyleList->width());
    for (QListWidget* list : {FFaceList, FStyleList, FSizeList}) {
        list->setFixedHeight(list->sizeHintForRow(0) * 7 + 2 * list->frameWidth());
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    }
    FSample->setFixedSize(220, 48);
    // Room for the note on a face that is not installed, whether it is there or not; its
    // width follows the box, never the name, and the note is fitted again to its width.
    FFaceNote->setWordWrap(true);
    FFaceNote->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    FFaceNote->setFixedHeight(FFaceNote->fontMetrics().lineSpacing() * 3 + 2);
    FFaceNote->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    FFaceNote->installEventFilter(this);
    FScriptBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    FScriptBox->setMinimumContentsLength(16);

    auto labelFor = [this](const QString& text, QWidget* buddy) {
        auto* label = new QLabel(text, this);
        label->setBuddy(buddy);
        return label;
    };
    auto* effects = new QGroupBox(tr("Effects"), this);
    auto* effectsLayout = new QGridLayout(effects);
    effectsLayout->addWidget(FStrikeoutBox, 0, 0, 1, 2);
    effectsLayout->addWidget(FUnderlineBox, 1, 0, 1, 2);
    effectsLayout->addWidget(labelFor(tr("&Color:"), FColorBox), 2, 0, 1, 2);
    effectsLayout->addWidget(FColorBox, 3, 0);
    effectsLayout->addWidget(FCustomColorButton, 3, 1);
    effectsLayout->setRowStretch(4, 1);

    auto* sampleBox = new QGroupBox(tr("Sample"), this);
    auto* sampleLayout = new QVBoxLayout(sampleBox);
    sampleLayout->addWidget(FSample, 0, Qt::AlignCenter);
    sampleLayout->addWidget(FFaceNote);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(FOkButton);
    buttons->addWidget(FCancelButton);
    buttons->addStretch(1);

    auto* layout = new QGridLayout(this);
    layout->addWidget(labelFor(tr("&Font:"), FFaceEdit), 0, 0);
    layout->addWidget(labelFor(tr("Font st&yle:"), FStyleEdit), 0, 1);
    layout->addWidget(labelFor(tr("&Size:"), FSizeEdit), 0, 2);
    layout->addWidget(FFaceEdit, 1, 0);
    layout->addWidget(FStyleEdit, 1, 1);
    layout->addWidget(FSizeEdit, 1, 2);
    layout->addWidget(FFaceList, 2, 0);
    layout->addWidget(FStyleList, 2, 1);
    layout->addWidget(FSizeList, 2, 2);
    layout->addLayout(buttons, 1, 3, 2, 1);
    layout->addWidget(effects, 3, 0, 3, 1);
    layout->addWidget(sampleBox, 3, 1, 1, 3);
    layout->addWidget(labelFor(tr("Sc&ript:"), FScriptBox), 4, 1, 1, 3);
    layout->addWidget(FScriptBox, 5, 1, 1, 3, Qt::AlignTop);
    layout->setColumnStretch(0, 1);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    setTabOrder(FFaceEdit, FStyleEdit);
    setTabOrder(FStyleEdit, FSizeEdit);
    setTabOrder(FSizeEdit, FStrikeoutBox);
    setTabOrder(FStrikeoutBox, FUnderlineBox);
    setTabOrder(FUnderlineBox, FColorBox);
    setTabOrder(FColorBox, FCustomColorButton);
    setTabOrder(FCustomColorButton, FScriptBox);
    setTabOrder(FScriptBox, FOkButton);
    setTabOrder(FOkButton, FCancelButton);

    connect(FFaceEdit, &QLineEdit::textEdited, this,
            Handler(this, [this](const QString& text) { TypeAhead(FFaceEdit, FFaceList, text); }));
    connect(FStyleEdit, &QLineEdit::textEdited, this, Handler(this, [this](const QString& text) {
                TypeAhead(FStyleEdit, FStyleList, text);
            }));
    connect(FSizeEdit, &QLineEdit::textEdited, this, Handler(this, &FontDialogWindow::SizeTyped));
    connect(FFaceList, &QListWidget::currentRowChanged, this,
            Handler(this, [this] { ListChosen(FFaceEdit, FFaceList); }));
    connect(FStyleList, &QListWidget::currentRowChanged, this,
            Handler(this, [this] { ListChosen(FStyleEdit, FStyleList); }));
    connect(FSizeList, &QListWidget::currentRowChanged, this,
            Handler(this, [this] { ListChosen(FSizeEdit, FSizeList); }));
    for (QCheckBox* box : {FStrikeoutBox, FUnderlineBox}) {
        connect(box, &QCheckBox::toggled, this, Handler(this, &FontDialogWindow::UpdateSample));
    }
    connect(FColorBox, &QComboBox::currentIndexChanged, this,
            Handler(this, &FontDialogWindow::UpdateSample));
    connect(FScriptBox, &QComboBox::currentIndexChanged, this, Handler(this, [this] {
                FWantedCharset = ChosenCharset();
                UpdateSample();
            }));
    connect(FCustomColorButton, &QPushButton::clicked, this,
            Handler(this, &FontDialogWindow::ChooseCustomColor));
    connect(FOkButton, &QPushButton::clicked, this, Handler(this, &FontDialogWindow::accept));
    connect(FCancelButton, &QPushButton::clicked, this, &FontDialogWindow::reject);

    FaceChanged();
    FFaceEdit->setFocus();
    FFaceEdit->selectAll();
}

QLineEdit* FontDialogWindow::AddEdit(const char* name) {
    auto* edit = new SteadyCaretEdit(this);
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
    for (const FontFamily& family : FontFamilies()) {
        FFaceList->addItem(QString::fromStdString(family.Name));
    }
    const QList<QListWidgetItem*> found = FFaceList->findItems(current, Qt::MatchFixedString);
    if (!found.isEmpty()) {
        FFaceList->setCurrentItem(found.first());
    }
    FFaceEdit->setText(found.isEmpty() ? current : found.first()->text());
}

void FontDialogWindow::FillColors(TColor current) {
    for (size_t i = 0; i < std::size(StandardColors); ++i) {
        FColorBox->addItem(Swatch(StandardColors[i]), tr(StandardColorNames[i]),
                           QVariant::fromValue(StandardColors[i]));
    }
    SelectColor(current);
}

// The scripts the face covers, with the wanted one chosen when it is among them and the
// face's own (the first it covers) otherwise. A face that covers none keeps the wanted one.
void FontDialogWindow::FillScripts(TFontCharset wanted) {
    const QSignalBlocker blocker(FScriptBox);
    FScriptBox->clear();
    std::vector<TFontCharset> listed = FCoverage.Charsets;
    if (listed.empty()) {
        listed.push_back(wanted);
    }
    for (TFontCharset charset : listed) {
        FScriptBox->addItem(CharsetName(charset), QVariant::fromValue(int(charset)));
    }
    FScriptBox->setCurrentIndex(std::max(0, FScriptBox->findData(int(wanted))));
}

// Type-ahead as in the Windows dialog's edit boxes: the first entry that begins with what
// was typed, spaces included and case ignored, is chosen, and the rest of its name follows
// the typed text, selected, so that typing on replaces it. Deleting completes nothing.
void FontDialogWindow::TypeAhead(QLineEdit* edit, QListWidget* list, const QString& typed) {
    const bool grew = std::exchange(FCompleting, false) && edit->cursorPosition() == typed.size();
    int row = -1;
    for (int i = 0; i < list->count() && !typed.isEmpty(); ++i) {
        if (list->item(i)->text().startsWith(typed, Qt::CaseInsensitive)) {
            row = i;
            break;
        }
    }
    {
        const QScopedValueRollback typing(FTyping, true);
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
    if (edit == FFaceEdit) {
        FaceChanged();
    } else {
        UpdateSample();
    }
}

void FontDialogWindow::ListChosen(QLineEdit* edit, QListWidget* list) {
    if (FTyping || !list->currentItem()) {
        return;
    }
    edit->setText(list->currentItem()->text());
    edit->selectAll();
    if (edit == FFaceEdit) {
        FaceChanged();
    } else {
        UpdateSample();
    }
}

void FontDialogWindow::SizeTyped(const QString& typed) {
    const QList<QListWidgetItem*> found = FSizeList->findItems(typed, Qt::MatchExactly);
    {
        const QScopedValueRollback typing(FTyping, true);
        FSizeList->setCurrentItem(found.isEmpty() ? nullptr : found.first());
    }
    if (!found.isEmpty()) {
        FSizeList->scrollToItem(found.first());
    }
    UpdateSample();
}

// The scripts follow the face: the wanted one (FWantedCharset) is chosen whenever the new face
// covers it.
void FontDialogWindow::FaceChanged() {
    const int style = ChosenStyle();
    FCoverage = CoverageOf(ChosenFace().toStdString(), style == Bold || style == BoldItalic,
                           style == Italic || style == BoldItalic, ChosenFont().Height);
    FillScripts(FWantedCharset);
    ShowFaceNote();
    UpdateSample();
}

// The note on a face that is not installed, whole in its lines: the name is cut short in its
// middle as far as the rest needs.
void FontDialogWindow::ShowFaceNote() {
    const QString face = ChosenFace();
    if (Listed(face) || face.isEmpty()) {
        FFaceNote->clear();
        return;
    }
    const QString note = tr("\"%1\" is not installed: %2 is drawn in its place.");
    const QFontMetrics metrics = FFaceNote->fontMetrics();
    const int width = FFaceNote->width();
    for (int room = width;; room -= metrics.averageCharWidth()) {
        FFaceNote->setText(note.arg(metrics.elidedText(face, Qt::ElideMiddle, std::max(room, 0)),
                                    FCoverage.DrawnFamily));
        if (room <= 0 || FFaceNote->heightForWidth(width) <= FFaceNote->height()) {
            return;
        }
    }
}

// The chosen face, style, size, effects and colour, in the script's letters, centred on
// the dialog's face colour. A size outside the range keeps the last sample.
void FontDialogWindow::UpdateSample() {
    const TFont font = ChosenFont();
    const int size = FSizeEdit->text().toInt();
    if (size < MinSize || size > MaxSize) {
        return;
    }
    const int codePage = CharsetToCodePage(font.Charset);
    const QString text = SampleText(codePage);
    FSample->setAccessibleDescription(text);
    const QColor face = palette().color(QPalette::Window);
    const QSize pixels = FSample->PixelSize();
    TBitmap bitmap(TPixelFormat::pf32bit);
    TCanvas& canvas = bitmap.Canvas();
    canvas.Brush.Color = RGBColor(uint8_t(face.red()), uint8_t(face.green()), uint8_t(face.blue()));
    bitmap.SetSize(pixels.width(), pixels.height());
    // A face that cannot be drawn leaves the sample empty; the preview tells the error.
    try {
        canvas.Font = font;
        const std::string bytes =
            CodePage::Get(LettersCodePage(codePage)).Encode(text.toStdU32String());
        canvas.TextOut((pixels.width() - canvas.TextWidth(bytes)) / 2,
                       (pixels.height() - canvas.TextHeight(bytes)) / 2, bytes);
    } catch (const std::exception&) {
    }
    FSample->SetPicture(ImageOf(bitmap));
}

// Standard colours are chosen from the list; any other is the one custom
// entry after them.
void FontDialogWindow::SelectColor(TColor rgb) {
    const int standard = FColorBox->findData(QVariant::fromValue(rgb));
    if (standard >= 0 && standard < int(std::size(StandardColors))) {
        FColorBox->setCurrentIndex(standard);
        return;
    }
    const int custom = int(std::size(StandardColors));
    if (FColorBox->count() == custom) {
        FColorBox->addItem(QString(), QVariant());
    }
    FColorBox->setItemText(custom, tr("Custom"));
    FColorBox->setItemIcon(custom, Swatch(rgb));
    FColorBox->setItemData(custom, QVariant::fromValue(rgb));
    FColorBox->setCurrentIndex(custom);
}

TColor FontDialogWindow::SelectedColor() const {
    return FColorBox->currentData().value<TColor>();
}

void FontDialogWindow::ChooseCustomColor() {
    const TColor rgb = SelectedColor();
    QColorDialog dialog(QColor(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb)), this);
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    KeepOverOwner(&dialog);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    const QColor chosen = dialog.selectedColor();
    SelectColor(RGBColor(uint8_t(chosen.red()), uint8_t(chosen.green()), uint8_t(chosen.blue())));
}

// The arrow and page keys of an edit box move through the list below it. A key that types
// a character may complete the face or style; deleting completes nothing. The note on the
// face follows the width of its label.
bool FontDialogWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == FFaceNote && event->type() == QEvent::Resize) {
        ShowFaceNote();
    }
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        FCompleting = !key->text().isEmpty() && key->text().front().isPrint();
        QListWidget* list = watched == FFaceEdit    ? FFaceList
                            : watched == FStyleEdit ? FStyleList
                            : watched == FSizeEdit  ? FSizeList
                                                    : nullptr;
        const int k = key->key();
        if (list && (k == Qt::Key_Up || k == Qt::Key_Down || k == Qt::Key_PageUp ||
                     k == Qt::Key_PageDown)) {
            if (list->currentRow() < 0 && list->count() > 0) {
                list->setCurrentRow(0);
            } else {
                QCoreApplication::sendEvent(list, event);
            }
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

QString FontDialogWindow::ChosenFace() const {
    const QString face = FFaceEdit->text();
    const QList<QListWidgetItem*> found = FFaceList->findItems(face, Qt::MatchFixedString);
    return found.isEmpty() ? face : found.first()->text();
}

bool FontDialogWindow::Listed(const QString& face) const {
    return !FFaceList->findItems(face, Qt::MatchFixedString).isEmpty();
}

int FontDialogWindow::ChosenStyle() const {
    for (int i = 0; i < FStyleList->count(); ++i) {
        if (QString::compare(FStyleList->item(i)->text(), FStyleEdit->text(),
                             Qt::CaseInsensitive) == 0) {
            return i;
        }
    }
    return -1;
}

TFont FontDialogWindow::ChosenFont() const {
    TFont font = FInitial;
    font.Name = ChosenFace().toStdString();
    font.SetSize(FSizeEdit->text().toInt());
    const int style = ChosenStyle();
    font.Style.Set(TFontStyle::fsBold, style == Bold || style == BoldItalic);
    font.Style.Set(TFontStyle::fsItalic, style == Italic || style == BoldItalic);
    font.Style.Set(TFontStyle::fsUnderline, FUnderlineBox->isChecked());
    font.Style.Set(TFontStyle::fsStrikeOut, FStrikeoutBox->isChecked());
    // An unchanged choice keeps a system colour such as clWindowText, which the
    // list can only show by its present value.
    if (SelectedColor() != FInitialColor) {
        font.Color = SelectedColor();
    }
    if (ChosenCharset() != FInitial.Charset) {
        font.Charset = ChosenCharset();
    }
    return font;
}

TFontCharset FontDialogWindow::ChosenCharset() const {
    return TFontCharset(FScriptBox->currentData().toInt());
}

void FontDialogWindow::Refuse(QLineEdit* field, const QString& message) {
    QMessageBox box(QMessageBox::Warning, windowTitle(), message, QMessageBox::Ok, this);
    KeepOverOwner(&box);
    box.exec();
    activateWindow();
    field->setFocus();
    field->selectAll();
}

// OK, and Return from any field, takes what every field shows; a field that names nothing
// keeps the dialog open with the Windows dialog's message. A face that is not listed counts
// only while it is the font's own name, which a settings file may hold.
void FontDialogWindow::accept() {
    const QString face = ChosenFace();
    if (face.trimmed().isEmpty() ||
        (!Listed(face) && face != QString::fromStdString(FInitial.Name))) {
        return Refuse(FFaceEdit, tr("There is no font with that name.\nChoose a font from the "
                                    "list of fonts."));
    }
    if (ChosenStyle() < 0) {
        return Refuse(FStyleEdit, tr("There is no style of that name.\nChoose a style from the "
                                     "list of styles."));
    }
    bool number = false;
    const int size = FSizeEdit->text().toInt(&number);
    if (!number) {
        return Refuse(FSizeEdit, tr("Size must be a number."));
    }
    if (size < MinSize || size > MaxSize) {
        return Refuse(FSizeEdit,
                      tr("Size must be between %1 and %2 points.").arg(MinSize).arg(MaxSize));
    }
    QDialog::accept();
}

void FontDialogWindow::WriteInto(TFont& font) const {
    font = ChosenFont();
}

} // namespace

bool TFontDialog::Execute(QWidget* parent) {
    FontDialogWindow window(Font, parent);
    if (window.exec() != QDialog::Accepted) {
        return false;
    }
    window.WriteInto(Font);
    return true;
}

} // namespace gdf::platform
