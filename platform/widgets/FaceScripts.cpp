#include "platform/widgets/FaceScripts.h"

#include "codepage/CodePage.h"
#include "text/Charsets.h"
#include "text/FaceCatalogue.h"
#include "text/FontMatch.h"

#include <QChar>

#include <fontconfig/fontconfig.h>

#include <string>

namespace gdf::platform {

using namespace gdf::codepage;
using namespace gdf::text;

namespace {

// fontconfig's language for the scripts of double-byte code pages, whose upper bytes alone
// are mostly the lead bytes of characters, not characters.
const char* LanguageOf(TFontCharset charset) {
    switch (charset) {
    case SHIFTJIS_CHARSET:
        return "ja";
    case HANGEUL_CHARSET:
    case JOHAB_CHARSET:
        return "ko";
    case GB2312_CHARSET:
        return "zh-cn";
    case CHINESEBIG5_CHARSET:
        return "zh-tw";
    default:
        return nullptr;
    }
}

bool CoversCodePage(const FcCharSet* characters, const FcLangSet* languages, TFontCharset charset) {
    if (const char* language = LanguageOf(charset)) {
        return languages &&
               FcLangSetHasLang(languages, reinterpret_cast<const FcChar8*>(language)) !=
                   FcLangDifferentLang;
    }
    const CodePage& page = CodePage::Get(CharsetToCodePage(charset));
    for (unsigned byte = 128; byte < 256; ++byte) {
        const char32_t ch = page.ToUnicode((unsigned char)byte);
        if (QChar::isLetter(ch) && !(characters && FcCharSetHasChar(characters, ch))) {
            return false;
        }
    }
    return true;
}

} // namespace

using Pattern = engine::FcPatternPtr;

FaceCoverage CoverageOf(const std::string& family, bool bold, bool italic, int height) {
    FaceCoverage coverage;
    engine::FaceCatalogue& catalogue = engine::FaceCatalogue::Instance();
    // A listed face as the catalogue read it: a face given by the user for the run need not be
    // in fontconfig's list, and reading its file again would cost as much as adding it did.
    Pattern substitute;
    const FcPattern* font = nullptr;
    if (const auto listed = catalogue.Match(family, bold, italic, height)) {
        coverage.DrawnFamily = QString::fromStdString(catalogue.ListedName(family));
        substitute = catalogue.FacePattern(listed->File, listed->Index);
        font = substitute.get();
    } else {
        substitute = engine::MatchInstalledFont(family, bold, italic);
        font = substitute.get();
        FcChar8* drawn = nullptr;
        if (font && FcPatternGetString(font, FC_FAMILY, 0, &drawn) == FcResultMatch && drawn) {
            coverage.DrawnFamily = QString::fromUtf8(reinterpret_cast<const char*>(drawn));
        }
    }
    if (!font) {
        return coverage;
    }

    FcBool symbol = FcFalse;
    FcPatternGetBool(font, FC_SYMBOL, 0, &symbol);
    FcCharSet* characters = nullptr;
    FcPatternGetCharSet(font, FC_CHARSET, 0, &characters);
    FcLangSet* languages = nullptr;
    FcPatternGetLangSet(font, FC_LANG, 0, &languages);
    for (const CharsetInfo& info : Charsets()) {
        const bool covered = symbol ? info.Charset == SYMBOL_CHARSET
                                    : info.Charset != SYMBOL_CHARSET &&
                                          CoversCodePage(characters, languages, info.Charset);
        if (covered) {
            coverage.Charsets.push_back(info.Charset);
        }
    }
    return coverage;
}

} // namespace gdf::platform
