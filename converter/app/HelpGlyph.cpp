#include "converter/app/HelpGlyph.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

namespace Tavrel {

QPixmap QuestionMarkGlyph() {
    QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(128, 96, 0), 1));
    painter.setBrush(QColor(255, 224, 0));
    painter.drawEllipse(QRectF(0.5, 0.5, 15, 15));

    // The hook: an arc over the top, bending down into the stem; then the dot.
    QPainterPath hook;
    hook.moveTo(5.0, 6.0);
    hook.arcTo(QRectF(5.0, 3.0, 6.0, 5.0), 180.0, -200.0);
    hook.quadTo(8.0, 8.5, 8.0, 10.0);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(208, 0, 0), 2.0, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
    painter.drawPath(hook);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(208, 0, 0));
    painter.drawRect(QRectF(7.0, 11.0, 2.0, 2.0));
    painter.end();
    return QPixmap::fromImage(image);
}

QPixmap GreyedGlyph(const QPixmap& glyph) {
    QImage image = glyph.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // Darker parts stay a little darker, so the shape still reads.
            const int gray = 128 + qGray(line[x]) / 2;
            line[x] = qRgba(gray, gray, gray, qAlpha(line[x]));
        }
    }
    return QPixmap::fromImage(image);
}

} // namespace Tavrel
