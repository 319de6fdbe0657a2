#include "TApplication.h"

#include <QMessageBox>

#include <stdexcept>

TApplication* Application = nullptr;

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
    Application = this;
}

TApplication::~TApplication() {
    Application = nullptr;
}

// Until a title is set, Qt's display name is the executable's name.
QString TApplication::Title() const {
    return applicationDisplayName();
}

void TApplication::SetTitle(const QString& title) {
    setApplicationDisplayName(title);
}

QString TApplication::ExeName() const {
    return applicationFilePath();
}

void TApplication::ProcessMessages() {
    processEvents(QEventLoop::AllEvents);
}

void TApplication::ShowException(const std::exception& error) {
    QMessageBox box(QMessageBox::Critical, Title(), QString::fromUtf8(error.what()),
                    QMessageBox::Ok);
    box.exec();
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        ShowException(error);
    } catch (...) {
        ShowException(std::runtime_error("Unknown error"));
    }
    return false;
}
