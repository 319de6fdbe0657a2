#pragma once

#include "text/TColor.h"

#include <cstdint>
#include <string>

namespace gdf::text {

enum class TFontStyle : uint8_t { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

// A set of font styles, as the class library's TFontStyles.
class TFontStyles {
public:
    constexpr TFontStyles() = default;
    constexpr TFontStyles(TFontStyle style) : FBits(uint8_t(style)) {}

    constexpr bool Contains(TFontStyle style) const { return FBits & uint8_t(style); }
    constexpr TFontStyles& Include(TFontStyle style) {
        FBits |= uint8_t(style);
        return *this;
    }
    constexpr TFontStyles& Exclude(TFontStyle style) {
        FBits &= uint8_t(~uint8_t(style));
        return *this;
    }
    constexpr TFontStyles& Set(TFontStyle style, bool on) {
        return on ? Include(style) : Exclude(style);
    }
    constexpr bool Empty() const { return FBits == 0; }
    constexpr uint8_t Bits() const { return FBits; }

    friend constexpr bool operator==(TFontStyles, TFontStyles) = default;
    friend constexpr TFontStyles operator|(TFontStyles a, TFontStyle b) { return a.Include(b); }

private:
    uint8_t FBits = 0;
};

constexpr TFontStyles operator|(TFontStyle a, TFontStyle b) {
    return TFontStyles(a) | b;
}

using TFontCharset = uint8_t;

constexpr TFontCharset ANSI_CHARSET = 0;
constexpr TFontCharset DEFAULT_CHARSET = 1;
constexpr TFontCharset SYMBOL_CHARSET = 2;
constexpr TFontCharset MAC_CHARSET = 77;
constexpr TFontCharset SHIFTJIS_CHARSET = 128;
constexpr TFontCharset HANGEUL_CHARSET = 129;
constexpr TFontCharset JOHAB_CHARSET = 130;
constexpr TFontCharset GB2312_CHARSET = 134;
constexpr TFontCharset CHINESEBIG5_CHARSET = 136;
constexpr TFontCharset GREEK_CHARSET = 161;
constexpr TFontCharset TURKISH_CHARSET = 162;
constexpr TFontCharset VIETNAMESE_CHARSET = 163;
constexpr TFontCharset HEBREW_CHARSET = 177;
constexpr TFontCharset ARABIC_CHARSET = 178;
constexpr TFontCharset BALTIC_CHARSET = 186;
constexpr TFontCharset RUSSIAN_CHARSET = 204;
constexpr TFontCharset THAI_CHARSET = 222;
constexpr TFontCharset EASTEUROPE_CHARSET = 238;
constexpr TFontCharset OEM_CHARSET = 255;

// The logical DPI sizes in points are converted at: what the source set by
// SetScreenPixelsPerInchSource answers (the windows' layer sets one that asks the
// primary screen), or 96 where there is none.
int ScreenPixelsPerInch();
void SetScreenPixelsPerInchSource(int (*source)());

// Rounds a * b / c half away from zero, as the Windows MulDiv does; -1 when c is 0 or the
// result does not fit an int.
int RoundedMulDiv(int a, int b, int c);

// A font description in the Windows model. Height > 0 asks for a character
// cell (ascent + descent) of that many pixels, Height < 0 for -Height pixels
// per em, and 0 for the default size.
class TFont {
public:
    std::string Name = "MS Sans Serif"; // UTF-8
    int Height = -11;
    TFontStyles Style;
    TColor Color = clWindowText;
    TFontCharset Charset = DEFAULT_CHARSET;
    // The code page text is drawn in; 0 takes the one of Charset.
    int CodePage = 0;

    int Size() const;
    void SetSize(int points);

    friend bool operator==(const TFont&, const TFont&) = default;
};

} // namespace gdf::text
