/*
 * Takes the first local file out of a drop's URI list and hands it to the font list. The other
 * functions all go through DroppedFilePath, so they agree on which file a drop holds.
 */
#include "platform/widgets/FontFileDrop.h"

#include "platform/core/FileUris.h"
#include "text/FontFamilies.h"

#include <QCoreApplication>
#include <QFile>
#include <QMimeData>

#include <stdexcept>
#include <string>
#include <vector>

using namespace gdf::text;

namespace gdf::platform {

std::optional<std::string> DroppedFilePath(const QMimeData* data) {
    const QString uriList = QStringLiteral("text/uri-list");
    if (!data || !data->hasFormat(uriList)) {
        return std::nullopt;
    }
    // Kept in a named variable because the string view below points into its bytes.
    const QByteArray list = data->data(uriList);
    return FirstLocalFile(std::string_view(list.constData(), size_t(list.size())));
}

QString DroppedFile(const QMimeData* data) {
    const std::optional<std::string> path = DroppedFilePath(data);
    return path ? QFile::decodeName(QByteArray::fromStdString(*path)) : QString();
}

bool HoldsDroppedFile(const QMimeData* data) {
    return DroppedFilePath(data).has_value();
}

std::vector<std::string> AddDroppedFontFaces(const QMimeData* data) {
    const std::optional<std::string> file = DroppedFilePath(data);
    if (!file) {
        // A drop without a local file is an error here, whereas the query functions above answer
        // it with an empty result.
        throw std::runtime_error(
            QCoreApplication::translate("FontFileDrop", "The drop holds no local file.")
                .toStdString());
    }
    return AddFontFile(*file);
}

QString AddDroppedFontFile(const QMimeData* data) {
    return QString::fromStdString(AddDroppedFontFaces(data).front());
}

} // namespace gdf::platform
