#!/usr/bin/python3
"""The job of `gdfont convert` at its defaults, done with Pillow, for timing the two.

    pillow_convert.py FONT_FILE OUT.gdf [HEIGHT [WIDTH]]
    pillow_convert.py FONT_FILE PATTERN H1,H2,... [WIDTH]

With a comma list of heights, one process writes one file per height, as
`gdfont convert --height H1,H2,... -o PATTERN` does; "{h}" in PATTERN is the height.

Each character of codes 32 to 255 (code page 1252) is drawn without smoothing at a size
whose ascent plus descent is HEIGHT pixels, on a white picture of its advance x HEIGHT,
and fitted into a WIDTH x HEIGHT cell: copied and centred where it fits, squeezed by
nearest-neighbour sampling where it is wider or taller. The cells go into a GD font file
(header 224, 32, WIDTH, HEIGHT, little-endian; one byte a pixel, 1 for anything not white),
written to a temporary file and renamed over OUT.gdf.

Pillow finds no fonts by name, so it is given the font file; gdfont asks fontconfig.
"""

import os
import struct
import sys

from PIL import Image, ImageDraw, ImageFont

FIRST_CODE = 32
CELL_COUNT = 224


def font_of_cell_height(path, height):
    # Ascent plus descent grows with the size; one probe at a large size gives the ratio.
    probe = 1000
    ascent, descent = ImageFont.truetype(path, probe).getmetrics()
    return ImageFont.truetype(path, max(1, round(height * probe / (ascent + descent))))


def character(code):
    try:
        return bytes([code]).decode("cp1252")
    except UnicodeDecodeError:
        return chr(code)  # undefined in 1252: the control character of that value


def cell_bytes(font, text, width, height):
    ascent, descent = font.getmetrics()
    extent_height = ascent + descent
    advance = round(font.getlength(text))
    cell = Image.new("L", (width, height), 255)
    if advance > 0 and width > 0 and height > 0:
        scratch = Image.new("L", (advance, extent_height), 255)
        draw = ImageDraw.Draw(scratch)
        draw.fontmode = "1"
        draw.text((0, 0), text, font=font, fill=0)
        right = min(advance, width)
        bottom = min(extent_height, height)
        left = (width - right) // 2
        if (right, bottom) != scratch.size:
            scratch = scratch.resize((right, bottom), Image.NEAREST)
        cell.paste(scratch, (left, 0))
    return cell.point(lambda value: 0 if value == 255 else 1).tobytes()


def main():
    if len(sys.argv) not in (3, 4, 5):
        sys.exit(__doc__)
    path, output = sys.argv[1], sys.argv[2]
    heights = [int(text) for text in sys.argv[3].split(",")] if len(sys.argv) > 3 else [24]
    width = int(sys.argv[4]) if len(sys.argv) > 4 else 12
    for height in heights:
        write_font(path, output.replace("{h}", str(height)), height, width)


def write_font(path, output, height, width):
    font = font_of_cell_height(path, height)
    temporary = output + ".tmp"
    with open(temporary, "wb") as file:
        file.write(struct.pack("<4i", CELL_COUNT, FIRST_CODE, width, height))
        for code in range(FIRST_CODE, FIRST_CODE + CELL_COUNT):
            file.write(cell_bytes(font, character(code), width, height))
    os.replace(temporary, output)


if __name__ == "__main__":
    main()
