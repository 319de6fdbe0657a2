/*
 * Turns glyph cells into a GD font file: a header measured from the first cell, then one byte per
 * pixel for each cell, all passed to the writer through one reused buffer.
 */
#include "converter/core/CellFile.h"

#include "gdfont/TGdFontWriter.h"
#include "text/PixelInk.h"

using namespace gdf::gdfont;
using namespace gdf::text;

namespace gdf::converter {

void CellToBytes(const TBitmap& cell, std::vector<uint8_t>& bytes) {
    // Every byte is written below; a buffer reused for cells of one size is not cleared first.
    bytes.resize(size_t(cell.Width()) * size_t(cell.Height()));
    PixelInk(cell.Pixels(), bytes.data());
}

std::vector<uint8_t> CellToBytes(const TBitmap& cell) {
    std::vector<uint8_t> bytes;
    CellToBytes(cell, bytes);
    return bytes;
}

void WriteCells(const TCellList& cells, TGdFontWriter& writer) {
    // An empty list has no front cell to measure, so its header gets 0 cells of 0 x 0.
    const int width = cells.empty() ? 0 : cells.front()->Width();
    const int height = cells.empty() ? 0 : cells.front()->Height();
    writer.WriteHeader(int32_t(cells.size()), FirstCode, width, height);
    std::vector<uint8_t> bytes;
    for (const auto& cell : cells) {
        CellToBytes(*cell, bytes);
        writer.AppendCell(bytes);
    }
}

void WriteFontFile(const TCellList& cells, const gdf::files::OutputFile& output) {
    TGdFontWriter writer(output);
    WriteCells(cells, writer);
    // An exception from WriteCells skips this call.
    writer.Close();
}

} // namespace gdf::converter
