#include "platform/version/VersionBlockReader.h"

#include "codepage/Ascii.h"
#include "codepage/Utf8.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace gdf::platform {

namespace {

constexpr std::uint16_t Text = 1;
constexpr std::size_t HeaderSize = 6;
constexpr std::string_view RootKey = "VS_VERSION_INFO";

std::uint16_t Get16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

std::size_t Align4(std::size_t n) {
    return (n + 3) & ~std::size_t{3};
}

// Little-endian UTF-16 up to the first zero unit or the end; a surrogate without its partner
// becomes U+FFFD. At most three bytes come out per unit.
std::string Utf16ToUtf8(std::span<const std::uint8_t> bytes) {
    std::u16string units;
    for (std::size_t i = 0; i + 1 < bytes.size() && Get16(&bytes[i]) != 0; i += 2) {
        units.push_back(char16_t(Get16(&bytes[i])));
    }
    return codepage::Utf8FromUtf16(units);
}

// One node, every range checked to lie inside its node and the node inside its parent.
struct Node {
    std::size_t Begin = 0;
    std::size_t End = 0;
    std::size_t KeyBegin = 0;
    std::size_t KeyEnd = 0; // before the terminating zero
    std::uint16_t Type = 0;
    std::size_t ValueBegin = 0;
    std::size_t ValueSize = 0;
    std::size_t ChildrenBegin = 0;
};

// The node at `at`, which must end by `limit`. A node whose length is too short for its
// header or runs past its parent, or whose key is not terminated inside it, is not read.
bool ReadNode(std::span<const std::uint8_t> block, std::size_t at, std::size_t limit, Node& node) {
    if (limit > block.size() || at > limit || limit - at < HeaderSize) {
        return false;
    }
    const std::size_t length = Get16(&block[at]);
    if (length < HeaderSize || length > limit - at) {
        return false;
    }
    node.Begin = at;
    node.End = at + length;
    const std::size_t valueLength = Get16(&block[at + 2]);
    node.Type = Get16(&block[at + 4]);

    std::size_t p = at + HeaderSize;
    node.KeyBegin = p;
    for (;; p += 2) {
        if (node.End - p < 2) {
            return false;
        }
        if (Get16(&block[p]) == 0) {
            break;
        }
    }
    node.KeyEnd = p;
    // Offsets are aligned from the start of the block, which starts on a 32-bit boundary.
    node.ValueBegin = std::min(Align4(p + 2), node.End);
    // A text value's length counts UTF-16 units, a binary value's bytes.
    const std::size_t valueBytes = node.Type == Text ? valueLength * 2 : valueLength;
    node.ValueSize = std::min(valueBytes, node.End - node.ValueBegin);
    node.ChildrenBegin = std::min(Align4(node.ValueBegin + node.ValueSize), node.End);
    return true;
}

// Calls visit(child) for each child of `parent`, in order, until it returns false.
template <typename Visit>
void ForEachChild(std::span<const std::uint8_t> block, const Node& parent, Visit visit) {
    for (std::size_t at = parent.ChildrenBegin; at < parent.End;) {
        Node child;
        if (!ReadNode(block, at, parent.End, child) || !visit(child)) {
            return;
        }
        at = Align4(child.End);
    }
}

std::string KeyOf(std::span<const std::uint8_t> block, const Node& node) {
    return Utf16ToUtf8(block.subspan(node.KeyBegin, node.KeyEnd - node.KeyBegin));
}

// Where the UTF-8 form of the text value at `valueBegin` goes in the query buffer. Values
// are at least eight bytes (a header and a key's terminator) apart, and UTF-8 needs at most
// three bytes per UTF-16 unit plus a zero, so the places of two values never overlap.
std::size_t Utf8Offset(std::size_t blockLength, std::size_t valueBegin) {
    return Align4(blockLength) + valueBegin / 2 * 3;
}

// The UTF-8 of the last value ends at most one byte past 3/2 of the block; the rest of the
// four bytes added stays zero and ends any value read as text.
std::size_t BufferSizeFor(std::size_t blockLength) {
    return Align4(blockLength) + Align4(blockLength) / 2 * 3 + 4;
}

} // namespace

std::size_t VersionBlockLength(std::span<const std::uint8_t> bytes) {
    bytes = bytes.first(std::min(bytes.size(), MaxVersionBlockSize));
    Node root;
    if (!ReadNode(bytes, 0, bytes.size(), root) || KeyOf(bytes, root) != RootKey) {
        return 0;
    }
    return root.End;
}

std::size_t VersionBufferSize(std::span<const std::uint8_t> block) {
    const std::size_t length = VersionBlockLength(block);
    return length == 0 ? 0 : BufferSizeFor(length);
}

bool FillVersionBuffer(std::span<const std::uint8_t> block, std::span<std::uint8_t> buffer) {
    const std::size_t length = VersionBlockLength(block);
    if (length == 0 || buffer.size() < BufferSizeFor(length)) {
        return false;
    }
    block = block.first(length);
    std::fill(buffer.begin(), buffer.end(), std::uint8_t{0});
    std::copy(block.begin(), block.end(), buffer.begin());

    // Every text value gets its UTF-8 form now, so that queries only read.
    Node root;
    ReadNode(block, 0, length, root);
    std::vector<Node> pending{root};
    while (!pending.empty()) {
        const Node node = pending.back();
        pending.pop_back();
        if (node.Type == Text) {
            const std::string text = Utf16ToUtf8(block.subspan(node.ValueBegin, node.ValueSize));
            std::memcpy(&buffer[Utf8Offset(length, node.ValueBegin)], text.data(), text.size());
        }
        ForEachChild(block, node, [&pending](const Node& child) {
            pending.push_back(child);
            return true;
        });
    }
    return true;
}

bool QueryVersionBuffer(const void* buffer, std::string_view path, const void** value,
                        std::uint32_t* length) {
    if (buffer == nullptr || value == nullptr || length == nullptr) {
        return false;
    }
    const auto* bytes = static_cast<const std::uint8_t*>(buffer);
    // The buffer is one FillVersionBuffer made: its first node's length is the block's.
    const std::span<const std::uint8_t> block(bytes, Get16(bytes));
    Node node;
    if (!ReadNode(block, 0, block.size(), node)) {
        return false;
    }

    while (!path.empty()) {
        const auto slash = path.find('\\');
        const std::string_view key = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (key.empty()) {
            continue;
        }
        bool found = false;
        ForEachChild(block, node, [&](const Node& child) {
            found = codepage::EqualIgnoringAsciiCase(KeyOf(block, child), key);
            if (found) {
                node = child;
            }
            return !found;
        });
        if (!found) {
            return false;
        }
    }

    if (node.Type == Text) {
        const auto* text =
            reinterpret_cast<const char*>(bytes + Utf8Offset(block.size(), node.ValueBegin));
        *value = text;
        *length = static_cast<std::uint32_t>(std::strlen(text) + 1);
    } else {
        *value = bytes + node.ValueBegin;
        *length = static_cast<std::uint32_t>(node.ValueSize);
    }
    return true;
}

} // namespace gdf::platform
