#!/usr/bin/python3
"""Rebuilds the fixture font of the converter's tests (needs Debian's python3-fonttools).

GdfAdvances.ttf "Gdf Advances": a 1000-unit cell (winAscent 800, winDescent 200), so at a
                cell height of 24 pixels a unit is 0.024 pixels. Each letter is one
                rectangle of ink and has an advance chosen for the cell builder's cases:
                  A  417 units, 10 pixels at height 24
                  B 1042 units, 25 pixels at height 24
                  C    0 units, ink to the right of the pen only
                  D  292 units,  7 pixels at height 24
"""
from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen


def rect(x0, y0, x1, y1):
    pen = TTGlyphPen(None)
    pen.moveTo((x0, y0))
    pen.lineTo((x0, y1))
    pen.lineTo((x1, y1))
    pen.lineTo((x1, y0))
    pen.closePath()
    return pen.glyph()


if __name__ == "__main__":
    advances = {"A": 417, "B": 1042, "C": 0, "D": 292}
    shapes = {".notdef": rect(50, 0, 450, 700), "space": None}
    metrics = {".notdef": (500, 50), "space": (250, 0)}
    for name, advance in advances.items():
        right = max(advance - 50, 300)
        shapes[name] = rect(50, 0, right, 700)
        metrics[name] = (advance, 50)
    order = [".notdef", "space"] + sorted(advances)
    fb = FontBuilder(1000, isTTF=True)
    fb.setupGlyphOrder(order)
    fb.setupCharacterMap({0x20: "space", **{ord(n): n for n in advances}})
    empty = TTGlyphPen(None).glyph()
    fb.setupGlyf({name: shape if shape else empty for name, shape in shapes.items()})
    fb.setupHorizontalMetrics(metrics)
    fb.setupHorizontalHeader(ascent=800, descent=-200)
    fb.setupNameTable({"familyName": "Gdf Advances", "styleName": "Regular"})
    fb.setupOS2(sTypoAscender=800, sTypoDescender=-200, usWinAscent=800, usWinDescent=200,
                yStrikeoutPosition=300, yStrikeoutSize=50)
    fb.setupPost(underlinePosition=-100, underlineThickness=50)
    fb.font.save("GdfAdvances.ttf")
