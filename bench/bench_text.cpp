#include "BenchFonts.h"

#include "codepage/CodePage.h"
#include "gdfont/GdFontCodes.h"
#include "text/FontFamilies.h"
#include "text/TBitmap.h"

#include <benchmark/benchmark.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <stdexcept>
#include <string>

using namespace gdf::codepage;
using namespace gdf::text;
using namespace gdf::gdfont;

namespace {

// DejaVu Sans: a 2048-unit em and a Windows cell of 1901 + 483 units.
constexpr double DejaVuCellUnits = 1901 + 483;

// Plain FreeType, nothing kept between iterations: open the face, size it to
// the cell height, load and render the 224 glyphs in monochrome.
void BM_RawFreeType(benchmark::State& state) {
    const int cellHeight = int(state.range(0));
    const CodePage& page = CodePage::Get(1252);
    const std::string codes = AllCodes();
    FT_Library library;
    if (FT_Init_FreeType(&library)) {
        throw std::runtime_error("FreeType");
    }
    for (auto _ : state) {
        FT_Face face;
        if (FT_New_Face(library, DejaVuSansFile.c_str(), 0, &face)) {
            throw std::runtime_error("DejaVu Sans is not installed");
        }
        FT_Set_Char_Size(face, 0, std::lround(cellHeight * 2048 / DejaVuCellUnits * 64), 72, 72);
        for (const char code : codes) {
            FT_Load_Glyph(face, FT_Get_Char_Index(face, page.ToUnicode(uint8_t(code))),
                          FT_LOAD_TARGET_MONO);
            FT_Render_Glyph(face->glyph, FT_RENDER_MODE_MONO);
            benchmark::DoNotOptimize(face->glyph->bitmap.buffer);
        }
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
}

void DrawCells(TBitmap& cell) {
    TCanvas& canvas = cell.Canvas();
    static const std::string codes = AllCodes();
    for (const char code : codes) {
        canvas.TextOut(0, 0, std::string_view(&code, 1));
    }
    benchmark::DoNotOptimize(cell.ScanLine(0));
}

TBitmap& CellCanvas(int cellHeight) {
    static TBitmap cell(TPixelFormat::pf8bit);
    cell.SetSize(cellHeight, cellHeight);
    TCanvas& canvas = cell.Canvas();
    canvas.Font.Name = "DejaVu Sans";
    canvas.Font.Height = cellHeight;
    canvas.Font.Color = clBlack;
    return cell;
}

// The same 224 glyphs through TCanvas::TextOut, every cache of the layer
// emptied before each pass.
void BM_TextCellsCold(benchmark::State& state) {
    TBitmap& cell = CellCanvas(int(state.range(0)));
    for (auto _ : state) {
        ClearFontCaches();
        DrawCells(cell);
    }
}

void BM_TextCellsWarm(benchmark::State& state) {
    TBitmap& cell = CellCanvas(int(state.range(0)));
    DrawCells(cell);
    for (auto _ : state) {
        DrawCells(cell);
    }
}

// The face list as a window fills it: fontconfig's faces of the tests' wider set read afresh,
// each under its legacy family name, each name once and sorted.
void BM_FamilyList(benchmark::State& state) {
    if (FontFamilies().size() < 17) {
        throw std::runtime_error("the tests' font set is not installed");
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(FontFamilies());
    }
}

} // namespace

BENCHMARK(BM_FamilyList)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawFreeType)->Arg(24)->Arg(72)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TextCellsCold)->Arg(24)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TextCellsWarm)->Arg(24)->Arg(72)->Unit(benchmark::kMicrosecond);
