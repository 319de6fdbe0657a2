#pragma once

#include <fontconfig/fontconfig.h>

#include <string>

// Adds a fixture font of tests/fonts/spare, outside the test font folder, to fontconfig for
// this process.
inline bool AddFixtureFont(const std::string& fileName) {
    const std::string path = GDF_SOURCE_DIR "/tests/fonts/spare/" + fileName;
    return FcConfigAppFontAddFile(nullptr, reinterpret_cast<const FcChar8*>(path.c_str()));
}
