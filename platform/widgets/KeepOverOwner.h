#pragma once

class QWidget;

namespace gdf::platform {

// Keeps a modal dialog over the window it belongs to (its parent's window), as the Windows
// dialogs sit over their owners:
// - each time it is shown, it is centred on its owner's window, the frames of both included:
//   placed before the window manager maps it, with its owner's frame standing in for its
//   own, and placed again once the window manager has framed it (_NET_FRAME_EXTENTS under
//   X), within the owner's screen;
// - a window manager that minimises it anyway (openbox offers that on any window, and takes
//   the owner of a modal box down with it) sees both come straight back, since with no task
//   bar there would be no way back.
// A dialog without an owner keeps the place Qt gives it.
void KeepOverOwner(QWidget* dialog);

} // namespace gdf::platform
