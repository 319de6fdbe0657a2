#pragma once

#include "FileFixtures.h"
#include "SupportFailure.h"
#include "text/FontFamilies.h"

#include <fontconfig/fontconfig.h>

#include <string>

// tests/fonts/spare/GdfSpare.ttf ("Gdf Spare") copied into a folder of its own for the life of
// the object, so that a case may damage, remove or drop the copy. Installed, the copy is added
// to fontconfig as an application font; a copy only is a file for the case to hand to the
// program. At the end fontconfig's application fonts, the files added to the text layer and its
// caches are cleared, also when a check has failed, so that the next case does not find the
// face. For tests that link the text layer and fontconfig.
class SpareFont {
public:
    enum Use { Installed, CopyOnly };

    explicit SpareFont(Use use = Installed) : FPath(FFolder.FilePath("GdfSpare.ttf")) {
        if (!CopyFile(GDF_SOURCE_DIR "/tests/fonts/spare/GdfSpare.ttf", FPath) ||
            (use == Installed &&
             !FcConfigAppFontAddFile(nullptr, reinterpret_cast<const FcChar8*>(FPath.c_str())))) {
            GDF_SUPPORT_FAIL("cannot add a copy of GdfSpare.ttf as " + FPath);
            return;
        }
        FAdded = true;
    }
    ~SpareFont() {
        FcConfigAppFontClear(nullptr);
        gdf::text::ForgetFontFiles();
        gdf::text::ClearFontCaches();
    }
    SpareFont(const SpareFont&) = delete;
    SpareFont& operator=(const SpareFont&) = delete;

    // True once the copy is made and, where asked, installed.
    bool Added() const { return FAdded; }
    const std::string& Path() const { return FPath; }
    const std::string& Folder() const { return FFolder.Path(); }

private:
    TemporaryFolder FFolder;
    std::string FPath;
    bool FAdded = false;
};
