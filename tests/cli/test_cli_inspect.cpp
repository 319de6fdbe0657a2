#include "ChildProgram.h"
#include "CliTestSupport.h"
#include "FileFixtures.h"
#include "PhpGd.h"
#include "TestStrings.h"

#include "gdfont/TGdFontWriter.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace gdf::gdfont;
using nlohmann::json;

namespace {

using Header = std::array<int, 4>; // nchars, offset, w, h

int Swapped(int value) {
    return int(__builtin_bswap32(uint32_t(value)));
}

// Writes the header (byte-swapped when asked) and then cellBytes bytes of Pattern cells,
// so that the body can fall short of the header or run past it.
void WriteSample(const std::string& path, const Header& header, int64_t cellBytes, bool bigEndian) {
    const int nchars = header[0], offset = header[1], w = header[2], h = header[3];
    TGdFontWriter writer(path);
    if (bigEndian) {
        writer.WriteHeader(Swapped(nchars), Swapped(offset), Swapped(w), Swapped(h));
    } else {
        writer.WriteHeader(nchars, offset, w, h);
    }
    const int64_t cellSize = std::max<int64_t>(1, int64_t(w) * h);
    std::vector<uint8_t> cell;
    for (int64_t done = 0; done < cellBytes; done += int64_t(cell.size())) {
        cell.clear();
        const int64_t i = done / cellSize;
        for (int64_t j = 0; j < std::min(cellSize, cellBytes - done); ++j) {
            cell.push_back(
                Pattern(int(offset + i), int(j % std::max(w, 1)), int(j / std::max(w, 1))));
        }
        writer.AppendCell(cell);
    }
    writer.Close();
}

json HeaderJson(const Header& h) {
    return {{"nchars", h[0]}, {"offset", h[1]}, {"w", h[2]}, {"h", h[3]}};
}

// A member of a report as Qt's JSON classes read it: a string or "", an object or {}, a whole
// number or 0 when it is none or missing.
std::string StringIn(const json& object, const char* key) {
    return object.contains(key) && object[key].is_string() ? object[key].get<std::string>() : "";
}

json ObjectIn(const json& object, const char* key) {
    return object.contains(key) && object[key].is_object() ? object[key] : json::object();
}

int64_t IntegerIn(const json& object, const char* key) {
    return object.contains(key) && object[key].is_number() ? object[key].get<int64_t>() : 0;
}

// The standard output of `gdfont inspect --json name`, run in dir. xargs -0 hands gdfont the
// name's bytes as they are, as a shell would.
std::string InspectJson(const std::string& dir, const std::string& name) {
    std::vector<std::string> command{"xargs", "-0"};
    for (const std::string& word : BuiltProgram(GDFONT_CLI_PATH)) {
        command.push_back(word);
    }
    command.push_back("inspect");
    command.push_back("--json");
    ProgramOptions options;
    options.Folder = dir;
    options.Input = name + '\0';
    return RunProgram(command, options).Out;
}

struct VerdictRow {
    const char* name;
    Header header; // as meant
    int64_t cellBytes;
    bool bigEndian;
    bool loads;
    std::string byteOrder; // empty: cannot be told
};

const VerdictRow VerdictRows[] = {
    {"good", {224, 32, 6, 8}, 224 * 48, false, true, "little-endian"},
    {"good, one cell at 200", {1, 200, 3, 2}, 6, false, true, "little-endian"},
    {"zero width", {224, 32, 0, 24}, 0, false, false, ""},
    {"short body", {224, 32, 6, 8}, 224 * 48 - 1, false, false, "little-endian"},
    {"trailing bytes", {224, 32, 6, 8}, 224 * 48 + 3, false, false, "little-endian"},
    {"big-endian header", {224, 32, 6, 8}, 224 * 48, true, false, "big-endian"},
    {"over the size limit", {65536, 32, 65536, 1}, 0, false, false, ""},
    {"2 GB header claim", {2147483647, 0, 1, 1}, 100, false, false, "little-endian"},
};

void CheckVerdict(const VerdictRow& row) {
    const Header& header = row.header;
    const bool loads = row.loads;
    TemporaryFolder dir;
    ASSERT_TRUE(dir.Valid());
    const std::string path = dir.FilePath("sample.gdf");
    WriteSample(path, header, row.cellBytes, row.bigEndian);
    ASSERT_EQ(PhpLoadFont(path).loaded, loads);

    const GdfontRun text = RunGdfont({"inspect", path});
    ASSERT_EQ(text.exitCode, loads ? 0 : 1);
    ASSERT_EQ(text.err, "");
    const std::string firstLine = text.out.substr(0, text.out.find('\n'));
    const std::string verdict = path + (loads ? ": loads in PHP" : ": does not load in PHP");
    ASSERT_TRUE(firstLine.starts_with(verdict)) << firstLine;
    ASSERT_EQ(Contains(firstLine, "big-endian"), row.byteOrder == "big-endian");

    const GdfontRun run = RunGdfont({"inspect", "--json", path});
    ASSERT_EQ(run.exitCode, loads ? 0 : 1);
    const json document = json::parse(run.out, nullptr, false);
    ASSERT_FALSE(document.is_discarded()) << run.out;
    ASSERT_TRUE(document.is_array() && document.size() == 1) << run.out;
    const json& report = document[0];
    ASSERT_EQ(StringIn(report, "file"), path);
    ASSERT_EQ(report.value("loadable", !loads), loads);
    ASSERT_EQ(report.contains("reason"), !loads);
    ASSERT_EQ(IntegerIn(report, "length"), 16 + row.cellBytes);
    const Header asRead = row.bigEndian ? Header{Swapped(header[0]), Swapped(header[1]),
                                                 Swapped(header[2]), Swapped(header[3])}
                                        : header;
    ASSERT_EQ(ObjectIn(report, "header"), HeaderJson(asRead));
    ASSERT_EQ(StringIn(report, "byteOrder"), row.byteOrder);
    ASSERT_EQ(ObjectIn(report, "bigEndianHeader"),
              row.bigEndian ? HeaderJson(header) : json::object());
    const int64_t body = int64_t(header[0]) * header[2] * header[3];
    if (row.byteOrder.empty()) {
        ASSERT_TRUE(report.contains("expectedLength") && report["expectedLength"].is_null());
    } else {
        ASSERT_EQ(IntegerIn(report, "expectedLength"), 16 + body);
    }
    ASSERT_EQ(IntegerIn(report, "firstCode"), header[1]);
    ASSERT_EQ(IntegerIn(report, "lastCode"), int64_t(header[1]) + header[0] - 1);
}

struct JsonTextRow {
    const char* name;
    std::string fileName; // the file's name, as bytes
    std::string written;  // as it stands between the quotes
};

std::vector<JsonTextRow> JsonTextRows() {
    // Each byte that begins no well-formed sequence stands for itself as U+FFFD.
    const std::string fffd("\xef\xbf\xbd");
    return {
        {"plain", "a.gdf", "a.gdf"},
        {"quote, backslash", "a\"b\\c", R"(a\"b\\c)"},
        {"short escapes", "\t\n\r\b\f", R"(\t\n\r\b\f)"},
        {"other controls, DEL as is", "\x01\x1f\x7f", "\\u0001\\u001f\x7f"},
        {"UTF-8 as is", "\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80",
         "\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80"},
        {"byte-order mark first, kept", "\xef\xbb\xbfz", "\xef\xbb\xbfz"},
        {"stray byte", "a\xff", "a" + fffd},
        {"overlong", "\xc0\x80", fffd + fffd},
        {"surrogate", "\xed\xa0\x80", fffd + fffd + fffd},
        {"beyond U+10FFFF", "\xf4\x90\x80\x80", fffd + fffd + fffd + fffd},
        {"cut short", "\xe2\x82z\xe2\x82", fffd + fffd + "z" + fffd + fffd},
    };
}

// The whole text, for a font that gives every kind of value: null, nested object and array.
void CheckJsonText(const JsonTextRow& row) {
    TemporaryFolder dir;
    ASSERT_TRUE(dir.Valid());
    // nchars 1, offset 65, w 0, h 1, then the bytes 0 and 2.
    const std::string path = dir.Path() + "/" + row.fileName;
    std::ofstream(path, std::ios::binary)
        << std::string("\x01\0\0\0A\0\0\0\0\0\0\0\x01\0\0\0\0\x02", 18);
    const std::string out = InspectJson(dir.Path(), row.fileName);
    ASSERT_TRUE(std::filesystem::remove(path));
    const std::string expected = R"([
    {
        "byteOrder": null,
        "byteValues": [
            0,
            2
        ],
        "expectedLength": null,
        "file": ")" + row.written +
                                 R"(",
        "firstCode": 65,
        "header": {
            "h": 1,
            "nchars": 1,
            "offset": 65,
            "w": 0
        },
        "lastCode": 65,
        "length": 18,
        "loadable": false,
        "onlyZeroAndOne": false,
        "readToEnd": true,
        "reason": "w is 0, must be positive"
    }
]
)";
    ASSERT_EQ(out, expected);
}

} // namespace

TEST(CliInspect, VerdictIsPhps) {
    for (const VerdictRow& row : VerdictRows) {
        SCOPED_TRACE(row.name);
        CheckVerdict(row);
    }
}

TEST(CliInspect, ExitStatusCoversEveryFile) {
    TemporaryFolder dir;
    ASSERT_TRUE(dir.Valid());
    const std::string good = dir.FilePath("good.gdf");
    const std::string other = dir.FilePath("other.gdf");
    const std::string bad = dir.FilePath("bad.gdf");
    WriteSample(good, {2, 65, 2, 2}, 8, false);
    WriteSample(other, {1, 32, 3, 3}, 9, false);
    WriteSample(bad, {2, 65, 2, 2}, 7, false);

    const GdfontRun both = RunGdfont({"inspect", good, other});
    ASSERT_EQ(both.exitCode, 0);
    size_t loads = 0;
    for (size_t at = both.out.find("loads in PHP"); at != std::string::npos;
         at = both.out.find("loads in PHP", at + 1)) {
        ++loads;
    }
    ASSERT_EQ(loads, 2u);

    const GdfontRun oneBad = RunGdfont({"inspect", "--json", good, bad, other});
    ASSERT_EQ(oneBad.exitCode, 1);
    const json reports = json::parse(oneBad.out, nullptr, false);
    ASSERT_TRUE(reports.is_array()) << oneBad.out;
    ASSERT_EQ(reports.size(), 3u);
    ASSERT_EQ(reports[0].value("loadable", false), true);
    ASSERT_EQ(reports[1].value("loadable", true), false);
    ASSERT_EQ(StringIn(reports[1], "reason"), "7 bytes of cell data, header promises 8");
    ASSERT_EQ(StringIn(reports[2], "file"), other);
}

TEST(CliInspect, JsonTextIsExact) {
    for (const JsonTextRow& row : JsonTextRows()) {
        SCOPED_TRACE(row.name);
        CheckJsonText(row);
    }
}
