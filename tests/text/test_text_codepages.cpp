#include "BitmapImages.h"
#include "TextTestSupport.h"

#include "codepage/Ascii.h"
#include "codepage/CodePage.h"
#include "codepage/Utf8.h"
#include "text/Charsets.h"
#include "text/TBitmap.h"

#include <QTest>

#include <cstdlib>

using namespace gdf::codepage;
using namespace gdf::text;
using namespace gdf::platform;

class TextCodePagesTest : public QObject {
    Q_OBJECT

private slots:
    void bytesDrawTheirCodePagesCharacter_data();
    void bytesDrawTheirCodePagesCharacter();
    void codePageOverridesTheCharset_data();
    void codePageOverridesTheCharset();
    void knownCodePages();
    void thaiFromTis620IsWindows874();
    void undefinedBytesAreControlCodes();
    void undefinedBytesHoldNoLetter();
    void systemCodePageFollowsTheLocale_data();
    void systemCodePageFollowsTheLocale();
    void systemCodePageIsTheRunsLocale();
    void textIsEncodedWithQuestionMarks();
    void symbolFaceIsAddressedByByte();
    void asciiCaseAndDigits_data();
    void asciiCaseAndDigits();
    void utf8IsReadAsQtReadsIt_data();
    void utf8IsReadAsQtReadsIt();
};

namespace {

QImage DrawnW(const TFont& font, char32_t ch) {
    TBitmap bitmap;
    bitmap.SetSize(200, 100);
    bitmap.Canvas().Font = font;
    bitmap.Canvas().Font.Color = clBlack;
    bitmap.Canvas().TextOutW(0, 0, std::u32string(1, ch));
    return ImageOf(bitmap);
}

} // namespace

void TextCodePagesTest::bytesDrawTheirCodePagesCharacter_data() {
    QTest::addColumn<int>("charset");
    QTest::addColumn<int>("byte");
    QTest::addColumn<uint>("character");
    QTest::newRow("1252 euro") << int(ANSI_CHARSET) << 0x80 << uint(0x20AC);
    QTest::newRow("1251 capital A") << int(RUSSIAN_CHARSET) << 0xC0 << uint(0x0410);
    QTest::newRow("1250 L with stroke") << int(EASTEUROPE_CHARSET) << 0xA3 << uint(0x0141);
    QTest::newRow("1253 capital alpha") << int(GREEK_CHARSET) << 0xC1 << uint(0x0391);
    QTest::newRow("default is 1252 here") << int(DEFAULT_CHARSET) << 0x80 << uint(0x20AC);
}

void TextCodePagesTest::bytesDrawTheirCodePagesCharacter() {
    QFETCH(int, charset);
    QFETCH(int, byte);
    QFETCH(uint, character);
    TFont font = FontOf("DejaVu Sans", 30);
    font.Charset = TFontCharset(charset);
    QCOMPARE(uint(CodePage::Get(CharsetToCodePage(font.Charset)).ToUnicode(uchar(byte))),
             character);
    const QImage fromByte = Drawn(font, std::string(1, char(byte)));
    QVERIFY(InkPixels(fromByte) > 20);
    QCOMPARE(fromByte, DrawnW(font, character));
    QVERIFY(fromByte != DrawnW(font, U'\U0010FFFD')); // not the missing-glyph box
}

// Each byte differs from what the ANSI charset (1252) would draw for it.
void TextCodePagesTest::codePageOverridesTheCharset_data() {
    QTest::addColumn<int>("codePage");
    QTest::addColumn<int>("byte");
    QTest::addColumn<uint>("character");
    QTest::newRow("KOI8-R small a") << 20866 << 0xC1 << uint(0x0430);
    QTest::newRow("ISO-8859-2 L with stroke") << 28592 << 0xA3 << uint(0x0141);
    QTest::newRow("437 C with cedilla") << 437 << 0x80 << uint(0x00C7);
    QTest::newRow("1251 capital A") << 1251 << 0xC0 << uint(0x0410);
}

void TextCodePagesTest::codePageOverridesTheCharset() {
    QFETCH(int, codePage);
    QFETCH(int, byte);
    QFETCH(uint, character);
    TFont font = FontOf("DejaVu Sans", 30);
    font.Charset = ANSI_CHARSET;
    font.CodePage = codePage;
    const std::string text(1, char(byte));
    QCOMPARE(Drawn(font, text), DrawnW(font, character));
    QVERIFY(Drawn(font, text) != DrawnW(font, CodePage::Get(1252).ToUnicode(uchar(byte))));

    TBitmap bitmap;
    bitmap.Canvas().Font = font;
    QCOMPARE(bitmap.Canvas().TextWidth(text),
             bitmap.Canvas().TextWidthW(std::u32string(1, character)));
}

void TextCodePagesTest::knownCodePages() {
    for (int codePage : {1252, 1251, 20866, 28592, 437, 850, 10000, CP_SYMBOL}) {
        QVERIFY2(CodePage::Known(codePage), qPrintable(QString::number(codePage)));
    }
    for (int codePage : {0, 1, 28602, 65001, 99999}) {
        QVERIFY2(!CodePage::Known(codePage), qPrintable(QString::number(codePage)));
    }
    // Asking does not change what an unknown code page reads as.
    QCOMPARE(uint(CodePage::Get(99999).ToUnicode(0xE9)), 0xE9u);
}

// The Thai code page of a C library without CP874 (the browser's) equals glibc's CP874 table.
void TextCodePagesTest::thaiFromTis620IsWindows874() {
    CodePageTable table;
    for (unsigned byte = 0; byte < 256; ++byte) {
        table.characters[byte] = byte;
    }
    QVERIFY(ReadThaiFromTis620(table));
    const CodePage& windows = CodePage::Get(874);
    for (unsigned byte = 0; byte < 256; ++byte) {
        QCOMPARE(uint(table.characters[byte]), uint(windows.ToUnicode(uchar(byte))));
        QCOMPARE(table.defined[byte], windows.Defined(uchar(byte)));
    }
}

void TextCodePagesTest::undefinedBytesAreControlCodes() {
    const CodePage& page = CodePage::Get(1252);
    for (int byte : {0x81, 0x8D, 0x8F, 0x90, 0x9D}) {
        QCOMPARE(uint(page.ToUnicode(uchar(byte))), uint(byte));
    }
    QCOMPARE(uint(page.ToUnicode(0x09)), 9u);
    QCOMPARE(uint(CodePage::Get(1251).ToUnicode(0x98)), 0x98u);
}

// "ª" is no character of 1253, although its undefined 0xAA reads as U+00AA; the control
// character of 1252's undefined 0x81 still goes back to its byte.
void TextCodePagesTest::undefinedBytesHoldNoLetter() {
    QCOMPARE(CodePage::Get(1253).Encode(U"\u00AA\u0391"), std::string("?\xC1"));
    QCOMPARE(CodePage::Get(1252).Encode(U"\u00AA"), std::string("\xAA"));
    QCOMPARE(CodePage::Get(1252).Encode(U"\u0081"), std::string("\x81"));
    QVERIFY(!CodePage::Get(1253).Defined(0xAA));
    QVERIFY(CodePage::Get(1253).Defined(0xC1));
    QVERIFY(!CodePage::Get(932).Defined(0x81)); // a lead byte
    QVERIFY(CodePage::Get(932).Defined(0xB1));  // a half-width katakana
}

void TextCodePagesTest::systemCodePageFollowsTheLocale_data() {
    QTest::addColumn<QByteArray>("locale");
    QTest::addColumn<int>("codePage");
    QTest::newRow("C") << QByteArray("C.UTF-8") << 1252;
    QTest::newRow("English") << QByteArray("en_US.UTF-8") << 1252;
    QTest::newRow("Russian") << QByteArray("ru_RU.UTF-8") << 1251;
    QTest::newRow("Polish") << QByteArray("pl_PL.UTF-8") << 1250;
    QTest::newRow("Czech") << QByteArray("cs_CZ") << 1250;
    QTest::newRow("Greek") << QByteArray("el_GR.UTF-8") << 1253;
    QTest::newRow("Serbian Latin") << QByteArray("sr_RS@latin") << 1250;
    QTest::newRow("Serbian") << QByteArray("sr_RS.UTF-8") << 1251;
    QTest::newRow("Traditional Chinese") << QByteArray("zh_TW.UTF-8") << 950;
}

void TextCodePagesTest::systemCodePageFollowsTheLocale() {
    QFETCH(QByteArray, locale);
    QFETCH(int, codePage);
    QCOMPARE(AnsiCodePageOfLocale(locale.toStdString()), codePage);
}

// The tests run under LC_ALL=C.UTF-8.
void TextCodePagesTest::systemCodePageIsTheRunsLocale() {
    QCOMPARE(SystemAnsiCodePage(), 1252);
    QCOMPARE(CharsetToCodePage(DEFAULT_CHARSET), 1252);
    QCOMPARE(CharsetToCodePage(RUSSIAN_CHARSET), 1251);
}

void TextCodePagesTest::textIsEncodedWithQuestionMarks() {
    QCOMPARE(CodePage::Get(1252).Encode(U"A\u00E9\u20AC\u0416"), std::string("A\xE9\x80?"));
    QCOMPARE(CodePage::Get(1251).Encode(U"\u0416\u00E9"), std::string("\xC6?"));
}

// The fixture "Gdf Symbol" maps U+F041 to a square and U+F042 to a bar.
void TextCodePagesTest::symbolFaceIsAddressedByByte() {
    for (TFontCharset charset : {ANSI_CHARSET, RUSSIAN_CHARSET, SYMBOL_CHARSET}) {
        TFont font = FontOf("Gdf Symbol", 30);
        font.Charset = charset;
        const QImage square = Drawn(font, "A");
        QVERIFY(InkPixels(square) > 50);
        QCOMPARE(square, DrawnW(font, U'\uF041'));
        QVERIFY(square != Drawn(font, "B"));
    }
}

// Only A to Z change case, and only 0 to 9, a to f and A to F are digits: the neighbours of
// each range, and Latin-1 and Cyrillic letters, stay as they are.
void TextCodePagesTest::asciiCaseAndDigits_data() {
    QTest::addColumn<uint>("character");
    QTest::addColumn<uint>("lower");
    QTest::addColumn<uint>("upper");
    QTest::addColumn<int>("digit");
    QTest::newRow("A") << uint('A') << uint('a') << uint('A') << 10;
    QTest::newRow("Z") << uint('Z') << uint('z') << uint('Z') << -1;
    QTest::newRow("a") << uint('a') << uint('a') << uint('A') << 10;
    QTest::newRow("z") << uint('z') << uint('z') << uint('Z') << -1;
    QTest::newRow("F") << uint('F') << uint('f') << uint('F') << 15;
    QTest::newRow("f") << uint('f') << uint('f') << uint('F') << 15;
    QTest::newRow("G") << uint('G') << uint('g') << uint('G') << -1;
    QTest::newRow("g") << uint('g') << uint('g') << uint('G') << -1;
    QTest::newRow("0") << uint('0') << uint('0') << uint('0') << 0;
    QTest::newRow("9") << uint('9') << uint('9') << uint('9') << 9;
    QTest::newRow("/ before 0") << uint('/') << uint('/') << uint('/') << -1;
    QTest::newRow(": after 9") << uint(':') << uint(':') << uint(':') << -1;
    QTest::newRow("@ before A") << uint('@') << uint('@') << uint('@') << -1;
    QTest::newRow("[ after Z") << uint('[') << uint('[') << uint('[') << -1;
    QTest::newRow("` before a") << uint('`') << uint('`') << uint('`') << -1;
    QTest::newRow("{ after z") << uint('{') << uint('{') << uint('{') << -1;
    QTest::newRow("A with acute") << 0xC1u << 0xC1u << 0xC1u << -1;
    QTest::newRow("a with acute") << 0xE1u << 0xE1u << 0xE1u << -1;
    QTest::newRow("Cyrillic A") << 0x410u << 0x410u << 0x410u << -1;
    QTest::newRow("fullwidth A") << 0xFF21u << 0xFF21u << 0xFF21u << -1;
}

void TextCodePagesTest::asciiCaseAndDigits() {
    QFETCH(uint, character);
    QFETCH(uint, lower);
    QFETCH(uint, upper);
    QFETCH(int, digit);
    QCOMPARE(uint(LowerAscii(char32_t(character))), lower);
    QCOMPARE(uint(UpperAscii(char32_t(character))), upper);
    QCOMPARE(HexDigitValue(char32_t(character)), digit);
    if (character < 0x100) {
        // A byte above 127 is negative in a char and must stay itself.
        const char byte = char(character);
        QCOMPARE(LowerAscii(byte), char(lower));
        QCOMPARE(UpperAscii(byte), char(upper));
        QCOMPARE(HexDigitValue(byte), digit);
        QCOMPARE(uint(LowerAscii(char16_t(character))), lower);
    }
    const std::string one(1, char(character)), other(1, char(character == lower ? upper : lower));
    if (character < 0x80) {
        QCOMPARE(EqualIgnoringAsciiCase(one, other), true);
        QCOMPARE(EqualIgnoringAsciiCase(one + "x", other), false);
    }
}

// The core holds names and texts in UTF-8 where the windows hold QStrings: both must read the
// same bytes as the same characters, a name that is no UTF-8 included.
void TextCodePagesTest::utf8IsReadAsQtReadsIt_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("ASCII") << QByteArray("DejaVu Sans");
    QTest::newRow("two, three and four bytes")
        << QByteArray("\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
    QTest::newRow("stray continuation") << QByteArray("a\x80\xBF"
                                                      "b");
    QTest::newRow("cut short before ASCII") << QByteArray("\xE2\x82"
                                                          "A");
    QTest::newRow("cut short at the end") << QByteArray("A\xF0\x9F\x98");
    QTest::newRow("overlong") << QByteArray("\xC0\xAF\xE0\x80\xAF");
    QTest::newRow("surrogate") << QByteArray("\xED\xA0\x80");
    QTest::newRow("past U+10FFFF") << QByteArray("\xF4\x90\x80\x80\xF5\x80");
    QTest::newRow("Latin-1") << QByteArray("caf\xE9 cr\xE8"
                                           "me");
    QTest::newRow("NUL inside") << QByteArray("a\0b", 3);
}

void TextCodePagesTest::utf8IsReadAsQtReadsIt() {
    QFETCH(QByteArray, bytes);
    const std::u32string read =
        DecodeUtf8(std::string_view(bytes.constData(), size_t(bytes.size())));
    QCOMPARE(read, QString::fromUtf8(bytes).toStdU32String());
    QCOMPARE(QByteArray::fromStdString(EncodeUtf8(read)), QString::fromUtf8(bytes).toUtf8());
}

QTEST_GUILESS_MAIN(TextCodePagesTest)
#include "test_text_codepages.moc"
