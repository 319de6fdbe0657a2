#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>

// PHP's GD extension on a font file, the reader the files are written for (Debian
// php8.2-cli and php8.2-gd). A PHP that is missing or fails is a failed check that says so.

// What imageloadfont() made of the file: whether it took it, and then the font's
// imagefontwidth() and imagefontheight().
struct PhpFont {
    bool loaded = false;
    int w = 0;
    int h = 0;
};
PhpFont PhpLoadFont(const QString& font);

// What PHP draws with imagestring($image, imageloadfont(font), 0, 0, bytes, fg) on a
// truecolor picture of width x height filled with bg, as RGB32. Colours are "rrggbb". A
// null image, and a failed check, when PHP fails or does not take the font.
QImage PhpImageString(const QString& font, const QByteArray& bytes, int width, int height,
                      const QString& fg = "000000", const QString& bg = "ffffff");

// The picture as one line of '0' and '1' per row, '1' where a pixel is black.
QList<QByteArray> InkRows(const QImage& picture);
