#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct FT_LibraryRec_;
struct FT_FaceRec_;

// One face file as FreeType itself draws it, without the program's text layer: the hinted
// monochrome glyphs at a whole number of pixels per em. The source of the ink the tests
// expect in cells.
class FreeTypeFace {
public:
    // A failed check, and a face that draws nothing, when FreeType cannot open the file.
    FreeTypeFace(const std::string& file, int pixelsPerEm);
    ~FreeTypeFace();
    FreeTypeFace(const FreeTypeFace&) = delete;
    FreeTypeFace& operator=(const FreeTypeFace&) = delete;

    // The OS/2 table's Windows ascent and descent in pixels, rounded half away from zero.
    int Ascent() const;
    int Descent() const;
    // The hinted advance in whole pixels of the glyph of character; none stands for a byte
    // without a character, drawn as the missing glyph.
    int Advance(std::optional<char32_t> character) const;

    // The character's text cell placed at (0, 0) of a w x h picture: its glyph on the
    // baseline Ascent() rows down, with the underline and the strikeout across its advance
    // when asked. One byte per pixel, row by row: 1 for ink, 0 for background.
    std::vector<uint8_t> Cell(std::optional<char32_t> character, int w, int h,
                              bool underline = false, bool strikeout = false) const;
    // Whether the glyph's ink stays inside its text cell: right of the origin, within the
    // advance, and between the top of the ascent and the bottom of the descent.
    bool InkInsideTextCell(std::optional<char32_t> character) const;

private:
    struct Bitmap {
        int left = 0; // of the first column, right of the origin
        int top = 0;  // of the first row, above the baseline
        int width = 0;
        int rows = 0;
        std::vector<uint8_t> ink; // width x rows
        int advance = 0;
    };
    Bitmap Render(std::optional<char32_t> character) const;
    int Pixels(long units) const;

    FT_LibraryRec_* FLibrary = nullptr;
    FT_FaceRec_* FFace = nullptr;
    int FPixelsPerEm = 0;
    int FWinAscent = 0;
    int FWinDescent = 0;
    int FStrikeoutPosition = 0;
    int FStrikeoutSize = 0;
};
