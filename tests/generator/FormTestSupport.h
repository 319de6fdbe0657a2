#pragma once

#include "TImage.h"
#include "Unit1.h"

#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

// An empty folder that lives as long as the form it is given to: the form's child, so it
// is removed only after the form's FormDestroy has written into it.
class FormFolder : public QObject {
public:
    QString Path() const { return dir_.path() + u'/'; }

private:
    QTemporaryDir dir_;
};

// A main window as the program shows it, with a settings folder of its own (empty, unless
// prepare puts a file into it): shown, activated, and with the first preview painted and no
// resize tick pending.
inline std::unique_ptr<TForm1> ShownForm(const std::function<void(const QString&)>& prepare = {}) {
    auto folder = std::make_unique<FormFolder>();
    if (prepare)
        prepare(folder->Path());
    auto form = std::make_unique<TForm1>(folder->Path());
    folder.release()->setParent(form.get());
    form->show();
    form->activateWindow();
    if (!QTest::qWaitForWindowActive(form.get()))
        return nullptr;
    QTest::qWait(150);
    return form;
}
