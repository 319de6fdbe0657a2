#pragma once

#include "FileFixtures.h"
#include "SupportFailure.h"
#include "text/FontFamilies.h"

#include <fontconfig/fontconfig.h>

#include <string>

// tests/fonts/spare/GdfSpare.ttf ("Gdf Spare") copied into a folder of its own and added to
// fontconfig as an application font for the life of the object, so that a case may damage the
// copy. At the end fontconfig's application fonts and the text layer's caches are cleared, also
// when a check has failed, so that the next case does not find the file. For tests that link
// the text layer and fontconfig.
class SpareFont {
public:
    SpareFont() : FPath(FFolder.FilePath("GdfSpare.ttf")) {
        if (!CopyFile(GDF_SOURCE_DIR "/tests/fonts/spare/GdfSpare.ttf", FPath) ||
            !FcConfigAppFontAddFile(nullptr, reinterpret_cast<const FcChar8*>(FPath.c_str()))) {
            GDF_SUPPORT_FAIL("cannot add a copy of GdfSpare.ttf as " + FPath);
            return;
        }
        FAdded = true;
    }
    ~SpareFont() {
        FcConfigAppFontClear(nullptr);
        gdf::text::ClearFontCaches();
    }
    SpareFont(const SpareFont&) = delete;
    SpareFont& operator=(const SpareFont&) = delete;

    bool Added() const { return FAdded; }
    const std::string& Path() const { return FPath; }

private:
    TemporaryFolder FFolder;
    std::string FPath;
    bool FAdded = false;
};
