#pragma once

#include <cstdint>

namespace gdf::platform {

// The Windows version-resource functions, over the version block of one of our own ELF
// executables (ElfVersionSection.h). File names are in the system's encoding (UTF-8
// here); string values come back as UTF-8.

// The size of the buffer GetFileVersionInfoA fills for the file, or 0 when the file has no
// version block or cannot be read. Sets *handle to 0; the handle means nothing.
std::uint32_t GetFileVersionInfoSizeA(const char* fileName, std::uint32_t* handle);

// Fills `data` (`size` bytes, as the size query gave) for VerQueryValueA; false when the file
// no longer has a version block or it needs more than `size` bytes.
bool GetFileVersionInfoA(const char* fileName, std::uint32_t handle, std::uint32_t size,
                         void* data);

// Looks up "\", "\VarFileInfo\Translation" or "\StringFileInfo\<table>\<key>" (the leading
// backslash optional, names compared without regard to case) in a buffer GetFileVersionInfoA
// filled. True with a pointer into that buffer when the path exists: the VS_FIXEDFILEINFO,
// the translation table (pairs of 16-bit little-endian language and code page) or a
// zero-terminated UTF-8 string; *length is the value's size in bytes, a string's zero
// included.
bool VerQueryValueA(const void* block, const char* subBlock, const void** value,
                    std::uint32_t* length);

} // namespace gdf::platform
