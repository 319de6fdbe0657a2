#include "platform/inifile/TIniFile.h"

#include "codepage/Ascii.h"
#include "codepage/CodePage.h"
#include "files/RegularFile.h"
#include "files/ReplacingFile.h"
#include "platform/core/StrToInt.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <span>

using namespace gdf::codepage;
using namespace gdf::files;

namespace gdf::platform {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// Only moves the ends of the view, so ParseLine can work out an offset in FText from the data
// pointer of the result.
std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// Takes off one pair of matching quotes. The size test keeps a lone quote from counting as both
// ends.
std::string_view Unquoted(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

// The first LF or CR from begin on, or end.
size_t FindLineBreak(const std::string& text, size_t begin, size_t end) {
    const char* first = text.data() + begin;
    const void* lf = std::memchr(first, '\n', end - begin);
    const size_t lfAt = lf ? size_t(static_cast<const char*>(lf) - text.data()) : end;
    const void* cr = std::memchr(first, '\r', lfAt - begin);
    return cr ? size_t(static_cast<const char*>(cr) - text.data()) : lfAt;
}

// The result is an offset in the whole text, not from begin; end means the byte is absent.
size_t FindByte(const std::string& text, char c, size_t begin, size_t end) {
    const void* found = std::memchr(text.data() + begin, c, end - begin);
    return found ? size_t(static_cast<const char*>(found) - text.data()) : end;
}

} // namespace

TIniFile::TIniFile(const QString& fileName)
    : FFileName(fileName), FCodePage(CodePage::Get(SystemAnsiCodePage())) {
    Load();
    Parse();
}

TIniFile::~TIniFile() = default;

void TIniFile::Load() {
    RegularFileContents contents =
        ReadRegularFile(QFile::encodeName(FFileName).toStdString(), FText.max_size());
    // A file that is not there reads as empty.
    if (contents.Error != 0 && contents.Error != ENOENT && contents.Error != ENOTDIR) {
        // Kept for UpdateFile, which then refuses to write: replacing a file that could not be
        // read would lose what is in it.
        FLoadError = contents.Error;
    }
    FText = std::move(contents.Bytes);
}

void TIniFile::Parse() {
    FEol.clear();
    FKeys.clear();
    FSections.clear();
    FNewValues.clear();
    FIndex.clear();
    FNewSections.clear();
    const size_t size = FText.size();
    for (size_t begin = 0; begin < size;) {
        // A line ends at LF, CR LF or a CR alone, as the system's profile functions read it.
        size_t end = begin;
        while (end < size && FText[end] != '\n' && FText[end] != '\r') {
            end = FindLineBreak(FText, end, size);
        }
        size_t next = end;
        if (next < size) {
            next += FText[next] == '\r' && next + 1 < size && FText[next + 1] == '\n' ? 2 : 1;
        }
        if (FEol.empty() && end < size) {
            FEol = FText.substr(end, next - end);
        }
        ParseLine(begin, end, next);
        begin = next;
    }
    if (FEol.empty()) {
        FEol = '\n';
    }
}

void TIniFile::ParseLine(size_t begin, size_t end, size_t next) {
    while (begin < end && IsBlank(FText[begin])) {
        ++begin;
    }
    if (begin == end || FText[begin] == ';') {
        return;
    }
    if (FText[begin] == '[') {
        const size_t close = FindByte(FText, ']', begin + 1, end);
        if (close < end) {
            const std::string_view name = Trimmed(Text(begin + 1, close - begin - 1));
            FSections.push_back(
                {size_t(name.data() - FText.data()), name.size(), end, next, FKeys.size(), 0});
        }
        return;
    }
    const size_t equals = FindByte(FText, '=', begin, end);
    if (equals == end || FSections.empty()) {
        return; // not a key, or a key outside any section
    }
    const std::string_view name = Trimmed(Text(begin, equals - begin));
    if (name.empty()) {
        return;
    }
    const std::string_view value = Trimmed(Text(equals + 1, end - equals - 1));
    // An empty value starts where the line's text ends, so that a new value goes there.
    const size_t valueBegin = value.empty() ? end : size_t(value.data() - FText.data());
    FKeys.push_back(
        {size_t(name.data() - FText.data()), name.size(), valueBegin, value.size(), end, next});
    ++FSections.back().KeyCount;
}

TIniFile::SectionKeys& TIniFile::Lookup(std::string_view section) const {
    std::string lower(section);
    std::transform(lower.begin(), lower.end(), lower.begin(), LowerAscii<char>);
    const auto [entry, added] = FIndex.try_emplace(lower);
    SectionKeys& keys = entry->second;
    if (added) {
        keys.First = std::string::npos;
        for (size_t i = 0; i < FSections.size(); ++i) {
            const Section& s = FSections[i];
            if (EqualIgnoringAsciiCase(Text(s.Name, s.NameLength), section)) {
                if (keys.First == std::string::npos) {
                    keys.First = i;
                }
                for (size_t k = s.FirstKey; k < s.FirstKey + s.KeyCount; ++k) {
                    keys.Keys.push_back(k);
                }
            }
        }
    }
    return keys;
}

bool TIniFile::Find(std::string_view section, std::string_view key, std::string_view& value) const {
    const SectionKeys& keys = Lookup(section);
    for (size_t k : keys.Keys) {
        if (EqualIgnoringAsciiCase(Text(FKeys[k].Name, FKeys[k].NameLength), key)) {
            const auto changed = FNewValues.find(k);
            value = changed != FNewValues.end() ? std::string_view(changed->second)
                                                : Text(FKeys[k].Value, FKeys[k].ValueLength);
            return true;
        }
    }
    for (const auto& [name, text] : keys.Added) {
        if (EqualIgnoringAsciiCase(name, key)) {
            value = text;
            return true;
        }
    }
    return false;
}

QString TIniFile::ReadString(const QString& section, const QString& key,
                             const QString& defaultValue) const {
    std::string_view value;
    if (!Find(FCodePage.Encode(section.toStdU32String()), FCodePage.Encode(key.toStdU32String()),
              value)) {
        return defaultValue;
    }
    // Pending values are trimmed and unquoted like those from the file, so a value written with
    // blanks around it reads back without them even before UpdateFile.
    const std::u32string text = FCodePage.Decode(Unquoted(Trimmed(value)));
    return QString::fromUcs4(text.data(), qsizetype(text.size()));
}

int32_t TIniFile::ReadInteger(const QString& section, const QString& key,
                              int32_t defaultValue) const {
    // TryStrToInt leaves value alone when it fails, so a missing key and a text that is no integer
    // both give the default.
    int32_t value = defaultValue;
    // The leading "0x" or "0X" of a hexadecimal value is one of the prefixes StrToInt knows.
    TryStrToInt(ReadString(section, key, QString()).toStdString(), value);
    return value;
}

bool TIniFile::ReadBool(const QString& section, const QString& key, bool defaultValue) const {
    // Every number but 0 is true; a word such as "true" is no integer and gives the default.
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

void TIniFile::WriteString(const QString& section, const QString& key, const QString& value) {
    const std::string sectionName = FCodePage.Encode(section.toStdU32String());
    const std::string keyName = FCodePage.Encode(key.toStdU32String());
    std::string text = FCodePage.Encode(value.toStdU32String());
    // A line break (LF, or CR, which ends a line too) would end the value's line and start
    // another.
    std::replace(text.begin(), text.end(), '\n', '?');
    std::replace(text.begin(), text.end(), '\r', '?');

    SectionKeys& keys = Lookup(sectionName);
    for (size_t k : keys.Keys) {
        if (EqualIgnoringAsciiCase(Text(FKeys[k].Name, FKeys[k].NameLength), keyName)) {
            FNewValues[k] = std::move(text);
            return;
        }
    }
    for (auto& [name, old] : keys.Added) {
        if (EqualIgnoringAsciiCase(name, keyName)) {
            old = std::move(text);
            return;
        }
    }
    if (keys.First == std::string::npos && keys.Added.empty()) {
        keys.Header = sectionName;
        FNewSections.push_back(&keys);
    }
    keys.Added.emplace_back(keyName, std::move(text));
}

void TIniFile::WriteInteger(const QString& section, const QString& key, int32_t value) {
    WriteString(section, key, QString::number(value));
}

void TIniFile::WriteBool(const QString& section, const QString& key, bool value) {
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void TIniFile::Render(const std::function<void(std::string_view)>& sink) const {
    struct Patch {
        size_t Begin, End;
        std::string Text;
    };
    std::vector<Patch> patches;
    for (const auto& [k, value] : FNewValues) {
        patches.push_back({FKeys[k].Value, FKeys[k].LineEnd, value});
    }
    // The last line of a file without a final line break stays without one: added lines then
    // come with a line ending in front instead of behind.
    const bool openEnd = !FText.empty() && FText.back() != '\n' && FText.back() != '\r';
    for (const auto& [lower, keys] : FIndex) {
        if (keys.First == std::string::npos || keys.Added.empty()) {
            continue;
        }
        // Keys added to a section go after its last key line, or right after its header.
        const Section& s = FSections[keys.First];
        const bool afterKey = s.KeyCount > 0;
        const size_t lineEnd = afterKey ? FKeys[s.FirstKey + s.KeyCount - 1].LineEnd : s.LineEnd;
        const size_t next = afterKey ? FKeys[s.FirstKey + s.KeyCount - 1].Next : s.Next;
        const std::string eol = FText.substr(lineEnd, next - lineEnd);
        std::string text;
        for (const auto& [name, value] : keys.Added) {
            text += eol.empty() ? FEol + name + "=" + value : name + "=" + value + eol;
        }
        patches.push_back({eol.empty() ? lineEnd : next, eol.empty() ? lineEnd : next, text});
    }
    // A replaced value at the end of a line goes before keys added after that line.
    std::stable_sort(patches.begin(), patches.end(),
                     [](const Patch& a, const Patch& b) { return a.Begin < b.Begin; });

    // The file's own bytes go out as they are, in place, never copied whole.
    size_t done = 0;
    for (const Patch& patch : patches) {
        sink(Text(done, patch.Begin - done));
        sink(patch.Text);
        done = patch.End;
    }
    sink(Text(done, std::string::npos));

    std::string added;
    auto addLine = [&](const std::string& line) { added += openEnd ? FEol + line : line + FEol; };
    for (const SectionKeys* keys : FNewSections) {
        addLine("[" + keys->Header + "]");
        for (const auto& [name, value] : keys->Added) {
            addLine(name + "=" + value);
        }
    }
    sink(added);
}

void TIniFile::UpdateFile() {
    const std::string name = QFile::encodeName(FFileName).toStdString();
    if (FLoadError != 0) {
        throw SystemFileError<EWriteError>("write", "file", name, name, FLoadError);
    }
    // Written as it is made: a large file with lines of its own is not held twice. The keys
    // written stay as they are, so the object reads as the file it wrote.
    uint64_t length = 0;
    Render([&](std::string_view piece) { length += piece.size(); });
    ReplacingFile file(name);
    file.ExpectSize(length);
    Render([&](std::string_view piece) {
        file.Write(std::span(reinterpret_cast<const unsigned char*>(piece.data()), piece.size()));
    });
    file.Commit();
}

} // namespace gdf::platform
