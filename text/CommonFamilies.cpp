// The functions of the face list that are the same whichever list the build and the run draw
// from: fontconfig's (FontFamilies.cpp) or the font files' alone (FilesOnlyFamilies.cpp).
#include "text/FoldedNames.h"
#include "text/FontEngine.h"
#include "text/FontFamilies.h"

namespace gdf::text {

void ClearFontCaches() {
    engine::Engine::Instance().ClearCaches();
}

void ReleaseFontSizes() {
    engine::Engine::Instance().ReleaseSizes();
}

bool SameFamilyName(const std::string& a, const std::string& b) {
    return engine::FoldedFamily(a) == engine::FoldedFamily(b);
}

std::string ResolvedFamily(const std::string& name) {
    const std::optional<ChosenFace> chosen = ChooseFace(name, false, false, 0);
    return chosen ? chosen->Family : std::string();
}

} // namespace gdf::text
