#pragma once

#include <cstdint>
#include <optional>

namespace gdf::gdfont {

// The bytes of a GD font file's header: nchars, offset, w and h, four bytes each.
constexpr int64_t HeaderSize = 16;

// The most cell data, nchars x w x h bytes, that PHP's imageloadfont() loads.
constexpr int64_t MaxCellDataSize = 2147483647;

// The length of the GD font file a header with these fields promises: HeaderSize + nchars x w
// x h bytes, for fields of 0 and more. Nothing for a negative field, or a length past
// UINT64_MAX. PHP loads the file where each field is at least 1 and the cells take at most
// MaxCellDataSize bytes.
std::optional<uint64_t> GdFontFileLength(int64_t nchars, int64_t w, int64_t h);

} // namespace gdf::gdfont
