#!/usr/bin/python3
"""woff-of.py FONT OUT: writes FONT as a WOFF file (Debian's python3-fonttools), its tables
compressed with zlib, with a fixed time stamp so that the file is the same on every run."""
import os
import sys

os.environ["SOURCE_DATE_EPOCH"] = "1704067200"
from fontTools.ttLib import TTFont

font = TTFont(sys.argv[1], recalcTimestamp=False)
font.flavor = "woff"
font.save(sys.argv[2], reorderTables=False)
