#include "platform/widgets/FontFileDrop.h"

#include "text/FontFamilies.h"

#include <QCoreApplication>
#include <QFile>
#include <QMimeData>
#include <QUrl>

#include <stdexcept>

using namespace gdf::text;

namespace gdf::platform {

QString DroppedFile(const QMimeData* data) {
    if (!data || !data->hasUrls()) {
        return {};
    }
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile()) {
            return url.toLocalFile();
        }
    }
    return {};
}

bool HoldsDroppedFile(const QMimeData* data) {
    return !DroppedFile(data).isEmpty();
}

QString AddDroppedFontFile(const QMimeData* data) {
    const QString file = DroppedFile(data);
    if (file.isEmpty()) {
        throw std::runtime_error(
            QCoreApplication::translate("FontFileDrop", "The drop holds no local file.")
                .toStdString());
    }
    return QString::fromStdString(AddFontFile(QFile::encodeName(file).toStdString()).front());
}

} // namespace gdf::platform
