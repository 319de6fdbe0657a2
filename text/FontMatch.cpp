/*
 * Builds a fontconfig query from a family, weight and slant, and gives the caller ownership of the
 * match while the query itself is freed on return.
 */
#include "text/FontMatch.h"

namespace gdf::text::engine {

FcPatternPtr MatchInstalledFont(const std::string& family, bool bold, bool italic) {
    const FcPatternPtr pattern(FcPatternCreate());
    if (!pattern) {
        return nullptr;
    }
    if (!family.empty()) {
        FcPatternAddString(pattern.get(), FC_FAMILY,
                           reinterpret_cast<const FcChar8*>(family.c_str()));
    }
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern.get(), FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    // Both substitutions must precede FcFontMatch: configuration rules edit the query first, then
    // defaults fill what is still unset.
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    return FcPatternPtr(FcFontMatch(nullptr, pattern.get(), &result));
}

} // namespace gdf::text::engine
