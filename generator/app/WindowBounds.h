#pragma once

#include "generator/settings/Settings.h"

#include <QList>
#include <QRect>

class QWidget;

namespace Ondrix {

// The main form's place, size and state as the class library's form has them: Left, Top,
// Width and Height are its outer bounds, frame included, in screen pixels.
gdf::generator::WindowPlacement FormPlacement(const QWidget& form);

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

// Where a window of the outer bounds `outer` comes up: where it is when any of the screens
// shows a part of it; otherwise, as after a monitor has been unplugged, at its own size
// centred in `primary` (the primary screen's available area), its top-left corner inside it.
QRect PlaceOnScreens(const QRect& outer, const QList<QRect>& screens, const QRect& primary);

// Moves the form onto the primary screen when no screen shows any of it.
void KeepFormOnScreen(QWidget& form);

} // namespace Ondrix
