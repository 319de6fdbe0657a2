#!/usr/bin/python3
"""Rebuilds the small fixture fonts the tests use (needs Debian's python3-fonttools).

GdfSymbol.ttf    "Gdf Symbol": a symbol font; its only cmap is the (3,0) symbol
                 table, mapping U+F041 to a filled square and U+F042 to a bar.
spare/GdfSpare.ttf "Gdf Spare": a complete font outside the test font folder, which
                 a test adds to fontconfig and then cuts short on disk.
GdfTruncated.ttf "Gdf Truncated": a complete font re-laid out with its glyph
                 data last, then cut in the middle of that data, so fontconfig
                 still lists it but its glyphs cannot be read.
"""
import struct
from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib import TTFont
from fontTools.ttLib.tables._c_m_a_p import cmap_format_4

UPEM = 1000


def rect(x0, y0, x1, y1):
    pen = TTGlyphPen(None)
    pen.moveTo((x0, y0))
    pen.lineTo((x0, y1))
    pen.lineTo((x1, y1))
    pen.lineTo((x1, y0))
    pen.closePath()
    return pen.glyph()


def build(family, cmap, glyphs, symbol=False):
    fb = FontBuilder(UPEM, isTTF=True)
    order = [".notdef"] + sorted(glyphs)
    fb.setupGlyphOrder(order)
    fb.setupCharacterMap(cmap)
    shapes = {".notdef": rect(50, 0, 450, 700)}
    shapes.update(glyphs)
    fb.setupGlyf(shapes)
    fb.setupHorizontalMetrics({name: (600, 50) for name in order})
    fb.setupHorizontalHeader(ascent=800, descent=-200)
    fb.setupNameTable({"familyName": family, "styleName": "Regular"})
    fb.setupOS2(sTypoAscender=800, sTypoDescender=-200, usWinAscent=800, usWinDescent=200,
                yStrikeoutPosition=300, yStrikeoutSize=50)
    fb.setupPost(underlinePosition=-100, underlineThickness=50)
    font = fb.font
    if symbol:
        table = cmap_format_4(4)
        table.platformID, table.platEncID, table.language = 3, 0, 0
        table.cmap = {0xF000 + c: n for c, n in cmap.items()}
        font["cmap"].tables = [table]
        font["OS/2"].ulCodePageRange1 = 1 << 31
    return font


def write_glyf_last(font, path, cut_fraction):
    """Writes the sfnt with the glyf table's data at the end, cut short."""
    font.save(path)
    data = open(path, "rb").read()
    num_tables = struct.unpack(">H", data[4:6])[0]
    entries = []
    for i in range(num_tables):
        tag, checksum, offset, length = struct.unpack(">4sLLL", data[12 + 16 * i:28 + 16 * i])
        entries.append([tag, checksum, data[offset:offset + length]])
    entries.sort(key=lambda e: e[0] == b"glyf")
    header = data[:12]
    offset = 12 + 16 * num_tables
    directory, body = {}, b""
    for tag, checksum, blob in entries:
        directory[tag] = (checksum, offset + len(body), len(blob))
        body += blob + b"\0" * (-len(blob) % 4)
    out = header + b"".join(struct.pack(">4sLLL", tag, *directory[tag]) for tag in sorted(directory))
    out += body
    glyf_offset, glyf_length = directory[b"glyf"][1], directory[b"glyf"][2]
    open(path, "wb").write(out[:glyf_offset + int(glyf_length * cut_fraction)])


if __name__ == "__main__":
    build("Gdf Symbol", {0x41: "square", 0x42: "bar"},
          {"square": rect(100, 0, 500, 400), "bar": rect(250, -200, 350, 800)},
          symbol=True).save("GdfSymbol.ttf")
    letters = {ord(c): c for c in "ABCDEFGH"}
    shapes = {c: rect(50 + 40 * i, 0, 550, 700) for i, c in enumerate("ABCDEFGH")}
    write_glyf_last(build("Gdf Truncated", letters, shapes), "GdfTruncated.ttf", 0.5)
    build("Gdf Spare", letters, shapes).save("spare/GdfSpare.ttf")
