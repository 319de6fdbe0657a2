#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace gdf::platform {

// What a version resource declares, in the order it is to be written.
struct VersionTable {
    struct StringTable {
        std::string Key; // eight hex digits: language, then code page
        std::vector<std::pair<std::string, std::string>> Strings; // UTF-8 name and value
    };

    std::uint16_t FileVersion[4] = {};
    std::uint16_t ProductVersion[4] = {};
    std::uint32_t FileFlagsMask = 0;
    std::uint32_t FileFlags = 0;
    std::uint32_t FileOs = 0;
    std::uint32_t FileType = 0;
    std::uint32_t FileSubtype = 0;
    std::vector<std::pair<std::uint16_t, std::uint16_t>> Translations; // language, code page
    std::vector<StringTable> StringTables;
};

// Reads a version table from its text form (converter/version.table is one):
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

} // namespace gdf::platform
