#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include <deque>
#include <functional>

// Two ways for a test to answer the real modal dialogs, found through
// QApplication::activeModalWidget(). Both poll from timers, so they act from inside the
// dialog's own modal loop while the test's call that opened it has not returned.

// Runs `act` on the next modal widget of type T, whatever other modal widgets come up
// before it. It polls without blocking, so the widget may come up at any later point of the
// test; a widget that has not come up after ten seconds is a failed check.
template <typename T> void WhenModal(std::function<void(T*)> act) {
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, act, ticks = 0]() mutable {
        T* modal = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!modal && ++ticks < 1000) {
            return;
        }
        timer->stop();
        timer->deleteLater();
        if (!modal) {
            QTest::qFail(
                qPrintable(
                    QStringLiteral("no modal %1 came up").arg(T::staticMetaObject.className())),
                __FILE__, __LINE__);
        } else {
            act(modal);
        }
    });
    timer->start();
}

// Answers the modal dialogs of a test in the order given. Each step waits for a
// modal widget of its type that no earlier step answered and acts on it. A modal
// widget no step expects is noted in Unexpected and rejected, so a test never
// hangs on it. Polling goes through fresh single-shot timers, so the driver
// also answers a dialog opened from inside another step's action.
class ModalDriver : public QObject {
public:
    ModalDriver() { Schedule(); }

    template <typename T> ModalDriver& Then(std::function<void(T*)> act) {
        FSteps.push_back({&T::staticMetaObject, [act](QWidget* w) { act(static_cast<T*>(w)); }});
        return *this;
    }

    bool Done() const { return FSteps.empty(); }
    QStringList Unexpected;

private:
    struct Step {
        const QMetaObject* type;
        std::function<void(QWidget*)> act;
    };

    void Schedule() { QTimer::singleShot(5, this, &ModalDriver::Poll); }

    bool Answered(QWidget* widget) const {
        for (const QPointer<QWidget>& done : FAnswered) {
            if (done == widget) {
                return true;
            }
        }
        return false;
    }

    void Poll() {
        Schedule();
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || Answered(modal)) {
            return;
        }
        FAnswered.push_back(modal);
        if (!FSteps.empty() && modal->metaObject()->inherits(FSteps.front().type)) {
            const Step step = FSteps.front();
            FSteps.pop_front();
            step.act(modal);
            return;
        }
        const auto* box = qobject_cast<QMessageBox*>(modal);
        Unexpected << QStringLiteral("%1: %2").arg(modal->metaObject()->className(),
                                                   box ? box->text() : modal->windowTitle());
        if (auto* dialog = qobject_cast<QDialog*>(modal)) {
            dialog->reject();
        } else {
            modal->close();
        }
    }

    std::deque<Step> FSteps;
    std::vector<QPointer<QWidget>> FAnswered;
};

// What a message box showed before the driver pressed OK on it.
struct ShownBox {
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    int buttonCount = 0;
};

inline std::function<void(QMessageBox*)> NoteAndPressOk(ShownBox& shown) {
    return [&shown](QMessageBox* box) {
        shown = {box->windowTitle(), box->text(), box->icon(), box->standardButtons(),
                 int(box->buttons().size())};
        box->button(QMessageBox::Ok)->click();
    };
}

// Answers every message box that comes up while it lives: notes what it showed and presses
// OK, or closes it where it has no OK. It polls from a timer, so it acts from inside the box's
// modal loop, whenever in the test the box comes up. Other modal widgets it leaves alone.
class MessageBoxWatch : public QObject {
public:
    MessageBoxWatch() {
        connect(&FTimer, &QTimer::timeout, this, &MessageBoxWatch::Poll);
        FTimer.start(5);
    }

    QList<ShownBox> Boxes;

    QStringList Texts() const {
        QStringList texts;
        for (const ShownBox& box : Boxes) {
            texts << box.text;
        }
        return texts;
    }

private:
    void Poll() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || box == FAnswered) {
            return;
        }
        FAnswered = box;
        Boxes << ShownBox{box->windowTitle(), box->text(), box->icon(), box->standardButtons(),
                          int(box->buttons().size())};
        if (QAbstractButton* ok = box->button(QMessageBox::Ok)) {
            ok->click();
        } else {
            box->reject();
        }
    }

    QTimer FTimer;
    QPointer<QMessageBox> FAnswered;
};
