#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QString>
#include <QStringList>

#include <sys/stat.h>

// Writes a fixture file with exactly these bytes and permission bits.
inline bool WriteFile(const QString& path, const QByteArray& bytes, mode_t mode = 0644) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush() &&
           chmod(QFile::encodeName(path).constData(), mode) == 0;
}

// The file's bytes; "unreadable" when it cannot be read, which no expected content is.
inline QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("unreadable");
}

// The PNG at path as RGB32; a null image when it cannot be read.
inline QImage ReadPng(const QString& path) {
    QImage image(path, "png");
    return image.isNull() ? image : image.convertToFormat(QImage::Format_RGB32);
}

// Every entry of the folder, hidden ones too, sorted by name.
inline QStringList Entries(const QString& folder) {
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}
