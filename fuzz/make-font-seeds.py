#!/usr/bin/python3
"""Rebuilds fuzz/corpus/font and fuzz/corpus/font_scripts, the seeds of fuzz_font and
fuzz_font_scripts (needs Debian's python3-fonttools,
xfonts-utils' bdftopcf and fonttosfnt, and t1utils' t1asm). Each seed is two bytes choosing
the sizes and the characters, then a font file: the test fixtures (TrueType, a symbol font,
one cut short, the hostile ones), a CFF OpenType font, a collection of both kinds, a Type 1
font (PFB), a small bitmap font as BDF, PCF, gzipped PCF and OpenType bitmap (OTB), the one
with a negative advance, and hostile bitmap fonts: a BDF claiming a strike of 60000 pixels, a
packed PCF whose tables lie 7 MB apart (35 MB unpacked), and a packed PCF of checkered glyphs
3000 pixels each way. Every file comes out byte for byte the same."""
import gzip
import os
import struct
import subprocess
import tempfile

from fontTools.fontBuilder import FontBuilder
from fontTools.ttLib import TTFont
from fontTools.ttLib.ttCollection import TTCollection
from fontTools.pens.t2CharStringPen import T2CharStringPen

here = os.path.dirname(os.path.abspath(__file__))
fixtures = os.path.join(here, "..", "tests", "fonts")
out = os.path.join(here, "corpus", "font")
os.environ["SOURCE_DATE_EPOCH"] = "1704067200"

BDF = """STARTFONT 2.1
FONT -gdf-gdf seed-medium-r-normal--8-80-75-75-c-60-iso8859-1
SIZE 8 75 75
FONTBOUNDINGBOX 6 8 0 -2
STARTPROPERTIES 6
FAMILY_NAME "Gdf Seed"
CHARSET_REGISTRY "ISO10646"
CHARSET_ENCODING "1"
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


TYPE1 = """%!PS-AdobeFont-1.0: GdfSeedType1 001.000
11 dict begin
/FontInfo 8 dict dup begin
/version (001.000) readonly def
/FullName (Gdf Seed Type1) readonly def
/FamilyName (Gdf Seed Type1) readonly def
/Weight (Regular) readonly def
/ItalicAngle 0 def
/isFixedPitch false def
/UnderlinePosition -100 def
/UnderlineThickness 50 def
end readonly def
/FontName /GdfSeedType1 def
/Encoding 256 array
0 1 255 {1 index exch /.notdef put} for
dup 32 /space put
dup 65 /A put
readonly def
/PaintType 0 def
/FontType 1 def
/FontMatrix [0.001 0 0 0.001 0 0] readonly def
/FontBBox {0 -200 600 800} readonly def
currentdict end
currentfile eexec
dup /Private 8 dict dup begin
/RD{string currentfile exch readstring pop}executeonly def
/ND{noaccess def}executeonly def
/NP{noaccess put}executeonly def
/BlueValues [-10 0 700 710] def
/MinFeature {16 16} def
/password 5839 def
/lenIV 4 def
/Subrs 0 array
ND
2 index /CharStrings 3 dict dup begin
/.notdef {
\t0 500 hsbw
\tendchar
\t} ND
/space {
\t0 600 hsbw
\tendchar
\t} ND
/A {
\t20 600 hsbw
\t0 0 rmoveto
\t560 0 rlineto
\t-280 700 rlineto
\tclosepath
\tendchar
\t} ND
end
end
readonly put
noaccess put
dup /FontName get exch definefont pop
mark currentfile closefile
""" + ("0" * 64 + "\n") * 8 + "cleartomark\n"


def run_tool(tool, source_name, text, arguments):
    """The output of a tool of xfonts-utils or t1utils run on a text file."""
    with tempfile.TemporaryDirectory() as folder:
        source = os.path.join(folder, source_name)
        target = os.path.join(folder, "out")
        open(source, "w").write(text)
        subprocess.run([tool, *arguments(source, target)], check=True, capture_output=True)
        return open(target, "rb").read()


def type1():
    return run_tool("t1asm", "seed.txt", TYPE1, lambda source, target: ["-b", source, target])


def otb(bdf):
    data = run_tool("fonttosfnt", "seed.bdf", bdf, lambda source, target: ["-o", target, source])
    # fonttosfnt dates the file now: the date goes, so that every run makes the same bytes.
    folder = tempfile.mkdtemp()
    path = os.path.join(folder, "seed.otb")
    open(path, "wb").write(data)
    font = TTFont(path)
    font["head"].created = font["head"].modified = 0
    font.save(path)
    return open(path, "rb").read()


def collection(*fonts):
    """A TrueType collection (TTC) of the font files given."""
    folder = tempfile.mkdtemp()
    parts = []
    for i, data in enumerate(fonts):
        path = os.path.join(folder, "%d.font" % i)
        open(path, "wb").write(data)
        parts.append(TTFont(path))
    together = TTCollection()
    together.fonts = parts
    path = os.path.join(folder, "seed.ttc")
    together.save(path)
    return open(path, "rb").read()


def spread_pcf(data, gap):
    """The PCF file with gap zero bytes before each table, packed by gzip."""
    count = struct.unpack("<I", data[4:8])[0]
    toc = [struct.unpack("<IIII", data[8 + 16 * i:24 + 16 * i]) for i in range(count)]
    at = 8 + 16 * count
    entries, tables = [], []
    for kind, format_, size, offset in toc:
        at = (at + gap + 3) // 4 * 4
        entries.append(struct.pack("<IIII", kind, format_, size, at))
        tables.append((at, data[offset:offset + size]))
        at += size
    out = bytearray(data[:8] + b"".join(entries))
    for offset, table in tables:
        out += bytes(offset - len(out)) + table
    return gzip.compress(bytes(out), 9, mtime=0)


def strike_bdf(pixels, advance):
    """A BDF claiming a strike of that many pixels, its glyphs 8 x 8."""
    ascent = pixels * 3 // 4
    lines = ["STARTFONT 2.1", "FONT -gdf-strike-medium-r-normal--%d-0-75-75-c-0-iso10646-1" % pixels,
             "SIZE %d 75 75" % pixels, "FONTBOUNDINGBOX 8 8 0 0", "STARTPROPERTIES 5",
             'FAMILY_NAME "Gdf Strike"', 'CHARSET_REGISTRY "ISO10646"', 'CHARSET_ENCODING "1"',
             "FONT_ASCENT %d" % ascent, "FONT_DESCENT %d" % (pixels - ascent), "ENDPROPERTIES",
             "CHARS 95"]
    for code in range(32, 127):
        lines += ["STARTCHAR c%d" % code, "ENCODING %d" % code, "SWIDTH 500 0",
                  "DWIDTH %d 0" % advance, "BBX 8 8 0 0", "BITMAP"] + ["A5"] * 8 + ["ENDCHAR"]
    return "\n".join(lines + ["ENDFONT"]) + "\n"


def checkered_bdf(pixels):
    """A BDF of three glyphs, each a checkerboard of pixels x pixels."""
    rows = "\n".join(("AA" if y % 2 == 0 else "55") * (pixels // 8) for y in range(pixels))
    lines = ["STARTFONT 2.1", "FONT -gdf-checkered-medium-r-normal--%d-0-75-75-c-0-iso10646-1"
             % pixels, "SIZE %d 75 75" % pixels,
             "FONTBOUNDINGBOX %d %d 0 %d" % (pixels, pixels, -pixels // 5), "STARTPROPERTIES 5",
             'FAMILY_NAME "Gdf Checkered"', 'CHARSET_REGISTRY "ISO10646"', 'CHARSET_ENCODING "1"',
             "FONT_ASCENT %d" % (pixels - pixels // 5), "FONT_DESCENT %d" % (pixels // 5),
             "ENDPROPERTIES", "CHARS 3"]
    for name, code in (("space", 32), ("A", 65), ("g", 103)):
        lines += ["STARTCHAR " + name, "ENCODING %d" % code, "SWIDTH 1000 0",
                  "DWIDTH %d 0" % pixels, "BBX %d %d 0 %d" % (pixels, pixels, -pixels // 5),
                  "BITMAP", rows, "ENDCHAR"]
    return "\n".join(lines + ["ENDFONT"]) + "\n"


def fixture(name):
    return open(os.path.join(fixtures, name), "rb").read()


if __name__ == "__main__":
    os.makedirs(out, exist_ok=True)
    cff = cff_font()
    seeds = {
        "spare.ttf": (0, fixture("spare/GdfSpare.ttf")),
        "symbol.ttf": (1, fixture("GdfSymbol.ttf")),
        "truncated.ttf": (0, fixture("GdfTruncated.ttf")),
        "tiny-em.ttf": (2, fixture("spare/GdfTinyEm.ttf")),
        "flat-cell.ttf": (3, fixture("spare/GdfFlatCell.ttf")),
        "controls.ttf": (0, fixture("spare/GdfControls.ttf")),
        "cff.otf": (5, cff),
        "collection.ttc": (6, collection(fixture("spare/GdfSpare.ttf"), cff)),
        "type1.pfb": (4, type1()),
        "seed.bdf": (0, BDF.encode()),
        "seed.pcf": (7, pcf(BDF)),
        "seed.pcf.gz": (8, gzip.compress(pcf(BDF), mtime=0)),
        "seed.otb": (9, otb(BDF)),
        "negative.pcf": (0, fixture("spare/GdfNegative.pcf")),
        "negative.bdf": (0, fixture("spare/GdfNegative.bdf")),
        "strike-60000.bdf": (1, strike_bdf(60000, 60000).encode()),
        "packed-bomb.pcf.gz": (0, spread_pcf(pcf(BDF), 7 << 20)),
        "checkered-3000.pcf.gz": (10, gzip.compress(pcf(checkered_bdf(3000)), 9, mtime=0)),
    }
    for name, (sizes, data) in seeds.items():
        # The second byte chooses the characters: from "A" on.
        open(os.path.join(out, name), "wb").write(bytes([sizes, 33]) + data)
    # fuzz_font_scripts: one byte for the size (128: none), then a font of each format.
    scripts = os.path.join(here, "corpus", "font_scripts")
    os.makedirs(scripts, exist_ok=True)
    for name in ("spare.ttf", "symbol.ttf", "controls.ttf", "cff.otf", "collection.ttc",
                 "type1.pfb", "seed.pcf.gz", "seed.otb"):
        open(os.path.join(scripts, name), "wb").write(bytes([128]) + seeds[name][1])
