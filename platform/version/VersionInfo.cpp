#include "platform/version/VersionInfo.h"

#include "files/RegularFile.h"
#include "platform/version/ElfVersionSection.h"
#include "platform/version/VersionBlockReader.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

using namespace gdf::files;

namespace gdf::platform {

namespace {

// Far more than any of our executables, debugging information included.
constexpr std::size_t MaxExecutableSize = std::size_t{1} << 30;

// The version block of one of our own executables, exactly its own length; empty when the
// file is not one or cannot be read. Anything but a regular file has no bytes.
std::vector<std::uint8_t> ReadFileVersionBlock(const char* fileName) {
    if (fileName == nullptr) {
        return {};
    }
    const RegularFileContents contents = ReadRegularFile(fileName, MaxExecutableSize);
    const std::span<const std::uint8_t> file(
        reinterpret_cast<const std::uint8_t*>(contents.Bytes.data()), contents.Bytes.size());
    std::span<const std::uint8_t> block = FindElfVersionSection(file);
    block = block.first(std::min(block.size(), MaxVersionBlockSize));
    return {block.begin(), block.begin() + static_cast<std::ptrdiff_t>(VersionBlockLength(block))};
}

} // namespace

std::uint32_t GetFileVersionInfoSizeA(const char* fileName, std::uint32_t* handle) {
    if (handle != nullptr) {
        *handle = 0;
    }
    return static_cast<std::uint32_t>(VersionBufferSize(ReadFileVersionBlock(fileName)));
}

bool GetFileVersionInfoA(const char* fileName, std::uint32_t /*handle*/, std::uint32_t size,
                         void* data) {
    if (data == nullptr) {
        return false;
    }
    const std::vector<std::uint8_t> block = ReadFileVersionBlock(fileName);
    return FillVersionBuffer(block, {static_cast<std::uint8_t*>(data), size});
}

bool VerQueryValueA(const void* block, const char* subBlock, const void** value,
                    std::uint32_t* length) {
    return subBlock != nullptr && QueryVersionBuffer(block, subBlock, value, length);
}

} // namespace gdf::platform
