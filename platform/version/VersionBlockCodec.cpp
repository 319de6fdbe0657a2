/*
 * Serialises a version table into one contiguous byte vector, depth first. Each node is opened
 * with Begin, filled with its value and children, then closed with End, which writes the length
 * that was unknown at the start. Nodes therefore have to be closed innermost first, so that a
 * parent's length covers its children. Text is converted from UTF-8 on the way, and a failed
 * conversion or an oversized node leaves by exception, with no partial block returned.
 */
#include "platform/version/VersionBlockCodec.h"

#include "codepage/Utf8.h"
#include "platform/version/VersionBlockReader.h"

#include <stdexcept>

namespace gdf::platform {

namespace {

constexpr std::uint16_t Text = 1;
constexpr std::uint16_t Binary = 0;
constexpr std::uint32_t FixedFileInfoSignature = 0xFEEF04BD;
constexpr std::size_t FixedFileInfoSize = 52;

class BlockWriter {
public:
    // Returns the node's offset for End; an offset stays valid when the vector reallocates. The
    // root's 15-unit key ends at byte 38, so its value starts at 40.
    std::size_t Begin(std::u16string_view key, std::size_t valueLength, std::uint16_t type) {
        Pad();
        const std::size_t start = FOut.size();
        Put16(0);
        // A length cut short by this cast never gets out: a value that long makes End throw.
        Put16(static_cast<std::uint16_t>(valueLength));
        Put16(type);
        for (char16_t c : key) {
            Put16(c);
        }
        Put16(0);
        Pad();
        return start;
    }

    // Padding is added only by the next Begin, so it counts towards the parent's length but not
    // this node's.
    void End(std::size_t start) {
        const std::size_t length = FOut.size() - start;
        if (length > MaxVersionBlockSize) {
            throw std::length_error("version block larger than 64 KiB");
        }
        FOut[start] = static_cast<std::uint8_t>(length & 0xFF);
        FOut[start + 1] = static_cast<std::uint8_t>(length >> 8);
    }

    void Put16(std::uint16_t v) {
        FOut.push_back(static_cast<std::uint8_t>(v & 0xFF));
        FOut.push_back(static_cast<std::uint8_t>(v >> 8));
    }

    void Put32(std::uint32_t v) {
        Put16(static_cast<std::uint16_t>(v & 0xFFFF));
        Put16(static_cast<std::uint16_t>(v >> 16));
    }

    std::vector<std::uint8_t> Take() { return std::move(FOut); }

private:
    void Pad() {
        while (FOut.size() % 4 != 0) {
            FOut.push_back(0);
        }
    }

    std::vector<std::uint8_t> FOut;
};

std::u16string Utf16(std::string_view text) {
    std::u16string out;
    if (!gdf::codepage::Utf8ToUtf16(text, out)) {
        throw std::invalid_argument("text is not UTF-8");
    }
    return out;
}

} // namespace

std::vector<std::uint8_t> EncodeVersionBlock(const VersionTable& table) {
    BlockWriter w;
    const std::size_t root = w.Begin(u"VS_VERSION_INFO", FixedFileInfoSize, Binary);
    w.Put32(FixedFileInfoSignature);
    w.Put32(0x00010000); // structure version 1.0
    const auto high = [](const std::uint16_t(&v)[4]) { return std::uint32_t{v[0]} << 16 | v[1]; };
    const auto low = [](const std::uint16_t(&v)[4]) { return std::uint32_t{v[2]} << 16 | v[3]; };
    w.Put32(high(table.FileVersion));
    w.Put32(low(table.FileVersion));
    w.Put32(high(table.ProductVersion));
    w.Put32(low(table.ProductVersion));
    w.Put32(table.FileFlagsMask);
    w.Put32(table.FileFlags);
    w.Put32(table.FileOs);
    w.Put32(table.FileType);
    w.Put32(table.FileSubtype);
    w.Put32(0); // no file date
    w.Put32(0);

    if (!table.StringTables.empty()) {
        const std::size_t info = w.Begin(u"StringFileInfo", 0, Text);
        for (const auto& stringTable : table.StringTables) {
            const std::size_t node = w.Begin(Utf16(stringTable.Key), 0, Text);
            for (const auto& [name, value] : stringTable.Strings) {
                const std::u16string text = Utf16(value);
                // Text lengths count UTF-16 units with the zero: "2.1" gives 4, though it takes 8
                // bytes.
                const std::size_t string = w.Begin(Utf16(name), text.size() + 1, Text);
                for (char16_t c : text) {
                    w.Put16(c);
                }
                w.Put16(0);
                w.End(string);
            }
            w.End(node);
        }
        w.End(info);
    }
    if (!table.Translations.empty()) {
        const std::size_t info = w.Begin(u"VarFileInfo", 0, Text);
        // Being binary, this length is in bytes, four per pair.
        const std::size_t var = w.Begin(u"Translation", 4 * table.Translations.size(), Binary);
        for (const auto& [language, codePage] : table.Translations) {
            w.Put16(language);
            w.Put16(codePage);
        }
        w.End(var);
        w.End(info);
    }
    w.End(root);
    return w.Take();
}

} // namespace gdf::platform
