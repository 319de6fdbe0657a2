#!/usr/bin/python3
"""Prints the metrics of a font file that the tests compare sizes with, read by fontTools
(Debian's python3-fonttools) rather than by the program's own text layer: one line for each,
its name and then its numbers separated by spaces.

    font-metrics.py FONT CODEC

CODEC is a Python codec for the 256 byte values (cp1252, mac_roman, cp1251, ...), or
"symbol" for a symbol font, whose byte c is the character U+F000 + c.

    unitsPerEm, winAscent, winDescent   from the head and OS/2 tables
    characters   for each byte 0 to 255 its character, or - where CODEC has none
    advances     for each byte the advance width, in font units, of the glyph its
                 character maps to (the .notdef glyph where the font lacks it)
"""
import sys

from fontTools.ttLib import TTFont


def main(path, codec):
    font = TTFont(path)
    if codec == "symbol":
        cmap = font["cmap"].getcmap(3, 0).cmap
        characters = [0xF000 + byte for byte in range(256)]
    else:
        cmap = font.getBestCmap()
        characters = []
        for byte in range(256):
            try:
                characters.append(ord(bytes([byte]).decode(codec)))
            except UnicodeDecodeError:
                characters.append(None)
    glyphs = font.getGlyphOrder()
    metrics = font["hmtx"].metrics
    advances = [metrics[cmap.get(c, glyphs[0]) if c is not None else glyphs[0]][0]
                for c in characters]
    print("unitsPerEm", font["head"].unitsPerEm)
    print("winAscent", font["OS/2"].usWinAscent)
    print("winDescent", font["OS/2"].usWinDescent)
    print("characters", *("-" if c is None else c for c in characters))
    print("advances", *advances)

if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
