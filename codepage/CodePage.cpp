/*
 * Chooses the Windows and OEM code pages for the user's locale, and converts text between a code
 * page's bytes and Unicode. The locale's language, and for some languages its script or territory,
 * decides the Windows page, from which the OEM page follows. A CodePage is built on first request
 * and kept: the constructor gives every byte a starting character, ReadTable replaces those it can
 * decode, and the reverse map is derived last, from the finished table. Decode and Encode then
 * only look characters up, one byte for one character.
 */
#include "codepage/CodePage.h"

#include <iconv.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace gdf::codepage {

namespace {

struct LocaleName {
    std::string Language;  // "ru"
    std::string Territory; // "RU"
    std::string Modifier;  // "latin"
};

// Splits language_TERRITORY.encoding@modifier and drops the encoding: "sr_RS.UTF-8@latin" gives
// "sr", "RS" and "latin". Parts that are absent stay empty; when nothing follows the territory,
// substr cuts the oversized count at the end of the text.
LocaleName ParseLocale(const std::string& text) {
    LocaleName locale;
    const auto languageEnd = text.find_first_of("_.@");
    locale.Language = text.substr(0, languageEnd);
    if (languageEnd != std::string::npos && text[languageEnd] == '_') {
        const auto territoryEnd = text.find_first_of(".@", languageEnd);
        locale.Territory = text.substr(languageEnd + 1, territoryEnd - languageEnd - 1);
    }
    if (const auto at = text.find('@'); at != std::string::npos) {
        locale.Modifier = text.substr(at + 1);
    }
    return locale;
}

bool IsOneOf(const std::string& value, std::initializer_list<const char*> names) {
    for (const char* name : names) {
        if (value == name) {
            return true;
        }
    }
    return false;
}

std::string IconvName(int codePage) {
    switch (codePage) {
    case 10000:
        return "MACINTOSH";
    case 20866:
        return "KOI8-R";
    case 21866:
        return "KOI8-U";
    case 1361:
        return "JOHAB";
    default:
        // The ISO 8859 pages are numbered from 28590: 28605 gives "ISO-8859-15".
        if (codePage >= 28591 && codePage <= 28605) {
            return "ISO-8859-" + std::to_string(codePage - 28590);
        }
        return "CP" + std::to_string(codePage);
    }
}

// LC_ALL, then LC_CTYPE, then LANG: the variables that decide the character type
// category, in the precedence the C library gives them.
std::string UserLocaleName() {
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        // A variable set to an empty value counts as unset, so the next one decides.
        if (const char* value = std::getenv(name); value && *value) {
            return value;
        }
    }
    return "C";
}

} // namespace

int SystemAnsiCodePage() {
    // Like the Windows setting it stands for, it is fixed for the run.
    static const int codePage = AnsiCodePageOfLocale(UserLocaleName());
    return codePage;
}

int AnsiCodePageOfLocale(const std::string& localeName) {
    const LocaleName locale = ParseLocale(localeName);
    const std::string& lang = locale.Language;
    const bool latinScript = locale.Modifier == "latin";
    const bool cyrillicScript = locale.Modifier == "cyrillic";
    // Languages written in two scripts come first, as the modifier can change their page. Without
    // one, Serbian is taken as Cyrillic, Azerbaijani and Uzbek as Latin.
    if (lang == "sr") {
        return latinScript ? 1250 : 1251;
    }
    if (lang == "az" || lang == "uz") {
        return cyrillicScript ? 1251 : 1254;
    }
    if (IsOneOf(lang, {"ru", "uk", "be", "bg", "mk", "kk", "ky", "tt", "ba", "mn", "tg", "cv",
                       "sah", "os"})) {
        return 1251;
    }
    if (IsOneOf(lang, {"pl", "cs", "sk", "hu", "hr", "sl", "ro", "sq", "bs", "tk", "hsb", "dsb"})) {
        return 1250;
    }
    if (lang == "el") {
        return 1253;
    }
    if (lang == "tr") {
        return 1254;
    }
    if (IsOneOf(lang, {"he", "yi", "iw"})) {
        return 1255;
    }
    if (IsOneOf(lang, {"ar", "fa", "ur", "ps", "sd", "ug", "ckb"})) {
        return 1256;
    }
    if (IsOneOf(lang, {"et", "lv", "lt"})) {
        return 1257;
    }
    if (lang == "vi") {
        return 1258;
    }
    if (lang == "th") {
        return 874;
    }
    if (lang == "ja") {
        return 932;
    }
    if (lang == "ko") {
        return 949;
    }
    if (lang == "zh") {
        // The territory tells traditional from simplified Chinese: "zh_TW" gives 950, a bare "zh"
        // 936.
        return IsOneOf(locale.Territory, {"TW", "HK", "MO"}) ? 950 : 936;
    }
    return 1252;
}

int SystemOemCodePage() {
    switch (SystemAnsiCodePage()) {
    case 1250:
        return 852;
    case 1251:
        return 866;
    case 1253:
        return 737;
    case 1254:
        return 857;
    case 1255:
        return 862;
    case 1256:
        return 720;
    case 1257:
        return 775;
    // For Thai and the East Asian languages one page serves as both the Windows and the OEM one.
    case 874:
    case 932:
    case 936:
    case 949:
    case 950:
        return SystemAnsiCodePage();
    default:
        return 437;
    }
}

const CodePage& CodePage::Get(int codePage) {
    // Pages are made once and kept, so a reference stays good once the lock is gone.
    static std::mutex mutex;
    static std::map<int, std::unique_ptr<CodePage>> pages;
    // Held while a page is built too, so two threads asking for the same number get one object.
    // Unknown pages are kept as well, and iconv is not asked about them again.
    std::lock_guard lock(mutex);
    auto& page = pages[codePage];
    if (!page) {
        page.reset(new CodePage(codePage));
    }
    return *page;
}

bool CodePage::Known(int codePage) {
    return Get(codePage).FKnown;
}

CodePage::CodePage(int number) : FNumber(number) {
    for (unsigned byte = 0; byte < 256; ++byte) {
        // The starting characters matter beyond this loop: a byte that iconv cannot decode keeps
        // the one set here, which is how undefined bytes come to read as control characters.
        FToUnicode[byte] = number == CP_SYMBOL && byte >= 32 ? SymbolCharacterBase + byte : byte;
    }
    FKnown = ReadTable();
    if (!FKnown) {
        FDefined.fill(true); // read as Latin-1
    }
    // Where several bytes stand for one character, the lowest is the one written. An
    // undefined byte stands for its control character only, never for a letter.
    for (int byte = 255; byte >= 0; --byte) {
        // Below 0xA0 even an undefined byte can be written back: where 0x81 is undefined, it
        // decodes to U+0081 and encodes to 0x81 again. An undefined 0xAA is left out, so U+00AA
        // becomes '?'.
        if (FDefined[size_t(byte)] || byte < 0xA0) {
            FFromUnicode[FToUnicode[size_t(byte)]] = char(byte);
        }
    }
}

namespace {

// The table of a code page through iconv; false where iconv has none.
bool ReadIconvTable(const std::string& name, CodePageTable& table) {
    // Naming the byte order lets the four output bytes be put together the same way on any
    // machine, and keeps a byte order mark out of the output.
    iconv_t converter = iconv_open("UCS-4LE", name.c_str());
    if (converter == iconv_t(-1)) {
        return false;
    }
    for (unsigned byte = 0; byte < 256; ++byte) {
        // Back to the initial state, so that nothing left over from the previous byte affects this
        // one.
        iconv(converter, nullptr, nullptr, nullptr, nullptr);
        char in = char(byte);
        unsigned char out[8];
        char* inPtr = &in;
        char* outPtr = reinterpret_cast<char*>(out);
        size_t inLeft = 1, outLeft = sizeof out;
        // An undefined byte fails here, and so does the lead byte of a double-byte character,
        // which is incomplete alone. The table's entry stays as the caller set it.
        if (iconv(converter, &inPtr, &inLeft, &outPtr, &outLeft) == size_t(-1)) {
            continue;
        }
        // Stateful converters (Vietnamese combining marks) hold a character back.
        iconv(converter, nullptr, nullptr, &outPtr, &outLeft);
        if (sizeof out - outLeft != 4) {
            continue; // a byte that decodes to several characters stays a control code
        }
        table.Characters[byte] = char32_t(out[0] | out[1] << 8 | out[2] << 16 | out[3] << 24);
        table.Defined[byte] = true;
    }
    iconv_close(converter);
    return true;
}

} // namespace

bool ReadThaiFromTis620(CodePageTable& table) {
    // Work goes on in a copy, so table is unchanged when iconv has no TIS-620.
    CodePageTable tis620 = table;
    if (!ReadIconvTable("TIS-620", tis620)) {
        return false;
    }
    static constexpr std::pair<unsigned char, char32_t> WindowsAdditions[] = {
        {0x80, 0x20AC}, {0x85, 0x2026}, {0x91, 0x2018}, {0x92, 0x2019}, {0x93, 0x201C},
        {0x94, 0x201D}, {0x95, 0x2022}, {0x96, 0x2013}, {0x97, 0x2014}, {0xA0, 0x00A0}};
    // Whatever TIS-620 gave for this row is dropped before the Windows characters go in; the other
    // order would wipe them out. So 0x85 ends as a defined U+2026, while 0x86 stays undefined.
    for (unsigned byte = 0x80; byte < 0xA0; ++byte) {
        tis620.Characters[byte] = table.Characters[byte];
        tis620.Defined[byte] = false;
    }
    for (const auto& [byte, character] : WindowsAdditions) {
        tis620.Characters[byte] = character;
        tis620.Defined[byte] = true;
    }
    table = tis620;
    return true;
}

bool CodePage::ReadTable() {
    if (FNumber == CP_SYMBOL) {
        FDefined.fill(true);
        return true;
    }
    // Starts from the constructor's characters, with no byte defined yet. The TIS-620 route is
    // tried for 874 alone, and only after iconv has refused the page under its own name.
    CodePageTable table{FToUnicode, FDefined};
    if (!ReadIconvTable(IconvName(FNumber), table) &&
        !(FNumber == 874 && ReadThaiFromTis620(table))) {
        return false; // an unknown code page reads as Latin-1
    }
    FToUnicode = table.Characters;
    FDefined = table.Defined;
    return true;
}

std::u32string CodePage::Decode(std::string_view bytes) const {
    std::u32string text(bytes.size(), U'\0');
    for (size_t i = 0; i < bytes.size(); ++i) {
        // Where char is signed, bytes from 0x80 up are negative and would index outside the table
        // without the cast.
        text[i] = FToUnicode[static_cast<unsigned char>(bytes[i])];
    }
    return text;
}

std::string CodePage::Encode(std::u32string_view text) const {
    std::string bytes;
    bytes.reserve(text.size());
    for (char32_t ch : text) {
        const auto found = FFromUnicode.find(ch);
        bytes.push_back(found == FFromUnicode.end() ? '?' : found->second);
    }
    return bytes;
}

} // namespace gdf::codepage
