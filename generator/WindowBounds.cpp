#include "WindowBounds.h"

#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace {

// Qt keeps a rectangle's right edge as left + width - 1 in an int, so a place near either
// end of the int range would overflow it; no widget is larger than QWIDGETSIZE_MAX.
int ClampedPlace(int value) {
    return std::clamp(value, -QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}

QSize FrameSize(const QWidget& form) {
    return form.frameGeometry().size() - form.size();
}

// At least the form's own minimum, the one a user's drag meets too. At most the size of the
// screens together plus the frame, as Windows keeps a window within the desktop: a larger
// one would only ask for a backing store of that many pixels (gigabytes for a width of
// 2000000000, which Qt takes as 16777215).
int ClampedOuter(int value, int minimumClient, int screens, int frame) {
    const int minimum = minimumClient + frame;
    return std::clamp(value, minimum, std::max(minimum, screens + frame));
}

QSize ScreensSize(const QWidget& form) {
    const QScreen* screen = form.screen();
    return screen ? screen->virtualSize() : QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}

} // namespace

WindowPlacement FormPlacement(const QWidget& form) {
    const QRect outer = form.frameGeometry();
    const Qt::WindowStates states = form.windowState();
    TWindowState state = TWindowState::wsNormal;
    if (states & Qt::WindowMinimized)
        state = TWindowState::wsMinimized;
    else if (states & (Qt::WindowMaximized | Qt::WindowFullScreen))
        state = TWindowState::wsMaximized;
    return {outer.x(), outer.y(), outer.width(), outer.height(), state};
}

void SetFormLeft(QWidget& form, int left) {
    form.move(ClampedPlace(left), form.pos().y());
}

void SetFormTop(QWidget& form, int top) {
    form.move(form.pos().x(), ClampedPlace(top));
}

void SetFormWidth(QWidget& form, int width) {
    const int frame = FrameSize(form).width();
    const int outer = ClampedOuter(width, form.minimumWidth(), ScreensSize(form).width(), frame);
    form.resize(outer - frame, form.height());
}

void SetFormHeight(QWidget& form, int height) {
    const int frame = FrameSize(form).height();
    const int outer = ClampedOuter(height, form.minimumHeight(), ScreensSize(form).height(), frame);
    form.resize(form.width(), outer - frame);
}

void SetFormState(QWidget& form, TWindowState state) {
    switch (state) {
    case TWindowState::wsMaximized:
        form.setWindowState(Qt::WindowMaximized);
        break;
    case TWindowState::wsMinimized:
        form.setWindowState(Qt::WindowMinimized);
        break;
    case TWindowState::wsNormal:
        form.setWindowState(Qt::WindowNoState);
        break;
    }
}
