#include "text/FontFamilies.h"

#include "text/FaceCatalogue.h"
#include "text/FontEngine.h"

#include <fontconfig/fontconfig.h>

#include <QFile>
#include <QFileInfo>

namespace gdf::text {

std::vector<FontFamily> FontFamilies() {
    return engine::FaceCatalogue::Instance().Families();
}

std::vector<QString> AddFontFile(const QString& path) {
    const std::vector<QString> names = engine::FaceCatalogue::Instance().AddFile(
        QFile::encodeName(QFileInfo(path).absoluteFilePath()).toStdString());
    // Names matched before may now stand for a face of the file.
    engine::Engine::Instance().ClearCaches();
    return names;
}

void ForgetFontFiles() {
    engine::FaceCatalogue::Instance().ForgetFiles();
    engine::Engine::Instance().ClearCaches();
}

bool InstalledFontsChanged() {
    if (FcConfigUptoDate(nullptr))
        return false;
    FcInitReinitialize();
    engine::Engine::Instance().ClearCaches();
    return true;
}

void ClearFontCaches() {
    engine::Engine::Instance().ClearCaches();
}

QString ResolvedFamily(const QString& name) {
    if (const QString listed = engine::FaceCatalogue::Instance().ListedName(name);
        !listed.isEmpty())
        return listed;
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

} // namespace gdf::text
