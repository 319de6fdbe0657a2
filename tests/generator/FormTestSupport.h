#pragma once

#include "generator/app/GeneratorWindow.h"
#include "platform/widgets/TImage.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

using Ondrix::Form1;
using Ondrix::TForm1;

// Whether the window has painted its first preview and has no resize tick pending, waiting
// for it up to five seconds. Events already queued, such as a resize, are handled first.
inline bool Settled(const TForm1& form) {
    QCoreApplication::processEvents();
    return QTest::qWaitFor(
        [&form] { return !form.Image1->Picture().isNull() && !form.TimerResize->isActive(); });
}

// A main window as the program shows it, keeping its settings.ini in appDir (ending with
// '/'): shown, activated and settled.
inline std::unique_ptr<TForm1> ShownForm(const QString& appDir) {
    auto form = std::make_unique<TForm1>(appDir);
    form->show();
    form->activateWindow();
    if (!QTest::qWaitForWindowActive(form.get()) || !Settled(*form)) {
        return nullptr;
    }
    return form;
}

// An empty folder that lives as long as the form it is given to: the form's child, so it
// is removed only after the form's FormDestroy has written into it.
class FormFolder : public QObject {
public:
    QString Path() const { return FDir.path() + u'/'; }

private:
    QTemporaryDir FDir;
};

// The same with an empty settings folder of its own, so that no form reads what another
// wrote, nor the build tree's.
inline std::unique_ptr<TForm1> ShownForm() {
    auto folder = std::make_unique<FormFolder>();
    auto form = ShownForm(folder->Path());
    if (form) {
        folder.release()->setParent(form.get());
    }
    return form;
}
