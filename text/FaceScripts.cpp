/*
 * Finds which character sets can be written with the face fontconfig picks for a family and style.
 * CoverageOf has fontconfig choose the face, then tests each entry of Charsets() against that
 * face's characters and languages, and Covers looks up the collected result. The answer describes
 * the face actually drawn, which may belong to another family than the one asked for.
 */
#include "FaceScripts.h"

#include "CodePage.h"

#include <QChar>

#include <fontconfig/fontconfig.h>

#include <algorithm>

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
    // A face without language data covers no double-byte set. One that differs only in territory
    // still passes.
    if (const char* language = LanguageOf(charset))
        return languages &&
               FcLangSetHasLang(languages, reinterpret_cast<const FcChar8*>(language)) !=
                   FcLangDifferentLang;
    const CodePage& page = CodePage::Get(CharsetToCodePage(charset));
    for (unsigned byte = 128; byte < 256; ++byte) {
        const char32_t ch = page.ToUnicode((unsigned char)byte);
        // Only letters count: in code page 1252, byte 0xC0 (À) must be present, but 0xD7 (×) may
        // be missing. Without character data the first letter fails.
        if (QChar::isLetter(ch) && !(characters && FcCharSetHasChar(characters, ch)))
            return false;
    }
    return true;
}

} // namespace

bool FaceCoverage::Covers(TFontCharset charset) const {
    return std::find(charsets.begin(), charsets.end(), charset) != charsets.end();
}

FaceCoverage CoverageOf(const QString& family, bool bold, bool italic) {
    FaceCoverage coverage;
    // Matched as the renderer matches: the name as a plain value, never parsed as a pattern.
    FcPattern* pattern = FcPatternCreate();
    const QByteArray utf8 = family.toUtf8();
    // An empty name adds no family, leaving the choice to fontconfig's defaults.
    if (!utf8.isEmpty())
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(utf8.constData()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    // Both substitutions must run before FcFontMatch, which expects a completed pattern.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* font = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!font)
        return coverage;

    // The string, character set and language set read below belong to the font pattern, so it is
    // destroyed only after the loop.
    FcChar8* drawn = nullptr;
    if (FcPatternGetString(font, FC_FAMILY, 0, &drawn) == FcResultMatch && drawn)
        coverage.drawnFamily = QString::fromUtf8(reinterpret_cast<const char*>(drawn));
    FcBool symbol = FcFalse;
    FcPatternGetBool(font, FC_SYMBOL, 0, &symbol);
    FcCharSet* characters = nullptr;
    FcPatternGetCharSet(font, FC_CHARSET, 0, &characters);
    FcLangSet* languages = nullptr;
    FcPatternGetLangSet(font, FC_LANG, 0, &languages);
    for (const CharsetInfo& info : Charsets()) {
        // A symbol face covers SYMBOL_CHARSET alone, and other faces never cover it.
        const bool covered = symbol ? info.charset == SYMBOL_CHARSET
                                    : info.charset != SYMBOL_CHARSET &&
                                          CoversCodePage(characters, languages, info.charset);
        if (covered)
            coverage.charsets.push_back(info.charset);
    }
    FcPatternDestroy(font);
    return coverage;
}
