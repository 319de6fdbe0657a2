#pragma once

#include <QFont>

namespace gdf::platform {

// The font of both windows and the About box: MS Sans Serif at 11 pixels. Where it is not
// installed, Liberation Sans stands in, whose widths are close enough to it that the
// captions fit their boxes.
QFont FormFont();

} // namespace gdf::platform
