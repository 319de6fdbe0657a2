#pragma once

// The fixture files of FileFixtures.h with Qt's strings, for the window tests.

#include "FileFixtures.h"

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QString>
#include <QStringList>

#include <sys/stat.h>

// Writes a fixture file with exactly these bytes and permission bits.
inline bool WriteFile(const QString& path, const QByteArray& bytes, mode_t mode = 0644) {
    return WriteFile(QFile::encodeName(path).toStdString(), bytes.toStdString(), mode);
}

// The file's bytes; "unreadable" when it cannot be read, which no expected content is.
inline QByteArray ReadFile(const QString& path) {
    return QByteArray::fromStdString(ReadFile(QFile::encodeName(path).toStdString()));
}

// The PNG at path as RGB32; a null image when it cannot be read.
inline QImage ReadPng(const QString& path) {
    QImage image(path, "png");
    return image.isNull() ? image : image.convertToFormat(QImage::Format_RGB32);
}

// Every entry of the folder, hidden ones too, sorted by name.
inline QStringList Entries(const QString& folder) {
    QStringList entries;
    for (const std::string& name : Entries(QFile::encodeName(folder).toStdString())) {
        entries << QFile::decodeName(QByteArray::fromStdString(name));
    }
    return entries;
}
