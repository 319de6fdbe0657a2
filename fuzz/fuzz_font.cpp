// Any bytes as a font file given with --font-file or dropped onto a window: added to the text
// layer from a file, then its first face measured as Ondrix measures a cell and drawn into
// cells as Ondrix writes them, and its last face rendered into cells as Tavrel builds them. A
// font the layer refuses (no font, damaged, a negative advance, a size FreeType cannot draw)
// is an error with a message, never a crash; what is drawn keeps the two values of ink and
// background, and Tavrel's cells have the size they are given.
//
// Input: one byte choosing the style and the sizes, then the file.

#include "FuzzTarget.h"

#include "converter/core/CellSide.h"
#include "converter/core/GlyphCells.h"
#include "gdfont/GdFontCodes.h"
#include "generator/core/CellMeasure.h"
#include "text/FontFamilies.h"
#include "text/TBitmap.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <string>

using namespace gdf::gdfont;
using namespace gdf::text;
using namespace gdf::converter;
using namespace gdf::generator;

namespace {

// Every pixel of a cell drawn black on white is one or the other; only the part the drawing
// changed need be looked at.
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

// Ondrix's cells, as far as the cell size keeps the run short: measured, then each character
// drawn at the top left of one cell.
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

// Tavrel's cells of a 12-pixel width.
void BuildCells(const std::string& face, int height, bool styled, TCellList& cells) {
    CellSettings settings;
    settings.Face = face;
    settings.Height = ParseCellSide(std::to_string(height)).value_or(0);
    settings.Width = 12;
    settings.Bold = settings.Italic = settings.Underline = styled;
    RenderCells(settings, cells);
    for (const auto& cell : cells) {
        if (cell->Width() != settings.Width || cell->Height() != settings.Height) {
            __builtin_trap();
        }
        CheckTwoValues(cell->Pixels(), cell->Canvas().ClipRect());
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("FONTCONFIG_FILE", GDF_FUZZ_FONTS_CONF, 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) {
        return 0;
    }
    static const std::string chars = AllCodes();
    static TCellList cells = CreateCells();
    // The first byte: bold italic underlined or plain, and the sizes: Ondrix's 10 points or up
    // to 127 pixels per em, Tavrel's design height of 24 or up to 255.
    const bool styled = (data[0] & 1) != 0;
    const int choice = data[0] >> 1;
    const int emPixels = choice % 4 == 0 ? 13 : choice;
    const int cellHeight = choice % 4 == 1 ? 24 : 2 * choice + 1;

    ForgetFontFiles();
    std::vector<std::string> faces;
    try {
        faces = AddFontFile(InputFile(data + 1, size - 1));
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
        BuildCells(faces.back(), cellHeight, styled, cells);
    } catch (const std::runtime_error&) {
    }
    return 0;
}
