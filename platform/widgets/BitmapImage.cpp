/*
 * Wraps a bitmap's pixels in a QImage that shares the bitmap's reference-counted buffer.
 */
#include "platform/widgets/BitmapImage.h"

#include <memory>

using namespace gdf::text;

namespace gdf::platform {

namespace {

using SharedBuffer = std::shared_ptr<const uint8_t[]>;

void ReleaseBuffer(void* buffer) {
    delete static_cast<SharedBuffer*>(buffer);
}

} // namespace

QImage ImageOf(const TBitmap& bitmap) {
    const TPixels& pixels = bitmap.Pixels();
    if (pixels.Empty()) {
        return QImage();
    }
    // Qt's cleanup callback gets only a void pointer, so this reference to the buffer lives on the
    // heap until ReleaseBuffer deletes it.
    auto* held = new SharedBuffer(bitmap.Buffer());
    return QImage(static_cast<const uchar*>(pixels.Bits), pixels.Width, pixels.Height,
                  qsizetype(pixels.Stride),
                  pixels.Gray() ? QImage::Format_Grayscale8 : QImage::Format_RGB32, ReleaseBuffer,
                  held);
}

} // namespace gdf::platform
