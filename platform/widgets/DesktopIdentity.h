#pragma once

#include <QString>
#include <QStringList>

namespace gdf::platform {

// Ties the program's windows to its desktop entry: the entry's id, by which desktops match a
// window to its entry, and the icon every window shows, from image files (usually resources).
void SetDesktopIdentity(const QString& desktopId, const QStringList& iconFiles);

} // namespace gdf::platform
