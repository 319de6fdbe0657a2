#include "converter/about/about.h"

#include "converter/about/GetVersionInfo.h"
#include "platform/widgets/FormFont.h"
#include "platform/widgets/KeepOverOwner.h"
#include "platform/widgets/TApplication.h"
#include "platform/widgets/TSpeedButton.h"

#include <QDesktopServices>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QUrl>

using namespace gdf::platform;
using namespace gdf::converter;

namespace Tavrel {

namespace {

constexpr char MakerPage[] = "https://tavrel.example.org/";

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

    Label1 = new QLabel(tr("Tavrel project, tavrel@example.org, tavrel.example.org"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(0, 282 - 13, 332, 13);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label1->setWordWrap(true);
    Label1->setCursor(Qt::PointingHandCursor);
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

    Memo1 = new QPlainTextEdit(QStringLiteral("Memo1"), this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(0, 73, 332, 112);
    Memo1->setReadOnly(true);
    Memo1->setFocus();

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

void TAboutForm::Label1Click() {
    // Whether a browser could be started is not reported.
    QDesktopServices::openUrl(QUrl(QString::fromLatin1(MakerPage)));
}

void TAboutForm::SpeedButton1Click() {
    close();
}

// A label has no click signal: a left button released over it is its click.
bool TAboutForm::eventFilter(QObject* watched, QEvent* event) {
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
