#include "converter/core/CellFile.h"

#include "gdfont/TGdFontWriter.h"

using namespace gdf::gdfont;
using namespace gdf::text;

namespace gdf::converter {

namespace {

// One row: 0 for white, 1 for anything else. In blocks of a fixed length, of rows that cannot
// overlap, which the compiler turns into compares of a block at a time.
void InkRow(const uint8_t* __restrict row, uint8_t* __restrict out, size_t width) {
    constexpr size_t Block = 32;
    size_t x = 0;
    for (; x + Block <= width; x += Block) {
        for (size_t i = 0; i < Block; ++i) {
            out[x + i] = uint8_t(row[x + i] != 255);
        }
    }
    for (; x < width; ++x) {
        out[x] = uint8_t(row[x] != 255);
    }
}

} // namespace

void CellToBytes(const TBitmap& cell, std::vector<uint8_t>& bytes) {
    const size_t width = size_t(cell.Width());
    // Every byte is written below; a buffer reused for cells of one size is not cleared first.
    bytes.resize(width * size_t(cell.Height()));
    for (int y = 0; y < cell.Height(); ++y) {
        InkRow(cell.ScanLine(y), bytes.data() + size_t(y) * width, width);
    }
}

std::vector<uint8_t> CellToBytes(const TBitmap& cell) {
    std::vector<uint8_t> bytes;
    CellToBytes(cell, bytes);
    return bytes;
}

void WriteCells(const TCellList& cells, TGdFontWriter& writer) {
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
    writer.Close();
}

} // namespace gdf::converter
