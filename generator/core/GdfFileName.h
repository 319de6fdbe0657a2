#pragma once

#include <string>
#include <string_view>

namespace gdf::generator {

// A file name's extension, from the last dot after the last "/" on; empty where there is none.
// Backslashes and colons are ordinary characters of a name here. Only those bytes count, so a
// name in UTF-8 or in any other encoding that keeps ASCII as it is reads right.
std::string_view FileExtension(std::string_view fileName);

// The name with ".gdf" appended unless its extension already is ".gdf" in any case of A to Z.
std::string ForceGdfExtension(const std::string& fileName);

// A face name (UTF-8) fit to be part of a file name: "/" and NUL become "_", and so does a
// "-" or "." at its start, so that it can add no folder, climb to no parent folder and read
// as no option; an empty name becomes "_". Every other control character (a line break, a
// tab, BEL, DEL, U+0080 to U+009F) becomes "?", as gdfont faces shows it.
std::string SafeFileNamePart(std::string_view name);

} // namespace gdf::generator
