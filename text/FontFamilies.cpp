#include "text/FontFamilies.h"

#include "text/FaceCatalogue.h"
#include "text/FontEngine.h"
#include "text/FontMatch.h"

#include <fontconfig/fontconfig.h>

#include <filesystem>

namespace gdf::text {

std::vector<FontFamily> FontFamilies() {
    return engine::FaceCatalogue::Instance().Families();
}

std::vector<std::string> AddFontFile(const std::string& path) {
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(path, error);
    const std::vector<std::string> names = engine::FaceCatalogue::Instance().AddFile(
        error ? path : absolute.lexically_normal().string());
    // Names matched before may now stand for a face of the file.
    engine::Engine::Instance().ClearCaches();
    return names;
}

void ForgetFontFiles() {
    engine::FaceCatalogue::Instance().ForgetFiles();
    engine::Engine::Instance().ClearCaches();
}

bool InstalledFontsChanged() {
    if (FcConfigUptoDate(nullptr)) {
        return false;
    }
    FcInitReinitialize();
    engine::Engine::Instance().ClearCaches();
    return true;
}

void ClearFontCaches() {
    engine::Engine::Instance().ClearCaches();
}

void ReleaseFontSizes() {
    engine::Engine::Instance().ReleaseSizes();
}

bool SameFamilyName(const std::string& a, const std::string& b) {
    return engine::FoldedFamily(a) == engine::FoldedFamily(b);
}

using engine::FcPatternPtr;
using engine::MatchInstalledFont;

std::string ResolvedFamily(const std::string& name) {
    if (std::string listed = engine::FaceCatalogue::Instance().ListedName(name); !listed.empty()) {
        return listed;
    }
    const FcPatternPtr font = MatchInstalledFont(name, false, false);
    FcChar8* value = nullptr;
    if (!font || FcPatternGetString(font.get(), FC_FAMILY, 0, &value) != FcResultMatch || !value) {
        return {};
    }
    return reinterpret_cast<const char*>(value);
}

namespace {

// A face drawn in a slant or weight it lacks is slanted or emboldened, as fontconfig's
// 90-synthetic.conf has it: the rules the renderer reads from a match (matrix, embolden).
constexpr const char* SyntheticStyles = R"(<?xml version="1.0"?>
<fontconfig>
  <match target="font">
    <test name="slant"><const>roman</const></test>
    <test target="pattern" name="slant" compare="not_eq"><const>roman</const></test>
    <edit name="matrix" mode="assign">
      <times>
        <name>matrix</name>
        <matrix><double>1</double><double>0.2</double><double>0</double><double>1</double></matrix>
      </times>
    </edit>
    <edit name="slant" mode="assign"><const>oblique</const></edit>
    <edit name="embeddedbitmap" mode="assign"><bool>false</bool></edit>
  </match>
  <match target="font">
    <test name="weight" compare="less_eq"><const>medium</const></test>
    <test target="pattern" name="weight" compare="more_eq"><const>bold</const></test>
    <edit name="embolden" mode="assign"><bool>true</bool></edit>
    <edit name="weight" mode="assign"><const>bold</const></edit>
  </match>
</fontconfig>
)";

} // namespace

void LoadFontFilesConfiguration() {
    FcConfig* config = FcConfigCreate();
    if (!config) {
        return;
    }
    if (FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(SyntheticStyles),
                                       FcTrue) &&
        FcConfigBuildFonts(config)) {
        FcConfigSetCurrent(config);
    }
    FcConfigDestroy(config);
}

void LoadFontConfiguration() {
    FcConfig* config = FcConfigCreate();
    if (!config) {
        return;
    }
    bool loaded = FcConfigParseAndLoad(config, nullptr, FcTrue);
    // Without a cache folder fontconfig adds its default ones, with a warning; leave that to it.
    if (loaded) {
        FcStrList* cacheDirs = FcConfigGetCacheDirs(config);
        loaded = cacheDirs && FcStrListNext(cacheDirs);
        if (cacheDirs) {
            FcStrListDone(cacheDirs);
        }
    }
    if (loaded && FcConfigBuildFonts(config)) {
        FcConfigSetCurrent(config); // takes a reference of its own
    }
    FcConfigDestroy(config);
}

} // namespace gdf::text
