#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace gdf::codepage {
class CodePage;
}

namespace gdf::platform {

// An INI file, read whole when opened and written back by UpdateFile(). Names and values are
// UTF-8 here and the system's 8-bit code page in the file; characters it cannot hold are written as
// '?', and so is a line break in a value written (LF or CR), which would otherwise start a line of
// its own.
//
// Reading follows the Windows profile reader. A line ends at LF, CR LF or a CR alone. A line
// "[name]" starts a section; a line
// "key=value" is a key of the section above it; a line whose first non-blank is ';' is a
// comment. Names are matched without regard to case (ASCII letters). Blanks (spaces and
// tabs) around names and values do not count, so "Size = 12 " is "12", and one pair of
// matching quotes around a value is dropped, so "Name='Arial'" is "Arial". When a key is
// given twice, the first one counts.
//
// Writing changes only the keys written: an existing key's value is replaced in its line, a
// new key goes after the last key line of its section, a new section at the end of the
// file. Every other byte stays as it was, line endings and a missing final newline included.
// Lines added take the file's line ending ("\n" in a new file).
class TIniFile {
public:
    // The file by its path's bytes; a missing or unreadable file reads as empty.
    explicit TIniFile(const std::string& fileName);
    ~TIniFile();
    TIniFile(const TIniFile&) = delete;
    TIniFile& operator=(const TIniFile&) = delete;

    std::string ReadString(const std::string& section, const std::string& key,
                           const std::string& defaultValue) const;
    // A value that is not an integer by StrToInt's rules gives the default.
    int32_t ReadInteger(const std::string& section, const std::string& key,
                        int32_t defaultValue) const;
    // Read as an integer: 0 is false, any other integer true.
    bool ReadBool(const std::string& section, const std::string& key, bool defaultValue) const;

    void WriteString(const std::string& section, const std::string& key, const std::string& value);
    void WriteInteger(const std::string& section, const std::string& key, int32_t value);
    void WriteBool(const std::string& section, const std::string& key, bool value);

    // Writes the file through a ReplacingFile: a new file renamed over the old one, or, where
    // a new one could not stand for it (a folder the user cannot write, other hard links), the
    // old one written in place. On failure raises an error naming the file and the system's
    // reason; the old file stays as it was unless the error says it is now incomplete. A file
    // that exists but could not be read is not replaced: that raises the reading's error.
    // Changes not written this way are dropped with the object.
    void UpdateFile();

private:
    struct Key {
        size_t Name, NameLength;
        size_t Value, ValueLength; // blanks around it left out
        size_t LineEnd, Next;      // end of the line's text, start of the next line
    };
    struct Section {
        size_t Name, NameLength;
        size_t LineEnd, Next;
        size_t FirstKey, KeyCount; // into FKeys
    };
    using AddedKeys = std::vector<std::pair<std::string, std::string>>;
    // Every section of one name, gathered when the name is first asked for.
    struct SectionKeys {
        size_t First;             // the first of them in FSections, npos for a new section
        std::vector<size_t> Keys; // their key lines, in file order
        AddedKeys Added;          // keys written since that no line holds
        std::string Header;       // the name as first written, for a new section
    };

    void Load();
    // A name or value as the file holds it, in its code page.
    std::string InFile(std::string_view text) const;
    void Parse();
    void ParseLine(size_t begin, size_t end, size_t next);
    SectionKeys& Lookup(std::string_view section) const;
    bool Find(std::string_view section, std::string_view key, std::string_view& value) const;
    // The file as UpdateFile writes it, in pieces.
    void Render(const std::function<void(std::string_view)>& sink) const;
    std::string_view Text(size_t begin, size_t length) const {
        return std::string_view(FText).substr(begin, length);
    }

    std::string FFileName;
    const gdf::codepage::CodePage& FCodePage;
    int FLoadError = 0; // errno of a file that exists but could not be read
    std::string FText;  // the file's bytes as read
    std::string FEol;   // the file's first line ending
    std::vector<Key> FKeys;
    std::vector<Section> FSections;
    std::unordered_map<size_t, std::string> FNewValues;          // by index into FKeys
    mutable std::unordered_map<std::string, SectionKeys> FIndex; // by lower-case name
    std::vector<const SectionKeys*> FNewSections;                // in the order written
};

} // namespace gdf::platform
