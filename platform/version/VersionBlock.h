#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace gdf::platform {

// The version block of a Windows executable (VS_VERSIONINFO): a tree of nodes, each a 16-bit
// length, a 16-bit value length, a 16-bit type (1 text, 0 binary), a zero-terminated UTF-16
// key, then the value and the children, each starting on a 32-bit boundary. The root is
// "VS_VERSION_INFO" with a VS_FIXEDFILEINFO as its value; its children are "StringFileInfo"
// (string tables keyed by eight hex digits) and "VarFileInfo" (with "Translation").
//
// Nothing here needs Qt, so the host tool that encodes our own block and the fuzz target can
// use it alone.

inline constexpr std::uint32_t FixedFileInfoSignature = 0xFEEF04BD;
inline constexpr std::size_t FixedFileInfoSize = 52;
inline constexpr std::size_t MaxVersionBlockSize = 0xFFFF; // the root's length is 16 bits

// What a version resource declares, in the order it is to be written.
struct VersionTable {
    struct StringTable {
        std::string key; // eight hex digits: language, then code page
        std::vector<std::pair<std::string, std::string>> strings; // UTF-8 name and value
    };

    std::uint16_t fileVersion[4] = {};
    std::uint16_t productVersion[4] = {};
    std::uint32_t fileFlagsMask = 0;
    std::uint32_t fileFlags = 0;
    std::uint32_t fileOS = 0;
    std::uint32_t fileType = 0;
    std::uint32_t fileSubtype = 0;
    std::vector<std::pair<std::uint16_t, std::uint16_t>> translations; // language, code page
    std::vector<StringTable> stringTables;
};

// Reads a version table from its text form:
//
//   FileVersion=2.1.1.1          numeric part: all seven fields, in any order
//   ProductVersion=2.1.1.1
//   FileFlagsMask=0x3F           numbers in decimal or with 0x in hex
//   FileFlags=0
//   FileOS=0x4
//   FileType=0x1
//   FileSubtype=0
//   Translation=0x0409 0x04E4    language and code page pairs
//   [040904E4]                   a string table; its lines Name=Value, in order
//   CompanyName=...
//
// Blank lines and lines starting with '#' are skipped; a value runs to the end of its line.
// False with a message naming the line when the text is not such a table.
bool ParseVersionTable(std::string_view text, VersionTable& table, std::string& error);

// The block for a table, laid out as Windows' resource compilers lay it out: string values
// carry their terminating zero, and a node's length leaves out its own trailing padding.
// Throws std::length_error when the block would exceed 64 KiB.
std::vector<std::uint8_t> EncodeVersionBlock(const VersionTable& table);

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
