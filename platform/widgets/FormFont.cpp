/*
 * Chooses the font of the forms from the families Qt finds.
 */
#include "platform/widgets/FormFont.h"

#include <QFontDatabase>

namespace gdf::platform {

QStringList InstalledOrStandIn(const QString& family, const QString& standIn) {
    if (QFontDatabase::hasFamily(family)) {
        return {family, standIn};
    }
    if (QFontDatabase::hasFamily(standIn)) {
        return {standIn};
    }
    return {family, standIn};
}

QFont FormFont() {
    // Static, so the font database is asked at the first call alone; families added later do not
    // change the choice.
    static const QStringList families =
        InstalledOrStandIn(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    QFont font;
    font.setFamilies(families);
    font.setPixelSize(11);
    return font;
}

} // namespace gdf::platform
