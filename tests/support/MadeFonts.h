#pragma once

#include <cstdint>
#include <string>

// Bitmap font files made by the tests and benchmarks, without Qt: a PCF or BDF file of one
// strike whose glyphs all have one shape, as large or as oddly laid out as a file from outside
// may be, and the gzip form that X fonts are installed in.

struct MadeBitmapFont {
    std::string Family = "Gdf Made";
    // The strike's cell: ascent above the baseline, descent below it.
    int Ascent = 6;
    int Descent = 2;
    int Advance = 6;
    // Every glyph's bitmap, its top row on the ascent line.
    int GlyphWidth = 5;
    int GlyphHeight = 6;
    // Ink in every pixel, or in alternate pixels (every row a run of one-pixel runs).
    bool Checkered = false;
    // The characters that have a glyph; glyph 0, the default character, is there too.
    int FirstCode = 32;
    int LastCode = 126;
    // PCF only: zero bytes before each table, so that the tables lie far apart in a long file
    // that packs small; and one bitmap that every glyph uses, or one bitmap for each.
    uint64_t Gap = 0;
    bool SharedBitmap = true;
};

// The bytes of a PCF file holding the font: every table big-endian, rows padded to bytes.
std::string MadePcf(const MadeBitmapFont& font);
// The bytes of a BDF file holding the font.
std::string MadeBdf(const MadeBitmapFont& font);
// bytes packed as a gzip file.
std::string Gzipped(const std::string& bytes);
// Writes bytes to a new file of that name; false when it cannot.
bool WriteBytes(const std::string& path, const std::string& bytes);

// Writes into folder the hostile files the window and command tests drop and read:
// packed-bomb.pcf.gz, a packed PCF of 12 KB whose tables lie 8 MB apart (40 MB unpacked);
// strike-60000.bdf, a BDF of 20 KB claiming a 60000-pixel strike and advance; and
// checkered-3000.pcf, a PCF of 1 MB whose 96 glyphs share one checkered bitmap of 3000 x 3000
// pixels, 4.5 million runs of ink each. False when a file cannot be written.
bool WriteHostileFonts(const std::string& folder);
