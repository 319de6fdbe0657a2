#pragma once

#include <QString>

namespace gdf::platform {

// Whether GD font cells of this size hold nothing: a file of them is its header alone, which
// PHP's imageloadfont() refuses.
constexpr bool EmptyCells(int width, int height) {
    return width == 0 || height == 0;
}

// What the box says after such a file was written: that it was, that PHP will not load it,
// then why, which says what made a side 0 and what to do instead.
QString EmptyCellsWarning(int width, int height, const QString& why);

} // namespace gdf::platform
