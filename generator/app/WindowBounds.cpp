#include "generator/app/WindowBounds.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

using namespace gdf::generator;

namespace Ondrix {

namespace {

// Qt keeps a rectangle's right edge as left + width - 1 in an int, so a place near either
// end of the int range would overflow it; no widget is larger than QWIDGETSIZE_MAX.
int ClampedPlace(int value) {
    return std::clamp(value, -QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}

QSize FrameSize(const QWidget& form) {
    return form.frameGeometry().size() - form.size();
}

// At least the outer minimum of 479 x 256 and the form's own minimum (the one a user's drag
// meets; the two agree with a Windows-sized frame). At most the size of the screens
// together plus the frame, as Windows keeps a window within the desktop: a larger one would
// only ask for a backing store of that many pixels (gigabytes for a width of 2000000000,
// which Qt takes as 16777215).
int ClampedOuter(int value, int minimumOuter, int minimumClient, int screens, int frame) {
    const int minimum = std::max(minimumOuter, minimumClient + frame);
    return std::clamp(value, minimum, std::max(minimum, screens + frame));
}

QSize ScreensSize(const QWidget& form) {
    const QScreen* screen = form.screen();
    return screen ? screen->virtualSize() : QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}

} // namespace

QMargins FrameMargins(const QWidget& form) {
    const QRect outer = form.frameGeometry();
    const QRect inner = form.geometry();
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
}

WindowPlacement FormPlacement(const QWidget& form, const QMargins& normalFrame) {
    QRect outer = form.frameGeometry();
    const Qt::WindowStates states = form.windowState();
    TWindowState state = TWindowState::wsNormal;
    if (states & Qt::WindowMinimized) {
        state = TWindowState::wsMinimized;
    } else if (states & (Qt::WindowMaximized | Qt::WindowFullScreen)) {
        state = TWindowState::wsMaximized;
    }
    // Maximised or minimised, the bounds are those the window is restored to, as the
    // platform's window placement keeps them: the next run restores to them too.
    const QRect normal = form.normalGeometry();
    if (state != TWindowState::wsNormal && normal.isValid()) {
        outer = normal.marginsAdded(normalFrame);
    }
    return {outer.x(), outer.y(), outer.width(), outer.height(), state};
}

void SetFormLeft(QWidget& form, int left) {
    form.move(ClampedPlace(left), form.pos().y());
}

void SetFormTop(QWidget& form, int top) {
    form.move(form.pos().x(), ClampedPlace(top));
}

// A value equal to the current size changes nothing, so a missing key (whose default is the
// current size) leaves a window on a thinner frame than Windows' at its design size.
void SetFormWidth(QWidget& form, int width) {
    if (width == form.frameGeometry().width()) {
        return;
    }
    const int frame = FrameSize(form).width();
    const int outer = ClampedOuter(width, MinimumWindowWidth, form.minimumWidth(),
                                   ScreensSize(form).width(), frame);
    form.resize(outer - frame, form.height());
}

void SetFormHeight(QWidget& form, int height) {
    if (height == form.frameGeometry().height()) {
        return;
    }
    const int frame = FrameSize(form).height();
    const int outer = ClampedOuter(height, MinimumWindowHeight, form.minimumHeight(),
                                   ScreensSize(form).height(), frame);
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

namespace {

bool OnWayland() {
    return QGuiApplication::platformName().startsWith(QLatin1StringView("wayland"));
}

} // namespace

bool WindowsCanPlaceThemselves() {
    return !OnWayland();
}

bool NewWindowsAreActivated() {
    return !OnWayland();
}

QMargins FormFrame(const QWidget& form) {
    const QMargins frame = FrameMargins(form);
    if (QGuiApplication::platformName() == QStringLiteral("xcb") && !frame.isNull()) {
        return frame;
    }
    return {4, 23, 4, 4};
}

QRect PlaceOnScreens(const QRect& outer, const QList<QRect>& screens, const QRect& primary,
                     int titleHeight) {
    const int width = std::min(ShownWidth, outer.width());
    const int height = std::min(titleHeight, outer.height());
    for (const QRect& screen : screens) {
        const QRect shown = screen.intersected(outer);
        if (shown.width() >= width && shown.height() >= height) {
            return outer;
        }
    }
    QRect placed(QPoint(), outer.size());
    placed.moveCenter(primary.center());
    placed.moveTopLeft(
        QPoint(std::max(placed.left(), primary.left()), std::max(placed.top(), primary.top())));
    return placed;
}

void KeepFormOnScreen(QWidget& form) {
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (!primary) {
        return;
    }
    QList<QRect> screens;
    for (const QScreen* screen : QGuiApplication::screens()) {
        screens << screen->geometry();
    }
    const QRect outer = form.frameGeometry();
    const QRect placed =
        PlaceOnScreens(outer, screens, primary->availableGeometry(), FormFrame(form).top());
    if (placed != outer) {
        form.move(placed.topLeft());
    }
}

} // namespace Ondrix
