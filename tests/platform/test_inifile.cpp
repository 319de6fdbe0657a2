/*
 * Runs TIniFile against real INI files in temporary folders and compares both the values read and
 * the bytes written. Most cases are table rows: a row type holds the input and the expected
 * result, an empty parameterized fixture carries the row, and one test body takes each row through
 * the same steps. The writing tests follow the order the class needs: construct from a path, write
 * values, call UpdateFile, then look at the file or read it again with a new object. Values pass
 * the interface as UTF-8 text and stand in the file as code page bytes, so the expected text and
 * the expected file contents are spelled differently.
 */
#include "FileFixtures.h"
#include "RunInChild.h"
#include "TestRows.h"
#include "platform/inifile/TIniFile.h"

#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

using namespace gdf::platform;
using namespace std::string_literals;

namespace {

// Ends in a slash, as the row names are appended to it directly.
const std::string Fixtures = GDF_SOURCE_DIR "/tests/platform/inifile/";

// One key "[S] K=<raw>" read by each reader: ReadString with default "default",
// ReadInteger with default 777, ReadBool with default false and with default true.
struct ReaderRow {
    std::string name;
    // The bytes between "K=" and the newline, in the file's encoding.
    std::string raw;
    // What ReadString gives: UTF-8, without outer blanks and one pair of matching quotes.
    std::string text;
    // 777 where the text is no number that fits an int; no row holds 777 itself, so that result
    // can only be the default.
    int integer;
    // A value that is a number gives the same answer for both defaults, "2" true and "0" false.
    // One that is not gives back the default, so the pair reads false, true.
    bool boolDefaultFalse;
    bool boolDefaultTrue;
    // GoogleTest prints a parameter through this operator, so a failure shows the row's name
    // instead of its raw bytes.
    friend std::ostream& operator<<(std::ostream& out, const ReaderRow& row) {
        return out << row.name;
    }
};

// Hexadecimal is taken as a 32-bit pattern, so 0xFFFFFFFF is -1, while decimal 2147483648 is out
// of range and gives the default. Blanks go before quotes are looked at: "' a b '" loses its
// quotes and keeps the blanks within. In "1\0002"s the octal escape ends after three digits, which
// leaves the three bytes '1', NUL, '2'; without the s suffix the string would end at the NUL.
const ReaderRow ReaderRows[] = {
    {"decimal", "12", "12", 12, true, true},
    {"negative", "-16777208", "-16777208", -16777208, true, true},
    {"0xC", "0xC", "0xC", 12, true, true},
    {"0X1f", "0X1f", "0X1f", 31, true, true},
    {"0xFFFFFFFF: the 32-bit pattern", "0xFFFFFFFF", "0xFFFFFFFF", -1, true, true},
    {"0x alone", "0x", "0x", 777, false, true},
    {"$C, as StrToInt reads it", "$C", "$C", 12, true, true},
    {"0", "0", "0", 0, false, false},
    {"0x0", "0x0", "0x0", 0, false, false},
    {"2", "2", "2", 2, true, true},
    {"letters", "abc", "abc", 777, false, true},
    {"true", "true", "true", 777, false, true},
    {"false", "false", "false", 777, false, true},
    {"12a", "12a", "12a", 777, false, true},
    {"1.5", "1.5", "1.5", 777, false, true},
    {"empty: a value, not a missing key", "", "", 777, false, true},
    {"leading blank", " 12", "12", 12, true, true},
    {"trailing blank", "12 ", "12", 12, true, true},
    {"tabs", "\t12\t", "12", 12, true, true},
    {"double quotes", "\"12\"", "12", 12, true, true},
    {"single quotes keep inner blanks", "' a b '", " a b ", 777, false, true},
    {"unmatched quotes stay", "'12\"", "'12\"", 777, false, true},
    {"inner blank", "1 2", "1 2", 777, false, true},
    {"largest", "2147483647", "2147483647", INT_MAX, true, true},
    {"smallest", "-2147483648", "-2147483648", INT_MIN, true, true},
    {"too large", "2147483648", "2147483648", 777, false, true},
    {"absurdly long number", std::string(1000, '9'), std::string(1000, '9'), 777, false, true},
    {"code page bytes", "Caf\xe9 \x80", "Café €", 777, false, true},
    {"NUL inside", "1\0002"s, "1\0002"s, 777, false, true},
    {"semicolon is no comment after a value", "12 ; size", "12 ; size", 777, false, true},
};

// Empty on purpose: TestWithParam supplies GetParam, and each table has a type of its own so that
// its rows run with one test body only.
class EachReader : public testing::TestWithParam<ReaderRow> {};

// Which line, if any, ReadString("Font", "Name", "default") takes its value from.
struct KeyRow {
    std::string name;
    std::string content;
    // "default" when no line of the content may answer.
    std::string value;
    friend std::ostream& operator<<(std::ostream& out, const KeyRow& row) {
        return out << row.name;
    }
};

// The search does not stop at the first section of the right name: with [Font] holding only Size,
// a later [Font] still supplies Name=B. Where a key stands twice in one section the first counts.
// "[Window" without its bracket opens no section, so the Name=A below it still belongs to [Font].
// The first '=' ends the key, so "Name=a=b" has the value "a=b".
const KeyRow KeyRows[] = {
    {"exact", "[Font]\nName=A\n", "A"},
    {"other case", "[fONT]\nnAME=A\n", "A"},
    {"blanks around names", "[ Font ]\n  Name  =A\n", "A"},
    {"CRLF", "[Font]\r\nName=A\r\n", "A"},
    {"no final newline", "[Font]\nName=A", "A"},
    {"other section", "[Fonts]\nName=A\n", "default"},
    {"before any section", "Name=A\n[Font]\n", "default"},
    {"commented out", "[Font]\n;Name=A\n", "default"},
    {"first of two", "[Font]\nName=A\nName=B\n", "A"},
    {"in a second section of that name", "[Font]\nSize=1\n[Window]\n[Font]\nName=B\n", "B"},
    {"header without ]", "[Font]\n[Window\nName=A\n", "A"},
    {"'=' in the value", "[Font]\nName=a=b\n", "a=b"},
    {"empty", "", "default"},
};

class KeyLookup : public testing::TestWithParam<KeyRow> {};

// Each case writes the same four keys, in two rounds of UpdateFile, over <case>.before.ini
// (none: no file) and must give <case>.after.ini byte for byte.
struct ReferenceRow {
    // Also the stem of the fixture files' names, so renaming a row means renaming its files.
    std::string name;
    friend std::ostream& operator<<(std::ostream& out, const ReferenceRow& row) {
        return out << row.name;
    }
};

const ReferenceRow ReferenceRows[] = {
    {"new-file"},          {"empty-file"},  {"replaced-in-place"},
    {"kept-lines"},        {"other-case"},  {"crlf"},
    {"no-final-newline"},  {"missing-key"}, {"missing-section"},
    {"quoted-and-padded"}, {"duplicates"},  {"odd-headers"},
    {"binary-lines"},
};

class ReferenceFile : public testing::TestWithParam<ReferenceRow> {};

// The value of "[S] K" as read, written back unchanged: the file stays byte for byte, but for
// a line break the value would gain on the way.
struct WrittenBackRow {
    std::string name;
    // The whole file's bytes; in these rows the same as after, since a CR that was read has to
    // return to its place.
    std::string before;
    std::string after;
    friend std::ostream& operator<<(std::ostream& out, const WrittenBackRow& row) {
        return out << row.name;
    }
};

const WrittenBackRow WrittenBackRows[] = {
    {"lone CR inside", "[S]\nK=a\rb\n", "[S]\nK=a\rb\n"},
    {"lone CR inside, CRLF file", "[S]\r\nK=a\rb\r\n", "[S]\r\nK=a\rb\r\n"},
    {"CR at the end of a CRLF line", "[S]\r\nK=a\r\r\n", "[S]\r\nK=a\r\r\n"},
    {"CR at the end of the last line", "[S]\nK=a\r", "[S]\nK=a\r"},
    {"CRs alone on their line", "[S]\nK=\r\r\r\n[T]\n", "[S]\nK=\r\r\r\n[T]\n"},
};

class ValueWrittenBack : public testing::TestWithParam<WrittenBackRow> {};

// The state of the disk that FailedUpdate sets up before the update is tried.
enum Failure { UnwritableFolder, BelowRegularFile, ReadOnlyFile, UnreadableFile, FolderInPlace };

struct FailureRow {
    std::string name;
    Failure failure;
    std::string message; // the file's path follows, then the reason
    // The system's text for the error: permission denied, a path part that is no folder, or a
    // folder where a file is wanted.
    std::string reason;
    friend std::ostream& operator<<(std::ostream& out, const FailureRow& row) {
        return out << row.name;
    }
};

// The unreadable file is the delicate one: its mode allows writing, so an update that took the
// failed read for an empty file could overwrite the old lines.
const FailureRow FailureRows[] = {
    {"no file yet, folder not writable", UnwritableFolder, "Cannot create file",
     "Permission denied"},
    {"path below a regular file", BelowRegularFile, "Cannot create file", "Not a directory"},
    {"read-only file", ReadOnlyFile, "Cannot create file", "Permission denied"},
    {"unreadable file is not replaced by what could be read", UnreadableFile, "Cannot write file",
     "Permission denied"},
    {"folder in its place", FolderInPlace, "Cannot write file", "Is a directory"},
};

class FailedUpdate : public testing::TestWithParam<FailureRow> {};

// Outside input: whatever the bytes, loading and writing keep every byte not written to.
struct OutsideRow {
    std::string name;
    std::string content;
    friend std::ostream& operator<<(std::ostream& out, const OutsideRow& row) {
        return out << row.name;
    }
};

// Reserves the full length first, so the string does not grow by reallocation; 1500000 times the 7
// bytes of "[Font]\n" make 10500000 bytes, just over 10 MB.
std::string Repeated(const std::string& text, size_t times) {
    std::string result;
    result.reserve(text.size() * times);
    for (size_t i = 0; i < times; ++i) {
        result += text;
    }
    return result;
}

std::vector<OutsideRow> OutsideRows() {
    // A fixed seed: the standard fixes this generator's sequence, so a failing run can be repeated
    // with the same bytes.
    std::mt19937 random(6);
    std::string noise(64 * 1024, '\0');
    for (char& c : noise) {
        // The cast keeps the low 8 bits, so NULs, line breaks and brackets may all turn up.
        c = char(random());
    }
    const size_t tenMegabytes = 10 * 1024 * 1024;
    std::string keys = "[Other]\n";
    while (keys.size() < tenMegabytes) {
        // Numbering by the current length makes every key differ: the header is 8 bytes, so Key8
        // comes first, and its 11 bytes make the next one Key19.
        keys += "Key" + std::to_string(keys.size()) + "=value\n";
    }
    // The long line and the NUL bytes end without a newline, which leads the test to its second
    // form of the added text.
    return {
        {"random bytes", noise},
        {"10 MB of keys", keys},
        {"10 MB of section headers", Repeated("[Font]\n", 1500000)},
        {"one 10 MB line", "[Other]\nLong=" + std::string(tenMegabytes, 'x')},
        {"10 MB of line breaks", std::string(tenMegabytes, '\n')},
        {"NUL bytes", std::string(100000, '\0')},
    };
}

class OutsideInput : public testing::TestWithParam<OutsideRow> {};

} // namespace

TEST_P(EachReader, TakesItsValueOrItsDefault) {
    const ReaderRow& row = GetParam();
    TemporaryFolder dir;
    ASSERT_TRUE(dir.Valid());
    const std::string path = dir.FilePath("settings.ini");
    ASSERT_TRUE(WriteFile(path, "[S]\nK=" + row.raw + "\n"));

    // One const object answers all four reads, so a read may not disturb what the next one finds.
    const TIniFile ini(path);
    EXPECT_EQ(ini.ReadString("S", "K", "default"), row.text);
    EXPECT_EQ(ini.ReadInteger("S", "K", 777), row.integer);
    EXPECT_EQ(ini.ReadBool("S", "K", false), row.boolDefaultFalse);
    EXPECT_EQ(ini.ReadBool("S", "K", true), row.boolDefaultTrue);
}

INSTANTIATE_TEST_SUITE_P(, EachReader, testing::ValuesIn(ReaderRows), RowName());

TEST_P(KeyLookup, KeyIsFoundWhateverItsCaseAndBlanks) {
    const KeyRow& row = GetParam();
    TemporaryFolder dir;
    ASSERT_TRUE(dir.Valid());
    const std::string path = dir.FilePath("settings.ini");
    ASSERT_TRUE(WriteFile(path, row.content));
    EXPECT_EQ(TIniFile(path).ReadString("Font", "Name", "default"), row.value);
}

INSTANTIATE_TEST_SUITE_P(, KeyLookup, testing::ValuesIn(KeyRows), RowName());

TEST_P(ReferenceFile, UpdateFileGivesTheReferenceBytes) {
    const ReferenceRow& row = GetParam();
    TemporaryFolder dir;
    ASSERT_TRUE(dir.Valid());
    const std::string path = dir.FilePath("settings.ini");
    const std::string before = Fixtures + row.name + ".before.ini";
    // A row without this file starts from a path where nothing exists, and UpdateFile has to
    // create it.
    if (access(before.c_str(), F_OK) == 0) {
        ASSERT_TRUE(CopyFile(before, path));
    }
    const std::string expected = ReadFile(Fixtures + row.name + ".after.ini");
    // Stops before that text could be compared as if it were the reference.
    ASSERT_NE(expected, "unreadable");

    TIniFile ini(path);
    ini.WriteString("Font", "Name", "DejaVu Sans");
    ini.WriteInteger("Font", "Size", 12);
    ini.UpdateFile();
    // The same object goes on after its first UpdateFile. Name and Size are in the file by now;
    // adding them a second time would show in the byte comparison.
    ini.WriteBool("Font", "Bold", true);
    ini.WriteInteger("Window", "Left", -8);
    ini.UpdateFile();

    EXPECT_EQ(ReadFile(path), expected);
    // No temporary or backup file may stay beside the settings.
    EXPECT_EQ(Entries(dir.Path()), std::vector<std::string>{"settings.ini"});
}

INSTANTIATE_TEST_SUITE_P(, ReferenceFile, testing::ValuesIn(ReferenceRows), RowName());

TEST(TIniFile, WrittenBytes) {
    TemporaryFolder dir;
    ASSERT_TRUE(dir.Valid());
    const std::string path = dir.FilePath("settings.ini");
    TIniFile ini(path);
    // U+0416 has no place in code page 1252; a line break would start a line of its own.
    ini.WriteString("Font", "Name", "Café €\u0416\n[Window]\r\nLeft=1");
    ini.WriteInteger("Font", "Color", INT_MIN);
    ini.WriteBool("Font", "Bold", false);
    ini.UpdateFile();
    EXPECT_EQ(ReadFile(path),
              "[Font]\nName=Caf\xe9 \x80??[Window]??Left=1\nColor=-2147483648\nBold=0\n");
}

TEST(TIniFile, ReadsBackWrites) {
    TemporaryFolder dir;
    ASSERT_TRUE(dir.Valid());
    const std::string path = dir.FilePath("settings.ini");
    ASSERT_TRUE(WriteFile(path, "[Font]\nName=Arial\n"));

    TIniFile ini(path);
    // Matches the existing "Name" despite its case; the file keeps its own spelling, as the bytes
    // compared below show.
    ini.WriteString("font", "NAME", "replaced");
    ini.WriteInteger("Font", "Size", 9);
    // Replaces the 9 that is still waiting to be written, leaving one line, spelled "Size" as
    // first added.
    ini.WriteInteger("Font", "size", 10); // the same added key again
    ini.WriteBool("Window", "Maximized", true);
    auto check = [](const TIniFile& reader) {
        EXPECT_EQ(reader.ReadString("Font", "Name", "default"), "replaced");
        EXPECT_EQ(reader.ReadInteger("Font", "Size", 0), 10);
        EXPECT_EQ(reader.ReadBool("WINDOW", "maximized", false), true);
    };
    {
        SCOPED_TRACE("before UpdateFile");
        // Reads must already see values that are not yet in the file.
        check(ini);
    }
    ini.UpdateFile();
    {
        SCOPED_TRACE("read again from the file");
        check(TIniFile(path));
    }
    EXPECT_EQ(ReadFile(path), "[Font]\nName=replaced\nSize=10\n[Window]\nMaximized=1\n");

    // Not written without UpdateFile.
    {
        TIniFile dropped(path);
        // The object is destroyed at the end of this block, and its destructor must not save the
        // change.
        dropped.WriteString("Font", "Name", "dropped");
    }
    EXPECT_EQ(TIniFile(path).ReadString("Font", "Name", "default"), "replaced");
}

TEST_P(ValueWrittenBack, KeepsTheFile) {
    const WrittenBackRow& row = GetParam();
    TemporaryFolder dir;
    ASSERT_TRUE(dir.Valid());
    const std::string path = dir.FilePath("settings.ini");
    ASSERT_TRUE(WriteFile(path, row.before));
    TIniFile ini(path);
    const std::string value = ini.ReadString("S", "K", "missing");
    // The value goes back exactly as read, as a program does that saves all its settings on exit.
    ini.WriteString("S", "K", value);
    ini.UpdateFile();
    EXPECT_EQ(ReadFile(path), row.after);
    EXPECT_EQ(TIniFile(path).ReadString("S", "K", "missing"), value);
}

INSTANTIATE_TEST_SUITE_P(, ValueWrittenBack, testing::ValuesIn(WrittenBackRows), RowName());

// A value ending in CR, written where an LF follows, would lose its CR to the line break.
TEST(TIniFile, ValueEndingInCarriageReturn) {
    TemporaryFolder dir;
    ASSERT_TRUE(dir.Valid());
    const std::string path = dir.FilePath("settings.ini");
    ASSERT_TRUE(WriteFile(path, "[S]\nK=old\nL=old\n"));
    TIniFile ini(path);
    // The three writes cover a replaced line, a line added to an existing section and one in a new
    // section. "a\r" before an LF would read as "a" with a CRLF ending, so the CR becomes '?'; on
    // a last line without a newline the CR can stay.
    ini.WriteString("S", "K", "a\r");
    ini.WriteString("S", "New", "b\r");
    ini.WriteString("T", "New", "c\r");
    ini.UpdateFile();
    EXPECT_EQ(ReadFile(path), "[S]\nK=a?\nL=old\nNew=b?\n[T]\nNew=c?\n");
}

// Each case runs in a child, as nobody when the tests run as root, so that permission checks
// apply. A file that cannot be read gives the defaults; the old file stays byte for byte.
TEST_P(FailedUpdate, NamesTheFileAndKeepsIt) {
    const FailureRow& row = GetParam();
    const Failure failure = row.failure;
    TemporaryFolder tempDir;
    ASSERT_TRUE(tempDir.Valid());
    const std::string base = CanonicalPath(tempDir.Path());
    // Lets other users pass through the folder; a child running as nobody could not reach app
    // otherwise.
    ASSERT_EQ(chmod(base.c_str(), 0755), 0);
    const std::string app = base + "/app";
    const std::string path = app + "/settings.ini";
    const std::string old = "; hand-written\n[Font]\nName=Arial\n";
    if (failure == BelowRegularFile) {
        // Here app is itself a file, so the path below it cannot exist.
        ASSERT_TRUE(WriteFile(app, old));
    } else if (failure == FolderInPlace) {
        ASSERT_EQ(mkdir(app.c_str(), 0755), 0);
        ASSERT_EQ(mkdir(path.c_str(), 0755), 0);
    } else if (failure == UnwritableFolder) {
        ASSERT_EQ(mkdir(app.c_str(), 0755), 0);
    } else {
        ASSERT_EQ(mkdir(app.c_str(), 0755), 0);
        // 0444 can be read but not written, 0222 written but not read.
        const mode_t mode = failure == ReadOnlyFile ? 0444 : 0222;
        ASSERT_TRUE(WriteFile(path, old, mode));
    }
    // Set by chmod, which the umask does not reduce as it does mkdir's mode. 0777 lets the child
    // create files in the folder, so the refusal in the other cases comes from the path itself and
    // not from the folder's permissions.
    ASSERT_EQ(chmod(app.c_str(), failure == UnwritableFolder ? 0555 : 0777), 0);
    const std::vector<std::string> entries = Entries(app);

    // The child reports by its returned text, which the parent compares; "a value was read" and
    // "written" match no expected message, so either one fails the test.
    const std::string result = RunInChild([&]() -> std::string {
        TIniFile ini(path);
        // The read-only file can be read and gives "Arial", so it is left out of this check.
        if (failure != UnwritableFolder && failure != ReadOnlyFile &&
            ini.ReadString("Font", "Name", "default") != "default") {
            return "a value was read";
        }
        ini.WriteString("Font", "Name", "DejaVu Sans");
        try {
            ini.UpdateFile();
            return "written";
        } catch (const std::runtime_error& error) {
            return error.what();
        }
    });
    // The whole message, for example: Cannot create file "<app>/settings.ini". Permission denied
    EXPECT_EQ(result, row.message + " \"" + path + "\". " + row.reason);
    EXPECT_EQ(Entries(app), entries);
    // With no file before, none may appear; a folder in the file's place has no bytes to compare,
    // and the entries above cover it.
    if (failure == UnwritableFolder) {
        EXPECT_NE(access(path.c_str(), F_OK), 0);
    } else if (failure != FolderInPlace) {
        EXPECT_EQ(ReadFile(failure == BelowRegularFile ? app : path), old);
    }
}

INSTANTIATE_TEST_SUITE_P(, FailedUpdate, testing::ValuesIn(FailureRows), RowName());

TEST_P(OutsideInput, KeepsEveryByteNotWrittenTo) {
    const std::string& content = GetParam().content;
    TemporaryFolder dir;
    ASSERT_TRUE(dir.Valid());
    const std::string path = dir.FilePath("settings.ini");
    ASSERT_TRUE(WriteFile(path, content));

    TIniFile ini(path);
    EXPECT_EQ(ini.ReadInteger("Window", "Width", 479), 479);
    ini.WriteInteger("Window", "Width", 640);
    ini.UpdateFile();

    // Added lines take the file's first line ending; with no final newline they come after one.
    const size_t newline = content.find('\n');
    // The test for newline > 0 keeps the index in range when the content starts with an LF, as the
    // row of line breaks does.
    const std::string eol =
        newline != std::string::npos && newline > 0 && content[newline - 1] == '\r' ? "\r\n" : "\n";
    // A file that ends without a newline still does so afterwards: the break goes before
    // "[Window]" and none follows "Width=640".
    const std::string added = content.empty() || content.ends_with('\n')
                                  ? "[Window]" + eol + "Width=640" + eol
                                  : eol + "[Window]" + eol + "Width=640";
    const std::string written = ReadFile(path);
    // Compared in parts, so that a failure does not print megabytes.
    ASSERT_TRUE(written.starts_with(content)) << "the file's own bytes were changed";
    EXPECT_EQ(written.substr(content.size()), added);
    EXPECT_EQ(TIniFile(path).ReadInteger("Window", "Width", 479), 640);
}

INSTANTIATE_TEST_SUITE_P(, OutsideInput, testing::ValuesIn(OutsideRows()), RowName());
