#pragma once

#include "TAtomicFile.h"

#include <cstdint>
#include <span>
#include <string>

// Writes one GD font file. The bytes go to a temporary file beside the target, and only
// Close() puts it in the target's place, so until then an old file of that name stays as
// it was, and a failed or abandoned save leaves no half-written font behind.
class TGdFontWriter {
public:
    explicit TGdFontWriter(const std::string& fileName);

    void WriteHeader(int32_t nchars, int32_t offset, int32_t w, int32_t h);
    void AppendCell(std::span<const uint8_t> cell);
    void Close();

private:
    TAtomicFile FFile;
};
