#!/usr/bin/python3
"""Rebuilds fuzz/corpus/font, the seeds of fuzz_font (needs Debian's python3-fonttools and
xfonts-utils' bdftopcf). Each seed is one byte choosing the sizes, then a font file: the
test fixtures (TrueType, a symbol font, one cut short, the hostile ones), a CFF OpenType
font, and a small bitmap font as BDF, PCF and gzipped PCF, and the one with a negative
advance. Every file comes out byte for byte the same."""
import gzip
import os
import subprocess
import tempfile

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.t2CharStringPen import T2CharStringPen

here = os.path.dirname(os.path.abspath(__file__))
fixtures = os.path.join(here, "..", "tests", "fonts")
out = os.path.join(here, "corpus", "font")
os.environ["SOURCE_DATE_EPOCH"] = "1704067200"

BDF = """STARTFONT 2.1
FONT -gdf-gdf seed-medium-r-normal--8-80-75-75-c-60-iso8859-1
SIZE 8 75 75
FONTBOUNDINGBOX 6 8 0 -2
STARTPROPERTIES 4
FAMILY_NAME "Gdf Seed"
FONT_ASCENT 6
FONT_DESCENT 2
DEFAULT_CHAR 32
ENDPROPERTIES
CHARS 3
STARTCHAR space
ENCODING 32
SWIDTH 750 0
DWIDTH 6 0
BBX 1 1 0 0
BITMAP
00
ENDCHAR
STARTCHAR A
ENCODING 65
SWIDTH 750 0
DWIDTH 6 0
BBX 5 6 0 0
BITMAP
20
50
88
F8
88
88
ENDCHAR
STARTCHAR g
ENCODING 103
SWIDTH 750 0
DWIDTH 6 0
BBX 4 6 1 -2
BITMAP
70
90
90
70
10
E0
ENDCHAR
ENDFONT
"""


def cff_font():
    """A CFF OpenType font of three glyphs."""
    fb = FontBuilder(1000, isTTF=False)
    order = [".notdef", "space", "A"]
    fb.setupGlyphOrder(order)
    fb.setupCharacterMap({0x20: "space", 0x41: "A"})
    strings = {}
    for name, box in ((".notdef", (50, 0, 450, 700)), ("space", None), ("A", (20, 0, 580, 700))):
        pen = T2CharStringPen(600, None)
        if box:
            x0, y0, x1, y1 = box
            pen.moveTo((x0, y0))
            pen.lineTo((x1, y0))
            pen.curveTo((x1, y1 / 2), (x1 / 2, y1), (x0, y1))
            pen.closePath()
        strings[name] = pen.getCharString()
    fb.setupCFF("GdfSeedCFF", {"FullName": "Gdf Seed CFF"}, strings, {})
    fb.setupHorizontalMetrics({name: (600, 20) for name in order})
    fb.setupHorizontalHeader(ascent=800, descent=-200)
    fb.setupNameTable({"familyName": "Gdf Seed CFF", "styleName": "Regular"})
    fb.setupOS2(sTypoAscender=800, sTypoDescender=-200, usWinAscent=800, usWinDescent=200)
    fb.setupPost()
    path = os.path.join(tempfile.mkdtemp(), "seed.otf")
    fb.save(path)
    return open(path, "rb").read()


def pcf(bdf):
    with tempfile.TemporaryDirectory() as folder:
        source = os.path.join(folder, "seed.bdf")
        open(source, "w").write(bdf)
        return subprocess.run(["bdftopcf", source], check=True, capture_output=True).stdout


def fixture(name):
    return open(os.path.join(fixtures, name), "rb").read()


if __name__ == "__main__":
    os.makedirs(out, exist_ok=True)
    seeds = {
        "spare.ttf": (0, fixture("spare/GdfSpare.ttf")),
        "symbol.ttf": (1, fixture("GdfSymbol.ttf")),
        "truncated.ttf": (0, fixture("GdfTruncated.ttf")),
        "tiny-em.ttf": (2, fixture("spare/GdfTinyEm.ttf")),
        "flat-cell.ttf": (3, fixture("spare/GdfFlatCell.ttf")),
        "controls.ttf": (0, fixture("spare/GdfControls.ttf")),
        "cff.otf": (5, cff_font()),
        "seed.bdf": (0, BDF.encode()),
        "seed.pcf": (7, pcf(BDF)),
        "seed.pcf.gz": (8, gzip.compress(pcf(BDF), mtime=0)),
        "negative.pcf": (0, fixture("spare/GdfNegative.pcf")),
        "negative.bdf": (0, fixture("spare/GdfNegative.bdf")),
    }
    for name, (sizes, data) in seeds.items():
        open(os.path.join(out, name), "wb").write(bytes([sizes]) + data)
