/*
 * Passes the desktop entry's id to Qt and gathers the image files into one icon, the default for
 * windows.
 */
#include "platform/widgets/DesktopIdentity.h"

#include <QGuiApplication>
#include <QIcon>

namespace gdf::platform {

void SetDesktopIdentity(const QString& desktopId, const QStringList& iconFiles) {
    QGuiApplication::setDesktopFileName(desktopId);
    QIcon icon;
    for (const QString& file : iconFiles) {
        icon.addFile(file);
    }
    QGuiApplication::setWindowIcon(icon);
}

} // namespace gdf::platform
