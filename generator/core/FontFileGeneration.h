#pragma once

#include "files/ReplacingFile.h"
#include "gdfont/TGdFontWriter.h"
#include "generator/core/CellMeasure.h"
#include "text/TFont.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gdf::generator {

// Raises the error for the user, naming the cell size and the limit, when 224 cells of that
// size hold more than the MaxCellDataSize bytes PHP loads: a file PHP cannot load is not
// worth writing, and one of that size takes minutes and gigabytes.
void CheckCellSize(const TCellSize& cell);

// The cell of a generated file, and whether any of its cells holds ink.
struct TGeneratedFont : TCellSize {
    bool Inked = false;
};

// Writes the GD font file of a font: the cell measured over chars, the header
// 224, 32, width, height, then one cell per character of chars, each drawn at
// (0, 0) on white and stored as 0 for pure white pixels and 1 for every other.
// chars must hold the 224 characters of codes 32 to 255. afterEachCell runs
// once a cell has been written. A cell CheckCellSize refuses is refused before
// anything is drawn or written. On any failure the file of that name stays as
// it was and the error escapes; the new file replaces it only when complete.
TGeneratedFont GenerateFontFile(const gdf::files::OutputFile& output, const gdf::text::TFont& font,
                                std::string_view chars,
                                const std::function<void()>& afterEachCell = {});

// The largest size SmallestInkedSize tries, the largest of the font dialog's list.
constexpr int LargestTriedSize = 72;

// The smallest size in points above the font's, up to LargestTriedSize, at which some
// character of chars draws ink; none when no size up to it does, or a size cannot be drawn.
// For a file without ink: it tells a size too small for the face from a face that draws
// nothing for these codes.
std::optional<int> SmallestInkedSize(const gdf::text::TFont& font, std::string_view chars);

// The cells GenerateFontFile writes for a font, drawn into memory: the cell, whether any cell
// holds ink, and the bytes of the 224 cells one after another. The same checks come first;
// WriteGeneratedCells then writes the file GenerateFontFile would have written, so the
// drawing and the writing can happen on different threads.
struct TGeneratedCells : TGeneratedFont {
    std::vector<uint8_t> Bytes;
};
TGeneratedCells GenerateFontCells(const gdf::text::TFont& font, std::string_view chars);
void WriteGeneratedCells(const gdf::files::OutputFile& output, const TGeneratedCells& cells);
// The same bytes into a writer the caller closes.
void WriteGeneratedCells(gdf::gdfont::TGdFontWriter& writer, const TGeneratedCells& cells);

} // namespace gdf::generator
