#include "platform/widgets/FormFont.h"

#include <QFontDatabase>
#include <QStringList>

namespace gdf::platform {

QFont FormFont() {
    // A family that is not installed has Qt ask fontconfig for its fallbacks, a sort of every
    // installed face, before it takes the next family of the list: with a few thousand faces
    // that is the larger part of a window's start. Where MS Sans Serif is missing, the font
    // names only the family that stands in.
    static const bool installed = QFontDatabase::hasFamily(QStringLiteral("MS Sans Serif"));
    QFont font;
    if (installed) {
        font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans")});
    } else {
        font.setFamilies({QStringLiteral("Liberation Sans")});
    }
    font.setPixelSize(11);
    return font;
}

} // namespace gdf::platform
