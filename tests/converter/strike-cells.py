#!/usr/bin/python3
"""The cells a bitmap font's own strike gives, read with Pillow's FreeType (Debian python3-pil),
apart from the code under test.

    strike-cells.py FONT PIXELS W H

Prints one line per code 32 to 255 (code page 1252; an undefined byte as a character no
font has, so its missing glyph): the W x H pixels of the character drawn at the cell's
top-left corner, its top at the strike's ascender, row by row, '1' for ink.
"""
import sys

from PIL import Image, ImageDraw, ImageFont

path, pixels, width, height = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])
font = ImageFont.truetype(path, pixels)
for code in range(32, 256):
    try:
        character = bytes([code]).decode("cp1252")
    except UnicodeDecodeError:
        character = "\U0010FFFD"
    cell = Image.new("1", (width, height), 1)
    draw = ImageDraw.Draw(cell)
    draw.fontmode = "1"
    draw.text((0, 0), character, font=font, fill=0, anchor="la")
    print("".join("1" if cell.getpixel((x, y)) == 0 else "0"
                  for y in range(height) for x in range(width)))
