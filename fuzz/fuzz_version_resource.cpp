// Any bytes, first as a file (PE or ELF of any kind, then ELF as the programs read their own
// executables) and then as a bare version block: find the block,
// fill a query buffer and ask every path the About box asks, plus the root. Every value
// that comes back must lie inside the buffer, and so must the zero that ends a string value
// read as text (a node may say it is binary; the About box reads it as text all the same).

#include "FuzzTarget.h"

#include "ForeignVersionFile.h"
#include "platform/version/ElfVersionSection.h"
#include "platform/version/VersionBlockReader.h"

#include <cstdio>
#include <cstring>
#include <string>

using namespace gdf::platform;

namespace {

constexpr const char* Keys[] = {
    "FileVersion",    "CompanyName",     "FileDescription",       "InternalName",
    "LegalCopyright", "LegalTradeMarks", "OriginalFileName",      "ProductName",
    "ProductVersion", "Comments",        "CurrentProgramVersion", "CurrentDatabaseVersion",
    "VersionDetails"};

const std::uint8_t* Query(const std::vector<std::uint8_t>& buffer, const std::string& path,
                          std::uint32_t& length) {
    const void* value = nullptr;
    if (!QueryVersionBuffer(buffer.data(), path, &value, &length)) {
        return nullptr;
    }
    const auto* begin = static_cast<const std::uint8_t*>(value);
    if (begin < buffer.data() || begin > buffer.data() + buffer.size() ||
        length > static_cast<std::size_t>(buffer.data() + buffer.size() - begin)) {
        __builtin_trap();
    }
    return begin;
}

void Exercise(std::span<const std::uint8_t> block) {
    const std::size_t size = VersionBufferSize(block);
    if (size == 0) {
        return;
    }
    std::vector<std::uint8_t> buffer(size);
    if (!FillVersionBuffer(block, buffer)) {
        __builtin_trap();
    }

    std::uint32_t length = 0;
    Query(buffer, "\\", length);
    const std::uint8_t* translation = Query(buffer, "\\VarFileInfo\\Translation", length);
    if (translation == nullptr || length < 4) {
        return;
    }
    char table[9];
    std::snprintf(table, sizeof table, "%04X%04X", translation[0] | translation[1] << 8,
                  translation[2] | translation[3] << 8);
    for (const char* key : Keys) {
        const std::uint8_t* text =
            Query(buffer, std::string("StringFileInfo\\") + table + "\\" + key, length);
        const std::uint8_t* end = buffer.data() + buffer.size();
        if (text != nullptr &&
            std::memchr(text, 0, static_cast<std::size_t>(end - text)) == nullptr) {
            __builtin_trap();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> input(data, size);
    Exercise(ReadVersionBlock(MemorySource(input)));
    Exercise(FindElfVersionSection(input));
    Exercise(input);
    return 0;
}
