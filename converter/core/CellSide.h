#pragma once

#include <optional>
#include <string_view>

namespace gdf::converter {

// The cell side a size box's text gives: the low 8 bits of the integer the text holds, read
// by StrToInt's rules, so 0 to 255; none when the text holds no integer.
std::optional<int> ParseCellSide(std::string_view text);

} // namespace gdf::converter
