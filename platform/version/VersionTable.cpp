/*
 * Turns the text form of a version resource into a VersionTable, line by line in a single pass.
 * Lines before the first bracketed header are looked up in Fields, whose entries parse the value
 * straight into the table; once a header has opened a string table, later Name=Value lines are
 * stored as strings of the newest one. The small parsers reject by returning false, and
 * ParseVersionTable turns the first rejection into a message and stops. Required fields are
 * checked after the last line.
 */
#include "platform/version/VersionTable.h"

#include "codepage/Utf8.h"

#include <algorithm>
#include <charconv>

namespace gdf::platform {

namespace {

std::string_view Trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = s.find_last_not_of(" \t");
    return s.substr(first, last - first + 1);
}

// Takes the whole of s or fails: a sign, trailing characters or a value over 32 bits is refused.
// "0x3F" gives 63, while "0x" alone stays decimal and fails at the x.
bool ParseNumber(std::string_view s, std::uint32_t& value) {
    int base = 10;
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        s.remove_prefix(2);
        base = 16;
    }
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value, base);
    return !s.empty() && ec == std::errc{} && end == s.data() + s.size();
}

// Goes through 32 bits so that 65536 is refused instead of wrapping to 0.
bool Parse16(std::string_view s, std::uint16_t& value) {
    std::uint32_t n = 0;
    if (!ParseNumber(Trim(s), n) || n > 0xFFFF) {
        return false;
    }
    value = static_cast<std::uint16_t>(n);
    return true;
}

bool ParseVersion(std::string_view s, std::uint16_t (&parts)[4]) {
    for (int i = 0; i < 4; ++i) {
        const auto dot = s.find('.');
        // The first three parts must be followed by a dot and the fourth must not, so "2.1.1"
        // fails at the third part and "2.1.1.1.1" at the fourth.
        if ((i < 3) != (dot != std::string_view::npos)) {
            return false;
        }
        if (!Parse16(s.substr(0, dot), parts[i])) {
            return false;
        }
        s = i < 3 ? s.substr(dot + 1) : std::string_view{};
    }
    return true;
}

// Collects all the numbers before pairing them, so a bad or odd list leaves out untouched; "0x0409
// 0x04E4" becomes the one pair (1033, 1252).
bool ParseTranslations(std::string_view s,
                       std::vector<std::pair<std::uint16_t, std::uint16_t>>& out) {
    std::vector<std::uint16_t> numbers;
    for (s = Trim(s); !s.empty(); s = Trim(s)) {
        const auto space = s.find_first_of(" \t");
        std::uint16_t n = 0;
        if (!Parse16(s.substr(0, space), n)) {
            return false;
        }
        numbers.push_back(n);
        s = space == std::string_view::npos ? std::string_view{} : s.substr(space);
    }
    if (numbers.empty() || numbers.size() % 2 != 0) {
        return false;
    }
    for (std::size_t i = 0; i < numbers.size(); i += 2) {
        out.emplace_back(numbers[i], numbers[i + 1]);
    }
    return true;
}

bool IsTableKey(std::string_view s) {
    return s.size() == 8 && std::all_of(s.begin(), s.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
           });
}

// The fields before the first string table: each one's name, how its value is read, and
// whether it must be given. Translation may be left out; the numeric fields may not.
struct Field {
    std::string_view Name;
    bool (*Parse)(std::string_view value, VersionTable& table);
    bool Required;
};

// The position of an entry here is also its index in the seen array of ParseVersionTable.
constexpr Field Fields[] = {
    {"FileVersion",
     [](std::string_view v, VersionTable& t) { return ParseVersion(Trim(v), t.FileVersion); },
     true},
    {"ProductVersion",
     [](std::string_view v, VersionTable& t) { return ParseVersion(Trim(v), t.ProductVersion); },
     true},
    {"FileFlagsMask",
     [](std::string_view v, VersionTable& t) { return ParseNumber(Trim(v), t.FileFlagsMask); },
     true},
    {"FileFlags",
     [](std::string_view v, VersionTable& t) { return ParseNumber(Trim(v), t.FileFlags); }, true},
    {"FileOS", [](std::string_view v, VersionTable& t) { return ParseNumber(Trim(v), t.FileOs); },
     true},
    {"FileType",
     [](std::string_view v, VersionTable& t) { return ParseNumber(Trim(v), t.FileType); }, true},
    {"FileSubtype",
     [](std::string_view v, VersionTable& t) { return ParseNumber(Trim(v), t.FileSubtype); }, true},
    {"Translation",
     [](std::string_view v, VersionTable& t) { return ParseTranslations(v, t.Translations); },
     false},
};

} // namespace

bool ParseVersionTable(std::string_view text, VersionTable& table, std::string& error) {
    // Filled as lines are read, so after a failure the table may hold part of the text.
    table = {};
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
        if (!line.empty() && line.back() == '\r') {
            // Without this, a string value from text with CRLF line ends would keep the carriage
            // return.
            line.remove_suffix(1);
        }
        if (Trim(line).empty() || Trim(line).front() == '#') {
            continue;
        }

        if (Trim(line).front() == '[') {
            const std::string_view header = Trim(line);
            // For a lone "[" the length wraps round to npos and the key is empty; the test for the
            // closing bracket then refuses it.
            const std::string_view key = header.substr(1, header.size() - 2);
            if (header.back() != ']' || !IsTableKey(key)) {
                return fail("a string table is named by eight hex digits in brackets");
            }
            table.StringTables.push_back({std::string(key), {}});
            continue;
        }

        const auto equals = line.find('=');
        if (equals == std::string_view::npos) {
            return fail("expected Name=Value");
        }
        const std::string_view name = Trim(line.substr(0, equals));
        // Split at the first equals sign, so a value may hold more of them. It is left untrimmed:
        // strings keep their blanks, and the numeric parsers trim for themselves.
        const std::string_view value = line.substr(equals + 1);
        if (name.empty()) {
            return fail("empty name");
        }
        // The conversion only tests the encoding; its result is not used.
        std::u16string scratch;
        if (!gdf::codepage::Utf8ToUtf16(name, scratch) ||
            !gdf::codepage::Utf8ToUtf16(value, scratch)) {
            return fail("text is not UTF-8");
        }

        // After a header even a line such as FileType=1 is a string, so the numeric fields have to
        // come first.
        if (!table.StringTables.empty()) {
            auto& strings = table.StringTables.back().Strings;
            if (std::any_of(strings.begin(), strings.end(),
                            [name](const auto& s) { return s.first == name; })) {
                return fail("name given twice in one string table");
            }
            strings.emplace_back(std::string(name), std::string(value));
            continue;
        }

        const auto field = std::find_if(std::begin(Fields), std::end(Fields),
                                        [name](const Field& f) { return f.Name == name; });
        if (field == std::end(Fields)) {
            return fail("unknown field '" + std::string(name) + "'");
        }
        const auto index = static_cast<std::size_t>(field - std::begin(Fields));
        if (seen[index]) {
            return fail("field given twice");
        }
        seen[index] = true;
        const bool ok = field->Parse(value, table);
        if (!ok) {
            return fail("bad value for " + std::string(name));
        }
    }

    // Empty text gets here too and fails on FileVersion, the first required entry.
    for (std::size_t i = 0; i < std::size(Fields); ++i) {
        if (Fields[i].Required && !seen[i]) {
            error = "missing field " + std::string(Fields[i].Name);
            return false;
        }
    }
    return true;
}

} // namespace gdf::platform
