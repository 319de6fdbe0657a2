/*
 * Draws single glyphs through FreeType in one-bit ink and composes them into text cells. The
 * constructor opens the face at a fixed pixel size and copies the OS/2 numbers, which Pixels later
 * scales. Render unpacks a glyph into a Bitmap of its own, and Advance, Cell and InkInsideTextCell
 * work from that copy. Without a face, Render and Pixels give empty or zero results, so the other
 * methods need few checks.
 */
#include "FreeTypeGlyphs.h"

#include "SupportFailure.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>

FreeTypeFace::FreeTypeFace(const std::string& file, int pixelsPerEm) : FPixelsPerEm(pixelsPerEm) {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        GDF_SUPPORT_FAIL("FreeType does not start");
        return;
    }
    // Kept before the face is opened, so that the destructor releases the library after an early
    // return too.
    FLibrary = library;
    if (FT_New_Face(library, file.c_str(), 0, &face) != 0 ||
        FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixelsPerEm)) != 0) {
        GDF_SUPPORT_FAIL("FreeType cannot open " + file);
        // The face is set here when it opened but refused the size. FFace is still null, so the
        // destructor would not release it.
        if (face) {
            FT_Done_Face(face);
        }
        return;
    }
    FFace = face;
    // A face without a Unicode table, such as a symbol font, keeps its symbol table.
    if (FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0) {
        FT_Select_Charmap(face, FT_ENCODING_MS_SYMBOL);
    }
    // Without an OS/2 table these fields stay 0, which puts the baseline on row 0.
    if (const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2))) {
        FWinAscent = os2->usWinAscent;
        FWinDescent = os2->usWinDescent;
        FStrikeoutPosition = os2->yStrikeoutPosition;
        FStrikeoutSize = os2->yStrikeoutSize;
    }
}

FreeTypeFace::~FreeTypeFace() {
    // The face goes first: closing the library destroys its faces, and FFace would then dangle.
    if (FFace) {
        FT_Done_Face(FFace);
    }
    if (FLibrary) {
        FT_Done_FreeType(FLibrary);
    }
}

int FreeTypeFace::Pixels(long units) const {
    return FFace ? int(std::lround(double(units) * FPixelsPerEm / FFace->units_per_EM)) : 0;
}

int FreeTypeFace::Ascent() const {
    return Pixels(FWinAscent);
}

int FreeTypeFace::Descent() const {
    return Pixels(FWinDescent);
}

FreeTypeFace::Bitmap FreeTypeFace::Render(std::optional<char32_t> character) const {
    Bitmap bitmap;
    if (!FFace) {
        return bitmap;
    }
    // Index 0 is the missing glyph, which FreeType also returns for a character the face does not
    // map.
    const FT_UInt index = character ? FT_Get_Char_Index(FFace, *character) : 0;
    if (FT_Load_Glyph(FFace, index, FT_LOAD_TARGET_MONO) != 0 ||
        FT_Render_Glyph(FFace->glyph, FT_RENDER_MODE_MONO) != 0) {
        GDF_SUPPORT_FAIL("FreeType cannot draw a glyph");
        return bitmap;
    }
    // The slot belongs to the face and the next load overwrites it, so everything needed is copied
    // out.
    const FT_GlyphSlot slot = FFace->glyph;
    bitmap.left = slot->bitmap_left;
    bitmap.top = slot->bitmap_top;
    bitmap.width = int(slot->bitmap.width);
    bitmap.rows = int(slot->bitmap.rows);
    // The advance is in 64ths of a pixel, and adding 32 rounds it: 410 gives 6, 416 gives 7.
    bitmap.advance = int((slot->advance.x + 32) >> 6);
    bitmap.ink.resize(size_t(bitmap.width) * size_t(bitmap.rows));
    for (int y = 0; y < bitmap.rows; ++y) {
        const unsigned char* row = slot->bitmap.buffer + ptrdiff_t(y) * slot->bitmap.pitch;
        for (int x = 0; x < bitmap.width; ++x) {
            // The leftmost pixel is the top bit, so x = 10 reads bit 5 of byte 1.
            bitmap.ink[size_t(y * bitmap.width + x)] = (row[x / 8] >> (7 - x % 8)) & 1;
        }
    }
    return bitmap;
}

int FreeTypeFace::Advance(std::optional<char32_t> character) const {
    return Render(character).advance;
}

std::vector<uint8_t> FreeTypeFace::Cell(std::optional<char32_t> character, int w, int h,
                                        bool underline, bool strikeout) const {
    std::vector<uint8_t> cell(size_t(w) * size_t(h), 0);
    const Bitmap glyph = Render(character);
    // Clips to the picture, so glyphs and lines may reach past any edge.
    const auto ink = [&](int x, int y) {
        if (x >= 0 && x < w && y >= 0 && y < h) {
            cell[size_t(y * w + x)] = 1;
        }
    };
    const int baseline = Ascent();
    for (int y = 0; y < glyph.rows; ++y) {
        for (int x = 0; x < glyph.width; ++x) {
            if (glyph.ink[size_t(y * glyph.width + x)]) {
                // top counts upwards and rows count down: with the baseline at 12 and top 9, the
                // first row lands on row 3.
                ink(glyph.left + x, baseline - glyph.top + y);
            }
        }
    }
    // FreeType gives the underline's centre below the baseline; OS/2 the top of the
    // strikeout above it. Each line is at least one pixel thick.
    const auto line = [&](int top, int thickness) {
        for (int y = top; y < top + thickness; ++y) {
            for (int x = 0; x < glyph.advance; ++x) {
                ink(x, y);
            }
        }
    };
    if (underline && FFace) {
        const int thickness = std::max(1, Pixels(FFace->underline_thickness));
        // The position is negative below the baseline, hence the sign change. With the baseline at
        // 12, a centre 2 below and thickness 3, the line starts at row 13.
        line(baseline + Pixels(-FFace->underline_position) - thickness / 2, thickness);
    }
    // This needs no face check: without a face the advance is 0 and the line has no columns.
    if (strikeout) {
        line(baseline - Pixels(FStrikeoutPosition), std::max(1, Pixels(FStrikeoutSize)));
    }
    return cell;
}

// A glyph without ink passes, and so does a face that failed to open.
bool FreeTypeFace::InkInsideTextCell(std::optional<char32_t> character) const {
    const Bitmap glyph = Render(character);
    for (int y = 0; y < glyph.rows; ++y) {
        for (int x = 0; x < glyph.width; ++x) {
            const int column = glyph.left + x, rowBelowTop = Ascent() - glyph.top + y;
            if (glyph.ink[size_t(y * glyph.width + x)] &&
                (column < 0 || column >= glyph.advance || rowBelowTop < 0 ||
                 rowBelowTop >= Ascent() + Descent())) {
                return false;
            }
        }
    }
    return true;
}
