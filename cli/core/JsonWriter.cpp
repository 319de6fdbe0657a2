#include "cli/core/JsonWriter.h"

#include <iterator>
#include <string_view>

namespace gdf::cli {

namespace {

// The length of the well-formed UTF-8 sequence that starts at text[i], or 0 when none does:
// no overlong form, no surrogate, nothing above U+10FFFF.
size_t SequenceLength(std::string_view text, size_t i) {
    const auto byte = [&](size_t k) { return i + k < text.size() ? uint8_t(text[i + k]) : 0; };
    const auto follows = [&](size_t k, uint8_t low = 0x80, uint8_t high = 0xbf) {
        return byte(k) >= low && byte(k) <= high;
    };
    const uint8_t lead = byte(0);
    if (lead < 0x80) {
        return 1;
    }
    if (lead >= 0xc2 && lead <= 0xdf) {
        return follows(1) ? 2 : 0;
    }
    if (lead >= 0xe0 && lead <= 0xef) {
        const uint8_t low = lead == 0xe0 ? 0xa0 : 0x80;
        const uint8_t high = lead == 0xed ? 0x9f : 0xbf;
        return follows(1, low, high) && follows(2) ? 3 : 0;
    }
    if (lead >= 0xf0 && lead <= 0xf4) {
        const uint8_t low = lead == 0xf0 ? 0x90 : 0x80;
        const uint8_t high = lead == 0xf4 ? 0x8f : 0xbf;
        return follows(1, low, high) && follows(2) && follows(3) ? 4 : 0;
    }
    return 0;
}

void WriteAscii(std::string& text, uint8_t c) {
    static constexpr char Hex[] = "0123456789abcdef";
    if (c == '"' || c == '\\') {
        text += {'\\', char(c)};
    } else if (c == '\b') {
        text += "\\b";
    } else if (c == '\f') {
        text += "\\f";
    } else if (c == '\n') {
        text += "\\n";
    } else if (c == '\r') {
        text += "\\r";
    } else if (c == '\t') {
        text += "\\t";
    } else if (c < 0x20) {
        text += {'\\', 'u', '0', '0', Hex[c >> 4], Hex[c & 0xf]};
    } else {
        text += char(c);
    }
}

void WriteString(std::string& text, std::string_view value) {
    text += '"';
    for (size_t i = 0; i < value.size();) {
        const size_t length = SequenceLength(value, i);
        if (length == 0) {
            text += "\xef\xbf\xbd"; // U+FFFD for this one byte; the next may begin a sequence
            ++i;
        } else if (length == 1) {
            WriteAscii(text, uint8_t(value[i++]));
        } else {
            text.append(value.substr(i, length));
            i += length;
        }
    }
    text += '"';
}

} // namespace

std::string TJsonValue::ToIndentedText() const {
    std::string text;
    Write(text, 0);
    text += '\n';
    return text;
}

// The value at the given depth, from where its line has been begun to its last character.
// An empty array or object takes two lines as well.
void TJsonValue::Write(std::string& text, int level) const {
    const std::string indent(4 * size_t(level), ' ');
    const std::string inner = indent + "    ";
    if (const auto* array = std::get_if<TArray>(&FValue)) {
        text += "[\n";
        for (size_t i = 0; i < array->size(); ++i) {
            text += inner;
            (*array)[i].Write(text, level + 1);
            text += i + 1 < array->size() ? ",\n" : "\n";
        }
        text += indent;
        text += ']';
    } else if (const auto* object = std::get_if<TObject>(&FValue)) {
        text += "{\n";
        for (auto it = object->begin(); it != object->end(); ++it) {
            text += inner;
            WriteString(text, it->first);
            text += ": ";
            it->second.Write(text, level + 1);
            text += std::next(it) != object->end() ? ",\n" : "\n";
        }
        text += indent;
        text += '}';
    } else if (const auto* string = std::get_if<std::string>(&FValue)) {
        WriteString(text, *string);
    } else if (const auto* integer = std::get_if<int64_t>(&FValue)) {
        text += std::to_string(*integer);
    } else if (const auto* boolean = std::get_if<bool>(&FValue)) {
        text += *boolean ? "true" : "false";
    } else {
        text += "null";
    }
}

} // namespace gdf::cli
