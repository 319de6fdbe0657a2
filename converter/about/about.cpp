#include "converter/about/about.h"

#include "converter/about/GetVersionInfo.h"
#include "platform/widgets/FormFont.h"
#include "platform/widgets/KeepOverOwner.h"
#include "platform/widgets/TApplication.h"
#include "platform/widgets/TSpeedButton.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>

using namespace gdf::platform;
using namespace gdf::converter;

namespace Tavrel {

namespace {

QFont DescriptionFont() {
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(19);
    return font;
}

} // namespace

TAboutForm::TAboutForm(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                         Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("AboutForm"));
    setWindowTitle(tr("About"));
    KeepOverOwner(this);
    setFixedSize(332, 282);
    setFont(FormFont());

    Label1 = new QLabel(tr("GD Font Tools developers"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(0, 282 - 13, 332, 13);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label1->setWordWrap(true);
    Label1->installEventFilter(this);

    Label2 = new QLabel(QStringLiteral("Label2"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(0, 0, 332, 73);
    Label2->setFont(DescriptionFont());
    Label2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label2->setWordWrap(true);

    SpeedButton1 = new TSpeedButton(this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setGeometry(117, 224, 97, 22);
    SpeedButton1->setText(tr("OK"));
    SpeedButton1->OnClick = [this](QObject*) { SpeedButton1Click(); };
    // Unlike the window's speed buttons, OK takes the focus, so that Space presses it; Return
    // presses it from anywhere in the box, as a dialog's default button.
    SpeedButton1->setFocusPolicy(Qt::StrongFocus);
    SpeedButton1->installEventFilter(this);

    Memo1 = new QPlainTextEdit(QStringLiteral("Memo1"), this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(0, 73, 332, 112);
    Memo1->setReadOnly(true);
    setTabOrder(Memo1, SpeedButton1);
    SpeedButton1->setFocus();

    FormCreate();
}

int TAboutForm::ShowModal() {
    return exec();
}

void TAboutForm::FormCreate() {
    Memo1->clear();
    QStringList list;
    ReadVersionStrings(Application->ExeName(), list);
    Label2->setText(ListValue(list, QStringLiteral("FileDescription")));
    while (!list.isEmpty()) {
        const QString name = ListName(list.first());
        Memo1->appendPlainText(name + QStringLiteral(": ") + ListValue(list, name));
        list.removeFirst();
    }
    // Appending leaves the view at the last line; the box opens at the first.
    Memo1->moveCursor(QTextCursor::Start);
}

// The makers have no web page, so the contact line links to nothing: it is plain text, and a
// click on it opens nothing.
void TAboutForm::Label1Click() {}

void TAboutForm::SpeedButton1Click() {
    close();
}

void TAboutForm::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        SpeedButton1->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

// A label has no click signal: a left button released over it is its click. A flat button
// draws no focus of its own: OK shows its frame while it has the focus.
bool TAboutForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == SpeedButton1 &&
        (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        SpeedButton1->setAutoRaise(event->type() == QEvent::FocusOut);
    }
    if (watched == Label1 && event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton &&
            Label1->rect().contains(mouse->position().toPoint())) {
            Label1Click();
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace Tavrel
