#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace gdf::cli {

// A JSON value as gdfont's reports need it: null, a boolean, an integer, a string, an array
// or an object. Strings are bytes; whatever in them is not UTF-8 is written as U+FFFD.
class TJsonValue {
public:
    using TArray = std::vector<TJsonValue>;
    // Sorted by key, byte by byte, and so written.
    using TObject = std::map<std::string, TJsonValue>;

    TJsonValue() = default; // null
    TJsonValue(bool value) : FValue(value) {}
    TJsonValue(int value) : FValue(int64_t{value}) {}
    TJsonValue(int64_t value) : FValue(value) {}
    TJsonValue(const char* value) : FValue(std::string(value)) {}
    TJsonValue(std::string value) : FValue(std::move(value)) {}
    TJsonValue(TArray value) : FValue(std::move(value)) {}
    TJsonValue(TObject value) : FValue(std::move(value)) {}

    // The value as text, four spaces to a level, each element on a line of its own, and a
    // newline at the end.
    std::string ToIndentedText() const;

private:
    void Write(std::string& text, int level) const;

    std::variant<std::nullptr_t, bool, int64_t, std::string, TArray, TObject> FValue;
};

} // namespace gdf::cli
