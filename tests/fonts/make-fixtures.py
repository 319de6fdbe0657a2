#!/usr/bin/python3
"""Rebuilds the small fixture fonts the tests use (needs Debian's python3-fonttools).

GdfSymbol.ttf    "Gdf Symbol": a symbol font; its only cmap is the (3,0) symbol
                 table, mapping U+F041 to a filled square and U+F042 to a bar.
spare/GdfSpare.ttf "Gdf Spare": a complete font outside the test font folder, which
                 a test adds to fontconfig and then cuts short on disk.
spare/GdfAdvances.ttf "Gdf Advances": outside the test font folder too, added by the
                 converter's tests. A 1000-unit cell (winAscent 800, winDescent 200), so
                 at a cell height of 24 pixels a unit is 0.024 pixels. Each letter is one
                 rectangle of ink and has an advance chosen for the cell builder's cases:
                   A  417 units, 10 pixels at height 24
                   B 1042 units, 25 pixels at height 24
                   C    0 units, ink to the right of the pen only
                   D  292 units,  7 pixels at height 24
spare/GdfVariable.ttf "Gdf Variable": outside the test font folder too. A variable font of
                 one weight axis (100 to 900) with the named instances Regular, Light and
                 Bold, which fontconfig lists each as a face of its own: the face list
                 names them "Gdf Variable" and "Gdf Variable Light".
spare/GdfBlank.ttf "Gdf Blank": outside the test font folder too. An empty .notdef and one
                 glyph, at U+4E00, so that no byte of any 8-bit code page draws ink.
GdfTruncated.ttf "Gdf Truncated": a complete font re-laid out with its glyph
                 data last, then cut in the middle of that data, so fontconfig
                 still lists it but its glyphs cannot be read.

Hostile faces, outside the test font folder, each with a glyph of its own for every code
32 to 255, so that nothing is drawn once for all:
spare/GdfTinyEm.ttf "Gdf Tiny Em": 16 units per em, the smallest FreeType takes, with
                 glyphs drawn as for 8000: at 10 points (13 pixels per em) its cell is
                 5200 x 6500 pixels, at 1 pixel per em 400 x 500.
spare/GdfFlatCell.ttf "Gdf Flat Cell": a cell one unit high (winAscent 1, winDescent 0)
                 over glyphs of a 1000-unit em: a cell height of 24 pixels makes 24000
                 pixels per em, and 10 points a cell 8 pixels wide and 0 high.
spare/GdfControls.ttf "Gdf<LF>Control<TAB>Name<BEL>": a plain face whose family name holds
                 control characters.

Every file comes out byte for byte the same: the timestamps are fixed.
"""
import os
import struct
from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib import TTFont
from fontTools.ttLib.tables._c_m_a_p import cmap_format_4

UPEM = 1000
# fontTools stamps the head table with this instead of the time of the run.
os.environ["SOURCE_DATE_EPOCH"] = "1704067200"


def rect(x0, y0, x1, y1):
    pen = TTGlyphPen(None)
    pen.moveTo((x0, y0))
    pen.lineTo((x0, y1))
    pen.lineTo((x1, y1))
    pen.lineTo((x1, y0))
    pen.closePath()
    return pen.glyph()


def build(family, cmap, glyphs, symbol=False, metrics=None, order=None, notdef=None):
    """The glyphs after .notdef, in order (default: sorted by name), each with the advance
    and left side bearing of metrics (default: 600 and 50); .notdef is a box unless
    another shape is given."""
    fb = FontBuilder(UPEM, isTTF=True)
    order = [".notdef"] + (order or sorted(glyphs))
    fb.setupGlyphOrder(order)
    fb.setupCharacterMap(cmap)
    shapes = {".notdef": notdef or rect(50, 0, 450, 700)}
    shapes.update(glyphs)
    fb.setupGlyf(shapes)
    fb.setupHorizontalMetrics(metrics or {name: (600, 50) for name in order})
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


def build_hostile(family, upem, ascent, descent, box, advance):
    """224 glyphs for the codes 32 to 255, each a rectangle, box(i) that of the ith counting
    .notdef as 0, all of the same advance, over a cell of ascent + descent units."""
    fb = FontBuilder(upem, isTTF=True)
    order = [".notdef"] + ["c%d" % code for code in range(32, 256)]
    fb.setupGlyphOrder(order)
    fb.setupCharacterMap({code: "c%d" % code for code in range(32, 256)})
    fb.setupGlyf({name: rect(*box(i)) for i, name in enumerate(order)})
    fb.setupHorizontalMetrics({name: (advance, box(i)[0]) for i, name in enumerate(order)})
    fb.setupHorizontalHeader(ascent=ascent, descent=-descent)
    fb.setupNameTable({"familyName": family, "styleName": "Regular"})
    fb.setupOS2(sTypoAscender=ascent, sTypoDescender=-descent, usWinAscent=ascent,
                usWinDescent=descent, yStrikeoutPosition=ascent // 3,
                yStrikeoutSize=max(1, upem // 20))
    fb.setupPost(underlinePosition=-max(1, descent // 2), underlineThickness=max(1, upem // 20))
    return fb.font


if __name__ == "__main__":
    build("Gdf Symbol", {0x41: "square", 0x42: "bar"},
          {"square": rect(100, 0, 500, 400), "bar": rect(250, -200, 350, 800)},
          symbol=True).save("GdfSymbol.ttf")
    letters = {ord(c): c for c in "ABCDEFGH"}
    shapes = {c: rect(50 + 40 * i, 0, 550, 700) for i, c in enumerate("ABCDEFGH")}
    write_glyf_last(build("Gdf Truncated", letters, shapes), "GdfTruncated.ttf", 0.5)
    build("Gdf Spare", letters, shapes).save("spare/GdfSpare.ttf")
    variable = FontBuilder(UPEM, isTTF=True)
    variable.font = build("Gdf Variable", letters, shapes)
    variable.setupFvar([("wght", 100, 400, 900, "Weight")],
                       [{"location": {"wght": 400}, "stylename": "Regular"},
                        {"location": {"wght": 300}, "stylename": "Light"},
                        {"location": {"wght": 700}, "stylename": "Bold"}])
    # No glyph varies; FreeType takes a TrueType font as variable only with a gvar table.
    variable.setupGvar({name: [] for name in variable.font.getGlyphOrder()})
    variable.font.save("spare/GdfVariable.ttf")
    build("Gdf Blank", {0x4E00: "ideograph"}, {"ideograph": rect(50, 0, 550, 700)},
          notdef=TTGlyphPen(None).glyph()).save("spare/GdfBlank.ttf")

    advances = {"A": 417, "B": 1042, "C": 0, "D": 292}
    shapes = {"space": TTGlyphPen(None).glyph()}
    metrics = {".notdef": (500, 50), "space": (250, 0)}
    for name, advance in advances.items():
        shapes[name] = rect(50, 0, max(advance - 50, 300), 700)
        metrics[name] = (advance, 50)
    build("Gdf Advances", {0x20: "space", **{ord(n): n for n in advances}}, shapes,
          metrics=metrics, order=["space"] + sorted(advances)).save("spare/GdfAdvances.ttf")

    # The ink starts at the pen, so that hinting moves no glyph and every advance is the
    # plain scaled one.
    build_hostile("Gdf Tiny Em", 16, 6400, 1600, lambda i: (0, 0, 6000, 6000 + i),
                  6400).save("spare/GdfTinyEm.ttf")
    build_hostile("Gdf Flat Cell", 1000, 1, 0, lambda i: (0, -100, 500, 700 + i),
                  600).save("spare/GdfFlatCell.ttf")
    build("Gdf\nControl\tName\a", letters, {c: rect(50, 0, 550, 700) for c in letters.values()}
          ).save("spare/GdfControls.ttf")
