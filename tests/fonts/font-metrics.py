#!/usr/bin/python3
"""Prints, as JSON, the metrics of a font file that the tests compare sizes with, read by
fontTools (Debian's python3-fonttools) rather than by the program's own text layer.

    font-metrics.py FONT CODEC

CODEC is a Python codec for the 256 byte values (cp1252, mac_roman, cp1251, ...), or
"symbol" for a symbol font, whose byte c is the character U+F000 + c.

    unitsPerEm, winAscent, winDescent   from the head and OS/2 tables
    characters   for each byte 0 to 255 its character, or null where CODEC has none
    advances     for each byte the advance width, in font units, of the glyph its
                 character maps to (the .notdef glyph where the font lacks it)
"""
import json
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
    json.dump({"unitsPerEm": font["head"].unitsPerEm,
               "winAscent": font["OS/2"].usWinAscent,
               "winDescent": font["OS/2"].usWinDescent,
               "characters": characters,
               "advances": advances}, sys.stdout)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
