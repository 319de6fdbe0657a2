#pragma once

#include "platform/version/VersionTable.h"

#include <cstdint>
#include <string>
#include <vector>

namespace gdf::platform {

// The block for a table, laid out as Windows' resource compilers lay it out: string values
// carry their terminating zero, and a node's length leaves out its own trailing padding.
// Throws std::length_error when the block would exceed 64 KiB.
std::vector<std::uint8_t> EncodeVersionBlock(const VersionTable& table);

} // namespace gdf::platform
