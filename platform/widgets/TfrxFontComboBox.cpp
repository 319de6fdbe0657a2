#include "platform/widgets/TfrxFontComboBox.h"

#include "codepage/CodePage.h"
#include "platform/widgets/BitmapImage.h"
#include "platform/widgets/Handler.h"
#include "text/FontFamilies.h"
#include "text/TBitmap.h"

#include <QAbstractItemView>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QSignalBlocker>

#include <algorithm>
#include <exception>

using namespace gdf::codepage;
using namespace gdf::text;

namespace gdf::platform {

namespace {

constexpr int SampleHeight = 28; // the sample's character cell, in pixels
constexpr int SampleMargin = 4;
constexpr int SampleMaxWidth = 600;

// Two overlapping T's, the mark of a scalable face.
QIcon ScalableMark() {
    QPixmap mark(12, 12);
    mark.fill(Qt::transparent);
    QPainter painter(&mark);
    auto drawT = [&painter](int x, int y, const QColor& color) {
        painter.fillRect(x, y, 7, 2, color);
        painter.fillRect(x + 2, y, 3, 8, color);
    };
    drawT(0, 0, QColor(128, 128, 128));
    drawT(4, 3, QColor(0, 0, 128));
    return QIcon(mark);
}

} // namespace

TfrxFontComboBox::TfrxFontComboBox(QWidget* parent)
    : QComboBox(parent), FSample(new QLabel(this, Qt::ToolTip)) {
    setEditable(false);
    // A drop-down list, so that the owner's number of visible rows holds in every style (some
    // open a non-editable box as a menu over it, as tall as the screen allows).
    setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"));
    FSample->setFrameStyle(QFrame::Box | QFrame::Plain);
    FSample->hide();
    Refill();
    connect(this, &QComboBox::activated, this, Handler(this, &TfrxFontComboBox::Picked));
    connect(this, &QComboBox::highlighted, this, Handler(this, &TfrxFontComboBox::ShowSample));
}

void TfrxFontComboBox::Refill() {
    static const QIcon mark = ScalableMark();
    const QSignalBlocker blocker(this);
    const QString selected = currentText();
    clear();
    for (const FontFamily& family : FontFamilies()) {
        addItem(family.Scalable ? mark : QIcon(), QString::fromStdString(family.Name));
    }
    const int kept = selected.isEmpty() ? -1 : findText(selected, Qt::MatchExactly);
    setCurrentIndex(kept >= 0 ? kept : 0);
}

void TfrxFontComboBox::showPopup() {
    if (InstalledFontsChanged()) {
        Refill();
    }
    QComboBox::showPopup();
    ShowSample(currentIndex());
}

void TfrxFontComboBox::hidePopup() {
    QComboBox::hidePopup();
    FSample->hide();
}

void TfrxFontComboBox::keyPressEvent(QKeyEvent* event) {
    const Qt::KeyboardModifiers typing = Qt::ShiftModifier | Qt::KeypadModifier;
    if (event->key() != Qt::Key_Space || (event->modifiers() & ~typing)) {
        QComboBox::keyPressEvent(event);
        return;
    }
    // The list's own type-ahead, as the combo box runs it for every other character.
    QAbstractItemView* list = view();
    list->setCurrentIndex(model()->index(currentIndex(), modelColumn(), rootModelIndex()));
    const int before = list->currentIndex().row();
    list->keyboardSearch(QStringLiteral(" "));
    const int found = list->currentIndex().row();
    if (found != before) {
        setCurrentIndex(found);
        emit activated(found);
        emit textActivated(itemText(found));
    }
    event->accept();
}

void TfrxFontComboBox::Picked() {
    if (OnClick) {
        OnClick(this);
    }
}

void TfrxFontComboBox::ShowSample(int index) {
    const QWidget* list = view()->window();
    if (index < 0 || !list->isVisible()) {
        FSample->hide();
        return;
    }
    const QString name = itemText(index);
    TBitmap picture(TPixelFormat::pf32bit);
    try {
        TCanvas& canvas = picture.Canvas();
        canvas.Font.Name = name.toStdString();
        canvas.Font.Height = SampleHeight;
        canvas.Font.Color = clBlack;
        // As the face itself draws text: a symbol face shows its symbols.
        const std::string text = CodePage::Get(SystemAnsiCodePage()).Encode(name.toStdU32String());
        const int width = std::min(canvas.TextWidth(text) + 2 * SampleMargin, SampleMaxWidth);
        picture.SetSize(width, SampleHeight + 2 * SampleMargin);
        canvas.TextOut(SampleMargin, SampleMargin, text);
    } catch (const std::exception&) {
        // A face that cannot be drawn has no sample; the list stays usable.
        FSample->hide();
        return;
    }
    FSample->setPixmap(QPixmap::fromImage(ImageOf(picture)));
    FSample->adjustSize();

    const QRect around = list->frameGeometry();
    const QRect screen = list->screen() ? list->screen()->availableGeometry() : QRect();
    QPoint at(around.right() + 1, around.top());
    if (!screen.isNull() && at.x() + FSample->width() > screen.right()) {
        at.setX(around.left() - FSample->width());
    }
    FSample->move(at);
    FSample->show();
}

} // namespace gdf::platform
