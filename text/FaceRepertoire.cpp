/*
 * Answers questions about a face from the fontconfig pattern FaceCatalogue hands over.
 * RepertoireOf takes that pattern and wraps it, and each query then reads one property, counting a
 * property the pattern lacks as a no.
 */
#include "text/FaceRepertoire.h"

#include "text/FaceCatalogue.h"

#include <fontconfig/fontconfig.h>

namespace gdf::text {

bool FaceRepertoire::Symbol() const {
    FcBool symbol = FcFalse;
    return FcPatternGetBool(FPattern.get(), FC_SYMBOL, 0, &symbol) == FcResultMatch && symbol;
}

// The set still belongs to the pattern, so it is not destroyed here.
bool FaceRepertoire::HasCharacter(char32_t character) const {
    FcCharSet* characters = nullptr;
    return FcPatternGetCharSet(FPattern.get(), FC_CHARSET, 0, &characters) == FcResultMatch &&
           characters && FcCharSetHasChar(characters, character);
}

bool FaceRepertoire::HasLanguage(const std::string& language) const {
    FcLangSet* languages = nullptr;
    return FcPatternGetLangSet(FPattern.get(), FC_LANG, 0, &languages) == FcResultMatch &&
           languages &&
           FcLangSetHasLang(languages, reinterpret_cast<const FcChar8*>(language.c_str())) !=
               FcLangDifferentLang;
}

std::optional<FaceRepertoire> RepertoireOf(const MatchResult& face) {
    engine::FcPatternPtr pattern =
        engine::FaceCatalogue::Instance().FacePattern(face.File, face.Index);
    if (!pattern) {
        return std::nullopt;
    }
    // The unique pointer gives up the pattern, so the shared one needs the same deleter.
    return FaceRepertoire(
        std::shared_ptr<FcPattern>(pattern.release(), engine::FcPatternDeleter()));
}

} // namespace gdf::text
