#pragma once

#include "files/FileError.h"
#include "gdfont/GdFontLength.h"

#include <cstdint>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace gdf::gdfont {

// The fields have the names of GD's own font structure (gdFont in gd.h), which the format's
// documentation uses.
struct GdFontHeader {
    int32_t nchars = 0; // NOLINT(readability-identifier-naming)
    int32_t offset = 0; // NOLINT(readability-identifier-naming)
    int32_t w = 0;      // NOLINT(readability-identifier-naming)
    int32_t h = 0;      // NOLINT(readability-identifier-naming)

    bool operator==(const GdFontHeader&) const = default;
};

// A GD font file that cannot be read, or that PHP does not load; the bytes of one that PHP
// does not load, with the reason alone.
class EGdFontError : public gdf::files::EFileError {
public:
    using EFileError::EFileError;
};

// What a look at the bytes of a would-be GD font file finds; never fails.
struct GdFontReport {
    GdFontHeader Header;        // read little-endian, as PHP reads it
    GdFontHeader SwappedHeader; // the same bytes read big-endian
    bool LooksByteSwapped = false;
    int64_t ExpectedLength = -1; // 16 + nchars * w * h; -1 when the header gives no valid size
    int64_t ActualLength = 0;
    // False for a stream read no further than PHP's verdict: its length is then at least
    // actualLength, and the byte values are those of the bytes read.
    bool ReadToEnd = true;
    std::vector<uint8_t> CellByteValues; // the distinct byte values of the cell data, ascending
    bool LoadableByPhp = false;
    std::string Reason; // why PHP's imageloadfont() rejects the file; empty when it loads

    bool HasHeader() const { return ActualLength >= HeaderSize; }
    bool OnlyZeroAndOne() const;

    bool operator==(const GdFontReport&) const = default;
};

GdFontReport InspectBytes(std::span<const uint8_t> bytes);

// InspectBytes on a file, read in pieces so that its size does not matter. A stream (a pipe, a
// device) is read no further than PHP's verdict: past a header PHP refuses, or one byte past
// the cell data the header promises. Throws EGdFontError, with Load's message, when the file
// cannot be opened or read.
GdFontReport InspectFile(const std::string& path);

// A GD font file read back, for tests and tools. It accepts exactly the files that PHP's
// imageloadfont() accepts, and holds no more memory than a file's header promises.
class GdFont {
public:
    static GdFont Load(const std::string& path);
    // Load, keeping only the cells of the codes from firstCode to lastCode that the font has,
    // so that a tool drawing a few cells of a large file reads no others. A regular file's
    // header and length are checked before any cell is read. Cell() of a cell not kept is an
    // out_of_range error.
    static GdFont Load(const std::string& path, int64_t firstCode, int64_t lastCode);
    // The header of a file Load would load: of a regular file, checked with its length as
    // Load checks them, without reading a cell; of a stream (a pipe), the header alone.
    // Throws EGdFontError with Load's message.
    static GdFontHeader ReadHeader(const std::string& path);
    // The cell data of a file Load would load, handed to sink piece by piece, in order, and
    // never held whole; checked as Load checks it, a regular file before the first piece, a
    // stream as it is read (the pieces already handed over then stand).
    static GdFontHeader ReadCells(const std::string& path,
                                  const std::function<void(std::span<const uint8_t>)>& sink);
    static GdFont Parse(std::span<const uint8_t> bytes);

    const GdFontHeader& Header() const { return FHeader; }
    int CellCount() const { return FHeader.nchars; }
    std::span<const uint8_t> Cell(int i) const;
    uint8_t Pixel(int i, int x, int y) const;
    // Codes run from offset to offset + nchars - 1, which may lie beyond the int range.
    bool HasCode(int64_t c) const;
    std::span<const uint8_t> CellForCode(int64_t c) const;

private:
    GdFont(const GdFontHeader& header, std::vector<uint8_t> cells, int firstCell = 0);

    GdFontHeader FHeader;
    std::vector<uint8_t> FCells; // the cells kept, from FFirstCell on
    int FFirstCell = 0;
};

} // namespace gdf::gdfont
