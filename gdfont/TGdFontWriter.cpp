/*
 * Serialises a GD font header and its cells through one 64 KiB buffer into a replacing output
 * file. Header and cells share one append path, so bytes reach the file in call order, and the
 * caller must write the header first. Sync and Close empty the buffer before the file acts on it,
 * and do nothing once it is committed.
 */
#include "gdfont/TGdFontWriter.h"

#include "gdfont/GdFontLength.h"

namespace gdf::gdfont {

namespace {

constexpr size_t BufferSize = 64 * 1024;

} // namespace

TGdFontWriter::TGdFontWriter(const gdf::files::OutputFile& output) : FFile(output) {
    FBuffer.reserve(BufferSize);
}

void TGdFontWriter::WriteHeader(int32_t nchars, int32_t offset, int32_t w, int32_t h) {
    uint8_t header[16];
    const int32_t fields[4] = {nchars, offset, w, h};
    for (int i = 0; i < 4; ++i) {
        uint32_t value = static_cast<uint32_t>(fields[i]);
        for (int b = 0; b < 4; ++b) {
            // Least significant byte first on any host: 224 is stored as E0 00 00 00.
            header[i * 4 + b] = static_cast<uint8_t>(value >> (8 * b));
        }
    }
    // A header with a zero field promises the header alone; a negative one promises nothing.
    if (const std::optional<uint64_t> length = GdFontFileLength(nchars, w, h)) {
        FFile.ExpectSize(*length);
    }
    Append(header);
}

void TGdFontWriter::AppendCell(std::span<const uint8_t> cell) {
    Append(cell);
}

void TGdFontWriter::Sync() {
    FFile.ThrowIfFailed();
    if (FFile.Committed()) {
        return;
    }
    Flush();
    FFile.Sync();
}

void TGdFontWriter::Close(gdf::files::FolderSyncs* folders) {
    FFile.ThrowIfFailed();
    if (FFile.Committed()) {
        return;
    }
    Flush();
    FFile.Commit(folders);
}

void TGdFontWriter::Append(std::span<const uint8_t> bytes) {
    FFile.ThrowIfFailed();
    if (FFile.Committed()) {
        throw std::logic_error("TGdFontWriter: write after Close");
    }
    // Buffered bytes leave first, so a large cell written directly below cannot overtake them.
    if (FBuffer.size() + bytes.size() > BufferSize) {
        Flush();
    }
    if (bytes.size() >= BufferSize) {
        FFile.Write(bytes);
    } else {
        FBuffer.insert(FBuffer.end(), bytes.begin(), bytes.end());
    }
}

void TGdFontWriter::Flush() {
    FFile.Write(FBuffer);
    FBuffer.clear();
}

} // namespace gdf::gdfont
