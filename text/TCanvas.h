#pragma once

#include "text/TFont.h"
#include "text/TPixels.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace gdf::text {

namespace engine {
class SizedFont;
}

// A rectangle as the Windows class library has it: right and bottom exclusive.
struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    friend bool operator==(const TRect&, const TRect&) = default;
};

constexpr TRect MakeRect(int left, int top, int right, int bottom) {
    return TRect{left, top, right, bottom};
}

enum class TBrushStyle { bsSolid, bsClear };

struct TBrush {
    TColor Color = clWhite;
    TBrushStyle Style = TBrushStyle::bsSolid;
};

// Drawing on 8-bit grey or 32-bit RGB pixels with the Windows
// text model: TextOut puts the top-left corner of the text cell at (x, y).
// Strings are bytes in Font.CodePage, or the code page of Font.Charset where
// that is 0; the W variants take
// Unicode characters.
class TCanvas {
public:
    // Draws into whatever `pixels` describes at the time of each call.
    explicit TCanvas(const TPixels& pixels);
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    TFont Font;
    TBrush Brush;
    // The part of the canvas the last TextOut may have changed (empty when none):
    // lets a caller that reuses a picture clean up only that part.
    TRect LastTextRect;

    TRect ClipRect() const;
    void FillRect(const TRect& rect);

    void TextOut(int x, int y, std::string_view text);
    void TextOutW(int x, int y, std::u32string_view text);
    int TextWidth(std::string_view text);
    int TextWidthW(std::u32string_view text);
    int TextHeight(std::string_view text);

    // What TextOut(0, 0, text) draws on a picture of width x height, put into rect as
    // StretchDraw would scale that picture, without making it: the cost is that of the
    // rectangle. Only what TextOut draws comes out; the rest of rect stays as it was.
    void StretchTextOut(const TRect& rect, int width, int height, std::string_view text);

    // Copies the whole picture at its own size; what falls outside is clipped.
    void Draw(int x, int y, const TPixels& picture);
    // Scales the whole picture into the rectangle by sampling: destination
    // column x takes source column floor(x * sourceWidth / destinationWidth),
    // rows alike, so no new pixel values appear.
    void StretchDraw(const TRect& rect, const TPixels& picture);

    TColor Pixel(int x, int y) const;
    void SetPixel(int x, int y, TColor color);

    // The value a colour takes in this canvas's pixel format.
    uint32_t PixelValue(TColor color) const;

private:
    engine::SizedFont& CurrentFont();
    std::u32string Characters(std::string_view text, const engine::SizedFont& font) const;
    void DrawCharacters(int x, int y, std::u32string_view text,
                        const TRect* stretchedInto = nullptr, int width = 0, int height = 0);
    void FillSpan(int x, int y, int width, int height, uint32_t value);

    const TPixels& FImage;

    // The resolved font and what it was resolved from.
    engine::SizedFont* FFont = nullptr;
    uint64_t FFontGeneration = 0;
    std::string FFontName;
    int FFontHeight = 0;
    bool FFontBold = false;
    bool FFontItalic = false;
};

} // namespace gdf::text
