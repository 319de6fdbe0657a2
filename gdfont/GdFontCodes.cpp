/*
 * Builds the code string by counting upwards, so index i holds code 32 + i.
 */
#include "gdfont/GdFontCodes.h"

namespace gdf::gdfont {

std::string AllCodes() {
    std::string codes;
    codes.reserve(CellCount);
    for (int code = FirstCode; code < FirstCode + CellCount; ++code) {
        codes += char(code);
    }
    return codes;
}

} // namespace gdf::gdfont
