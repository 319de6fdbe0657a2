#pragma once

#include <QString>

namespace gdf::platform {

// A modal box with the message, an information icon and OK, captioned with the
// application's title and centred over the window the user is working in; returns once the
// user has dismissed it.
void ShowMessage(const QString& message);

// The same with a warning icon, for a job that was done but not as the user will expect.
void ShowWarning(const QString& message);

} // namespace gdf::platform
