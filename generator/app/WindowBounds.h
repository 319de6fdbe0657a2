#pragma once

#include "generator/settings/Settings.h"

#include <QList>
#include <QMargins>
#include <QRect>

class QWidget;

namespace Ondrix {

// The frame the window system has put around the form, as it stands.
QMargins FrameMargins(const QWidget& form);

// The main form's place, size and state: Left, Top, Width and Height are its outer bounds,
// frame included, in screen pixels; while it is maximised or minimised, those of its normal
// place, the one it is restored to, in normalFrame, the frame it had there (a window manager
// draws another one around a maximised window).
gdf::generator::WindowPlacement FormPlacement(const QWidget& form, const QMargins& normalFrame);

// Each sets one value and keeps the others. The outer size is at least the form's minimum
// size and at most what the screens hold together plus the frame; places are kept within
// +-16777215.
void SetFormLeft(QWidget& form, int left);
void SetFormTop(QWidget& form, int top);
void SetFormWidth(QWidget& form, int width);
void SetFormHeight(QWidget& form, int height);
void SetFormState(QWidget& form, gdf::generator::TWindowState state);

// Whether a window can place itself on the screen. Wayland leaves the place of every window
// to the compositor, so a place set or read there means nothing.
bool WindowsCanPlaceThemselves();

// Whether the window system activates a program's window when it first appears, as Windows
// does. A Wayland compositor may well not (none does without a seat), and a program cannot
// ask for it.
bool NewWindowsAreActivated();

// The frame around the form: the window manager's where an X window manager has drawn one;
// until then, and on platforms whose frames are not a window manager's, the design's Windows
// frame of 4 pixels on each side and a caption of 19 above.
QMargins FormFrame(const QWidget& form);

// How much of a window a screen must show for the window to count as on it: 100 pixels of its
// width and the height of its title bar (its frame's top), so that it can be grabbed there.
constexpr int ShownWidth = 100;

// Where a window of the outer bounds `outer` comes up: where it is when one of the screens
// shows at least ShownWidth x titleHeight of it (or all of a smaller window); otherwise, as
// after a monitor has been unplugged or with only a corner left on one, at its own size
// centred in `primary` (the primary screen's available area), its top-left corner inside it.
QRect PlaceOnScreens(const QRect& outer, const QList<QRect>& screens, const QRect& primary,
                     int titleHeight);

// Moves the form onto the primary screen when no screen shows enough of it.
void KeepFormOnScreen(QWidget& form);

} // namespace Ondrix
