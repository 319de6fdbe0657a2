#pragma once

#include "platform/widgets/TImage.h"

#include <QImage>
#include <QPixmap>
#include <QString>
#include <QtGlobal>

#include <cmath>

// The screen's scale the test runs at (QT_SCALE_FACTOR), and the whole number of screen
// pixels a picture pixel must take there: the scale rounded down.
inline qreal ScreenScale() {
    const QByteArray factor = qgetenv("QT_SCALE_FACTOR");
    return factor.isEmpty() ? 1.0 : factor.toDouble();
}

inline int WholePixels() {
    return std::max(1, int(std::floor(ScreenScale())));
}

// Empty when the control shows its picture with every picture pixel as a square of exactly
// WholePixels() screen pixels from its top-left corner; otherwise where it does not.
inline QString WholePixelMismatch(gdf::platform::TImage& image) {
    const int s = WholePixels();
    const QImage picture = image.Picture().convertToFormat(QImage::Format_RGB32);
    const QImage shown = image.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const int width = std::min(shown.width(), picture.width() * s);
    const int height = std::min(shown.height(), picture.height() * s);
    if (width < shown.width() - s || height < shown.height() - s) {
        return QStringLiteral("a picture of %1 x %2 leaves the control's %3 x %4 screen pixels "
                              "unfilled")
            .arg(picture.width())
            .arg(picture.height())
            .arg(shown.width())
            .arg(shown.height());
    }
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (shown.pixel(x, y) != picture.pixel(x / s, y / s)) {
                return QStringLiteral("screen pixel %1,%2 is not picture pixel %3,%4")
                    .arg(x)
                    .arg(y)
                    .arg(x / s)
                    .arg(y / s);
            }
        }
    }
    return {};
}
