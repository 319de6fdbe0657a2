/*
 * Turns a typed number into a byte-sized cell side.
 */
#include "converter/core/CellSide.h"

#include "platform/core/StrToInt.h"

#include <cstdint>

using namespace gdf::platform;

namespace gdf::converter {

std::optional<int> ParseCellSide(std::string_view text) {
    int32_t value = 0;
    if (!TryStrToInt(text, value)) {
        return std::nullopt;
    }
    // Out-of-range numbers wrap instead of failing: 300 gives 44, -1 gives 255.
    return int(uint32_t(value) & 0xFF);
}

} // namespace gdf::converter
