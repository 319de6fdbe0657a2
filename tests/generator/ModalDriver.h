#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <deque>
#include <functional>

// Answers the modal dialogs of a test in the order given. Each step waits for a
// modal widget of its type that no earlier step answered and acts on it. A modal
// widget no step expects is noted in Unexpected and rejected, so a test never
// hangs on it. Polling goes through fresh single-shot timers, so the driver
// also answers a dialog opened from inside another step's action.
class ModalDriver : public QObject {
public:
    ModalDriver() { Schedule(); }

    template <typename T> ModalDriver& Then(std::function<void(T*)> act) {
        steps_.push_back({&T::staticMetaObject, [act](QWidget* w) { act(static_cast<T*>(w)); }});
        return *this;
    }

    bool Done() const { return steps_.empty(); }
    QStringList Unexpected;

private:
    struct Step {
        const QMetaObject* type;
        std::function<void(QWidget*)> act;
    };

    void Schedule() { QTimer::singleShot(5, this, &ModalDriver::Poll); }

    bool Answered(QWidget* widget) const {
        for (const QPointer<QWidget>& done : answered_)
            if (done == widget)
                return true;
        return false;
    }

    void Poll() {
        Schedule();
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || Answered(modal))
            return;
        answered_.push_back(modal);
        if (!steps_.empty() && modal->metaObject()->inherits(steps_.front().type)) {
            const Step step = steps_.front();
            steps_.pop_front();
            step.act(modal);
            return;
        }
        const auto* box = qobject_cast<QMessageBox*>(modal);
        Unexpected << QStringLiteral("%1: %2").arg(modal->metaObject()->className(),
                                                   box ? box->text() : modal->windowTitle());
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
    }

    std::deque<Step> steps_;
    std::vector<QPointer<QWidget>> answered_;
};

// What a message box showed before the driver pressed OK on it.
struct ShownBox {
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
};

inline std::function<void(QMessageBox*)> NoteAndPressOk(ShownBox& shown) {
    return [&shown](QMessageBox* box) {
        shown = {box->windowTitle(), box->text(), box->icon(), box->standardButtons()};
        box->button(QMessageBox::Ok)->click();
    };
}
