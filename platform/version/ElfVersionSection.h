#pragma once

#include <cstdint>
#include <span>

namespace gdf::platform {

// Our executables carry their version block in an ELF section of this name, kept in the file
// but not loaded (cmake/GdfVersionResource.cmake puts it there).
inline constexpr char VersionSectionName[] = ".vs_version_info";

// The bytes of that section in `file`, the whole of an ELF file of the class and byte order
// of the running program; empty when the file is no such file or lacks the section.
std::span<const std::uint8_t> FindElfVersionSection(std::span<const std::uint8_t> file);

} // namespace gdf::platform
