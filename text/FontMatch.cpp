#include "text/FontMatch.h"

namespace gdf::text::engine {

FcPatternPtr MatchInstalledFont(const QString& family, bool bold, bool italic) {
    const FcPatternPtr pattern(FcPatternCreate());
    if (!pattern) {
        return nullptr;
    }
    const QByteArray utf8 = family.toUtf8();
    if (!utf8.isEmpty()) {
        FcPatternAddString(pattern.get(), FC_FAMILY,
                           reinterpret_cast<const FcChar8*>(utf8.constData()));
    }
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern.get(), FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    return FcPatternPtr(FcFontMatch(nullptr, pattern.get(), &result));
}

} // namespace gdf::text::engine
