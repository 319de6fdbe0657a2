#pragma once

#include "gdfont/GdFont.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace gdf::cli {

// The font in the file, as PHP's imageloadfont() would load it. A file PHP refuses is an
// EGdFontError that names the file and the reason, and says so when the header is
// big-endian.
gdf::gdfont::GdFont LoadFontFile(const std::string& path);
// The same with only the cells of the codes from firstCode to lastCode kept (GdFont::Load).
gdf::gdfont::GdFont LoadFontFile(const std::string& path, int64_t firstCode, int64_t lastCode);
// The header of a file LoadFontFile would load, read without its cells, with the same errors:
// what a command refuses for the header's sake it refuses before reading any cell.
gdf::gdfont::GdFontHeader LoadFontHeader(const std::string& path);
// The cells of a file LoadFontFile would load, handed over piece by piece (GdFont::ReadCells).
gdf::gdfont::GdFontHeader ReadFontCells(const std::string& path,
                                        const std::function<void(std::span<const uint8_t>)>& sink);

} // namespace gdf::cli
