#pragma once

#include "generator/app/Unit1.h"
#include "platform/widgets/TImage.h"

#include <QTemporaryDir>
#include <QTest>

#include <memory>

using Ondrix::Form1;
using Ondrix::TForm1;

// A main window as the program shows it, keeping its settings.ini in appDir (ending with
// '/'): shown, activated, and with the first preview painted and no resize tick pending.
inline std::unique_ptr<TForm1> ShownForm(const QString& appDir) {
    auto form = std::make_unique<TForm1>(appDir);
    form->show();
    form->activateWindow();
    if (!QTest::qWaitForWindowActive(form.get()))
        return nullptr;
    QTest::qWait(150);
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
    if (form)
        folder.release()->setParent(form.get());
    return form;
}
