#pragma once

#include <string>

// The font files the benchmarks use: the tests' own set, through the
// FONTCONFIG_FILE that bench/run points at it.
inline const std::string DejaVuSansFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
