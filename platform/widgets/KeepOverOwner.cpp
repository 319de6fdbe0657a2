#include "platform/widgets/KeepOverOwner.h"

#include <QEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace gdf::platform {

namespace {

QWidget* OwnerOf(const QWidget* dialog) {
    return dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr;
}

QMargins FrameOf(const QWidget* widget) {
    return widget->windowHandle() ? widget->windowHandle()->frameMargins() : QMargins();
}

// One place on an axis: centred on the owner's span, kept within the screen's where it fits.
int Centred(int ownerStart, int ownerLength, int length, int roomStart, int roomLength) {
    const int centred = ownerStart + (ownerLength - length) / 2;
    return std::max(roomStart, std::min(centred, roomStart + roomLength - length));
}

class OwnerKeeper : public QObject {
public:
    explicit OwnerKeeper(QWidget* dialog) : QObject(dialog), FDialog(dialog) {
        dialog->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == FDialog) {
            DialogEvent(event->type());
        } else if (watched == FWindow) {
            WindowEvent(event->type());
        }
        return false;
    }

private:
    // The widget is shown before its window: its own handling (Qt's place, a message box's
    // size) runs first, and the window is shown afterwards, before the window manager sees it.
    void DialogEvent(QEvent::Type type) {
        if (type == QEvent::Show) {
            if (QWindow* window = FDialog->windowHandle(); window && window != FWindow) {
                FWindow = window;
                window->installEventFilter(this);
            }
        } else if (type == QEvent::WindowStateChange &&
                   (FDialog->windowState() & Qt::WindowMinimized)) {
            QMetaObject::invokeMethod(this, &OwnerKeeper::BringBack, Qt::QueuedConnection);
        }
    }

    void WindowEvent(QEvent::Type type) {
        if (type == QEvent::Show) {
            FFramed = false;
            Centre();
        } else if (type == QEvent::Expose && !FFramed && FWindow->isExposed()) {
            FFramed = true;
            Centre();
        }
    }

    void Centre() {
        const QWidget* owner = OwnerOf(FDialog);
        if (!owner || !owner->isVisible() || (owner->windowState() & Qt::WindowMinimized)) {
            return;
        }
        QMargins frame = FrameOf(FDialog);
        if (frame.isNull()) {
            frame = FrameOf(owner);
        }
        const QRect around = owner->frameGeometry();
        const QSize outer = FDialog->size().grownBy(frame);
        const QScreen* screen = owner->screen();
        const QRect room = screen ? screen->availableGeometry() : around;
        const QPoint at(
            Centred(around.x(), around.width(), outer.width(), room.x(), room.width()),
            Centred(around.y(), around.height(), outer.height(), room.y(), room.height()));
        // The geometry of a top-level widget is that of its inside, which the window manager
        // keeps where it is asked for and frames around.
        const QRect inside(at + QPoint(frame.left(), frame.top()), FDialog->size());
        if (FDialog->geometry() != inside) {
            FDialog->setGeometry(inside);
        }
    }

    void BringBack() {
        if (QWidget* owner = OwnerOf(FDialog)) {
            owner->setWindowState(owner->windowState() & ~Qt::WindowMinimized);
        }
        FDialog->setWindowState(FDialog->windowState() & ~Qt::WindowMinimized);
    }

    QWidget* FDialog;
    QWindow* FWindow = nullptr;
    bool FFramed = false;
};

} // namespace

void KeepOverOwner(QWidget* dialog) {
    new OwnerKeeper(dialog);
}

} // namespace gdf::platform
