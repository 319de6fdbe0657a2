#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

namespace gdf::platform {

// The font of both windows and the About box: MS Sans Serif at 11 pixels. Where it is not
// installed, Liberation Sans stands in, whose widths are close enough to it that the
// captions fit their boxes.
QFont FormFont();

// The families for a font of family, with standIn where family is not installed: family, then
// standIn, where family is installed or neither is; standIn alone where only that is. A
// family Qt does not find has it sort every installed face for fallbacks before it takes
// the next one, which a start with thousands of fonts pays for with tens of milliseconds.
QStringList InstalledOrStandIn(const QString& family, const QString& standIn);

} // namespace gdf::platform
