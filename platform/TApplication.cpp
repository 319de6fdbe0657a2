#include "TApplication.h"

#include <QMessageBox>

#include <stdexcept>

TApplication* Application = nullptr;

TApplication::TApplication(int& argc, char** argv)
    : QApplication(argc, argv), title_(applicationName()) {
    Application = this;
}

TApplication::~TApplication() {
    Application = nullptr;
}

// Until a title is set, it is the executable's name. It is not Qt's display
// name, which Qt would append to every window caption.
QString TApplication::Title() const {
    return title_;
}

void TApplication::SetTitle(const QString& title) {
    title_ = title;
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
