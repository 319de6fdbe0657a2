/*
 * Asks fontconfig for a face by style and family, then turns the matched pattern into a file, face
 * index and synthesis settings. MatchInstalledFont builds its request on StylePattern, and its
 * result, once checked for null, can go to MatchOfFont. Patterns are reference counted, so the
 * deleter gives up one reference.
 */
#include "text/FontMatch.h"

#include <fontconfig/fontconfig.h>

#include <cmath>

namespace gdf::text::engine {

void FcPatternDeleter::operator()(FcPattern* pattern) const {
    FcPatternDestroy(pattern);
}

void FcFontSetDeleter::operator()(FcFontSet* set) const {
    FcFontSetDestroy(set);
}

FcPatternPtr ReferencedPattern(FcPattern* pattern) {
    // The returned holder drops a reference when it dies; without this one it would use up the
    // caller's.
    FcPatternReference(pattern);
    return FcPatternPtr(pattern);
}

FcPatternPtr StylePattern(bool bold, bool italic) {
    FcPatternPtr pattern(FcPatternCreate());
    if (pattern) {
        FcPatternAddInteger(pattern.get(), FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
        FcPatternAddInteger(pattern.get(), FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    }
    return pattern;
}

FcPatternPtr MatchInstalledFont(const std::string& family, bool bold, bool italic) {
    const FcPatternPtr pattern = StylePattern(bold, italic);
    if (!pattern) {
        return nullptr;
    }
    if (!family.empty()) {
        FcPatternAddString(pattern.get(), FC_FAMILY,
                           reinterpret_cast<const FcChar8*>(family.c_str()));
    }
    // Both substitutions must come before the match: the configuration's rules edit the request
    // first, then the defaults fill in what is still unset.
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    return FcPatternPtr(FcFontMatch(nullptr, pattern.get(), &result));
}

MatchResult MatchOfFont(FcPattern* font) {
    MatchResult match;
    FcChar8* file = nullptr;
    if (FcPatternGetString(font, FC_FILE, 0, &file) == FcResultMatch && file) {
        match.File = reinterpret_cast<const char*>(file);
    }
    FcPatternGetInteger(font, FC_INDEX, 0, &match.Index);
    FcBool embolden = FcFalse;
    if (FcPatternGetBool(font, FC_EMBOLDEN, 0, &embolden) == FcResultMatch) {
        match.Embolden = embolden;
    }
    FcMatrix* matrix = nullptr;
    // Only a shear counts as oblique; a matrix that merely scales is ignored.
    if (FcPatternGetMatrix(font, FC_MATRIX, 0, &matrix) == FcResultMatch && matrix &&
        (matrix->xy != 0 || matrix->yx != 0)) {
        match.Oblique = true;
        // To 16.16 fixed point, rounded: a shear of 0.2 becomes 13107.
        match.Matrix.Xx = std::lround(matrix->xx * 0x10000);
        match.Matrix.Xy = std::lround(matrix->xy * 0x10000);
        match.Matrix.Yx = std::lround(matrix->yx * 0x10000);
        match.Matrix.Yy = std::lround(matrix->yy * 0x10000);
    }
    return match;
}

} // namespace gdf::text::engine
