#pragma once

class QEvent;
class QObject;

namespace gdf::platform {

// The first message number a window may use for its own messages.
constexpr int WM_USER = 0x0400;

// Posts a parameterless message to the window's queue as an event of type `message`, which
// must lie in Qt's user range. Qt merges no such events: every post is delivered on its own,
// in the order posted, once the events before it have been handled.
void PostMessage(QObject* window, int message);

// Drops the posts of `message` still waiting in the window's queue.
void RemovePostedMessages(QObject* window, int message);

bool IsMessage(const QEvent* event, int message);

} // namespace gdf::platform
