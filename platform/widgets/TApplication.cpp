#include "platform/widgets/TApplication.h"

#include "platform/widgets/Handler.h"
#include "platform/widgets/KeepOverOwner.h"

#include <QMessageBox>
#include <QSettings>

namespace gdf::platform {

TApplication* Application = nullptr;

TApplication::TApplication(int& argc, char** argv)
    : QApplication(argc, argv), FTitle(applicationName()) {
    Application = this;
    // Qt's file dialog keeps its history and last folder in the user's QtProject.conf. The
    // programs keep nothing between runs there (Tavrel keeps nothing at all, Ondrix only its
    // settings.ini), so Qt's own user settings go below a device, where no file can be made.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("/dev/null"));
}

TApplication::~TApplication() {
    Application = nullptr;
}

// Until a title is set, it is the executable's name. It is not Qt's display
// name, which Qt would append to every window caption.
QString TApplication::Title() const {
    return FTitle;
}

void TApplication::SetTitle(const QString& title) {
    FTitle = title;
}

QString TApplication::ExeName() const {
    return applicationFilePath();
}

void TApplication::ProcessMessages() {
    processEvents(QEventLoop::AllEvents);
}

QWidget* TApplication::BoxOwner(QObject* owner) {
    if (auto* widget = qobject_cast<QWidget*>(owner)) {
        return widget->window();
    }
    if (QWidget* modal = QApplication::activeModalWidget()) {
        return modal;
    }
    return QApplication::activeWindow();
}

// A box with a parent is centred over it, as the Windows message box is over its owner.
void TApplication::ShowException(const std::exception& error, QObject* owner) {
    QMessageBox box(QMessageBox::Critical, Title(), QString::fromUtf8(error.what()),
                    QMessageBox::Ok, BoxOwner(owner));
    KeepOverOwner(&box);
    box.exec();
}

// The last resort: every handler runs through RunHandler, which shows its errors before they
// reach Qt's event dispatch.
bool TApplication::notify(QObject* receiver, QEvent* event) {
    bool handled = false;
    RunHandler(receiver, [&] { handled = QApplication::notify(receiver, event); });
    return handled;
}

} // namespace gdf::platform
