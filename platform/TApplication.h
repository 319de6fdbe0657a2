#pragma once

#include <QApplication>
#include <QString>

#include <exception>

// The program's application object. An exception that escapes an event handler is shown in
// the standard error box, and the event loop goes on.
class TApplication : public QApplication {
    Q_OBJECT

public:
    TApplication(int& argc, char** argv);
    ~TApplication() override;

    QString Title() const;
    void SetTitle(const QString& title);
    QString ExeName() const;
    void ProcessMessages();
    void ShowException(const std::exception& error);

    bool notify(QObject* receiver, QEvent* event) override;

private:
    QString title_;
};

extern TApplication* Application;
