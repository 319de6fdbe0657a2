#include "text/SfntTables.h"

#include "codepage/Utf8.h"
#include "files/RegularFile.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace gdf::text::engine {

using codepage::AppendUtf8;

namespace {

constexpr std::uint32_t TagOf(const char (&name)[5]) {
    return std::uint32_t(std::uint8_t(name[0])) << 24 | std::uint32_t(std::uint8_t(name[1])) << 16 |
           std::uint32_t(std::uint8_t(name[2])) << 8 | std::uint32_t(std::uint8_t(name[3]));
}

constexpr std::uint16_t PlatformMacintosh = 1;
constexpr std::uint16_t PlatformWindows = 3;
constexpr std::uint16_t MacintoshRoman = 0;
constexpr std::uint16_t EnglishUnitedStates = 0x0409;
constexpr std::uint16_t FamilyNameId = 1;

using Bytes = std::vector<unsigned char>;

std::uint16_t U16(const unsigned char* p) {
    return std::uint16_t(p[0] << 8 | p[1]);
}

std::uint32_t U32(const unsigned char* p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

// A regular file open for positioned reads, each refused unless it lies inside the size the
// file had when it was opened. The reader asks for many small pieces close together (a header,
// then the records after it, then a string among them), so each read fetches a block from its
// offset on and the pieces inside that block come from memory.
class FontFile {
public:
    explicit FontFile(const std::string& path)
        : FHandle(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK)) {
        struct stat info;
        if (FHandle >= 0 && fstat(FHandle, &info) == 0 && S_ISREG(info.st_mode)) {
            FSize = std::uint64_t(info.st_size);
        }
    }
    ~FontFile() {
        if (FHandle >= 0) {
            close(FHandle);
        }
    }
    FontFile(const FontFile&) = delete;
    FontFile& operator=(const FontFile&) = delete;

    std::uint64_t Size() const { return FSize; }

    // The length bytes at offset, or nothing when they are not all there (a file cut short
    // since it was opened reads short).
    std::optional<Bytes> Read(std::uint64_t offset, std::uint64_t length) {
        if (offset > FSize || length > FSize - offset) {
            return std::nullopt;
        }
        if (offset < FBlockStart || offset + length > FBlockStart + FBlock.size()) {
            FBlockStart = offset;
            FBlock.resize(std::max<std::uint64_t>(length, std::min(BlockSize, FSize - offset)));
            FBlock.resize(files::ReadAt(FHandle, offset, FBlock.data(), FBlock.size()));
            if (FBlock.size() < length) {
                return std::nullopt;
            }
        }
        const auto from = FBlock.begin() + std::ptrdiff_t(offset - FBlockStart);
        return Bytes(from, from + std::ptrdiff_t(length));
    }

private:
    static constexpr std::uint64_t BlockSize = 8192;

    int FHandle;
    std::uint64_t FSize = 0; // 0 for anything but a regular file, which then reads nothing
    std::uint64_t FBlockStart = 0;
    Bytes FBlock;
};

struct Span {
    std::uint64_t Offset;
    std::uint64_t Length;
};

// Where the offset table of the face begins: the start of a single font, or the face's entry
// in a collection's list.
std::optional<std::uint64_t> OffsetTableOf(FontFile& file, std::uint32_t face) {
    const std::optional<Bytes> header = file.Read(0, 12);
    if (!header) {
        return std::nullopt;
    }
    const std::uint32_t tag = U32(header->data());
    if (tag == TagOf("ttcf")) {
        // A face needs at least its offset table and one table record, so a count beyond
        // what the file could hold is damage, not a list to read.
        const std::uint32_t count = U32(header->data() + 8);
        if (count == 0 || count > file.Size() / 32 || face >= count) {
            return std::nullopt;
        }
        const std::optional<Bytes> entry = file.Read(12 + std::uint64_t(face) * 4, 4);
        if (!entry) {
            return std::nullopt;
        }
        return U32(entry->data());
    }
    const bool single = tag == 0x00010000 || tag == 0x00020000 || tag == TagOf("OTTO") ||
                        tag == TagOf("true") || tag == TagOf("typ1") || tag == TagOf("\xA5kbd") ||
                        tag == TagOf("\xA5lst");
    if (!single || face != 0) {
        return std::nullopt;
    }
    return 0;
}

// The first record of the tag whose table lies inside the file, as FreeType keeps it: records
// pointing outside the file are passed over, and a table of length 0 counts as missing.
std::optional<Span> FindTable(FontFile& file, std::uint64_t offsetTable, std::uint32_t tag) {
    const std::optional<Bytes> header = file.Read(offsetTable, 12);
    if (!header) {
        return std::nullopt;
    }
    const std::uint16_t count = U16(header->data() + 4);
    const std::optional<Bytes> records = file.Read(offsetTable + 12, std::uint64_t(count) * 16);
    if (!records) {
        return std::nullopt;
    }
    for (std::uint16_t i = 0; i < count; ++i) {
        const unsigned char* record = records->data() + std::size_t(i) * 16;
        const Span table{U32(record + 8), U32(record + 12)};
        if (U32(record) != tag || table.Offset > file.Size() ||
            table.Length > file.Size() - table.Offset) {
            continue;
        }
        if (table.Length == 0) {
            return std::nullopt;
        }
        return table;
    }
    return std::nullopt;
}

struct NameRecords {
    std::vector<SfntNameEntry> Entries;
    std::vector<std::uint64_t> Starts; // of each entry's string, from the start of the table
};

// The name records FreeType would give for the table: those whose string is not empty and lies
// in the table after the records (and the language tags of a format 1 table), and, in format 1,
// whose language tag, if it has one, is itself such a string.
std::optional<NameRecords> NameRecordsOf(FontFile& file, const Span& table) {
    if (table.Length < 6) {
        return std::nullopt;
    }
    const std::optional<Bytes> header = file.Read(table.Offset, 6);
    if (!header) {
        return std::nullopt;
    }
    const std::uint16_t format = U16(header->data());
    const std::uint16_t count = U16(header->data() + 2);
    const std::uint16_t storage = U16(header->data() + 4);
    std::uint64_t storageStart = 6 + std::uint64_t(count) * 12;
    if (storageStart > table.Length) {
        return std::nullopt;
    }
    const std::optional<Bytes> records = file.Read(table.Offset + 6, std::uint64_t(count) * 12);
    if (!records) {
        return std::nullopt;
    }
    std::vector<bool> validTags;
    if (format == 1) {
        // A language tag block reaching past the table leaves no room for any string.
        const std::optional<Bytes> tagCount = storageStart + 2 <= table.Length
                                                  ? file.Read(table.Offset + storageStart, 2)
                                                  : std::nullopt;
        if (!tagCount) {
            return std::nullopt;
        }
        const std::uint16_t tags = U16(tagCount->data());
        const std::uint64_t tagsStart = storageStart + 2;
        storageStart = tagsStart + std::uint64_t(tags) * 4;
        if (storageStart > table.Length) {
            return std::nullopt;
        }
        const std::optional<Bytes> tagRecords =
            file.Read(table.Offset + tagsStart, std::uint64_t(tags) * 4);
        if (!tagRecords) {
            return std::nullopt;
        }
        for (std::uint16_t i = 0; i < tags; ++i) {
            const unsigned char* tag = tagRecords->data() + std::size_t(i) * 4;
            const std::uint16_t length = U16(tag);
            const std::uint64_t start = storage + std::uint64_t(U16(tag + 2));
            validTags.push_back(length > 0 && start >= storageStart &&
                                start + length <= table.Length);
        }
    }
    NameRecords names;
    for (std::uint16_t i = 0; i < count; ++i) {
        const unsigned char* record = records->data() + std::size_t(i) * 12;
        const SfntNameEntry name{U16(record), U16(record + 2), U16(record + 4), U16(record + 6),
                                 U16(record + 8)};
        const std::uint64_t start = storage + std::uint64_t(U16(record + 10));
        if (name.Length == 0 || start < storageStart || start + name.Length > table.Length) {
            continue;
        }
        if (format == 1 && name.Language >= 0x8000 &&
            (name.Language - 0x8000u >= validTags.size() || !validTags[name.Language - 0x8000u])) {
            continue;
        }
        names.Entries.push_back(name);
        names.Starts.push_back(start);
    }
    return names;
}

// UTF-16 big-endian; an odd last byte is dropped.
std::string FromUtf16BigEndian(const unsigned char* bytes, std::size_t length) {
    std::u16string units;
    for (std::size_t i = 0; i + 1 < length; i += 2) {
        units.push_back(char16_t(U16(bytes + i)));
    }
    return codepage::Utf8FromUtf16(units);
}

// Byte for byte as Latin-1, as the face list has always read these names (the Macintosh's own
// Roman set differs from it above 0x7F).
std::string FromLatin1(const unsigned char* bytes, std::size_t length) {
    std::string text;
    for (std::size_t i = 0; i < length; ++i) {
        AppendUtf8(text, bytes[i]);
    }
    return text;
}

} // namespace

std::string TableCutShort(const std::string& path, int faceIndex) {
    FontFile file(path);
    std::uint64_t directory = 0;
    std::optional<Bytes> header = file.Read(0, 12);
    if (header && U32(header->data()) == TagOf("ttcf")) {
        const std::optional<Bytes> offset = std::uint32_t(faceIndex) < U32(header->data() + 8)
                                                ? file.Read(12 + 4 * std::uint64_t(faceIndex), 4)
                                                : std::nullopt;
        header = offset ? file.Read(directory = U32(offset->data()), 12) : std::nullopt;
    }
    const std::uint16_t tables = header ? U16(header->data() + 4) : 0;
    for (std::uint16_t i = 0; i < tables; ++i) {
        const std::optional<Bytes> entry = file.Read(directory + 12 + 16 * std::uint64_t(i), 16);
        if (!entry) {
            return "directory";
        }
        if (std::uint64_t(U32(entry->data() + 8)) + U32(entry->data() + 12) > file.Size()) {
            return std::string(reinterpret_cast<const char*>(entry->data()), 4);
        }
    }
    return {};
}

int ChosenFamilyName(const std::vector<SfntNameEntry>& entries) {
    int windows = -1;
    int mac = -1;
    for (int i = 0; i < int(entries.size()); ++i) {
        const SfntNameEntry& name = entries[size_t(i)];
        if (name.NameId != FamilyNameId) {
            continue;
        }
        if (name.Platform == PlatformWindows &&
            (windows < 0 || entries[size_t(windows)].Length < 2 ||
             name.Language == EnglishUnitedStates)) {
            windows = i;
        } else if (name.Platform == PlatformMacintosh && mac < 0 &&
                   name.Encoding == MacintoshRoman) {
            mac = i;
        }
    }
    if (windows >= 0 && entries[size_t(windows)].Length < 2) {
        windows = -1;
    }
    return windows >= 0 ? windows : mac;
}

std::string FamilyNameText(const SfntNameEntry& entry, const unsigned char* bytes) {
    std::string text = entry.Platform == PlatformWindows ? FromUtf16BigEndian(bytes, entry.Length)
                                                         : FromLatin1(bytes, entry.Length);
    // Found by fuzz_font_scripts: fontconfig takes a name for a C string, so it ends at the first
    // NUL, and a name that went on past it matched no name of fontconfig's.
    text.resize(std::min(text.size(), text.find('\0')));
    return text;
}

std::string ReadSfntFamilyName(const std::string& path, int faceIndex) {
    FontFile file(path);
    const std::optional<std::uint64_t> offsetTable =
        OffsetTableOf(file, std::uint32_t(faceIndex) & 0xFFFF);
    const std::optional<Span> table =
        offsetTable ? FindTable(file, *offsetTable, TagOf("name")) : std::nullopt;
    const std::optional<NameRecords> names = table ? NameRecordsOf(file, *table) : std::nullopt;
    const int chosen = names ? ChosenFamilyName(names->Entries) : -1;
    if (chosen < 0) {
        return {};
    }
    const SfntNameEntry& entry = names->Entries[size_t(chosen)];
    const std::optional<Bytes> text =
        file.Read(table->Offset + names->Starts[size_t(chosen)], entry.Length);
    if (!text) {
        return {};
    }
    return FamilyNameText(entry, text->data());
}

} // namespace gdf::text::engine
