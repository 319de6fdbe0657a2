#include "platform/widgets/FontFileDrop.h"

#include "platform/core/FileUris.h"
#include "text/FontFamilies.h"

#include <QCoreApplication>
#include <QMimeData>

#include <optional>
#include <stdexcept>
#include <string>

using namespace gdf::text;

namespace gdf::platform {

namespace {

// The path's bytes as the drop gives them: a name that is no UTF-8 would not survive a
// QString on its way to open().
std::optional<std::string> DroppedFile(const QMimeData* data) {
    const QString uriList = QStringLiteral("text/uri-list");
    if (!data || !data->hasFormat(uriList)) {
        return std::nullopt;
    }
    const QByteArray list = data->data(uriList);
    return FirstLocalFile(std::string_view(list.constData(), size_t(list.size())));
}

} // namespace

bool HoldsDroppedFile(const QMimeData* data) {
    return DroppedFile(data).has_value();
}

QString AddDroppedFontFile(const QMimeData* data) {
    const std::optional<std::string> file = DroppedFile(data);
    if (!file) {
        throw std::runtime_error(
            QCoreApplication::translate("FontFileDrop", "The drop holds no local file.")
                .toStdString());
    }
    return QString::fromStdString(AddFontFile(*file).front());
}

} // namespace gdf::platform
