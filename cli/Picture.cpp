/*
 * Makes the blank pictures that commands draw on and saves finished ones as PNG. Both functions
 * report failure by throwing std::runtime_error with a text meant for the user.
 */
#include "Picture.h"

#include "ReplacingFile.h"

#include <QBuffer>
#include <QImageWriter>

#include <stdexcept>

QImage NewPicture(int64_t width, int64_t height, QRgb fill) {
    std::string size = std::to_string(width) + " x " + std::to_string(height);
    if (width <= 0 || height <= 0) {
        throw std::runtime_error("nothing to draw: the picture would be " + size + " pixels");
    }
    // Dividing avoids the overflow that width * height could have in 64 bits; the check above has
    // already ruled out a height of zero.
    if (width > kMaxPicturePixels / height) {
        throw std::runtime_error("the picture would be " + size + " pixels, more than " +
                                 std::to_string(kMaxPicturePixels) + " in all");
    }
    QImage picture(static_cast<int>(width), static_cast<int>(height), QImage::Format_RGB32);
    if (picture.isNull()) {
        throw std::runtime_error("not enough memory for a picture of " + size + " pixels");
    }
    picture.fill(fill);
    return picture;
}

void SavePng(const QImage& picture, const std::string& path) {
    // The PNG is encoded in memory first, so an encoding error throws before the ReplacingFile for
    // the path exists.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(picture)) {
        throw std::runtime_error("Cannot write file \"" + path +
                                 "\". PNG encoding failed: " + writer.errorString().toStdString());
    }
    ReplacingFile file(path);
    file.Write(
        {reinterpret_cast<const uint8_t*>(png.constData()), static_cast<size_t>(png.size())});
    file.Commit();
}
