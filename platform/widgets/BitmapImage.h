#pragma once

#include "text/TBitmap.h"

#include <QImage>

namespace gdf::platform {

// The bitmap's pixels as a QImage, without copying them: the image holds the bitmap's buffer
// for as long as it (or any copy of it) lives, so the bitmap may go first. The image is
// read-only over the buffer; painting on it copies the pixels first. A null image while
// either side is 0.
QImage ImageOf(const gdf::text::TBitmap& bitmap);

} // namespace gdf::platform
