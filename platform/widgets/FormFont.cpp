/*
 * Builds a font with a fallback family and a size in pixels, not points.
 */
#include "platform/widgets/FormFont.h"

#include <QStringList>

namespace gdf::platform {

QFont FormFont() {
    QFont font;
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans")});
    font.setPixelSize(11);
    return font;
}

} // namespace gdf::platform
