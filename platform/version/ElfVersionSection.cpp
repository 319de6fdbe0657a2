/*
 * Locates one section of an ELF file held in memory by walking its section header table.
 * FindElfVersionSection first checks the file header, then gets the table of section names, then
 * compares each section's name with VersionSectionName. At and Contents hold the range checks on
 * offsets taken from the file. The span returned points into the caller's bytes and is valid only
 * as long as they are.
 */
#include "platform/version/ElfVersionSection.h"

#include <elf.h>
#include <link.h>

#include <cstring>
#include <optional>

namespace gdf::platform {

namespace {

// The executables are the running program's own kind, so their headers read as its structs.
constexpr unsigned char OwnClass = sizeof(ElfW(Addr)) == 8 ? ELFCLASS64 : ELFCLASS32;
constexpr unsigned char OwnByteOrder =
    __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ ? ELFDATA2LSB : ELFDATA2MSB;

// The struct at `offset`, when all of it lies inside the file.
template <typename T>
std::optional<T> At(std::span<const std::uint8_t> file, std::uint64_t offset) {
    // The offset is compared first so that the subtraction cannot wrap.
    if (offset > file.size() || sizeof(T) > file.size() - offset) {
        return std::nullopt;
    }
    T value;
    // Copied, since the offset need not be aligned for T.
    std::memcpy(&value, file.data() + offset, sizeof(T));
    return value;
}

// The section's bytes, when they lie inside the file.
std::optional<std::span<const std::uint8_t>> Contents(std::span<const std::uint8_t> file,
                                                      const ElfW(Shdr) & section) {
    // An SHT_NOBITS section occupies no bytes in the file.
    if (section.sh_type == SHT_NOBITS || section.sh_offset > file.size() ||
        section.sh_size > file.size() - section.sh_offset) {
        return std::nullopt;
    }
    return file.subspan(section.sh_offset, section.sh_size);
}

} // namespace

std::span<const std::uint8_t> FindElfVersionSection(std::span<const std::uint8_t> file) {
    const auto header = At<ElfW(Ehdr)>(file, 0);
    if (!header || std::memcmp(header->e_ident, ELFMAG, SELFMAG) != 0 ||
        header->e_ident[EI_CLASS] != OwnClass || header->e_shoff > file.size() ||
        header->e_ident[EI_CLASS] != OwnClass || header->e_ident[EI_DATA] != OwnByteOrder ||
        header->e_shentsize < sizeof(ElfW(Shdr)) || header->e_shstrndx >= header->e_shnum) {
        return {};
    }
    // The sum cannot wrap: e_shoff is at most the file's size, and the product of two 16-bit
    // numbers fits in 32 bits.
    const auto section = [&](std::uint64_t index) {
        return At<ElfW(Shdr)>(file, header->e_shoff + index * header->e_shentsize);
    };
    const auto namesHeader = section(header->e_shstrndx);
    const auto names = namesHeader ? Contents(file, *namesHeader) : std::nullopt;
    if (!names) {
        return {};
    }
    for (std::uint64_t i = 0; i < header->e_shnum; ++i) {
        const auto candidate = section(i);
        if (!candidate) {
            return {};
        }
        const auto contents = Contents(file, *candidate);
        // sizeof counts the terminating zero, so a longer name that only starts the same does not
        // match.
        if (contents && candidate->sh_name <= names->size() &&
            names->size() - candidate->sh_name >= sizeof VersionSectionName &&
            std::memcmp(names->data() + candidate->sh_name, VersionSectionName,
                        sizeof VersionSectionName) == 0) {
            return *contents;
        }
    }
    return {};
}

} // namespace gdf::platform
