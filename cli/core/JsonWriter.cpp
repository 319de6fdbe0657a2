/*
 * Turns a tree of TJsonValue into indented JSON text. ToIndentedText starts Write at level 0;
 * Write appends to one shared string, picks the form by the type the variant holds and calls
 * itself one level deeper for each element. Strings and object keys both go through WriteString,
 * which decodes them and leaves the ASCII characters to WriteAscii.
 */
#include "cli/core/JsonWriter.h"

#include "codepage/Utf8.h"

#include <iterator>
#include <string_view>

namespace gdf::cli {

namespace {

// Appends one ASCII character, escaped where JSON demands it: the quote, the backslash and
// everything below 0x20. Control characters without a short form get four hex digits, so 0x1f ends
// in 001f.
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

// What is not UTF-8 becomes U+FFFD, so the text is always UTF-8.
void WriteString(std::string& text, std::string_view value) {
    text += '"';
    for (char32_t c : codepage::DecodeUtf8(value)) {
        if (c < 0x80) {
            WriteAscii(text, uint8_t(c));
        } else {
            codepage::AppendUtf8(text, c);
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
            // The comma follows every element but the last, as JSON allows no trailing one.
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
        // What is left is nullptr_t, the variant's first alternative and so what a
        // default-constructed value holds.
        text += "null";
    }
}

} // namespace gdf::cli
