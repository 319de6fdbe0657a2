#pragma once

#include "TImage.h"
#include "Unit1.h"

#include <QTest>

#include <memory>

// A main window as the program shows it: shown, activated, and with the
// first preview painted and no resize tick pending.
inline std::unique_ptr<TForm1> ShownForm() {
    auto form = std::make_unique<TForm1>();
    form->show();
    form->activateWindow();
    if (!QTest::qWaitForWindowActive(form.get()))
        return nullptr;
    QTest::qWait(150);
    return form;
}
