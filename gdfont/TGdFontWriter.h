#pragma once

#include "files/ReplacingFile.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace gdf::gdfont {

// Writes one GD font file through a ReplacingFile: only Close() puts the new font in the
// target's place, so until then an old file of that name stays as it was, and a failed or
// abandoned save leaves no half-written font behind. Where the old file has to be written in
// place instead, the size the header promises lets a full disk refuse the save before the
// old bytes are lost.
class TGdFontWriter {
public:
    explicit TGdFontWriter(const gdf::files::OutputFile& output);
    TGdFontWriter(const TGdFontWriter&) = delete;
    TGdFontWriter& operator=(const TGdFontWriter&) = delete;

    void WriteHeader(int32_t nchars, int32_t offset, int32_t w, int32_t h);
    void AppendCell(std::span<const uint8_t> cell);
    // The bytes appended so far made durable, on the thread that wrote them, for a batch that
    // closes its files later in its own order; a file written in place is synced by Close.
    void Sync();
    // With folders, the folder of a new file is synced by them later (ReplacingFile::Commit).
    void Close(gdf::files::FolderSyncs* folders = nullptr);
    // True when every byte appended is at once the output's (a file written in place, the
    // standard output): a batch writes such a file only in its turn.
    bool WritesThrough() const { return FFile.WritesThrough(); }

private:
    void Append(std::span<const uint8_t> bytes);
    void Flush();

    gdf::files::ReplacingFile FFile; // once a write has failed, every later call reports it again
    std::vector<uint8_t> FBuffer;
};

} // namespace gdf::gdfont
