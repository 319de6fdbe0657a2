// Any bytes as a settings file: read as Ondrix reads it, one key changed, written back. Every
// byte outside the one line (ended by LF, CR LF or CR) the change touched comes back as it was (a
// key added is a line of its own, a section added goes at the end), and the key reads back as
// written.
//
// Input: one byte choosing the key, one giving the length of the value, the value (ASCII),
// then the file.

#include "FuzzTarget.h"

#include "platform/inifile/TIniFile.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include <unistd.h>

using namespace gdf::platform;

namespace {

struct Key {
    const char* section;
    const char* key;
};
constexpr Key Keys[] = {{"Font", "Name"},      {"Font", "Size"},   {"FONT", "bold"},
                        {"Window", "Width"},   {"window", "LEFT"}, {"Other", "Note"},
                        {"Font", "Strikeout"}, {"New", "Key"}};

const std::string& FilePath() {
    static const std::string path = [] {
        std::error_code error;
        const std::string folder = std::filesystem::is_directory("/dev/shm", error)
                                       ? std::string("/dev/shm")
                                       : std::filesystem::temp_directory_path().string();
        return folder + "/fuzz-inifile-" + std::to_string(getpid()) + ".ini";
    }();
    return path;
}

std::string ReadAll(const std::string& path) {
    std::string text;
    if (FILE* file = std::fopen(path.c_str(), "rb")) {
        char chunk[4096];
        size_t got = 0;
        while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
            text.append(chunk, got);
        }
        std::fclose(file);
    }
    return text;
}

void WriteAll(const std::string& path, const uint8_t* data, size_t size) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr || std::fwrite(data, 1, size, file) != size || std::fclose(file) != 0) {
        __builtin_trap();
    }
}

// A value the reader gives back as it was written: ASCII, no blank at either end, and not
// wholly in quotes, since the reader drops those.
std::string ValueOf(const uint8_t* data, size_t size) {
    std::string value;
    for (size_t i = 0; i < size; ++i) {
        const char c = char(data[i] & 0x7F);
        value += c == '\0' ? 'x' : c;
    }
    for (char* end : {value.data(), value.data() + value.size() - 1}) {
        if (!value.empty() && (*end == ' ' || *end == '\t')) {
            *end = 'x';
        }
    }
    if (value.size() >= 2 && (value[0] == '"' || value[0] == '\'') && value.back() == value[0]) {
        value.back() = 'x';
    }
    return value;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) {
        return 0;
    }
    const Key& key = Keys[data[0] % std::size(Keys)];
    const size_t valueSize = std::min<size_t>(data[1] % 32, size - 2);
    const std::string value = ValueOf(data + 2, valueSize);
    const uint8_t* file = data + 2 + valueSize;
    const size_t fileSize = size - 2 - valueSize;

    const std::string& path = FilePath();
    WriteAll(path, file, fileSize);
    TIniFile ini(path);
    (void)ini.ReadString(key.section, key.key, "default");
    (void)ini.ReadInteger(key.section, key.key, 7);
    (void)ini.ReadBool("Font", "Bold", true);
    ini.WriteString(key.section, key.key, value);
    ini.UpdateFile();

    // One splice: the bytes before it and after it are the file's own, and what it replaced
    // lies within one line.
    const std::string before(reinterpret_cast<const char*>(file), fileSize);
    const std::string after = ReadAll(path);
    size_t prefix = 0;
    while (prefix < before.size() && prefix < after.size() && before[prefix] == after[prefix]) {
        ++prefix;
    }
    size_t suffix = 0;
    const size_t room = std::min(before.size(), after.size()) - prefix;
    while (suffix < room &&
           before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix]) {
        ++suffix;
    }
    if (before.substr(prefix, before.size() - suffix - prefix).find_first_of("\r\n") !=
        std::string::npos) {
        __builtin_trap();
    }

    // A line break in the value, LF or CR, is a '?'.
    std::string expected = value;
    std::replace(expected.begin(), expected.end(), '\n', '?');
    std::replace(expected.begin(), expected.end(), '\r', '?');
    const std::string read = TIniFile(path).ReadString(key.section, key.key, "missing");
    if (read != expected) {
        __builtin_trap();
    }
    return 0;
}
