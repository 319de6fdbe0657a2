/*
 * Writes a font's fields as one line of text, with the code page only when it is not zero.
 */
#pragma once

// Lets QCOMPARE show both fonts when two TFont values differ.

#include "text/TFont.h"

#include <QByteArray>

#include <string>

inline char* toString(const gdf::text::TFont& font) {
    std::string text = '"' + font.Name + "\" height " + std::to_string(font.Height) + " style " +
                       std::to_string(int(font.Style.Bits())) + " color " +
                       std::to_string(font.Color) + " charset " + std::to_string(int(font.Charset));
    if (font.CodePage != 0) {
        text += " code page " + std::to_string(font.CodePage);
    }
    // Qt Test releases this string with delete[], so it must come from qstrdup.
    return qstrdup(text.c_str());
}
