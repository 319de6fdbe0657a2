#pragma once

#include <string>

#include <sys/stat.h>

// The font files the benchmarks use: the tests' own set, through the
// FONTCONFIG_FILE that bench/run points at it.
inline const std::string DejaVuSansFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The fontconfig configurations of the two font sets: the tests' own, and the designer's
// desktop bench/big-font-set lays out under the build folder (empty where it has not run).
inline const std::string TestSetConfiguration = GDF_BINARY_DIR "/testfonts/fonts.conf";
inline std::string BigSetConfiguration() {
    const std::string file = GDF_BINARY_DIR "/bigfonts/fonts.conf";
    struct stat info;
    return stat(file.c_str(), &info) == 0 ? file : std::string();
}
inline const char* const NoBigSetMessage =
    "the big font set is not laid out: run bench/big-font-set";
