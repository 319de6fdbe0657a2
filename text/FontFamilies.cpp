/*
 * Answers font family requests from one of two catalogues, the font files' own or fontconfig's, as
 * OnlyFileFaces() says. Adding or forgetting files, or a change in the installed fonts, also
 * clears the calling thread's engine caches, since a name may then match another face. The two
 * loading functions belong before any of this.
 */
#include "text/FontFamilies.h"

#include "text/FaceCatalogue.h"
#include "text/FileCatalogue.h"
#include "text/FontEngine.h"

#include <fontconfig/fontconfig.h>

namespace gdf::text {

using engine::OnlyFileFaces;

std::vector<FontFamily> FontFamilies() {
    if (OnlyFileFaces()) {
        return engine::FileCatalogue::Instance().Families();
    }
    return engine::FaceCatalogue::Instance().Families();
}

std::vector<std::string> AddFontFile(const std::string& path) {
    const std::string kept = engine::FontFilePath(path);
    // When AddFile throws, the caches below are left as they were.
    const std::vector<std::string> names = OnlyFileFaces()
                                               ? engine::FileCatalogue::Instance().AddFile(kept)
                                               : engine::FaceCatalogue::Instance().AddFile(kept);
    // Names matched before may now stand for a face of the file.
    engine::Engine::Instance().ClearCaches();
    return names;
}

void ForgetFontFiles() {
    if (OnlyFileFaces()) {
        engine::FileCatalogue::Instance().Forget();
    } else {
        engine::FaceCatalogue::Instance().ForgetFiles();
    }
    engine::Engine::Instance().ClearCaches();
}

bool InstalledFontsChanged() {
    // The mode is tested first, so that fontconfig is not asked, and so not loaded, when only font
    // files are drawn.
    if (OnlyFileFaces() || FcConfigUptoDate(nullptr)) {
        return false;
    }
    FcInitReinitialize();
    engine::Engine::Instance().ClearCaches();
    return true;
}

void LoadFontFilesConfiguration() {
    engine::UseOnlyFileFaces();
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
        // A null first entry means no cache folder: loaded turns false and the configuration is
        // dropped unused.
        loaded = cacheDirs && FcStrListNext(cacheDirs);
        if (cacheDirs) {
            FcStrListDone(cacheDirs);
        }
    }
    if (loaded && FcConfigBuildFonts(config)) {
        FcConfigSetCurrent(config); // takes a reference of its own
    }
    // Gives up the reference from FcConfigCreate: a configuration made current lives on, any other
    // is freed here.
    FcConfigDestroy(config);
}

} // namespace gdf::text
