/*
 * Turns a textual version table into the binary node tree of a Windows version resource, and
 * answers path queries on such a block. ParseVersionTable fills a VersionTable, which
 * EncodeVersionBlock writes out through BlockWriter. For reading, FillVersionBuffer copies a block
 * into a buffer of VersionBufferSize bytes and puts the UTF-8 form of its text values behind it;
 * QueryVersionBuffer works on a buffer filled that way. Writer and reader share one node layout: a
 * six-byte header, a zero-terminated UTF-16 key, then the value and the children, each starting on
 * a four-byte boundary.
 */
#include "platform/version/VersionBlock.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <stdexcept>

namespace gdf::platform {

namespace {

// The type number in a node's header. It decides the unit of the value's length and whether
// FillVersionBuffer makes a UTF-8 form of the value.
constexpr std::uint16_t Text = 1;
constexpr std::uint16_t Binary = 0;
// Three 16-bit numbers: the node's length, its value's length and its type.
constexpr std::size_t HeaderSize = 6;
// Must spell the same key that EncodeVersionBlock gives the root, or VersionBlockLength would
// refuse the blocks written here.
constexpr std::string_view RootKey = "VS_VERSION_INFO";

// Put together from single bytes, so the result depends neither on the alignment of p nor on the
// machine's byte order.
std::uint16_t Get16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

// Rounds up to a multiple of four: 13 becomes 16, and 16 stays 16.
std::size_t Align4(std::size_t n) {
    return (n + 3) & ~std::size_t{3};
}

// ---- UTF-8 and UTF-16 ----

void AppendUtf8(std::string& out, char32_t c) {
    // The number of bytes follows from the size of c: U+00E9 takes two, C3 A9, and U+20AC three,
    // E2 82 AC. Surrogates are not checked for here; Utf16ToUtf8 replaces the lone ones before
    // calling.
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | c >> 6);
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | c >> 12);
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | c >> 18);
        out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Little-endian UTF-16 up to the first zero unit or the end; a surrogate without its partner
// becomes U+FFFD. At most three bytes come out per unit.
std::string Utf16ToUtf8(std::span<const std::uint8_t> bytes) {
    std::string out;
    // An odd last byte is left out.
    const std::size_t units = bytes.size() / 2;
    for (std::size_t i = 0; i < units; ++i) {
        const char32_t u = Get16(&bytes[2 * i]);
        if (u == 0)
            break;
        // A high surrogate needs a following unit to pair with. If that unit is no low surrogate,
        // only the high one is replaced, and the next round reads the unit on its own.
        if (u >= 0xD800 && u < 0xDC00 && i + 1 < units) {
            const char32_t low = Get16(&bytes[2 * i + 2]);
            if (low >= 0xDC00 && low < 0xE000) {
                // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600. The extra step of i
                // skips the low half.
                AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
                ++i;
                continue;
            }
        }
        AppendUtf8(out, u >= 0xD800 && u < 0xE000 ? 0xFFFD : u);
    }
    return out;
}

// Strict decoder: the first byte tells how many continuation bytes follow, and anything malformed
// ends the conversion with false. In that case `out` holds the part converted so far and is not to
// be used.
bool Utf8ToUtf16(std::string_view text, std::u16string& out) {
    out.clear();
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        std::size_t extra = 0;
        char32_t c = 0;
        if (b < 0x80) {
            c = b;
        } else if ((b & 0xE0) == 0xC0) {
            extra = 1;
            c = b & 0x1F;
        } else if ((b & 0xF0) == 0xE0) {
            extra = 2;
            c = b & 0x0F;
        } else if ((b & 0xF8) == 0xF0) {
            extra = 3;
            c = b & 0x07;
        } else {
            return false;
        }
        // The sequence takes extra + 1 bytes. This check keeps the loop below from reading past
        // the end of a text cut off inside a character.
        if (text.size() - i <= extra)
            return false;
        for (std::size_t k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            c = c << 6 | (next & 0x3F);
        }
        constexpr char32_t Smallest[] = {0, 0x80, 0x800, 0x10000};
        // Refuses overlong forms, surrogates and values beyond Unicode. C0 80, for example,
        // decodes to 0 with one extra byte, which is below the 0x80 that a two-byte form has to
        // reach.
        if (c < Smallest[extra] || c > 0x10FFFF || (c >= 0xD800 && c < 0xE000))
            return false;
        if (c >= 0x10000) {
            // Splits the code point into a surrogate pair: U+1F600 less 0x10000 is 0xF600, whose
            // upper ten bits, 0x3D, give D83D and whose lower ten, 0x200, give DE00.
            out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
        i += extra + 1;
    }
    return true;
}

// Folds A to Z only and ignores the locale. The bytes of longer UTF-8 characters pass unchanged,
// so those characters have to match exactly.
char FoldAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return FoldAscii(x) == FoldAscii(y);
           });
}

// ---- Reading nodes ----

// One node, every range checked to lie inside its node and the node inside its parent.
struct Node {
    std::size_t begin = 0;
    std::size_t end = 0;
    std::size_t keyBegin = 0;
    std::size_t keyEnd = 0; // before the terminating zero
    std::uint16_t type = 0;
    std::size_t valueBegin = 0;
    std::size_t valueSize = 0;
    std::size_t childrenBegin = 0;
};

// The node at `at`, which must end by `limit`. A node whose length is too short for its
// header or runs past its parent, or whose key is not terminated inside it, is not read.
bool ReadNode(std::span<const std::uint8_t> block, std::size_t at, std::size_t limit, Node& node) {
    if (limit > block.size() || at > limit || limit - at < HeaderSize)
        return false;
    const std::size_t length = Get16(&block[at]);
    if (length < HeaderSize || length > limit - at)
        return false;
    node.begin = at;
    node.end = at + length;
    const std::size_t valueLength = Get16(&block[at + 2]);
    node.type = Get16(&block[at + 4]);

    std::size_t p = at + HeaderSize;
    node.keyBegin = p;
    for (;; p += 2) {
        // p moves on by two only after two bytes were found left, so it stays at or before
        // node.end and the subtraction cannot wrap.
        if (node.end - p < 2)
            return false;
        if (Get16(&block[p]) == 0)
            break;
    }
    node.keyEnd = p;
    // Offsets are aligned from the start of the block, which starts on a 32-bit boundary.
    node.valueBegin = std::min(Align4(p + 2), node.end);
    // A text value's length counts UTF-16 units, a binary value's bytes.
    const std::size_t valueBytes = node.type == Text ? valueLength * 2 : valueLength;
    // A value length that reaches past the node is cut to what the node holds; the node is still
    // read. Without the cut, a reader of the value could leave the block.
    node.valueSize = std::min(valueBytes, node.end - node.valueBegin);
    // Children start on the next four-byte boundary after the value. For a node without children
    // this is node.end or padding before it.
    node.childrenBegin = std::min(Align4(node.valueBegin + node.valueSize), node.end);
    return true;
}

// Calls visit(child) for each child of `parent`, in order, until it returns false.
template <typename Visit>
void ForEachChild(std::span<const std::uint8_t> block, const Node& parent, Visit visit) {
    for (std::size_t at = parent.childrenBegin; at < parent.end;) {
        Node child;
        if (!ReadNode(block, at, parent.end, child) || !visit(child))
            return;
        // A node's length leaves out the padding after it, so the next sibling is at the aligned
        // end. ReadNode accepts no length below HeaderSize, so each step moves forward and the
        // loop ends.
        at = Align4(child.end);
    }
}

std::string KeyOf(std::span<const std::uint8_t> block, const Node& node) {
    return Utf16ToUtf8(block.subspan(node.keyBegin, node.keyEnd - node.keyBegin));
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
    // For a block of 100 bytes this is 100 + 150 + 4 = 254.
    return Align4(blockLength) + Align4(blockLength) / 2 * 3 + 4;
}

// ---- Writing ----

class BlockWriter {
public:
    // Starts a node and returns its position, which End needs. The length is written as zero,
    // being unknown until the value and children are out. The caller then writes the value, whose
    // length it states here in advance: UTF-16 units for Text, bytes for Binary.
    std::size_t Begin(std::u16string_view key, std::size_t valueLength, std::uint16_t type) {
        // Padding goes in before a node, not after the previous one, so that it counts in the
        // parent's length but not in the sibling's. A node of 18 bytes at 0 keeps the length 18,
        // and its sibling starts at 20.
        Pad();
        const std::size_t start = FOut.size();
        Put16(0);
        Put16(static_cast<std::uint16_t>(valueLength));
        Put16(type);
        for (char16_t c : key)
            Put16(c);
        Put16(0);
        Pad();
        return start;
    }

    // Fills in the length Begin left open, measured up to the current end of the output. Nested
    // nodes must therefore be ended from the inside out, and a node before its next sibling
    // begins.
    void End(std::size_t start) {
        const std::size_t length = FOut.size() - start;
        // The length field has only 16 bits, so a larger node is refused instead of being stored
        // with a truncated length.
        if (length > MaxVersionBlockSize)
            throw std::length_error("version block larger than 64 KiB");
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
        while (FOut.size() % 4 != 0)
            FOut.push_back(0);
    }

    std::vector<std::uint8_t> FOut;
};

// Throws for malformed text. Names and values that went through ParseVersionTable were already
// checked there; a VersionTable filled some other way can still end up here.
std::u16string Utf16(std::string_view text) {
    std::u16string out;
    if (!Utf8ToUtf16(text, out))
        throw std::invalid_argument("text is not UTF-8");
    return out;
}

// ---- Parsing the table ----

std::string_view Trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    const auto last = s.find_last_not_of(" \t");
    return s.substr(first, last - first + 1);
}

// Reads a whole unsigned number, decimal or with 0x in front: "0x3F" is 63, while "010" is ten. A
// sign, trailing characters or a value over 32 bits make it fail, as does "0x" alone, which is
// read as decimal and stops at the x.
bool ParseNumber(std::string_view s, std::uint32_t& value) {
    int base = 10;
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        s.remove_prefix(2);
        base = 16;
    }
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value, base);
    return !s.empty() && ec == std::errc{} && end == s.data() + s.size();
}

bool Parse16(std::string_view s, std::uint16_t& value) {
    std::uint32_t n = 0;
    if (!ParseNumber(Trim(s), n) || n > 0xFFFF)
        return false;
    value = static_cast<std::uint16_t>(n);
    return true;
}

bool ParseVersion(std::string_view s, std::uint16_t (&parts)[4]) {
    for (int i = 0; i < 4; ++i) {
        const auto dot = s.find('.');
        // The first three parts must be followed by a dot and the last must not, so "1.2.3" and
        // "1.2.3.4.5" both fail.
        if ((i < 3) != (dot != std::string_view::npos))
            return false;
        if (!Parse16(s.substr(0, dot), parts[i]))
            return false;
        s = i < 3 ? s.substr(dot + 1) : std::string_view{};
    }
    return true;
}

// Reads numbers separated by blanks and joins them two by two, so "0x409 1200" gives the single
// pair (0x409, 1200). An empty list or an odd count fails. Pairs are appended only after the whole
// text was read, so a failure leaves `out` as it was.
bool ParseTranslations(std::string_view s,
                       std::vector<std::pair<std::uint16_t, std::uint16_t>>& out) {
    std::vector<std::uint16_t> numbers;
    for (s = Trim(s); !s.empty(); s = Trim(s)) {
        const auto space = s.find_first_of(" \t");
        std::uint16_t n = 0;
        if (!Parse16(s.substr(0, space), n))
            return false;
        numbers.push_back(n);
        s = space == std::string_view::npos ? std::string_view{} : s.substr(space);
    }
    if (numbers.empty() || numbers.size() % 2 != 0)
        return false;
    for (std::size_t i = 0; i < numbers.size(); i += 2)
        out.emplace_back(numbers[i], numbers[i + 1]);
    return true;
}

bool IsTableKey(std::string_view s) {
    return s.size() == 8 && std::all_of(s.begin(), s.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
           });
}

} // namespace

// Reads the table line by line. Numeric fields come first; after the first "[xxxxxxxx]" line each
// Name=Value belongs to the latest string table, even if its name is that of a field. Blank lines
// and lines starting with '#' are skipped but counted for the messages. On failure `error` tells
// why, and `table` keeps what was read before.
bool ParseVersionTable(std::string_view text, VersionTable& table, std::string& error) {
    table = {};
    // The order matters: a name's index here selects the case in the switch below, and the check
    // for missing fields leaves out the last entry.
    constexpr std::string_view Fields[] = {"FileVersion", "ProductVersion", "FileFlagsMask",
                                           "FileFlags",   "FileOS",         "FileType",
                                           "FileSubtype", "Translation"};
    bool seen[std::size(Fields)] = {};
    int lineNumber = 0;
    const auto fail = [&](std::string_view why) {
        error = "line " + std::to_string(lineNumber) + ": " + std::string(why);
        return false;
    };

    while (!text.empty()) {
        ++lineNumber;
        const auto newline = text.find('\n');
        std::string_view line = text.substr(0, newline);
        text = newline == std::string_view::npos ? std::string_view{} : text.substr(newline + 1);
        // Accepts CR LF line endings; otherwise the CR would become part of a string's value.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (Trim(line).empty() || Trim(line).front() == '#')
            continue;

        if (Trim(line).front() == '[') {
            const std::string_view header = Trim(line);
            // For a lone "[" the count wraps to a huge number, which substr cuts to the text left,
            // so the key is empty and the line is refused below.
            const std::string_view key = header.substr(1, header.size() - 2);
            if (header.back() != ']' || !IsTableKey(key))
                return fail("a string table is named by eight hex digits in brackets");
            table.stringTables.push_back({std::string(key), {}});
            continue;
        }

        const auto equals = line.find('=');
        if (equals == std::string_view::npos)
            return fail("expected Name=Value");
        const std::string_view name = Trim(line.substr(0, equals));
        // Not trimmed, because blanks in a string table's value are kept. The numeric fields trim
        // it themselves.
        const std::string_view value = line.substr(equals + 1);
        if (name.empty())
            return fail("empty name");
        std::u16string scratch;
        // Only the verdict is used. It reports bad text with its line number here, before Utf16
        // would throw on it during encoding.
        if (!Utf8ToUtf16(name, scratch) || !Utf8ToUtf16(value, scratch))
            return fail("text is not UTF-8");

        if (!table.stringTables.empty()) {
            auto& strings = table.stringTables.back().strings;
            if (std::any_of(strings.begin(), strings.end(),
                            [name](const auto& s) { return s.first == name; }))
                return fail("name given twice in one string table");
            strings.emplace_back(std::string(name), std::string(value));
            continue;
        }

        const auto field = std::find(std::begin(Fields), std::end(Fields), name);
        if (field == std::end(Fields))
            return fail("unknown field '" + std::string(name) + "'");
        const auto index = static_cast<std::size_t>(field - std::begin(Fields));
        if (seen[index])
            return fail("field given twice");
        seen[index] = true;
        bool ok = false;
        switch (index) {
        case 0:
            ok = ParseVersion(Trim(value), table.fileVersion);
            break;
        case 1:
            ok = ParseVersion(Trim(value), table.productVersion);
            break;
        case 2:
            ok = ParseNumber(Trim(value), table.fileFlagsMask);
            break;
        case 3:
            ok = ParseNumber(Trim(value), table.fileFlags);
            break;
        case 4:
            ok = ParseNumber(Trim(value), table.fileOS);
            break;
        case 5:
            ok = ParseNumber(Trim(value), table.fileType);
            break;
        case 6:
            ok = ParseNumber(Trim(value), table.fileSubtype);
            break;
        default:
            ok = ParseTranslations(value, table.translations);
            break;
        }
        if (!ok)
            return fail("bad value for " + std::string(name));
    }

    // Translation may be left out; the numeric fields may not.
    for (std::size_t i = 0; i + 1 < std::size(Fields); ++i) {
        // This concerns the text as a whole, so the message carries no line number.
        if (!seen[i]) {
            error = "missing field " + std::string(Fields[i]);
            return false;
        }
    }
    return true;
}

// Writes the tree depth first: the root with its fixed numbers, then StringFileInfo with a node
// per string table and per string, then VarFileInfo with the translations. An empty list leaves
// its branch out. Throws when a text is not UTF-8 or a node becomes too long.
std::vector<std::uint8_t> EncodeVersionBlock(const VersionTable& table) {
    BlockWriter w;
    // FixedFileInfoSize has to equal what the thirteen Put32 calls below write, 52 bytes, because
    // readers find the children by it.
    const std::size_t root = w.Begin(u"VS_VERSION_INFO", FixedFileInfoSize, Binary);
    w.Put32(FixedFileInfoSignature);
    w.Put32(0x00010000); // structure version 1.0
    const auto high = [](const std::uint16_t(&v)[4]) { return std::uint32_t{v[0]} << 16 | v[1]; };
    const auto low = [](const std::uint16_t(&v)[4]) { return std::uint32_t{v[2]} << 16 | v[3]; };
    w.Put32(high(table.fileVersion));
    w.Put32(low(table.fileVersion));
    w.Put32(high(table.productVersion));
    w.Put32(low(table.productVersion));
    w.Put32(table.fileFlagsMask);
    w.Put32(table.fileFlags);
    w.Put32(table.fileOS);
    w.Put32(table.fileType);
    w.Put32(table.fileSubtype);
    w.Put32(0); // no file date
    w.Put32(0);

    if (!table.stringTables.empty()) {
        const std::size_t info = w.Begin(u"StringFileInfo", 0, Text);
        for (const auto& stringTable : table.stringTables) {
            const std::size_t node = w.Begin(Utf16(stringTable.key), 0, Text);
            for (const auto& [name, value] : stringTable.strings) {
                const std::u16string text = Utf16(value);
                // The length counts UTF-16 units and includes the terminating zero written after
                // the text.
                const std::size_t string = w.Begin(Utf16(name), text.size() + 1, Text);
                for (char16_t c : text)
                    w.Put16(c);
                w.Put16(0);
                w.End(string);
            }
            w.End(node);
        }
        w.End(info);
    }
    if (!table.translations.empty()) {
        const std::size_t info = w.Begin(u"VarFileInfo", 0, Text);
        // A binary value, so its length is in bytes: two 16-bit numbers for each pair.
        const std::size_t var = w.Begin(u"Translation", 4 * table.translations.size(), Binary);
        for (const auto& [language, codePage] : table.translations) {
            w.Put16(language);
            w.Put16(codePage);
        }
        w.End(var);
        w.End(info);
    }
    w.End(root);
    return w.Take();
}

// Returns the length the root node states, or 0 if the bytes do not begin with a version block.
// Bytes after the block are allowed and not counted, so a caller can pass a larger range.
std::size_t VersionBlockLength(std::span<const std::uint8_t> bytes) {
    bytes = bytes.first(std::min(bytes.size(), MaxVersionBlockSize));
    Node root;
    if (!ReadNode(bytes, 0, bytes.size(), root) || KeyOf(bytes, root) != RootKey)
        return 0;
    return root.end;
}

// The size a buffer needs for FillVersionBuffer, or 0 when there is no valid block. Both use the
// same length and formula, so a buffer of this size is accepted.
std::size_t VersionBufferSize(std::span<const std::uint8_t> block) {
    const std::size_t length = VersionBlockLength(block);
    return length == 0 ? 0 : BufferSizeFor(length);
}

// Lays the buffer out as the block itself followed by an area for the UTF-8 texts, placed by
// Utf8Offset. On false the buffer is untouched.
bool FillVersionBuffer(std::span<const std::uint8_t> block, std::span<std::uint8_t> buffer) {
    const std::size_t length = VersionBlockLength(block);
    if (length == 0 || buffer.size() < BufferSizeFor(length))
        return false;
    block = block.first(length);
    // Must come before the texts are copied: they are stored without a terminator and rely on the
    // zeros around them.
    std::fill(buffer.begin(), buffer.end(), std::uint8_t{0});
    std::copy(block.begin(), block.end(), buffer.begin());

    // Every text value gets its UTF-8 form now, so that queries only read.
    Node root;
    // Cannot fail, as VersionBlockLength has just read the same node within the same bounds.
    ReadNode(block, 0, length, root);
    // A list of nodes still to visit replaces recursion, so deep nesting does not use up the call
    // stack. The order of visits does not matter, since each text has its own place.
    std::vector<Node> pending{root};
    while (!pending.empty()) {
        const Node node = pending.back();
        pending.pop_back();
        if (node.type == Text) {
            const std::string text = Utf16ToUtf8(block.subspan(node.valueBegin, node.valueSize));
            std::memcpy(&buffer[Utf8Offset(length, node.valueBegin)], text.data(), text.size());
        }
        ForEachChild(block, node, [&pending](const Node& child) {
            pending.push_back(child);
            return true;
        });
    }
    return true;
}

// Follows a path such as "\StringFileInfo\040904B0\FileVersion" from the root, one key per level
// and regardless of ASCII case. The result points into the buffer, which must outlive it. For
// text, *length counts UTF-8 bytes with the terminating zero; for binary values, bytes. On false
// neither output is written.
bool QueryVersionBuffer(const void* buffer, std::string_view path, const void** value,
                        std::uint32_t* length) {
    if (buffer == nullptr || value == nullptr || length == nullptr)
        return false;
    const auto* bytes = static_cast<const std::uint8_t*>(buffer);
    // The buffer is one FillVersionBuffer made: its first node's length is the block's.
    const std::span<const std::uint8_t> block(bytes, Get16(bytes));
    Node node;
    if (!ReadNode(block, 0, block.size(), node))
        return false;

    while (!path.empty()) {
        const auto slash = path.find('\\');
        const std::string_view key = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Leading, doubled and trailing backslashes are skipped, so "\" alone stays at the root
        // and gives its fixed numbers.
        if (key.empty())
            continue;
        bool found = false;
        ForEachChild(block, node, [&](const Node& child) {
            // ForEachChild holds `node` by reference as the parent, so assigning the match changes
            // the parent during the walk. Returning false right after ends the walk before it is
            // used again.
            found = EqualIgnoringAsciiCase(KeyOf(block, child), key);
            if (found)
                node = child;
            return !found;
        });
        if (!found)
            return false;
    }

    // The place is computed with the same block length and offset that FillVersionBuffer used. A
    // text node without a value finds zeros there and gives an empty string of length 1.
    if (node.type == Text) {
        const auto* text =
            reinterpret_cast<const char*>(bytes + Utf8Offset(block.size(), node.valueBegin));
        *value = text;
        *length = static_cast<std::uint32_t>(std::strlen(text) + 1);
    } else {
        *value = bytes + node.valueBegin;
        *length = static_cast<std::uint32_t>(node.valueSize);
    }
    return true;
}

} // namespace gdf::platform
