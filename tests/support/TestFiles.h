#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <sys/stat.h>

// Writes a fixture file with exactly these bytes and permission bits.
inline bool WriteFile(const QString& path, const QByteArray& bytes, mode_t mode = 0644) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush() &&
           chmod(QFile::encodeName(path).constData(), mode) == 0;
}
