/*
 * Stores one picture and paints the exposed part of it; both setters end in the one that stores,
 * repaints and signals.
 */
#include "TImage.h"

#include <QPaintEvent>
#include <QPainter>

TImage::TImage(QWidget* parent) : QWidget(parent) {}

void TImage::SetPicture(const QImage& picture) {
    // The deep copy keeps later changes to the caller's pixels out of the control.
    SetPicture(picture.copy());
}

void TImage::SetPicture(QImage&& picture) {
    picture_ = std::move(picture);
    update();
    emit PictureChanged();
}

void TImage::paintEvent(QPaintEvent* event) {
    if (picture_.isNull())
        return;
    QPainter painter(this);
    // The same rectangle is target and source, which keeps the scale at 1:1.
    painter.drawImage(event->rect().topLeft(), picture_, event->rect());
}
