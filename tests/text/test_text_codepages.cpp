#include "TestStrings.h"
#include "TextTestSupport.h"

#include "codepage/Ascii.h"
#include "codepage/CodePage.h"
#include "codepage/Utf8.h"
#include "text/Charsets.h"
#include "text/TBitmap.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

using namespace gdf::codepage;
using namespace gdf::text;

namespace {

Picture DrawnW(const TFont& font, char32_t ch) {
    TBitmap bitmap;
    bitmap.SetSize(200, 100);
    bitmap.Canvas().Font = font;
    bitmap.Canvas().Font.Color = clBlack;
    bitmap.Canvas().TextOutW(0, 0, std::u32string(1, ch));
    return PictureOf(bitmap);
}

struct CharsetRow {
    const char* name;
    TFontCharset charset;
    int byte;
    char32_t character;
};

const CharsetRow CharsetRows[] = {
    {"1252 euro", ANSI_CHARSET, 0x80, 0x20AC},
    {"1251 capital A", RUSSIAN_CHARSET, 0xC0, 0x0410},
    {"1250 L with stroke", EASTEUROPE_CHARSET, 0xA3, 0x0141},
    {"1253 capital alpha", GREEK_CHARSET, 0xC1, 0x0391},
    {"default is 1252 here", DEFAULT_CHARSET, 0x80, 0x20AC},
};

void CheckCharset(const CharsetRow& row) {
    TFont font = FontOf("DejaVu Sans", 30);
    font.Charset = row.charset;
    ASSERT_EQ(uint32_t(CodePage::Get(CharsetToCodePage(font.Charset))
                           .ToUnicode(static_cast<unsigned char>(row.byte))),
              uint32_t(row.character));
    const Picture fromByte = Drawn(font, std::string(1, char(row.byte)));
    ASSERT_TRUE(InkPixels(fromByte) > 20);
    ASSERT_EQ(fromByte, DrawnW(font, row.character));
    ASSERT_NE(fromByte, DrawnW(font, U'\U0010FFFD')); // not the missing-glyph box
}

// Each byte differs from what the ANSI charset (1252) would draw for it.
struct CodePageRow {
    const char* name;
    int codePage;
    int byte;
    char32_t character;
};

const CodePageRow CodePageRows[] = {
    {"KOI8-R small a", 20866, 0xC1, 0x0430},
    {"ISO-8859-2 L with stroke", 28592, 0xA3, 0x0141},
    {"437 C with cedilla", 437, 0x80, 0x00C7},
    {"1251 capital A", 1251, 0xC0, 0x0410},
};

void CheckCodePage(const CodePageRow& row) {
    TFont font = FontOf("DejaVu Sans", 30);
    font.Charset = ANSI_CHARSET;
    font.CodePage = row.codePage;
    const std::string text(1, char(row.byte));
    ASSERT_EQ(Drawn(font, text), DrawnW(font, row.character));
    ASSERT_NE(Drawn(font, text),
              DrawnW(font, CodePage::Get(1252).ToUnicode(static_cast<unsigned char>(row.byte))));

    TBitmap bitmap;
    bitmap.Canvas().Font = font;
    ASSERT_EQ(bitmap.Canvas().TextWidth(text),
              bitmap.Canvas().TextWidthW(std::u32string(1, row.character)));
}

struct LocaleRow {
    const char* name;
    const char* locale;
    int codePage;
};

const LocaleRow LocaleRows[] = {
    {"C", "C.UTF-8", 1252},
    {"English", "en_US.UTF-8", 1252},
    {"Russian", "ru_RU.UTF-8", 1251},
    {"Polish", "pl_PL.UTF-8", 1250},
    {"Czech", "cs_CZ", 1250},
    {"Greek", "el_GR.UTF-8", 1253},
    {"Serbian Latin", "sr_RS@latin", 1250},
    {"Serbian", "sr_RS.UTF-8", 1251},
    {"Traditional Chinese", "zh_TW.UTF-8", 950},
};

// Only A to Z change case, and only 0 to 9, a to f and A to F are digits: the neighbours of
// each range, and Latin-1 and Cyrillic letters, stay as they are.
struct AsciiRow {
    const char* name;
    char32_t character;
    char32_t lower;
    char32_t upper;
    int digit;
};

const AsciiRow AsciiRows[] = {
    {"A", 'A', 'a', 'A', 10},
    {"Z", 'Z', 'z', 'Z', -1},
    {"a", 'a', 'a', 'A', 10},
    {"z", 'z', 'z', 'Z', -1},
    {"F", 'F', 'f', 'F', 15},
    {"f", 'f', 'f', 'F', 15},
    {"G", 'G', 'g', 'G', -1},
    {"g", 'g', 'g', 'G', -1},
    {"0", '0', '0', '0', 0},
    {"9", '9', '9', '9', 9},
    {"/ before 0", '/', '/', '/', -1},
    {": after 9", ':', ':', ':', -1},
    {"@ before A", '@', '@', '@', -1},
    {"[ after Z", '[', '[', '[', -1},
    {"` before a", '`', '`', '`', -1},
    {"{ after z", '{', '{', '{', -1},
    {"A with acute", 0xC1, 0xC1, 0xC1, -1},
    {"a with acute", 0xE1, 0xE1, 0xE1, -1},
    {"Cyrillic A", 0x410, 0x410, 0x410, -1},
    {"fullwidth A", 0xFF21, 0xFF21, 0xFF21, -1},
};

void CheckAscii(const AsciiRow& row) {
    const char32_t character = row.character, lower = row.lower, upper = row.upper;
    ASSERT_EQ(uint32_t(LowerAscii(character)), uint32_t(lower));
    ASSERT_EQ(uint32_t(UpperAscii(character)), uint32_t(upper));
    ASSERT_EQ(HexDigitValue(character), row.digit);
    if (character < 0x100) {
        // A byte above 127 is negative in a char and must stay itself.
        const char byte = char(character);
        ASSERT_EQ(LowerAscii(byte), char(lower));
        ASSERT_EQ(UpperAscii(byte), char(upper));
        ASSERT_EQ(HexDigitValue(byte), row.digit);
        ASSERT_EQ(uint32_t(LowerAscii(char16_t(character))), uint32_t(lower));
    }
    const std::string one(1, char(character)), other(1, char(character == lower ? upper : lower));
    if (character < 0x80) {
        ASSERT_EQ(EqualIgnoringAsciiCase(one, other), true);
        ASSERT_EQ(EqualIgnoringAsciiCase(one + "x", other), false);
    }
}

} // namespace

TEST(TextCodePages, BytesDrawTheirCodePagesCharacter) {
    for (const CharsetRow& row : CharsetRows) {
        SCOPED_TRACE(row.name);
        CheckCharset(row);
    }
}

TEST(TextCodePages, CodePageOverridesTheCharset) {
    for (const CodePageRow& row : CodePageRows) {
        SCOPED_TRACE(row.name);
        CheckCodePage(row);
    }
}

TEST(TextCodePages, KnownCodePages) {
    for (int codePage : {1252, 1251, 20866, 28592, 437, 850, 10000, CP_SYMBOL}) {
        EXPECT_TRUE(CodePage::Known(codePage)) << codePage;
    }
    for (int codePage : {0, 1, 28602, 65001, 99999}) {
        EXPECT_FALSE(CodePage::Known(codePage)) << codePage;
    }
    // Asking does not change what an unknown code page reads as.
    EXPECT_EQ(uint32_t(CodePage::Get(99999).ToUnicode(0xE9)), 0xE9u);
}

// The Thai code page of a C library without CP874 (the browser's) equals glibc's CP874 table.
TEST(TextCodePages, ThaiFromTis620IsWindows874) {
    CodePageTable table;
    for (unsigned byte = 0; byte < 256; ++byte) {
        table.Characters[byte] = byte;
    }
    ASSERT_TRUE(ReadThaiFromTis620(table));
    const CodePage& windows = CodePage::Get(874);
    for (unsigned byte = 0; byte < 256; ++byte) {
        SCOPED_TRACE(byte);
        ASSERT_EQ(uint32_t(table.Characters[byte]),
                  uint32_t(windows.ToUnicode(static_cast<unsigned char>(byte))));
        ASSERT_EQ(table.Defined[byte], windows.Defined(static_cast<unsigned char>(byte)));
    }
}

TEST(TextCodePages, UndefinedBytesAreControlCodes) {
    const CodePage& page = CodePage::Get(1252);
    for (int byte : {0x81, 0x8D, 0x8F, 0x90, 0x9D}) {
        EXPECT_EQ(uint32_t(page.ToUnicode(static_cast<unsigned char>(byte))), uint32_t(byte));
    }
    EXPECT_EQ(uint32_t(page.ToUnicode(0x09)), 9u);
    EXPECT_EQ(uint32_t(CodePage::Get(1251).ToUnicode(0x98)), 0x98u);
}

// "ª" is no character of 1253, although its undefined 0xAA reads as U+00AA; the control
// character of 1252's undefined 0x81 still goes back to its byte.
TEST(TextCodePages, UndefinedBytesHoldNoLetter) {
    EXPECT_EQ(CodePage::Get(1253).Encode(U"\u00AA\u0391"), std::string("?\xC1"));
    EXPECT_EQ(CodePage::Get(1252).Encode(U"\u00AA"), std::string("\xAA"));
    EXPECT_EQ(CodePage::Get(1252).Encode(U"\u0081"), std::string("\x81"));
    EXPECT_FALSE(CodePage::Get(1253).Defined(0xAA));
    EXPECT_TRUE(CodePage::Get(1253).Defined(0xC1));
    EXPECT_FALSE(CodePage::Get(932).Defined(0x81)); // a lead byte
    EXPECT_TRUE(CodePage::Get(932).Defined(0xB1));  // a half-width katakana
}

TEST(TextCodePages, SystemCodePageFollowsTheLocale) {
    for (const LocaleRow& row : LocaleRows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(AnsiCodePageOfLocale(row.locale), row.codePage);
    }
}

// The tests run under LC_ALL=C.UTF-8.
TEST(TextCodePages, SystemCodePageIsTheRunsLocale) {
    EXPECT_EQ(SystemAnsiCodePage(), 1252);
    EXPECT_EQ(CharsetToCodePage(DEFAULT_CHARSET), 1252);
    EXPECT_EQ(CharsetToCodePage(RUSSIAN_CHARSET), 1251);
}

TEST(TextCodePages, TextIsEncodedWithQuestionMarks) {
    EXPECT_EQ(CodePage::Get(1252).Encode(U"A\u00E9\u20AC\u0416"), std::string("A\xE9\x80?"));
    EXPECT_EQ(CodePage::Get(1251).Encode(U"\u0416\u00E9"), std::string("\xC6?"));
}

// The fixture "Gdf Symbol" maps U+F041 to a square and U+F042 to a bar.
TEST(TextCodePages, SymbolFaceIsAddressedByByte) {
    for (TFontCharset charset : {ANSI_CHARSET, RUSSIAN_CHARSET, SYMBOL_CHARSET}) {
        SCOPED_TRACE(int(charset));
        TFont font = FontOf("Gdf Symbol", 30);
        font.Charset = charset;
        const Picture square = Drawn(font, "A");
        ASSERT_TRUE(InkPixels(square) > 50);
        ASSERT_EQ(square, DrawnW(font, U'\uF041'));
        ASSERT_NE(square, Drawn(font, "B"));
    }
}

TEST(TextCodePages, AsciiCaseAndDigits) {
    for (const AsciiRow& row : AsciiRows) {
        SCOPED_TRACE(row.name);
        CheckAscii(row);
    }
}

// UTF-8 and the characters Qt reads from it, each byte that is no part of a UTF-8 character
// read as U+FFFD.
const struct Utf8Row {
    const char* name;
    std::string bytes;
    std::u32string characters;
} Utf8Rows[] = {
    {"ASCII", "DejaVu Sans", U"DejaVu Sans"},
    {"two, three and four bytes", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80",
     U"\u00E9\u20AC\U0001F600"},
    {"stray continuation",
     "a\x80\xBF"
     "b",
     U"a\uFFFD\uFFFDb"},
    {"cut short before ASCII",
     "\xE2\x82"
     "A",
     U"\uFFFD\uFFFDA"},
    {"cut short at the end", "A\xF0\x9F\x98", U"A\uFFFD\uFFFD\uFFFD"},
    {"overlong", "\xC0\xAF\xE0\x80\xAF", U"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},
    {"surrogate", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},
    {"past U+10FFFF", "\xF4\x90\x80\x80\xF5\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},
    {"Latin-1",
     "caf\xE9 cr\xE8"
     "me",
     U"caf\uFFFD cr\uFFFDme"},
    {"NUL inside", std::string("a\0b", 3), std::u32string(U"a\0b", 3)},
};

// The core holds names and texts in UTF-8 where the windows hold QStrings (test_text_utf8_as_qt
// holds Qt to these rows where the windows are built).
TEST(TextCodePages, Utf8IsReadAsQtReadsIt) {
    for (const Utf8Row& row : Utf8Rows) {
        SCOPED_TRACE(row.name);
        const std::u32string read = DecodeUtf8(row.bytes);
        EXPECT_EQ(read, row.characters);
        EXPECT_EQ(EncodeUtf8(read), Utf8Of(row.characters));
    }
}

// A text that must be UTF-8 (a version string) is refused where a byte would read as U+FFFD,
// and otherwise becomes UTF-16 that reads back as the same bytes, surrogate pairs included.
TEST(TextCodePages, Utf8ToUtf16RefusesWhatIsNoUtf8) {
    for (const Utf8Row& row : Utf8Rows) {
        SCOPED_TRACE(row.name);
        const bool wellFormed = row.characters.find(U'\uFFFD') == std::u32string::npos;
        std::u16string units = u"left over";
        ASSERT_EQ(Utf8ToUtf16(row.bytes, units), wellFormed);
        if (wellFormed) {
            EXPECT_EQ(Utf8FromUtf16(units), row.bytes);
        }
    }
    std::u16string units;
    EXPECT_TRUE(Utf8ToUtf16("\xEF\xBF\xBD", units)) << "U+FFFD itself is UTF-8";
    EXPECT_EQ(units, u"\uFFFD");
}
