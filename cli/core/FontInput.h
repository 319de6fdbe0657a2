#pragma once

#include "gdfont/GdFont.h"

#include <string>

namespace gdf::cli {

// The font in the file, as PHP's imageloadfont() would load it. A file PHP refuses is an
// EGdFontError that names the file and the reason, and says so when the header is
// big-endian.
gdf::gdfont::GdFont LoadFontFile(const std::string& path);

} // namespace gdf::cli
