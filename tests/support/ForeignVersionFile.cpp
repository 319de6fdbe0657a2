/*
 * Locates the version block inside a PE or ELF file and copies it out. The first bytes of the file
 * choose the format; the PE path walks the headers, the section table and the three-level resource
 * tree, while the ELF path searches the section headers by name. Both give a byte range in the
 * file, which ReadVersionBlock reads, limits in size and trims. Every read goes through a
 * ByteSource that refuses ranges outside the file, so truncated input ends in an empty result. The
 * two functions at the end put a Windows-like interface on top.
 */
#include "ForeignVersionFile.h"

#include "files/RegularFile.h"
#include "platform/version/VersionBlockReader.h"

#include <algorithm>
#include <cstring>

using namespace gdf::files;
using namespace gdf::platform;

namespace {

std::uint16_t Le16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

std::uint32_t Le32(const std::uint8_t* p) {
    return std::uint32_t{Le16(p)} | std::uint32_t{Le16(p + 2)} << 16;
}

// ---- PE ----

constexpr std::uint32_t RtVersion = 16;
// In a resource directory entry this bit says that the offset leads to another directory; when it
// is clear, the offset leads to a data entry.
constexpr std::uint32_t HighBit = 0x80000000;

struct PeSection {
    std::uint32_t virtualAddress = 0;
    std::uint32_t rawSize = 0;
    std::uint32_t rawOffset = 0;
};

// The file's bytes addressed as the loaded image addresses them (RVAs). Only bytes that are
// in the file count: a range must lie inside one section's raw data.
class PeImage {
public:
    PeImage(const ByteSource& file, std::vector<PeSection> sections)
        : FFile(file), FSections(std::move(sections)) {}

    // Maps an RVA range to its place in the file. With a section at RVA 0x3000 whose 0x200 raw
    // bytes start at 0x800, RVA 0x3010 gives 0x810; a count above 0x1F0 there gives nothing.
    std::optional<std::uint64_t> FileOffset(std::uint64_t rva, std::uint64_t count) const {
        for (const PeSection& s : FSections) {
            if (rva < s.virtualAddress) {
                continue;
            }
            const std::uint64_t into = rva - s.virtualAddress;
            // Comparing count with what is left of the section, instead of adding it to the start,
            // keeps a huge value from wrapping round.
            if (into <= s.rawSize && count <= s.rawSize - into) {
                return std::uint64_t{s.rawOffset} + into;
            }
        }
        return std::nullopt;
    }

    bool Read(std::uint64_t rva, void* out, std::size_t count) const {
        const auto offset = FileOffset(rva, count);
        return offset && FFile.Read(*offset, out, count);
    }

private:
    const ByteSource& FFile;
    std::vector<PeSection> FSections;
};

// The entry of the resource directory at `directory` that `wanted` accepts (the first when
// there is no `wanted`); its OffsetToData, or nothing.
template <typename Wanted>
std::optional<std::uint32_t> FindResourceEntry(const PeImage& image, std::uint64_t directory,
                                               Wanted wanted) {
    std::uint8_t header[16];
    if (!image.Read(directory, header, sizeof header)) {
        return std::nullopt;
    }
    // The header counts named entries and numbered entries separately; both kinds follow it in one
    // array of 8-byte entries.
    const std::size_t count = std::size_t{Le16(header + 12)} + Le16(header + 14);
    std::vector<std::uint8_t> entries(count * 8);
    if (count == 0 || !image.Read(directory + sizeof header, entries.data(), entries.size())) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < count; ++i) {
        if (wanted(Le32(&entries[8 * i]))) {
            return Le32(&entries[8 * i + 4]);
        }
    }
    return std::nullopt;
}

// ---- ELF ----

struct ElfSection {
    std::uint32_t name = 0;
    std::uint32_t type = 0;
    std::uint64_t offset = 0;
    std::uint64_t size = 0;
};

constexpr std::uint32_t ShtNobits = 8;
constexpr std::uint8_t ElfMagic[] = {0x7F, 'E', 'L', 'F'};

class ElfReader {
public:
    ElfReader(const ByteSource& file, bool is64, bool bigEndian)
        : FFile(file), FIs64(is64), FBig(bigEndian) {}

    // Builds a number from bytes in the file's byte order, least significant byte first. For the
    // big-endian bytes 01 02, the first turn takes p[1] = 02, the second puts p[0] = 01 eight bits
    // up, giving 0x0102.
    std::uint64_t Get(const std::uint8_t* p, int bytes) const {
        std::uint64_t v = 0;
        for (int i = 0; i < bytes; ++i) {
            v |= std::uint64_t{p[FBig ? bytes - 1 - i : i]} << (8 * i);
        }
        return v;
    }

    std::optional<ElfSection> Section(std::uint64_t tableOffset, std::uint64_t entrySize,
                                      std::uint64_t index) const {
        std::uint8_t h[64];
        // Section headers are 64 bytes in a 64-bit file and 40 in a 32-bit one, with the offset
        // and size fields at different places and widths.
        const std::size_t size = FIs64 ? 64 : 40;
        if (!FFile.Read(tableOffset + index * entrySize, h, size)) {
            return std::nullopt;
        }
        ElfSection s;
        s.name = static_cast<std::uint32_t>(Get(h, 4));
        s.type = static_cast<std::uint32_t>(Get(h + 4, 4));
        s.offset = FIs64 ? Get(h + 24, 8) : Get(h + 16, 4);
        s.size = FIs64 ? Get(h + 32, 8) : Get(h + 20, 4);
        return s;
    }

private:
    const ByteSource& FFile;
    bool FIs64;
    bool FBig;
};

} // namespace

bool MemorySource::Read(std::uint64_t offset, void* out, std::size_t count) const {
    if (offset > FBytes.size() || count > FBytes.size() - offset) {
        return false;
    }
    // An empty span may have a null data pointer, which memcpy must not be given even for zero
    // bytes.
    if (count != 0) {
        std::memcpy(out, FBytes.data() + offset, count);
    }
    return true;
}

std::optional<ByteRange> FindPeVersionResource(const ByteSource& file) {
    std::uint8_t dos[64];
    if (!file.Read(0, dos, sizeof dos) || dos[0] != 'M' || dos[1] != 'Z') {
        return std::nullopt;
    }
    // The DOS header holds the file offset of the PE signature at 0x3C.
    const std::uint64_t pe = Le32(dos + 0x3C);
    std::uint8_t coff[24]; // signature and file header
    if (!file.Read(pe, coff, sizeof coff) || std::memcmp(coff, "PE\0\0", 4) != 0) {
        return std::nullopt;
    }
    const std::size_t sectionCount = Le16(coff + 6);
    const std::size_t optionalSize = Le16(coff + 20);

    std::vector<std::uint8_t> optional(optionalSize);
    if (optionalSize < 2 || !file.Read(pe + sizeof coff, optional.data(), optionalSize)) {
        return std::nullopt;
    }
    // The data directories follow the fields that differ between PE32 and PE32+.
    std::size_t countAt = 0;
    switch (Le16(optional.data())) {
    case 0x10B:
        countAt = 92;
        break;
    case 0x20B:
        countAt = 108;
        break;
    default:
        return std::nullopt;
    }
    // The directory count takes 4 bytes and each directory 8, so the resource directory lies at 92
    // + 4 + 16 = 112 in PE32 and at 128 in PE32+.
    const std::size_t resourceAt = countAt + 4 + 2 * 8; // the third directory
    // The optional header must both have room for the third directory and declare at least three
    // of them.
    if (optionalSize < resourceAt + 8 || Le32(&optional[countAt]) < 3) {
        return std::nullopt;
    }
    const std::uint64_t resources = Le32(&optional[resourceAt]);
    if (resources == 0) {
        return std::nullopt;
    }

    // The section table starts right after the optional header, at 40 bytes a section. It is
    // needed because the resource directory is given as an RVA, not as a file offset.
    std::vector<std::uint8_t> table(sectionCount * 40);
    if (!file.Read(pe + sizeof coff + optionalSize, table.data(), table.size())) {
        return std::nullopt;
    }
    std::vector<PeSection> sections(sectionCount);
    for (std::size_t i = 0; i < sectionCount; ++i) {
        const std::uint8_t* s = &table[40 * i];
        sections[i] = {Le32(s + 12), Le32(s + 16), Le32(s + 20)};
    }
    const PeImage image(file, std::move(sections));

    // Three levels: type, then name, then language. Of the names and languages under
    // RT_VERSION the first is taken.
    const auto type =
        FindResourceEntry(image, resources, [](std::uint32_t id) { return id == RtVersion; });
    // The type and name levels must lead to a further directory and the language level to a data
    // entry, so the bit is required twice and then refused.
    if (!type || !(*type & HighBit)) {
        return std::nullopt;
    }
    const auto any = [](std::uint32_t) { return true; };
    // Offsets inside the tree count from the start of the resource directory, so each level adds
    // its offset to resources and not to its parent.
    const auto name = FindResourceEntry(image, resources + (*type & ~HighBit), any);
    if (!name || !(*name & HighBit)) {
        return std::nullopt;
    }
    const auto language = FindResourceEntry(image, resources + (*name & ~HighBit), any);
    if (!language || (*language & HighBit)) {
        return std::nullopt;
    }

    std::uint8_t data[16];
    if (!image.Read(resources + *language, data, sizeof data)) {
        return std::nullopt;
    }
    const std::uint32_t size = Le32(data + 4);
    // Unlike the offsets in the tree, the address in the data entry is an RVA of the image, so it
    // goes to FileOffset without resources added.
    const auto offset = image.FileOffset(Le32(data), size);
    if (!offset) {
        return std::nullopt;
    }
    return ByteRange{*offset, size};
}

std::optional<ByteRange> FindElfVersionSectionOfAnyKind(const ByteSource& file) {
    std::uint8_t h[64];
    // The first 16 bytes have the same layout in both classes. They tell the class and byte order,
    // which decide how much header to read next and how to read it.
    if (!file.Read(0, h, 16) || std::memcmp(h, ElfMagic, sizeof ElfMagic) != 0) {
        return std::nullopt;
    }
    const bool is64 = h[4] == 2;
    if ((h[4] != 1 && h[4] != 2) || (h[5] != 1 && h[5] != 2)) {
        return std::nullopt;
    }
    if (!file.Read(0, h, is64 ? 64 : 52)) {
        return std::nullopt;
    }
    const ElfReader elf(file, is64, h[5] == 2);
    const std::uint64_t tableOffset = is64 ? elf.Get(h + 0x28, 8) : elf.Get(h + 0x20, 4);
    const std::uint64_t entrySize = elf.Get(h + (is64 ? 0x3A : 0x2E), 2);
    const std::uint64_t count = elf.Get(h + (is64 ? 0x3C : 0x30), 2);
    const std::uint64_t namesIndex = elf.Get(h + (is64 ? 0x3E : 0x32), 2);
    // Entries may be larger than the known header, since entrySize is used as the stride, but not
    // smaller. A count of zero fails here too, as no index is below it.
    if (tableOffset > file.Size() || entrySize < (is64 ? 64u : 40u) || namesIndex >= count) {
        return std::nullopt;
    }

    const auto names = elf.Section(tableOffset, entrySize, namesIndex);
    if (!names || names->type == ShtNobits || names->offset > file.Size() ||
        names->size > file.Size() - names->offset) {
        return std::nullopt;
    }
    for (std::uint64_t i = 0; i < count; ++i) {
        const auto section = elf.Section(tableOffset, entrySize, i);
        if (!section) {
            return std::nullopt;
        }
        char name[sizeof VersionSectionName];
        // The name is compared only when its whole length lies inside the name table; a section
        // failing this is skipped, while an unreadable section header ends the search.
        if (section->type == ShtNobits || section->name > names->size ||
            names->size - section->name < sizeof name ||
            !file.Read(names->offset + section->name, name, sizeof name) ||
            std::memcmp(name, VersionSectionName, sizeof name) != 0) {
            continue;
        }
        return ByteRange{section->offset, section->size};
    }
    return std::nullopt;
}

std::optional<ByteRange> FindVersionResource(const ByteSource& file) {
    std::uint8_t magic[4];
    if (!file.Read(0, magic, sizeof magic)) {
        return std::nullopt;
    }
    if (magic[0] == 'M' && magic[1] == 'Z') {
        return FindPeVersionResource(file);
    }
    if (std::memcmp(magic, ElfMagic, sizeof ElfMagic) == 0) {
        return FindElfVersionSectionOfAnyKind(file);
    }
    return std::nullopt;
}

std::vector<std::uint8_t> ReadVersionBlock(const ByteSource& file) {
    const auto range = FindVersionResource(file);
    if (!range) {
        return {};
    }
    // The size comes from the file, so it is capped before the buffer is allocated. A longer range
    // is read only up to the cap.
    std::vector<std::uint8_t> bytes(std::min<std::uint64_t>(range->size, MaxVersionBlockSize));
    if (!file.Read(range->offset, bytes.data(), bytes.size())) {
        return {};
    }
    // The range found may be longer than the block in it, so the block's own length decides where
    // the result ends.
    bytes.resize(VersionBlockLength(bytes));
    return bytes;
}

namespace {

std::vector<std::uint8_t> ReadForeignFileVersionBlock(const char* fileName) {
    if (fileName == nullptr) {
        return {};
    }
    // MemorySource only views the bytes, so contents must stay alive until ReadVersionBlock has
    // returned its copy. Files are read with a limit of 1 GiB.
    const RegularFileContents contents = ReadRegularFile(fileName, std::size_t{1} << 30);
    return ReadVersionBlock(MemorySource(
        {reinterpret_cast<const std::uint8_t*>(contents.Bytes.data()), contents.Bytes.size()}));
}

} // namespace

// The handle is optional and only set to zero; nothing is kept for the later call, which reads the
// file again.
std::uint32_t GetForeignFileVersionInfoSize(const char* fileName, std::uint32_t* handle) {
    if (handle != nullptr) {
        *handle = 0;
    }
    return static_cast<std::uint32_t>(VersionBufferSize(ReadForeignFileVersionBlock(fileName)));
}

bool GetForeignFileVersionInfo(const char* fileName, std::uint32_t /*handle*/, std::uint32_t size,
                               void* data) {
    // A null buffer gives false before the file is opened.
    return data != nullptr && FillVersionBuffer(ReadForeignFileVersionBlock(fileName),
                                                {static_cast<std::uint8_t*>(data), size});
}
