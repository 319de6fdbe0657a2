#pragma once

#include "Picture.h"

#include <string>
#include <string_view>

// PHP's GD extension on a font file, the reader the files are written for (Debian
// php8.2-cli and php8.2-gd). A PHP that is missing or fails is a failed check that says so.

// What imageloadfont() made of the file: whether it took it, and then the font's
// imagefontwidth() and imagefontheight().
struct PhpFont {
    bool loaded = false;
    int w = 0;
    int h = 0;
};
PhpFont PhpLoadFont(const std::string& font);

// What PHP draws with imagestring($image, imageloadfont(font), 0, 0, bytes, fg) on a
// truecolor picture of width x height filled with bg. Colours are "rrggbb". A null picture,
// and a failed check, when PHP fails or does not take the font.
Picture PhpImageString(const std::string& font, std::string_view bytes, int width, int height,
                       const std::string& fg = "000000", const std::string& bg = "ffffff");
