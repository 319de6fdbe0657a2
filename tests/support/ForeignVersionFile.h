#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/version/ElfVersionSection.h"

// Finding the version block in kinds of file the programs themselves never read: the
// RT_VERSION resource of a Windows PE file (32- or 64-bit), and the section
// VersionSectionName of an ELF file of either class and byte order. The fixtures of
// tests/versioninfo are such files; windres made the PE ones.

// Random access to the bytes of a file, or of a buffer in tests and fuzzing.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    virtual std::uint64_t Size() const = 0;
    // Exactly `count` bytes from `offset`; false when they are not all there.
    virtual bool Read(std::uint64_t offset, void* out, std::size_t count) const = 0;
};

class MemorySource : public ByteSource {
public:
    explicit MemorySource(std::span<const std::uint8_t> bytes) : FBytes(bytes) {}
    std::uint64_t Size() const override { return FBytes.size(); }
    bool Read(std::uint64_t offset, void* out, std::size_t count) const override;

private:
    std::span<const std::uint8_t> FBytes;
};

struct ByteRange {
    std::uint64_t offset = 0;
    std::uint64_t size = 0;
};

// Where the file's version resource lies, without looking inside it.
std::optional<ByteRange> FindPeVersionResource(const ByteSource& file);
std::optional<ByteRange> FindElfVersionSectionOfAnyKind(const ByteSource& file);
std::optional<ByteRange> FindVersionResource(const ByteSource& file); // by the file's magic

// The file's version block, exactly its own length; empty when there is none.
std::vector<std::uint8_t> ReadVersionBlock(const ByteSource& file);

// GetFileVersionInfoSizeA and GetFileVersionInfoA (platform/version/VersionInfo.h) over
// these kinds of file as well as our own.
std::uint32_t GetForeignFileVersionInfoSize(const char* fileName, std::uint32_t* handle);
bool GetForeignFileVersionInfo(const char* fileName, std::uint32_t handle, std::uint32_t size,
                               void* data);
