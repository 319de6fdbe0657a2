#include "platform/widgets/TImage.h"

#include "text/TFont.h"

#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>

#include <algorithm>
#include <cmath>

using namespace gdf::text;

namespace gdf::platform {

namespace {

// Sizes in points follow the primary screen wherever there is one; the text layer itself
// knows no screens.
int PrimaryScreenPixelsPerInch() {
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            return int(std::lround(screen->logicalDotsPerInchY()));
        }
    }
    return 96;
}

// Every window shows its pictures in a TImage, so this file is in every program with windows.
[[maybe_unused]] const bool ScreenDpiInstalled =
    (SetScreenPixelsPerInchSource(&PrimaryScreenPixelsPerInch), true);

} // namespace

TImage::TImage(QWidget* parent) : QWidget(parent) {}

void TImage::SetPicture(const QImage& picture) {
    SetPicture(picture.copy());
}

void TImage::SetPicture(QImage&& picture) {
    FPicture = std::move(picture);
    // Set here, on the only copy, so that painting does not copy the pixels to set it.
    FPicture.setDevicePixelRatio(PictureRatio());
    update();
    emit PictureChanged();
}

int TImage::PixelScale() const {
    // A little below the whole number still counts as it, against rounding in the ratio.
    return std::max(1, int(std::floor(devicePixelRatioF() + 1e-6)));
}

QSize TImage::PixelSize() const {
    const qreal perPixel = devicePixelRatioF() / PixelScale();
    return QSize(int(std::floor(width() * perPixel + 1e-6)),
                 int(std::floor(height() * perPixel + 1e-6)));
}

qreal TImage::PictureRatio() const {
    return devicePixelRatioF() / PixelScale();
}

void TImage::paintEvent(QPaintEvent*) {
    if (FPicture.isNull()) {
        return;
    }
    // The screen's scale may have changed since the picture came (another screen).
    if (FPicture.devicePixelRatio() != PictureRatio()) {
        FPicture.setDevicePixelRatio(PictureRatio());
    }
    // Clipped to what needs painting; a scale of whole screen pixels samples without blending.
    QPainter painter(this);
    painter.drawImage(QPointF(0, 0), FPicture);
}

} // namespace gdf::platform
