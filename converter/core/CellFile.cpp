#include "converter/core/CellFile.h"

#include "gdfont/TGdFontWriter.h"

using namespace gdf::gdfont;
using namespace gdf::text;

namespace gdf::converter {

void CellToBytes(const TBitmap& cell, std::vector<uint8_t>& bytes) {
    const size_t width = size_t(cell.Width());
    bytes.assign(width * size_t(cell.Height()), 0);
    for (int y = 0; y < cell.Height(); ++y) {
        const uint8_t* row = cell.ScanLine(y);
        uint8_t* out = bytes.data() + size_t(y) * width;
        for (size_t x = 0; x < width; ++x) {
            out[x] = row[x] == 255 ? 0 : 1;
        }
    }
}

std::vector<uint8_t> CellToBytes(const TBitmap& cell) {
    std::vector<uint8_t> bytes;
    CellToBytes(cell, bytes);
    return bytes;
}

void WriteFontFile(const TCellList& cells, const gdf::files::OutputFile& output) {
    TGdFontWriter writer(output);
    const int width = cells.empty() ? 0 : cells.front()->Width();
    const int height = cells.empty() ? 0 : cells.front()->Height();
    writer.WriteHeader(int32_t(cells.size()), FirstCode, width, height);
    std::vector<uint8_t> bytes;
    for (const auto& cell : cells) {
        CellToBytes(*cell, bytes);
        writer.AppendCell(bytes);
    }
    writer.Close();
}

} // namespace gdf::converter
