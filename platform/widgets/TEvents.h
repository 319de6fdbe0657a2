#pragma once

#include <functional>

class QObject;

namespace gdf::platform {

// An event hook of a control: called with the control that raised it.
using TNotifyEvent = std::function<void(QObject* Sender)>;

// What happens to a window once its OnClose handler returns.
enum class TCloseAction { caNone, caHide, caFree, caMinimize };

} // namespace gdf::platform
