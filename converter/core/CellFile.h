#pragma once

#include "converter/core/GlyphCells.h"
#include "files/ReplacingFile.h"
#include "gdfont/TGdFontWriter.h"

#include <cstdint>
#include <string>
#include <vector>

namespace gdf::converter {

// One cell as the bytes of a GD font file: rows top to bottom, pixels left to right, 0 where
// the pixel is white (255) and 1 for every other value. Empty for a cell without pixels.
std::vector<uint8_t> CellToBytes(const gdf::text::TBitmap& cell);
// The same into a buffer that is reused from cell to cell.
void CellToBytes(const gdf::text::TBitmap& cell, std::vector<uint8_t>& bytes);

// Writes the cells as a GD font file: the header (the number of cells, the first code 32,
// the width and the height of cell 0), then every cell in order. The file is replaced only
// once it is complete; failures throw the writer's errors, which name the file.
void WriteFontFile(const TCellList& cells, const gdf::files::OutputFile& output);
// The header and the cells WriteFontFile writes, into a writer the caller closes.
void WriteCells(const TCellList& cells, gdf::gdfont::TGdFontWriter& writer);

} // namespace gdf::converter
