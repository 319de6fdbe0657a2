#pragma once

#include <array>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace gdf::codepage {

// The code page of the symbol character set. Its bytes from 32 up decode to the
// characters a symbol face's character map holds them at, SymbolCharacterBase + byte.
constexpr int CP_SYMBOL = 42;
constexpr char32_t SymbolCharacterBase = 0xF000;
// The code page whose letters text of codePage stands for: symbol text is bytes that only a
// symbol face draws as symbols, and that read as Western letters anywhere else.
constexpr int LettersCodePage(int codePage) {
    return codePage == CP_SYMBOL ? 1252 : codePage;
}

// The Windows code page of the user's locale language: 1251 for Russian, 1250
// for Polish or Czech, 1253 for Greek and so on; 1252 where no other applies.
// Read once from LC_ALL, LC_CTYPE or LANG.
int SystemAnsiCodePage();
// The same rule for a locale name such as "ru_RU.UTF-8" or "sr_RS@latin".
int AnsiCodePageOfLocale(const std::string& localeName);
// The matching OEM (DOS) code page: 866 for Russian, 852 for Polish, 437 else.
int SystemOemCodePage();

// The characters of the 256 bytes of a code page and which of them it defines.
struct CodePageTable {
    std::array<char32_t, 256> Characters{};
    std::array<bool, 256> Defined{};
};

// Windows-874 (Thai) read as TIS-620 through iconv, with the characters Windows adds in 0x80 to
// 0x9F (the euro sign, the ellipsis, quotation marks, the bullet and dashes; the rest of that row
// undefined) and the no-break space at 0xA0, which not every TIS-620 table has: the code page for a
// C library whose iconv has no table of its own for it. Undefined bytes keep the characters table
// held. False where iconv has no TIS-620 either.
bool ReadThaiFromTis620(CodePageTable& table);

// The characters of the 256 byte values in one code page, decoded once through
// iconv. Bytes the code page leaves undefined (0x81 in 1252, 0xAA in 1253, a lead byte of a
// double-byte code page) read as the control character of the same value, as Windows
// converts them, but have no character to draw: text draws them as the face's missing glyph.
class CodePage {
public:
    // An unknown code page reads as Latin-1.
    static const CodePage& Get(int codePage);
    // Whether the code page has a table of its own: CP_SYMBOL, or one iconv can decode.
    static bool Known(int codePage);

    char32_t ToUnicode(unsigned char byte) const { return FToUnicode[byte]; }
    bool Defined(unsigned char byte) const { return FDefined[byte]; }
    std::u32string Decode(std::string_view bytes) const;
    // Characters the code page cannot hold become '?'; a letter that only an undefined byte
    // reads as (U+00AA for 0xAA in 1253) is one of them.
    std::string Encode(std::u32string_view text) const;

private:
    explicit CodePage(int number);
    bool ReadTable(); // fills FToUnicode through iconv; false for an unknown code page

    int FNumber;
    bool FKnown = false;
    std::array<char32_t, 256> FToUnicode{};
    std::array<bool, 256> FDefined{};
    std::unordered_map<char32_t, char> FFromUnicode;
};

} // namespace gdf::codepage
