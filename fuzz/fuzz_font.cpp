// Any bytes as a font file given with --font-file or dropped onto a window: added to the text
// layer from a file, then its first face, at one size for each program, measured as Ondrix
// measures a cell and drawn as Ondrix writes a cell, and fitted into cells as Tavrel builds
// them, for four characters. A font the layer refuses (no font, damaged, packed too
// large, a negative advance, a bitmap too large, a size FreeType cannot draw) is an error with
// a message, never a crash; what is drawn keeps the two values of ink and background, and
// Tavrel's cells keep to their rectangles.
//
// Input: one byte choosing the style and the sizes, one choosing the characters, then the file.

#include "FuzzTarget.h"

#include "converter/core/GlyphCells.h"
#include "generator/core/CellMeasure.h"
#include "text/FontFamilies.h"
#include "text/TBitmap.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <string>

using namespace gdf::text;
using namespace gdf::converter;
using namespace gdf::generator;

namespace {

// Every pixel of part that a drawing in black on white changed is one or the other.
void CheckTwoValues(const TPixels& image, const TRect& part) {
    for (int y = part.Top; y < part.Bottom; ++y) {
        const uint8_t* line = image.Line(y);
        for (int x = part.Left; x < part.Right; ++x) {
            if (line[x] != 0 && line[x] != 255) {
                __builtin_trap();
            }
        }
    }
}

// Ink is 0 and background 255, and ink only inside part.
void CheckDrawn(const TPixels& image, const TRect& part) {
    for (int y = 0; y < image.Height; ++y) {
        const uint8_t* line = image.Line(y);
        for (int x = 0; x < image.Width; ++x) {
            const bool inside =
                x >= part.Left && x < part.Right && y >= part.Top && y < part.Bottom;
            if ((line[x] != 0 && line[x] != 255) || (line[x] == 0 && !inside)) {
                __builtin_trap();
            }
        }
    }
}

// Ondrix's cell: measured over the characters, then each drawn at its top left.
void DrawCells(const TFont& font, const std::string& chars) {
    TBitmap bitmap(TPixelFormat::pf8bit);
    TCanvas& canvas = bitmap.Canvas();
    canvas.Font = font;
    canvas.Font.Color = clBlack;
    const TCellSize cell = MeasureCell(canvas, chars);
    if (cell.Width < 0 || cell.Height < 0) {
        __builtin_trap();
    }
    bitmap.SetSize(std::min(cell.Width, 300), std::min(cell.Height, 300));
    for (size_t i = 0; i < chars.size(); ++i) {
        canvas.FillRect(canvas.ClipRect());
        canvas.TextOut(0, 0, std::string_view(chars).substr(i, 1));
        CheckTwoValues(bitmap.Pixels(), canvas.LastTextRect);
    }
}

// Tavrel's cells of these characters, each fitted into W x H as RenderCells fits it; the
// first two cells through RenderCells itself.
void BuildCells(const std::string& face, int height, int width, bool styled,
                const std::string& chars) {
    CellSettings settings;
    settings.Face = face;
    settings.Height = height;
    settings.Width = width;
    settings.Bold = settings.Italic = settings.Underline = styled;
    TCellList cells = CreateCells();
    cells.resize(2);
    RenderCells(settings, cells);
    for (const auto& cell : cells) {
        if (cell->Width() != width || cell->Height() != height) {
            __builtin_trap();
        }
        CheckDrawn(cell->Pixels(), cell->Canvas().ClipRect());
    }
    TBitmap cell(TPixelFormat::pf8bit);
    cell.SetSize(width, height);
    TCanvas& canvas = cell.Canvas();
    canvas.Font.Name = face;
    canvas.Font.Height = height;
    canvas.Font.Color = clBlack;
    if (styled) {
        canvas.Font.Style = TFontStyle::fsBold | TFontStyle::fsItalic | TFontStyle::fsUnderline;
    }
    for (size_t i = 0; i < chars.size(); ++i) {
        const std::string_view character = std::string_view(chars).substr(i, 1);
        const int textHeight = canvas.TextHeight(character);
        const int textWidth = canvas.TextWidth(character) * (styled ? 2 : 1);
        TRect rect = MakeRect(0, 0, std::min(textWidth, width), std::min(textHeight, height));
        const int d = (width - rect.Right) / 2;
        rect.Left += d;
        rect.Right += d;
        canvas.Brush.Style = TBrushStyle::bsSolid;
        canvas.Brush.Color = clWhite;
        canvas.FillRect(canvas.ClipRect());
        canvas.Brush.Style = TBrushStyle::bsClear;
        canvas.StretchTextOut(rect, textWidth, textHeight, character);
        CheckDrawn(cell.Pixels(), rect);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("FONTCONFIG_FILE", GDF_FUZZ_FONTS_CONF, 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) {
        return 0;
    }
    // The first byte: bold italic underlined or plain, and the sizes: Ondrix's 10 points or up
    // to 127 pixels per em, Tavrel's design cell of 12 x 24 or up to 255 x 255.
    const bool styled = (data[0] & 1) != 0;
    const int choice = data[0] >> 1;
    const int emPixels = choice % 4 == 0 ? 13 : choice;
    const int cellHeight = choice % 4 == 1 ? 24 : 2 * choice + 1;
    const int cellWidth = choice % 4 == 1 ? 12 : 255 - 2 * choice;
    // The second: four characters spread over the codes 32 to 255 from it on.
    std::string chars;
    for (int i = 0; i < 4; ++i) {
        chars += char(32 + (data[1] + 56 * i) % 224);
    }

    ForgetFontFiles();
    std::vector<std::string> faces;
    try {
        faces = AddFontFile(InputFile(data + 2, size - 2));
    } catch (const std::runtime_error&) {
        return 0;
    }
    if (faces.empty()) {
        __builtin_trap();
    }
    TFont font;
    font.Name = faces.front();
    font.Height = -emPixels;
    if (styled) {
        font.Style = TFontStyle::fsBold | TFontStyle::fsItalic;
    }
    try {
        DrawCells(font, chars);
    } catch (const std::runtime_error&) {
    }
    try {
        BuildCells(faces.front(), cellHeight, cellWidth, styled, chars);
    } catch (const std::runtime_error&) {
    }
    return 0;
}
