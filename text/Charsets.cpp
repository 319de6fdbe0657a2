/*
 * Maps a Windows character set number to the code page its text is decoded with, and holds the
 * table of character sets offered to the user. A font's explicit code page wins, and the character
 * set is consulted only when there is none. Most sets map to a fixed number; the OEM and default
 * branches ask the system, so their result can differ between machines.
 */
#include "text/Charsets.h"

#include "codepage/CodePage.h"

using namespace gdf::codepage;

namespace gdf::text {

int CodePageOf(const TFont& font) {
    // Zero means no code page was set: 0 with RUSSIAN_CHARSET gives 1251, while 1253 with
    // RUSSIAN_CHARSET stays 1253.
    return font.CodePage != 0 ? font.CodePage : CharsetToCodePage(font.Charset);
}

int CharsetToCodePage(TFontCharset charset) {
    switch (charset) {
    case ANSI_CHARSET:
        return 1252;
    case SYMBOL_CHARSET:
        return CP_SYMBOL;
    case MAC_CHARSET:
        return 10000;
    case SHIFTJIS_CHARSET:
        return 932;
    case HANGEUL_CHARSET:
        return 949;
    case JOHAB_CHARSET:
        return 1361;
    case GB2312_CHARSET:
        return 936;
    case CHINESEBIG5_CHARSET:
        return 950;
    case GREEK_CHARSET:
        return 1253;
    case TURKISH_CHARSET:
        return 1254;
    case VIETNAMESE_CHARSET:
        return 1258;
    case HEBREW_CHARSET:
        return 1255;
    case ARABIC_CHARSET:
        return 1256;
    case BALTIC_CHARSET:
        return 1257;
    case RUSSIAN_CHARSET:
        return 1251;
    case THAI_CHARSET:
        return 874;
    case EASTEUROPE_CHARSET:
        return 1250;
    case OEM_CHARSET:
        return SystemOemCodePage();
    // DEFAULT_CHARSET lands here, as does any number without a case, so an unknown set never
    // fails.
    default:
        return SystemAnsiCodePage();
    }
}

const std::vector<CharsetInfo>& Charsets() {
    // Built once on the first call, so the returned reference stays valid. JOHAB_CHARSET has a
    // code page above but no entry here, so callers walking this table never meet it.
    static const std::vector<CharsetInfo> charsets = {
        {DEFAULT_CHARSET, "Default (system)", "DEFAULT_CHARSET"},
        {ANSI_CHARSET, "Western", "ANSI_CHARSET"},
        {EASTEUROPE_CHARSET, "Central European", "EASTEUROPE_CHARSET"},
        {RUSSIAN_CHARSET, "Cyrillic", "RUSSIAN_CHARSET"},
        {GREEK_CHARSET, "Greek", "GREEK_CHARSET"},
        {TURKISH_CHARSET, "Turkish", "TURKISH_CHARSET"},
        {HEBREW_CHARSET, "Hebrew", "HEBREW_CHARSET"},
        {ARABIC_CHARSET, "Arabic", "ARABIC_CHARSET"},
        {BALTIC_CHARSET, "Baltic", "BALTIC_CHARSET"},
        {VIETNAMESE_CHARSET, "Vietnamese", "VIETNAMESE_CHARSET"},
        {THAI_CHARSET, "Thai", "THAI_CHARSET"},
        {SHIFTJIS_CHARSET, "Japanese", "SHIFTJIS_CHARSET"},
        {HANGEUL_CHARSET, "Korean", "HANGEUL_CHARSET"},
        {GB2312_CHARSET, "Chinese Simplified", "GB2312_CHARSET"},
        {CHINESEBIG5_CHARSET, "Chinese Traditional", "CHINESEBIG5_CHARSET"},
        {SYMBOL_CHARSET, "Symbol", "SYMBOL_CHARSET"},
        {OEM_CHARSET, "OEM/DOS", "OEM_CHARSET"},
        {MAC_CHARSET, "Mac", "MAC_CHARSET"},
    };
    return charsets;
}

} // namespace gdf::text
