/*
 * Runs the gdfont tool and compares its exit code, its two output streams and the files it leaves
 * behind. Tables of rows go to check functions, which work in a fresh temporary folder and put
 * real paths in place of markers such as OUT, DIR and %1 where a row has them. Refused usage must
 * exit with 2, a bad input or an output that cannot be written with 1, and success with 0. The
 * help, version and column tests take the command names from the tool's own --help, so one test
 * pins that list name by name.
 */
#include "CliTestSupport.h"
#include "FileFixtures.h"
#include "TestStrings.h"

#include "gdfont/TGdFontWriter.h"
#include "text/FontFamilies.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace gdf::gdfont;
using namespace gdf::text;

namespace {

using Strings = std::vector<std::string>;

// Takes its first operand by value, so a base such as render or convert can be extended in row
// after row and stays as it was.
Strings operator+(Strings first, const Strings& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// Every occurrence of marker in every argument replaced by value.
Strings Placed(Strings arguments, const std::string& marker, const std::string& value) {
    // The arguments are this function's own copy; the constant rows they come from keep their
    // markers.
    for (std::string& argument : arguments) {
        argument = ReplaceAll(argument, marker, value);
    }
    return arguments;
}

// lstat does not follow links, so a symbolic link with no target counts as existing too.
bool Exists(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

// What CheckBadInput puts in the place of the font file; for Missing it puts nothing there.
enum BadInput { RandomBytes, EmptyFile, Folder, Missing, TwoGigabyteClaim };
enum Stream { PipeWithoutWriter, EndlessZeros, DevUrandom };

// A named pipe fed with zeros (a header PHP refuses, then more) for as long as the object
// lives, counting what went in. The object holds the pipe open for writing too, so that a
// reader never sees its end.
class EndlessStream {
public:
    // Opening for reading and writing succeeds with no reader yet, where a non-blocking open for
    // writing alone would fail. O_NONBLOCK keeps Feed from hanging in write on a full pipe, and
    // O_CLOEXEC keeps the handle out of programs the test starts. On failure no thread runs and
    // IsOpen() is false, which the caller has to check.
    explicit EndlessStream(const std::string& path) {
        if (mkfifo(path.c_str(), 0600) == 0) {
            FHandle = open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        }
        if (FHandle >= 0) {
            FThread = std::thread([this] { Feed(); });
        }
    }
    // The thread holds this object's address and the destructor closes the handle, so a copy would
    // share both; the object has to stay where it was built.
    EndlessStream(const EndlessStream&) = delete;
    EndlessStream& operator=(const EndlessStream&) = delete;
    // The order matters: the flag ends the loop, join waits for the last write, and only then is
    // the handle closed. Closed earlier, its number could already belong to another file when Feed
    // writes again.
    ~EndlessStream() {
        FStop = true;
        if (FThread.joinable()) {
            FThread.join();
        }
        if (FHandle >= 0) {
            close(FHandle);
        }
    }
    bool IsOpen() const { return FHandle >= 0; }
    // Counts what the pipe accepted, including bytes still waiting in its buffer, so it is an
    // upper bound for what the reader took.
    int64_t Written() const { return FWritten; }

private:
    // Runs on FThread. A write may take only part of the block, so the count grows by what write
    // returned and not by the block's size.
    void Feed() {
        const std::vector<char> zeros(64 * 1024, 0);
        while (!FStop) {
            const ssize_t written = write(FHandle, zeros.data(), zeros.size());
            if (written > 0) {
                FWritten += written;
            } else {
                // With the pipe full, write fails at once; poll then waits for room instead of
                // spinning. Its limit of 10 ms also bounds how long the destructor waits for the
                // loop to see FStop when nobody reads.
                pollfd room{FHandle, POLLOUT, 0};
                poll(&room, 1, 10);
            }
        }
    }

    // Needs no atomic: it is set before the thread starts and closed after the thread has been
    // joined. FStop and FWritten are used from both threads while Feed runs.
    int FHandle = -1;
    std::atomic<bool> FStop{false};
    std::atomic<int64_t> FWritten{0};
    std::thread FThread;
};

// The command names the tool's --help lists under "Commands:".
Strings ListedCommands(const std::string& help) {
    Strings names;
    const Strings lines = Split(help, '\n');
    // The list runs from the line after the heading to the first line that is not indented by two
    // spaces.
    const auto start = std::find(lines.begin(), lines.end(), "Commands:");
    // Without the heading, start is already the end, and start + 1 would step past it; the result
    // is then an empty list.
    for (auto line = start == lines.end() ? lines.end() : start + 1;
         line != lines.end() && line->starts_with("  "); ++line) {
        // For a line "  convert  ..." first is 2 and the next space is at 9, so seven characters
        // are taken. If no space follows the name, find returns npos and substr takes the rest of
        // the line.
        const size_t first = line->find_first_not_of(' ');
        names.push_back(line->substr(first, line->find(' ', first) - first));
    }
    return names;
}

// The font file does not exist: usage is checked before any file is read.
struct UsageRow {
    std::string name;
    Strings arguments;
    // Looked for anywhere in stderr, so a row may leave out the "gdfont COMMAND: " before it. Only
    // the arguments have OUT replaced; an OUT in a message is text the tool prints itself.
    std::string message;
};

std::vector<UsageRow> UsageRows() {
    std::vector<UsageRow> rows;
    const std::string font = "missing.gdf";
    // A complete render call. Rows that append to it are refused for the appended part alone, or,
    // as with a second --text, for its clash with what is already here.
    const Strings render{"render", font, "--text", "Hi", "-o", "OUT"};
    rows.push_back({"no command", Strings(), std::string("gdfont: a command is missing")});
    rows.push_back({"unknown command", Strings{"frobnicate"},
                    std::string("gdfont: unknown command 'frobnicate'")});
    rows.push_back(
        {"unknown tool option", Strings{"--frob"}, std::string("gdfont: unknown option '--frob'")});
    rows.push_back({"help for an unknown command", Strings{"help", "nope"},
                    std::string("gdfont: unknown command 'nope'")});
    rows.push_back(
        {"no file", Strings{"inspect"}, std::string("gdfont inspect: a file name is missing")});
    rows.push_back({"unknown option", Strings{"inspect", "--bogus", font},
                    std::string("gdfont inspect: unknown option --bogus")});
    rows.push_back({"a flag with a value", Strings{"inspect", "--json=yes", font},
                    std::string("--json takes no value")});
    rows.push_back({"extra argument",
                    Strings{"render", font, "other.gdf", "--text", "Hi", "-o", "OUT"},
                    std::string("unexpected argument 'other.gdf'")});
    rows.push_back(
        {"faces takes no file", Strings{"faces", "x"}, std::string("unexpected argument 'x'")});
    rows.push_back({"missing --text", Strings{"render", font, "-o", "OUT"},
                    std::string("--text is required")});
    rows.push_back({"missing -o", Strings{"sheet", font}, std::string("--output is required")});
    rows.push_back({"-o without its value", Strings{"render", font, "--text", "Hi", "-o"},
                    std::string("--output needs a value (OUT.png)")});
    rows.push_back({"option given twice", render + Strings{"--text", "Ho"},
                    std::string("--text is given twice")});
    rows.push_back({"empty text", Strings{"render", font, "--text", "", "-o", "OUT"},
                    std::string("--text is empty")});
    rows.push_back({"scale 0", render + Strings{"--scale", "0"},
                    std::string("--scale: '0' is not a whole number from 1 to 64")});
    rows.push_back({"scale with a sign", render + Strings{"--scale=+2"},
                    std::string("--scale: '+2' is not a whole number")});
    rows.push_back({"colour by name", render + Strings{"--fg", "red"},
                    std::string("--fg: 'red' is not a colour #rrggbb")});
    rows.push_back({"short colour", Strings{"sheet", font, "-oOUT", "--bg", "#fff"},
                    std::string("--bg: '#fff' is not a colour #rrggbb")});
    rows.push_back({"--raw with --codepage", render + Strings{"--raw", "--codepage", "1251"},
                    std::string("--raw and --codepage exclude each other")});
    rows.push_back({"code page 0", render + Strings{"--codepage", "0"},
                    std::string("--codepage: '0' is not a whole number")});
    rows.push_back(
        {"no name", Strings{"export-c", font, "-o", "OUT.c"}, std::string("--name is required")});
    rows.push_back({"render, unknown code page", render + Strings{"--codepage", "28602"},
                    std::string("--codepage: 28602 is no code page known here")});

    // A size text is refused with the reason the window's size boxes have.
    const Strings convert{"convert", "-o", "OUT"};
    rows.push_back({"convert without -o", Strings{"convert"},
                    std::string("gdfont convert: --output is required")});
    rows.push_back({"height abc", convert + Strings{"--height", "abc"},
                    std::string("--height: 'abc' is not a valid integer value")});
    rows.push_back({"width with a decimal point", convert + Strings{"--width", "1.5"},
                    std::string("--width: '1.5' is not a valid integer value")});
    // The 12 before the bad item is valid by itself; the empty folder CheckUsage asks for shows
    // that the whole list is checked before the first file is written.
    rows.push_back({"one bad height of a list writes no other",
                    convert + Strings{"--height", "12,x,16"},
                    std::string("--height: 'x' is not a valid integer value")});
    rows.push_back({"empty item of the height list", convert + Strings{"--height", "12,,16"},
                    std::string("--height: '12,,16' has an empty item")});
    rows.push_back({"convert, unknown code page", convert + Strings{"--codepage", "1"},
                    std::string("--codepage: 1 is no code page")});
    rows.push_back({"empty face", convert + Strings{"--face", ""}, std::string("--face is empty")});
    rows.push_back({"unknown placeholder",
                    Strings{"convert", "--height", "12,16", "-o", "OUT-{hieght}"},
                    std::string("unknown placeholder {hieght}")});
    rows.push_back({"{size} in convert", Strings{"convert", "-o", "OUT-{size}"},
                    std::string("{size} has no value here")});
    rows.push_back({"two heights, one name", convert + Strings{"--height", "12,16"},
                    std::string("two files would be named")});
    // {h} is filled with the height of the cells made, not with the number asked for, so these two
    // different requests end in one name.
    rows.push_back({"heights 24 and 280 make the same cells",
                    Strings{"convert", "--height", "24,280", "-o", "OUT-{h}"},
                    std::string("two files would be named")});
    rows.push_back({"-o a folder", Strings{"convert", "-o", "OUT/"},
                    std::string("names a folder; give a file name")});
    rows.push_back({"-o - for two heights", Strings{"convert", "--height", "12,16", "-o", "-"},
                    "-o -: the standard output takes one file"});
    rows.push_back({"-o - for export-c's two files",
                    Strings{"export-c", font, "--name", "f", "-o", "-"},
                    "-o -: export-c writes two files, OUT.c and OUT.h; give OUT.c"});

    // As with convert, "OUT" has no placeholder, so rows that need different names for several
    // sizes give their own -o.
    const Strings generate{"generate", "-o", "OUT"};
    rows.push_back({"size 0", generate + Strings{"--size", "0"},
                    std::string("--size: '0' is not a whole number from 1 to 1638")});
    rows.push_back({"em pixels past the dialog's largest size",
                    generate + Strings{"--em-pixels", "12,2185"},
                    std::string("--em-pixels: '2185' is not a whole number from 1 to 2184")});
    rows.push_back({"points and pixels", generate + Strings{"--size", "10", "--em-pixels", "13"},
                    std::string("--size and --em-pixels exclude each other")});
    rows.push_back({"unknown character set", generate + Strings{"--charset", "Klingon"},
                    std::string("--charset: 'Klingon' is no character set")});
    rows.push_back({"character set and code page",
                    generate + Strings{"--charset", "Greek", "--codepage", "1253"},
                    std::string("--charset and --codepage exclude each other")});
    // A repeated size is refused like any other clash of names; it is not quietly merged into one
    // file.
    rows.push_back({"the same size twice",
                    Strings{"generate", "--size", "10,10", "-o", "OUT-{size}"},
                    std::string("two files would be named")});
    rows.push_back({"-o - for two sizes", Strings{"generate", "--em-pixels", "12,16", "-o", "-"},
                    "-o -: the standard output takes one file"});
    return rows;
}

// Expects exit code 2, nothing on stdout, exactly two lines on stderr and an empty folder.
void CheckUsage(const UsageRow& row) {
    TemporaryFolder dir;
    ASSERT_TRUE(dir.Valid());
    const Strings arguments = Placed(row.arguments, "OUT", dir.FilePath("out"));
    const GdfontRun run = RunGdfont(arguments);
    ASSERT_EQ(run.exitCode, 2);
    ASSERT_EQ(run.out, "");
    // One line that says what is wrong, then one that points to the help.
    ASSERT_TRUE(Contains(run.err, row.message)) << run.err;
    // The first line break parts the message from the hint. As the rest is compared whole below, a
    // third line would fail the row.
    const size_t lineEnd = run.err.find('\n');
    ASSERT_NE(lineEnd, std::string::npos) << run.err;
    const std::string said = run.err.substr(0, lineEnd);
    const std::string tryLine = run.err.substr(lineEnd + 1);
    ASSERT_FALSE(Contains(said, "--help")) << run.err;
    // The text before the first ": " is the command the hint must name: "gdfont inspect: unknown
    // option --bogus" asks for "Try 'gdfont inspect --help'.", and an error of the tool itself for
    // "Try 'gdfont --help'."
    const std::string where = said.substr(0, said.find(": "));
    ASSERT_EQ(tryLine, "Try '" + where + " --help'.\n") << run.err;
    ASSERT_EQ(Entries(dir.Path()), Strings());
}

// Exit 1 with a message that names the file; an old output file stays as it was, and no
// temporary is left behind.
void CheckBadInput(const std::string& command, BadInput input) {
    TemporaryFolder dir;
    ASSERT_TRUE(dir.Valid());
    const std::string font = dir.FilePath("input.gdf");
    switch (input) {
    // The braces are needed: without them the later case labels would jump past the initialisation
    // of bytes and random, which C++ does not allow.
    case RandomBytes: {
        std::string bytes(1000, '\0');
        // A fixed seed gives the same bytes in each run, so a failure can be repeated.
        std::mt19937 random(8);
        for (char& byte : bytes) {
            byte = char(random() % 256);
        }
        ASSERT_TRUE(WriteFile(font, bytes));
        break;
    }
    case EmptyFile:
        ASSERT_TRUE(WriteFile(font, ""));
        break;
    case Folder:
        ASSERT_EQ(mkdir(font.c_str(), 0777), 0);
        break;
    case Missing:
        break;
    // The header claims 2147483647, the largest signed 32-bit number, but only 64 bytes of cells
    // follow. The claim has to be checked against the file's length and not believed.
    case TwoGigabyteClaim: {
        TGdFontWriter writer(font);
        writer.WriteHeader(2147483647, 0, 1, 1);
        writer.AppendCell(std::vector<uint8_t>(64, 1));
        writer.Close();
        break;
    }
    }

    // The output exists beforehand, so a command that opens or empties it before it has checked
    // the font is caught. inspect writes no file, but the old one is made for it too, which keeps
    // the comparison below the same for all commands.
    const std::string output = dir.FilePath(command == "export-c" ? "old.c" : "old.png");
    ASSERT_TRUE(WriteFile(output, "old content"));
    // Taken after both files are in place; any name added later, such as a temporary or the second
    // file of export-c, makes the lists differ.
    const Strings before = Entries(dir.Path());
    Strings arguments{command, font};
    if (command == "render") {
        arguments = arguments + Strings{"--text", "Hi"};
    } else if (command == "export-c") {
        arguments = arguments + Strings{"--name", "font"};
    }
    if (command != "inspect") {
        arguments = arguments + Strings{"-o", output};
    }

    const GdfontRun run = RunGdfont(arguments);
    ASSERT_EQ(run.exitCode, 1);
    // inspect gives its verdict on stdout and the other commands complain on stderr, so the file's
    // name is looked for in both together.
    const std::string said = run.out + run.err;
    ASSERT_TRUE(Contains(said, font)) << said;
    ASSERT_EQ(ReadFile(output), "old content");
    ASSERT_EQ(Entries(dir.Path()), before);
}

struct StreamRow {
    const char* name;
    std::string command;
    Stream stream;
    std::string message; // %1: the file; on stdout for inspect, else stderr
};

// A pipe without a writer counts as a file of 0 bytes and must not block the tool. Zeros fail at
// the first header field, after a single read of 64 KiB, hence the "at least 65536 bytes". For
// /dev/urandom the messages stop at the colon, because the reason depends on the bytes drawn.
std::vector<StreamRow> StreamRows() {
    const std::string empty = "0 bytes, shorter than the 16-byte header";
    const std::string zeros = "nchars is 0, must be positive";
    return {
        {"inspect, a pipe no one writes to", "inspect", PipeWithoutWriter,
         "%1: does not load in PHP: " + empty},
        {"render, a pipe no one writes to", "render", PipeWithoutWriter,
         "gdfont render: '%1': " + empty + "\n"},
        {"inspect, an endless stream of zeros", "inspect", EndlessZeros,
         "%1: does not load in PHP: " + zeros +
             "\n  header:      nchars 0, offset 0, w 0, "
             "h 0\n  cells:       0, each 0 x 0 pixels\n  length:      at least 65536 bytes (a "
             "stream, read up to the verdict), the header gives no valid size\n"},
        {"render, an endless stream of zeros", "render", EndlessZeros,
         "gdfont render: '%1': " + zeros + "\n"},
        {"inspect, /dev/urandom", "inspect", DevUrandom, "%1: does not load in PHP: "},
        {"render, /dev/urandom", "render", DevUrandom, "gdfont render: '%1': "},
    };
}

// A file that is no file: the verdict comes at once, within 10 seconds, and an endless stream
// is read no further than that.
void CheckStream(const StreamRow& row) {
    TemporaryFolder dir;
    ASSERT_TRUE(dir.Valid());
    std::string input = dir.FilePath("input.gdf");
    // EndlessStream can be neither copied nor moved, so it is built in place, and only for the row
    // that needs it. Declared after dir, it is destroyed first: its thread has ended before the
    // folder goes.
    std::optional<EndlessStream> endless;
    if (row.stream == PipeWithoutWriter) {
        ASSERT_EQ(mkfifo(input.c_str(), 0600), 0);
    } else if (row.stream == EndlessZeros) {
        endless.emplace(input);
        ASSERT_TRUE(endless->IsOpen());
    } else {
        // The device is read where it is; nothing is made in the folder for this row.
        input = "/dev/urandom";
    }
    Strings arguments{row.command, input};
    if (row.command == "render") {
        arguments = arguments + Strings{"--text", "Hi", "-o", dir.FilePath("out.png")};
    }

    // The last argument is the time limit in seconds; it turns a tool that waits for the end of a
    // stream into a failure instead of a test that hangs.
    const GdfontRun run = RunGdfont(arguments, {}, 10);
    ASSERT_EQ(run.exitCode, 1);
    // For inspect the verdict is the report asked for and goes to stdout, although the exit code
    // is 1 here as well.
    const std::string said = row.command == "inspect" ? run.out : run.err;
    ASSERT_TRUE(Contains(said, ReplaceAll(row.message, "%1", input))) << said;
    if (endless) {
        // What one read of 64 KiB and the pipe's buffer hold, far from the 2 GiB of a font.
        ASSERT_TRUE(endless->Written() < 1024 * 1024) << endless->Written() << " bytes read";
    }
    ASSERT_FALSE(Exists(dir.FilePath("out.png")));
}

struct ControlRow {
    const char* name;
    std::string command;
    std::string face;
    std::string file;
};

// One '?' stands for one control character, not for one byte: U+0085 takes two bytes in UTF-8 and
// leaves a single mark. Of an escape sequence only ESC is replaced; the printable "[1m" after it
// stays in the name.
const ControlRow ControlRows[] = {
    {"convert: newline, tab and BEL", "convert", "DejaVu\nSans\t\a", "DejaVu?Sans??.gdf"},
    {"generate: CR, ESC and U+0085", "generate", "DejaVu\r\x1b[1mSans\u0085",
     "DejaVu??[1mSans?.gdf"},
};

// A face name goes into a file name through {face} with its control characters as '?',
// within 30 seconds.
void CheckControls(const ControlRow& row) {
    TemporaryFolder dir;
    ASSERT_TRUE(dir.Valid());
    const GdfontRun run =
        RunGdfont({row.command, "--face", row.face, "-o", dir.FilePath("{face}.gdf")}, {}, 30);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The folder holds exactly this one file, so the name is checked in full and no second file
    // was left beside it.
    ASSERT_EQ(Entries(dir.Path()), Strings{row.file});
    // The start of the content is compared too, since a file with the right name could still be
    // empty.
    ASSERT_EQ(ReadFile(dir.FilePath(row.file)).substr(0, 8), FromHex("E0000000 20000000"));
}

struct OutputRow {
    const char* name;
    Strings arguments; // DIR is the test's folder
    std::string message;
    // Beside font.gdf and the folder, which CheckOutput makes for each row, nothing may appear.
    Strings entries; // what the folder holds afterwards
};

// The file is named as it was given, in the working folder DIR.
const OutputRow OutputRows[] = {
    {"render into a missing folder",
     {"render", "DIR/font.gdf", "--text", "A", "-o", "DIR/none/out.png"},
     "gdfont render: cannot create 'DIR/none/out.png': No such file or directory",
     {"folder", "font.gdf"}},
    {"sheet over a folder",
     {"sheet", "DIR/font.gdf", "-o", "DIR/folder"},
     "gdfont sheet: cannot create 'DIR/folder': Is a directory",
     {"folder", "font.gdf"}},
    {"export-c: OUT.c a folder, so no OUT.h either",
     {"export-c", "DIR/font.gdf", "--name", "f", "-o", "DIR/folder"},
     "gdfont export-c: cannot create 'DIR/folder': Is a directory",
     {"folder", "font.gdf"}},
    {"convert into a missing folder, named with its extension",
     {"convert", "-o", "DIR/none/out"},
     "gdfont convert: cannot create 'DIR/none/out.gdf': No such file or directory",
     {"folder", "font.gdf"}},
    {"generate into a missing folder, named with its forced extension",
     {"generate", "-o", "DIR/none/out.txt"},
     "gdfont generate: cannot create 'DIR/none/out.txt.gdf': No such file or directory",
     {"folder", "font.gdf"}},
    {"a relative name, as given",
     {"convert", "-o", "x/y.gdf"},
     "gdfont convert: cannot create 'x/y.gdf': No such file or directory",
     {"folder", "font.gdf"}},
    {"a control character in the name, shown as ?",
     {"convert", "-o", "x\x1b[2J/y.gdf"},
     "gdfont convert: cannot create 'x?[2J/y.gdf': No such file or directory",
     {"folder", "font.gdf"}},
    {"a GD font file that is not there",
     {"sheet", "none.gdf", "-o", "out.png"},
     "gdfont sheet: cannot open 'none.gdf': No such file or directory",
     {"folder", "font.gdf"}},
    {"a folder for a GD font file",
     {"render", "folder", "--text", "A", "-o", "out.png"},
     "gdfont render: cannot open 'folder': Is a directory",
     {"folder", "font.gdf"}},
};

// Expects exit code 1, one exact line on stderr and an unchanged folder. DIR is replaced in the
// arguments and in the message alike, so the tool has to repeat the path in the form it was given.
void CheckOutput(const OutputRow& row) {
    TemporaryFolder temp;
    ASSERT_TRUE(temp.Valid());
    const std::string dir = CanonicalPath(temp.Path());
    WriteFont(dir + "/font.gdf", 3, 64, 2, 2, 3, Pattern);
    ASSERT_EQ(mkdir((dir + "/folder").c_str(), 0777), 0);

    // The relative names of the rows, such as "x/y.gdf", "none.gdf" and "folder", are looked up
    // from here.
    const WorkingFolder inside(dir);
    ASSERT_TRUE(inside.Changed());
    const GdfontRun run = RunGdfont(Placed(row.arguments, "DIR", dir));
    ASSERT_EQ(run.exitCode, 1);
    ASSERT_EQ(run.err, ReplaceAll(row.message, "DIR", dir) + "\n");
    ASSERT_EQ(Entries(dir), row.entries);
    // A folder given as the output must stay empty: neither the result nor a temporary may land
    // inside it.
    ASSERT_EQ(Entries(dir + "/folder"), Strings());
}

struct StandardOutputRow {
    const char* name;
    Strings arguments; // DIR is the test's folder
};

const StandardOutputRow StandardOutputRows[] = {
    {"faces", {"faces"}},
    {"inspect", {"inspect", "--json", "DIR/font.gdf"}},
    {"the tool's help", {"--help"}},
    {"a command's help", {"render", "--help"}},
};

// A list or report that cannot be written is a failure, not an empty success.
void CheckUnwritableOutput(const StandardOutputRow& row) {
    // Writes to this device fail with "No space left on device", as on a full disk.
    ASSERT_TRUE(Exists("/dev/full")) << "no /dev/full, the device every write to fails on";
    TemporaryFolder dir;
    ASSERT_TRUE(dir.Valid());
    WriteFont(dir.FilePath("font.gdf"), 3, 64, 2, 2, 3, Pattern);
    const Strings arguments = Placed(row.arguments, "DIR", dir.Path());

    // The first run proves that the arguments work, so the failure of the second can only come
    // from where its output goes.
    const GdfontRun written = RunGdfont(arguments);
    ASSERT_EQ(written.exitCode, 0);
    // Output is needed for the check to mean something: a write of nothing would not fail.
    ASSERT_FALSE(written.out.empty());
    const GdfontRun full = RunGdfont(arguments, "/dev/full");
    ASSERT_EQ(full.exitCode, 1);
    // The message begins with "gdfont:" and no command name, also in the rows that run a command.
    ASSERT_EQ(full.err, "gdfont: cannot write the output\n");
}

// Describes one call that CheckDash makes three times: into a file, to the captured standard
// output and to /dev/full.
struct DashRow {
    const char* name;
    Strings arguments; // DIR is the test's folder; -o follows
    std::string file;  // the name -o FILE writes
};

const DashRow DashRows[] = {
    {"convert", {"convert", "--face", "DejaVu Sans"}, "out.gdf"},
    {"generate", {"generate", "--face", "DejaVu Sans"}, "out.gdf"},
    {"render", {"render", "DIR/font.gdf", "--text", "AB"}, "out.png"},
    {"sheet", {"sheet", "DIR/font.gdf", "--scale", "2"}, "out.png"},
};

// "-" is the standard output, byte for byte the file -o FILE writes, and no file named "-".
void CheckDash(const DashRow& row) {
    TemporaryFolder dir;
    ASSERT_TRUE(dir.Valid());
    WriteFont(dir.FilePath("font.gdf"), 3, 64, 2, 2, 3, Pattern);
    const Strings arguments = Placed(row.arguments, "DIR", dir.Path());
    // The file written by name is the reference for the streamed bytes; its name already has the
    // right extension, so the tool adds none.
    const GdfontRun written = RunGdfont(arguments + Strings{"-o", dir.FilePath(row.file)});
    ASSERT_EQ(written.exitCode, 0);
    const std::string expected = ReadFile(dir.FilePath(row.file));
    // Guards the comparison below: two empty outputs would be equal as well.
    ASSERT_TRUE(expected.size() > 16);
    // Removed so that only font.gdf is left, and a file made by the next runs shows up in the
    // folder's list.
    ASSERT_EQ(unlink(dir.FilePath(row.file).c_str()), 0);

    // A tool that took "-" for a file name would create it in the working folder, so that has to
    // be the folder whose entries are checked.
    const WorkingFolder inside(dir.Path());
    ASSERT_TRUE(inside.Changed());
    const GdfontRun streamed = RunGdfont(arguments + Strings{"-o", "-"});
    // Messages on stderr are ruled out first; stdout then has to hold the file's bytes and nothing
    // else.
    ASSERT_EQ(streamed.err, "");
    ASSERT_EQ(streamed.exitCode, 0);
    ASSERT_EQ(streamed.out, expected);
    ASSERT_EQ(Entries(dir.Path()), Strings{"font.gdf"});

    // Unlike a report that cannot be written, a streamed file must fail with the system's reason
    // in the message.
    const GdfontRun full = RunGdfont(arguments + Strings{"-o", "-"}, "/dev/full");
    ASSERT_EQ(full.exitCode, 1);
    ASSERT_TRUE(
        Contains(full.err, ": cannot write to the standard output: No space left on device\n"))
        << full.err;
    ASSERT_EQ(Entries(dir.Path()), Strings{"font.gdf"});
}

} // namespace

TEST(CliCommands, ToolHelpListsEveryCommand) {
    for (const Strings& arguments : {Strings{"--help"}, Strings{"help"}}) {
        SCOPED_TRACE(arguments[0]);
        const GdfontRun run = RunGdfont(arguments);
        ASSERT_EQ(run.exitCode, 0);
        ASSERT_TRUE(run.out.starts_with("Usage: gdfont COMMAND"));
        // Names and order are both fixed here. This also protects the tests that loop over
        // ListedCommands: with an empty list they would check nothing.
        ASSERT_EQ(ListedCommands(run.out), (Strings{"convert", "generate", "inspect", "render",
                                                    "sheet", "export-c", "faces", "thumbnail"}));
    }
}

TEST(CliCommands, EveryCommandHasHelp) {
    for (const std::string& command : ListedCommands(RunGdfont({"--help"}).out)) {
        SCOPED_TRACE(command);
        const GdfontRun run = RunGdfont({command, "--help"});
        ASSERT_EQ(run.exitCode, 0);
        ASSERT_EQ(run.err, "");
        // The space after the name makes the match a whole word, so a longer command name does not
        // pass for this one.
        ASSERT_TRUE(run.out.starts_with("Usage: gdfont " + command + " ")) << run.out;
        ASSERT_TRUE(Contains(run.out, "-h, --help"));
        // "help COMMAND" and "-h" must print the same bytes as "--help", not just similar text.
        ASSERT_EQ(RunGdfont({"help", command}).out, run.out);
        ASSERT_EQ(RunGdfont({command, "-h"}).out, run.out);
    }
}

// As GNU's tools do: --version wherever the options stand, the help within 80 columns.
TEST(CliCommands, EveryCommandTellsItsVersion) {
    const GdfontRun tool = RunGdfont({"--version"});
    ASSERT_EQ(tool.exitCode, 0);
    ASSERT_TRUE(tool.out.starts_with("gdfont (")) << tool.out;
    for (const std::string& command : ListedCommands(RunGdfont({"--help"}).out)) {
        SCOPED_TRACE(command);
        // No file.gdf exists, and faces would refuse it as an extra argument; --version has to win
        // over both errors.
        for (const Strings& after : {Strings{"--version"}, Strings{"file.gdf", "--version"}}) {
            const GdfontRun run = RunGdfont(Strings{command} + after);
            ASSERT_EQ(run.exitCode, 0) << run.err;
            ASSERT_EQ(run.err, "");
            ASSERT_EQ(run.out, tool.out);
        }
        ASSERT_TRUE(Contains(RunGdfont({command, "--help"}).out, "      --version "));
    }
}

TEST(CliCommands, HelpFitsEightyColumns) {
    // The tool's own help is checked along with that of the listed commands.
    std::vector<Strings> helps{{"--help"}};
    for (const std::string& command : ListedCommands(RunGdfont({"--help"}).out)) {
        helps.push_back({command, "--help"});
    }
    for (const Strings& arguments : helps) {
        SCOPED_TRACE(arguments[0]);
        const GdfontRun run = RunGdfont(arguments);
        ASSERT_EQ(run.exitCode, 0);
        size_t begin = 0;
        while (begin < run.out.size()) {
            const size_t end = run.out.find('\n', begin);
            // The last line needs its line break too; output that ends without one fails here.
            ASSERT_NE(end, std::string::npos);
            // The length is counted in bytes without the line break, so a line of exactly 80
            // passes.
            ASSERT_LE(end - begin, 80u) << run.out.substr(begin, end - begin);
            begin = end + 1;
        }
    }
}

TEST(CliCommands, UsageErrors) {
    for (const UsageRow& row : UsageRows()) {
        SCOPED_TRACE(row.name);
        CheckUsage(row);
    }
}

TEST(CliCommands, DamagedOrMissingFontFileIsRefused) {
    const std::pair<const char*, BadInput> inputs[] = {
        {"random bytes", RandomBytes},
        {"empty file", EmptyFile},
        {"directory", Folder},
        {"missing file", Missing},
        {"2 GB header claim", TwoGigabyteClaim},
    };
    // Runs each of the four commands that read a GD font file against each of the five inputs, 20
    // runs in all.
    for (const char* command : {"inspect", "render", "sheet", "export-c"}) {
        for (const auto& [name, input] : inputs) {
            SCOPED_TRACE(std::string(command) + ", " + name);
            CheckBadInput(command, input);
        }
    }
}

TEST(CliCommands, StreamGetsItsVerdictAtOnce) {
    for (const StreamRow& row : StreamRows()) {
        SCOPED_TRACE(row.name);
        CheckStream(row);
    }
}

TEST(CliCommands, ControlCharactersInFaceNames) {
    for (const ControlRow& row : ControlRows) {
        SCOPED_TRACE(row.name);
        CheckControls(row);
    }
}

TEST(CliCommands, OutputFailures) {
    for (const OutputRow& row : OutputRows) {
        SCOPED_TRACE(row.name);
        CheckOutput(row);
    }
}

TEST(CliCommands, UnwritableStandardOutputFails) {
    for (const StandardOutputRow& row : StandardOutputRows) {
        SCOPED_TRACE(row.name);
        CheckUnwritableOutput(row);
    }
}

TEST(CliCommands, DashWritesTheStandardOutput) {
    for (const DashRow& row : DashRows) {
        SCOPED_TRACE(row.name);
        CheckDash(row);
    }
}

TEST(CliCommands, FacesAreTheTextLayersFamilies) {
    const GdfontRun run = RunGdfont({"faces"});
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_EQ(run.err, "");
    // Built from the text layer in the test's own process, so the tool must print the same
    // families in the same order, one on a line.
    std::string expected;
    for (const FontFamily& family : FontFamilies()) {
        expected += family.Name + "\n";
    }
    ASSERT_EQ(run.out, expected);
    const Strings lines = Split(run.out, '\n');
    // Keeps two empty lists from passing as equal, and shows that the family which the convert and
    // generate rows name is installed.
    ASSERT_TRUE(std::find(lines.begin(), lines.end(), "DejaVu Sans") != lines.end());
}
