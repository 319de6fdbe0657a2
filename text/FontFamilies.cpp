#include "FontFamilies.h"

#include "FontEngine.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <map>

std::vector<FontFamily> FontFamilies() {
    FcPattern* pattern = FcPatternCreate();
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_OUTLINE, FC_SCALABLE, nullptr);
    FcFontSet* fonts = FcFontList(nullptr, pattern, objects);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);

    std::map<QString, bool> scalableByName;
    for (int i = 0; fonts && i < fonts->nfont; ++i) {
        FcChar8* family = nullptr;
        // The first family name is the font's own; later ones are translations.
        if (FcPatternGetString(fonts->fonts[i], FC_FAMILY, 0, &family) != FcResultMatch)
            continue;
        FcBool scalable = FcFalse;
        FcPatternGetBool(fonts->fonts[i], FC_SCALABLE, 0, &scalable);
        const QString name = QString::fromUtf8(reinterpret_cast<const char*>(family));
        if (name.isEmpty())
            continue;
        scalableByName[name] = scalableByName[name] || scalable;
    }
    if (fonts)
        FcFontSetDestroy(fonts);

    std::vector<FontFamily> families;
    families.reserve(scalableByName.size());
    for (const auto& [name, scalable] : scalableByName)
        families.push_back({name, scalable});
    std::stable_sort(families.begin(), families.end(), [](const auto& a, const auto& b) {
        return QString::compare(a.name, b.name, Qt::CaseInsensitive) < 0;
    });
    return families;
}

bool InstalledFontsChanged() {
    if (FcConfigUptoDate(nullptr))
        return false;
    FcInitReinitialize();
    text_engine::Engine::Instance().ClearCaches();
    return true;
}

void ClearFontCaches() {
    text_engine::Engine::Instance().ClearCaches();
}

QString ResolvedFamily(const QString& name) {
    FcPattern* pattern = FcPatternCreate();
    const QByteArray utf8 = name.toUtf8();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(utf8.constData()));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* font = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    QString family;
    FcChar8* value = nullptr;
    if (font && FcPatternGetString(font, FC_FAMILY, 0, &value) == FcResultMatch)
        family = QString::fromUtf8(reinterpret_cast<const char*>(value));
    if (font)
        FcPatternDestroy(font);
    return family;
}

void LoadFontConfiguration() {
    FcConfig* config = FcConfigCreate();
    if (!config)
        return;
    bool loaded = FcConfigParseAndLoad(config, nullptr, FcTrue);
    // Without a cache folder fontconfig adds its default ones, with a warning; leave that to it.
    if (loaded) {
        FcStrList* cacheDirs = FcConfigGetCacheDirs(config);
        loaded = cacheDirs && FcStrListNext(cacheDirs);
        if (cacheDirs)
            FcStrListDone(cacheDirs);
    }
    if (loaded && FcConfigBuildFonts(config))
        FcConfigSetCurrent(config); // takes a reference of its own
    FcConfigDestroy(config);
}
