#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>

namespace gdf::converter {

// The keys ReadVersionStrings asks for, in the order the About box lists them.
inline constexpr std::array<const char*, 13> VersionKeys = {
    "FileVersion",    "CompanyName",     "FileDescription",       "InternalName",
    "LegalCopyright", "LegalTradeMarks", "OriginalFileName",      "ProductName",
    "ProductVersion", "Comments",        "CurrentProgramVersion", "CurrentDatabaseVersion",
    "VersionDetails"};

// The version functions ReadVersionStrings calls: the platform's (GetFileVersionInfoSizeA,
// GetFileVersionInfoA and VerQueryValueA), or in tests ones that read other kinds of file or
// note the paths asked for.
using VersionQuery = std::function<bool(const void* block, const char* subBlock, const void** value,
                                        std::uint32_t* length)>;
struct VersionFunctions {
    std::function<std::uint32_t(const char* fileName, std::uint32_t* handle)> GetSize;
    std::function<bool(const char* fileName, std::uint32_t handle, std::uint32_t size, void* data)>
        GetInfo;
    VersionQuery Query;
};
VersionFunctions PlatformVersionFunctions();

// Clears List and fills it with one "Name=Value" line for each of VersionKeys that the file
// gives a non-empty value, in the order of VersionKeys, read from the string table of the
// file's first translation. A file without a version block or without a translation table
// leaves List empty.
void ReadVersionStrings(const QString& FileName, QStringList& List);
void ReadVersionStrings(const QString& FileName, QStringList& List,
                        const VersionFunctions& Functions);

// A "Name=Value" list read as a string list reads it: the name of a line, and the value of
// the first line with a name (compared without regard to case), empty when there is none.
QString ListName(const QString& Line);
QString ListValue(const QStringList& List, const QString& Name);

} // namespace gdf::converter
