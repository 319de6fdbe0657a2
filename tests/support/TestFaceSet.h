#pragma once

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <string>
#include <vector>

// Every family name fontconfig gives a proportional face of the tests' font set, asked of
// fontconfig itself rather than of the text layer: a face without a spacing, or with
// FC_PROPORTIONAL, counts. Each name once, sorted. Needs Fontconfig::Fontconfig.
inline std::vector<std::string> ProportionalFamilies() {
    FcPattern* pattern = FcPatternCreate();
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_SPACING, FC_FILE, nullptr);
    FcFontSet* fonts = FcFontList(nullptr, pattern, objects);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    std::vector<std::string> names;
    for (int i = 0; fonts && i < fonts->nfont; ++i) {
        int spacing = FC_PROPORTIONAL;
        FcPatternGetInteger(fonts->fonts[i], FC_SPACING, 0, &spacing);
        if (spacing != FC_PROPORTIONAL) {
            continue;
        }
        FcChar8* family = nullptr;
        for (int k = 0; FcPatternGetString(fonts->fonts[i], FC_FAMILY, k, &family) == FcResultMatch;
             ++k) {
            names.emplace_back(reinterpret_cast<const char*>(family));
        }
    }
    if (fonts) {
        FcFontSetDestroy(fonts);
    }
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}
