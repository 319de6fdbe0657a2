#pragma once

#include <QString>

#include <fontconfig/fontconfig.h>

// Adds a fixture font of tests/fonts/spare, outside the test font folder, to fontconfig for
// this process.
inline bool AddFixtureFont(const QString& fileName) {
    const QByteArray path = QByteArray(GDF_SOURCE_DIR "/tests/fonts/spare/") + fileName.toUtf8();
    return FcConfigAppFontAddFile(nullptr, reinterpret_cast<const FcChar8*>(path.constData()));
}
