#include "TGdFontWriter.h"

TGdFontWriter::TGdFontWriter(const std::string& fileName) : FFile(fileName) {}

void TGdFontWriter::WriteHeader(int32_t nchars, int32_t offset, int32_t w, int32_t h) {
    uint8_t header[16];
    const int32_t fields[4] = {nchars, offset, w, h};
    for (int i = 0; i < 4; ++i) {
        uint32_t value = static_cast<uint32_t>(fields[i]);
        for (int b = 0; b < 4; ++b) {
            header[i * 4 + b] = static_cast<uint8_t>(value >> (8 * b));
        }
    }
    FFile.Write(header);
}

void TGdFontWriter::AppendCell(std::span<const uint8_t> cell) {
    FFile.Write(cell);
}

void TGdFontWriter::Close() {
    FFile.Commit();
}
