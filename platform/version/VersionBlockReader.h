#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace gdf::platform {

// The version block of a Windows executable (VS_VERSIONINFO): a tree of nodes, each a 16-bit
// length, a 16-bit value length, a 16-bit type (1 text, 0 binary), a zero-terminated UTF-16
// key, then the value and the children, each starting on a 32-bit boundary. The root is
// "VS_VERSION_INFO" with a VS_FIXEDFILEINFO as its value; its children are "StringFileInfo"
// (string tables keyed by eight hex digits) and "VarFileInfo" (with "Translation").

inline constexpr std::size_t MaxVersionBlockSize = 0xFFFF; // the root's length is 16 bits

// The length of the block at the start of `bytes` when it is one (a root node named
// "VS_VERSION_INFO" that fits), else 0.
std::size_t VersionBlockLength(std::span<const std::uint8_t> bytes);

// The size of the query buffer for a block: the block itself and room for every text value
// of it as UTF-8. 0 when `block` is not a version block.
std::size_t VersionBufferSize(std::span<const std::uint8_t> block);

// Fills a query buffer of at least VersionBufferSize(block) bytes; false when it is smaller
// or `block` is not a version block.
bool FillVersionBuffer(std::span<const std::uint8_t> block, std::span<std::uint8_t> buffer);

// Looks up a path of backslash-separated keys in a buffer filled by FillVersionBuffer. Keys
// are compared without regard to the case of ASCII letters; empty components are skipped, so
// a leading backslash is optional and "\" is the root. A text value comes back as
// zero-terminated UTF-8 with its length in bytes, the zero included; a binary value as its
// bytes and their count. The pointer points into the buffer, whose last bytes are always
// zero, so that any value read as zero-terminated text ends inside it.
bool QueryVersionBuffer(const void* buffer, std::string_view path, const void** value,
                        std::uint32_t* length);

} // namespace gdf::platform
