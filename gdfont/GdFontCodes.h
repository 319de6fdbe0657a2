#pragma once

#include <string>

namespace gdf::gdfont {

// The character codes a GD font file of either program holds: 32 to 255, one cell each.
constexpr int FirstCode = 32;
constexpr int CellCount = 224;

// The 224 characters of those codes, in code order.
std::string AllCodes();

} // namespace gdf::gdfont
