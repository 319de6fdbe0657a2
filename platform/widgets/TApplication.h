#pragma once

#include <QApplication>
#include <QString>

#include <exception>

namespace gdf::platform {

// The program's application object. Handlers show their own errors (RunHandler); an exception
// that still reaches the event dispatch is shown in the standard error box as a last resort,
// and the event loop goes on. Qt's own user settings (those of its
// file dialog) are neither read nor written.
class TApplication : public QApplication {
    Q_OBJECT

public:
    TApplication(int& argc, char** argv);
    ~TApplication() override;

    QString Title() const;
    void SetTitle(const QString& title);
    QString ExeName() const;
    void ProcessMessages();
    // The standard error box, centred over the window the error belongs to: owner's window
    // when one is given, else that of BoxOwner().
    void ShowException(const std::exception& error, QObject* owner = nullptr);

    // The window a box is centred over: owner's window when owner is a widget, else the
    // dialog or window the user is working in; null when there is none.
    static QWidget* BoxOwner(QObject* owner = nullptr);

    bool notify(QObject* receiver, QEvent* event) override;

private:
    QString FTitle;
};

extern TApplication* Application;

} // namespace gdf::platform
