/*
 * Builds the translated warning about a font file without characters.
 */
#include "platform/widgets/EmptyCellsWarning.h"

#include <QCoreApplication>

namespace gdf::platform {

// The reason is appended after both sizes are filled in, so a %1 inside it stays as it is.
QString EmptyCellsWarning(int width, int height, const QString& why) {
    return QCoreApplication::translate("EmptyCellsWarning",
                                       "The font file was written, but its cells are %1 x %2 "
                                       "pixels: it holds no characters, and PHP's "
                                       "imageloadfont() will not load it.")
               .arg(width)
               .arg(height) +
           QStringLiteral("\n\n") + why;
}

} // namespace gdf::platform
