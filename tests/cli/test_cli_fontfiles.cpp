#include "ChildProgram.h"
#include "CliTestSupport.h"
#include "FileFixtures.h"
#include "FontDamage.h"
#include "PhpGd.h"
#include "TestFaceSet.h"
#include "TestStrings.h"

#include "codepage/CodePage.h"
#include "gdfont/GdFont.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>

using namespace gdf::gdfont;
using namespace gdf::codepage;

// What gdfont convert and generate write beyond the windows' own settings: other code
// pages, one file per size, the warnings that come with a file, and the files they refuse.

namespace {

using Strings = std::vector<std::string>;

Strings operator+(Strings first, const Strings& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

bool Exists(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

int64_t FileSize(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? int64_t(st.st_size) : -1;
}

bool Listed(const std::string& output, const std::string& name) {
    const Strings lines = Split(output, '\n');
    return std::find(lines.begin(), lines.end(), name) != lines.end();
}

// An environment variable set for the life of the object, and then as it was.
class EnvironmentValue {
public:
    EnvironmentValue(const char* name, const std::string& value) : FName(name) {
        const char* old = std::getenv(name);
        FWasSet = old != nullptr;
        FOld = old ? old : "";
        setenv(name, value.c_str(), 1);
    }
    ~EnvironmentValue() {
        if (FWasSet) {
            setenv(FName, FOld.c_str(), 1);
        } else {
            unsetenv(FName);
        }
    }
    EnvironmentValue(const EnvironmentValue&) = delete;
    EnvironmentValue& operator=(const EnvironmentValue&) = delete;

private:
    const char* FName;
    std::string FOld;
    bool FWasSet = false;
};

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The file one gdfont run writes into a fresh folder; empty when the run fails.
std::string WrittenBy(const Strings& arguments, std::string* err = nullptr) {
    TemporaryFolder dir;
    const GdfontRun run = RunGdfont(arguments + Strings{"-o", dir.FilePath("font.gdf")});
    if (err != nullptr) {
        *err = run.err;
    }
    if (run.exitCode != 0) {
        std::cerr << "gdfont failed: " << run.err << '\n';
        return {};
    }
    return ReadFile(dir.FilePath("font.gdf"));
}

// Copies the cell into a vector, so that two cells can be compared by value with == and QCOMPARE.
std::vector<uint8_t> CellOf(const GdFont& font, int code) {
    const auto cell = font.CellForCode(code);
    return {cell.begin(), cell.end()};
}

GdFont Parsed(const std::string& bytes) {
    return GdFont::Parse({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
}

// The tests run under LC_ALL=C.UTF-8, so the system's ANSI code page is 1252. The sizes are
// ones at which both code pages give the same cell.
struct CodePageRow {
    const char* name;
    Strings arguments;
    int codePage;
};

const CodePageRow CodePageRows[] = {
    {"convert, KOI8-R", {"convert"}, 20866},
    {"convert, 1251", {"convert", "--bold"}, 1251},
    {"generate, 1251", {"generate", "--size", "12"}, 1251},
    {"generate, 437", {"generate"}, 437},
};

void CheckCodePage(const CodePageRow& row) {
    const Strings arguments = row.arguments + Strings{"--face", "DejaVu Sans"};
    const GdFont western = Parsed(WrittenBy(arguments));
    const GdFont other =
        Parsed(WrittenBy(arguments + Strings{"--codepage", std::to_string(row.codePage)}));
    ASSERT_EQ(other.Header(), western.Header());

    int changed = 0;
    for (int code = 32; code <= 255; ++code) {
        const bool sameCharacter =
            CodePage::Get(row.codePage).ToUnicode(static_cast<unsigned char>(code)) ==
            CodePage::Get(1252).ToUnicode(static_cast<unsigned char>(code));
        const auto a = other.CellForCode(code);
        const auto b = western.CellForCode(code);
        const bool sameCell = std::equal(a.begin(), a.end(), b.begin(), b.end());
        ASSERT_EQ(sameCell, sameCharacter) << "code " << code;
        changed += !sameCharacter;
    }
    ASSERT_TRUE(changed > 80);
}

// Each file of a list is the one a call for its size alone writes.
struct BatchRow {
    const char* name;
    std::string command;
    std::string sizeOption;
    Strings sizes;
    std::string pattern;
    std::string fileName; // SIZE stands for the size, W and H for the cell's
};

std::vector<BatchRow> BatchRows() {
    // More sizes than the machine has threads, so that drawn cells wait for their turn.
    Strings manySizes;
    for (int size = 5; size <= 44; ++size) {
        manySizes.push_back(std::to_string(size));
    }
    return {
        {"convert",
         "convert",
         "--height",
         {"12", "16", "$18"},
         "{face}-{w}x{h}-{cp}",
         "DejaVu Sans-WxH-1252.gdf"},
        {"generate",
         "generate",
         "--size",
         {"8", "10", "14"},
         "{face} {size}pt {w}x{h} {{{cp}}}.GDF",
         "DejaVu Sans SIZEpt WxH {1252}.GDF"},
        {"convert, 40 heights", "convert", "--height", manySizes, "{h}px", "SIZEpx.gdf"},
        {"generate, 40 em sizes", "generate", "--em-pixels", manySizes, "{size}px", "SIZEpx.gdf"},
    };
}

void CheckBatch(const BatchRow& row) {
    TemporaryFolder dir;
    const Strings face{"--face", "DejaVu Sans"};
    std::string sizes;
    for (const std::string& size : row.sizes) {
        sizes += (sizes.empty() ? "" : ",") + size;
    }
    const GdfontRun run = RunGdfont(
        Strings{row.command, row.sizeOption, sizes, "-o", dir.FilePath(row.pattern)} + face);
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_EQ(run.err, "");

    Strings expected;
    for (const std::string& size : row.sizes) {
        const std::string alone = WrittenBy(Strings{row.command, row.sizeOption, size} + face);
        const GdFontHeader header = Parsed(alone).Header();
        const std::string file = ReplaceAll(
            ReplaceAll(ReplaceAll(row.fileName, "SIZE", size), "W", std::to_string(header.w)), "H",
            std::to_string(header.h));
        expected.push_back(file);
        ASSERT_EQ(ReadFile(dir.FilePath(file)), alone) << file;
    }
    std::sort(expected.begin(), expected.end());
    ASSERT_EQ(Entries(dir.Path()), expected);
}

struct StopRow {
    const char* name;
    std::string command;
    std::string sizeOption;
    std::string pattern;
};

const StopRow StopRows[] = {
    {"convert", "convert", "--height", "{h}.gdf"},
    {"generate", "generate", "--em-pixels", "{size}.gdf"},
};

// A name that cannot be written stops a list where it stands, as runs one size after the other
// would: the files before it are written, none after it, and nothing is left half-done.
void CheckStop(const StopRow& row) {
    TemporaryFolder dir;
    ASSERT_EQ(mkdir(dir.FilePath("16.gdf").c_str(), 0777), 0);
    const Strings face{"--face", "DejaVu Sans"};
    const GdfontRun run =
        RunGdfont(Strings{row.command, row.sizeOption, "12,14,16,18,20,22,24,26,28,30,32", "-o",
                          dir.FilePath(row.pattern)} +
                  face);
    ASSERT_EQ(run.exitCode, 1);
    ASSERT_EQ(run.err, "gdfont " + row.command + ": cannot create '" + dir.FilePath("16.gdf") +
                           "': Is a directory\n");
    ASSERT_EQ(Entries(dir.Path()), (Strings{"12.gdf", "14.gdf", "16.gdf"}));
    for (const std::string size : {"12", "14"}) {
        ASSERT_EQ(ReadFile(dir.FilePath(size + ".gdf")),
                  WrittenBy(Strings{row.command, row.sizeOption, size} + face));
    }
}

// A family name is taken without regard to case; a name no family has is drawn with
// fontconfig's substitute, as the windows draw it, and said so.
struct MatchRow {
    const char* name;
    std::string command;
    std::string face;
    std::string drawnWith;
    std::string warning; // empty: none
};

const MatchRow MatchRows[] = {
    {"convert, another case", "convert", "liberation MONO", "Liberation Mono", ""},
    {"generate, a metric alias", "generate", "Arial", "Liberation Sans",
     "gdfont generate: warning: no installed family is named 'Arial'; "
     "fontconfig draws it with 'Liberation Sans'\n"},
    {"convert, no such family", "convert", "No Such Face", "DejaVu Sans",
     "gdfont convert: warning: no installed family is named 'No Such Face'; "
     "fontconfig draws it with 'DejaVu Sans'\n"},
};

// The windows save such cells as the header alone, which PHP does not load; the command line
// refuses them before it writes any file, also the other sizes of a list.
struct ZeroRow {
    const char* name;
    Strings arguments; // DIR is the test's folder; without -o, -o DIR/font.gdf
    int exitCode;
    std::string err;
};

std::vector<ZeroRow> ZeroRows() {
    const std::string nothing =
        "PHP's imageloadfont() loads no GD font whose cells are empty. Nothing was written.";
    const auto side = [&](const std::string& option, const std::string& text) {
        return "gdfont convert: " + option + ": '" + text +
               "' gives a side of 0 pixels (only the low 8 bits count): " + nothing +
               "\nTry 'gdfont convert --help'.\n";
    };
    return {
        {"convert, a height of 256", {"convert", "--height", "256"}, 2, side("--height", "256")},
        {"convert, a height of 0", {"convert", "--height", "0"}, 2, side("--height", "0")},
        {"convert, a width of 0", {"convert", "--width", "0"}, 2, side("--width", "0")},
        {"convert, a width of $200", {"convert", "--width", "$200"}, 2, side("--width", "$200")},
        {"convert, 512 last in a list of heights",
         {"convert", "--height", "16,24,512", "-o", "DIR/{h}.gdf"},
         2,
         side("--height", "512")},
        // The face's cell is one unit of 1000 high; its advance of 600 units is 8 pixels.
        {"generate, a cell one unit high",
         {"generate", "--font-file", GDF_SOURCE_DIR "/tests/fonts/spare/GdfFlatCell.ttf"},
         1,
         "gdfont generate: --size 10: The cells of this font are 8 x 0 pixels. " + nothing + "\n"},
    };
}

void CheckZero(const ZeroRow& row) {
    TemporaryFolder dir;
    ASSERT_TRUE(dir.Valid());
    Strings arguments = row.arguments;
    if (std::find(arguments.begin(), arguments.end(), "-o") == arguments.end()) {
        arguments = arguments + Strings{"-o", "DIR/font.gdf"};
    }
    for (std::string& argument : arguments) {
        argument = ReplaceAll(argument, "DIR/", dir.Path() + '/');
    }
    const GdfontRun run = RunGdfont(arguments);
    ASSERT_EQ(run.err, row.err);
    ASSERT_EQ(run.exitCode, row.exitCode);
    ASSERT_EQ(Entries(dir.Path()), Strings());
}

struct UndefinedRow {
    const char* name;
    Strings arguments;
    int byte; // undefined, as 0x81 is in every code page here
};

const UndefinedRow UndefinedRows[] = {
    {"convert, 1253", {"convert", "--codepage", "1253"}, 0xAA},
    {"convert, 1255", {"convert", "--codepage", "1255"}, 0xD9},
    {"generate, Greek", {"generate", "--charset", "GREEK_CHARSET"}, 0xFF},
    {"generate, 874", {"generate", "--codepage", "874"}, 0xDB},
};

// An installed face damaged after fontconfig listed it: the folder's time is set back, so
// fontconfig's cache still lists the face as it was.
void CheckDamaged(const DamageCase& row) {
    TemporaryFolder dir;
    ASSERT_EQ(mkdir(dir.FilePath("fonts").c_str(), 0777), 0);
    ASSERT_EQ(mkdir(dir.FilePath("cache").c_str(), 0777), 0);
    const std::string file = dir.FilePath("fonts/GdfSpare.ttf");
    ASSERT_TRUE(CopyFile(GDF_SOURCE_DIR "/tests/fonts/spare/GdfSpare.ttf", file));
    const std::string configuration = "<fontconfig><include>" + Environment("FONTCONFIG_FILE") +
                                      "</include><dir>" + dir.FilePath("fonts") +
                                      "</dir><cachedir>" + dir.FilePath("cache") +
                                      "</cachedir></fontconfig>";
    ASSERT_TRUE(WriteFile(dir.FilePath("fonts.conf"), configuration));
    const EnvironmentValue fontconfig("FONTCONFIG_FILE", dir.FilePath("fonts.conf"));
    ASSERT_TRUE(Listed(RunGdfont({"faces"}).out, "Gdf Spare"));

    struct stat folder;
    const std::string fonts = dir.FilePath("fonts");
    ASSERT_EQ(stat(fonts.c_str(), &folder), 0);
    ASSERT_TRUE(DamageFont(file, row.damage));
    const struct timespec times[2] = {folder.st_atim, folder.st_mtim};
    ASSERT_EQ(utimensat(AT_FDCWD, fonts.c_str(), times, 0), 0);

    for (const std::string command : {"convert", "generate"}) {
        const std::string output = dir.FilePath(command + ".gdf");
        const GdfontRun run = RunGdfont({command, "--face", "Gdf Spare", "-o", output});
        ASSERT_EQ(run.exitCode, 1);
        ASSERT_TRUE(
            run.err.starts_with("gdfont " + command + ": Cannot use the font \"Gdf Spare\"."))
            << run.err;
        ASSERT_TRUE(Contains(run.err, '"' + file + '"') && Contains(run.err, row.reason))
            << run.err;
        ASSERT_FALSE(Exists(output));
    }
}

struct WeightRow {
    const char* face;
    const char* regular;
};

const WeightRow WeightRows[] = {
    {"DejaVu Sans Condensed", "DejaVu Sans"}, {"DejaVu Sans Light", "DejaVu Sans"},
    {"Cantarell Light", "Cantarell"},         {"Cantarell Thin", "Cantarell"},
    {"Cantarell Extra Bold", "Cantarell"},
};

// gdfont faces lists the name, and the name draws a face of its own: not the family's regular
// one, and for Extra Bold one with more ink.
void CheckWeight(const WeightRow& row) {
    const std::string face = row.face;
    const GdfontRun faces = RunGdfont({"faces"});
    ASSERT_EQ(faces.exitCode, 0);
    ASSERT_TRUE(Listed(faces.out, face)) << faces.out;

    std::string warning;
    const std::string own = WrittenBy({"generate", "--face", face, "--size", "16"}, &warning);
    ASSERT_EQ(warning, "");
    const std::string family = WrittenBy({"generate", "--face", row.regular, "--size", "16"});
    ASSERT_TRUE(own.size() > 16 && family.size() > 16);
    ASSERT_NE(own, family);
    if (face.ends_with("Extra Bold")) {
        ASSERT_TRUE(std::count(own.begin() + 16, own.end(), '\1') >
                    std::count(family.begin() + 16, family.end(), '\1'));
    }
}

struct FileRow {
    const char* name;
    Strings files;    // copied into one file; two make a collection
    std::string face; // --face with the file; empty: none
    std::string installed;
    Strings arguments;
};

std::vector<FileRow> FileRows() {
    const std::string fonts = GDF_TEST_FONT_DIR "/";
    return {
        {"TTF, convert", {fonts + "DejaVuSans.ttf"}, "", "DejaVu Sans", {"convert"}},
        {"TTF, generate",
         {fonts + "LiberationSerif-Regular.ttf"},
         "Liberation Serif",
         "Liberation Serif",
         {"generate", "--size", "14"}},
        {"OTF, the legacy name",
         {fonts + "Cantarell-Light.otf"},
         "cantarell light",
         "Cantarell Light",
         {"convert", "--height", "18"}},
        {"TTC, the second face",
         {fonts + "DejaVuSans.ttf", fonts + "DejaVuSerif.ttf"},
         "DejaVu Serif",
         "DejaVu Serif",
         {"generate"}},
        {"PCF, gzipped", {fonts + "6x13.pcf.gz"}, "", "Fixed", {"convert", "--height", "13"}},
        {"OTB",
         {fonts + "terminus-normal.otb"},
         "Terminus",
         "Terminus",
         {"generate", "--em-pixels", "16"}},
        {"PFB, convert", {fonts + "C059-Roman.pfb"}, "", "C059", {"convert"}},
        {"PFB, generate",
         {fonts + "C059-Roman.pfb"},
         "C059",
         "C059",
         {"generate", "--size", "12", "--italic"}},
    };
}

std::string BaseName(const std::string& path) {
    return path.substr(path.rfind('/') + 1);
}

// A file given with --font-file, in a folder fontconfig does not know, gives the bytes the
// same font gives installed.
void CheckFontFile(const FileRow& row) {
    TemporaryFolder dir;
    std::string loose = dir.FilePath(BaseName(row.files.front()));
    if (row.files.size() == 1) {
        ASSERT_TRUE(CopyFile(row.files.front(), loose));
    } else {
        loose = dir.FilePath("pair.ttc");
        const ProgramRun python =
            RunProgram({"/usr/bin/python3", "-c",
                        "import sys\n"
                        "from fontTools.ttLib import TTFont\n"
                        "from fontTools.ttLib.ttCollection import TTCollection\n"
                        "c = TTCollection()\n"
                        "c.fonts = [TTFont(f) for f in sys.argv[2:]]\n"
                        "c.save(sys.argv[1])\n",
                        loose, row.files[0], row.files[1]});
        ASSERT_TRUE(python.Succeeded()) << python.Err;
    }
    Strings withFile = row.arguments + Strings{"--font-file", loose};
    if (!row.face.empty()) {
        withFile = withFile + Strings{"--face", row.face};
    }
    std::string warning;
    const std::string fromFile = WrittenBy(withFile, &warning);
    ASSERT_EQ(warning, "");
    ASSERT_TRUE(fromFile.size() > 16);
    ASSERT_EQ(fromFile, WrittenBy(row.arguments + Strings{"--face", row.installed}));
    // Read in place: the file is neither changed nor copied anywhere.
    ASSERT_EQ(Entries(dir.Path()), Strings{BaseName(loose)});
}

// Every face gdfont lists is written by convert, plain and bold italic, and by generate, and
// PHP loads each file; the one damaged face of the set fails each run.
void CheckEveryFace(const std::string& face) {
    TemporaryFolder dir;
    const std::vector<Strings> runs = {
        {"convert", "--face", face, "-o", dir.FilePath("convert.gdf")},
        {"convert", "--face", face, "--bold", "--italic", "-o", dir.FilePath("styled.gdf")},
        {"generate", "--face", face, "--size", "12", "-o", dir.FilePath("generate.gdf")},
    };
    for (const Strings& arguments : runs) {
        const GdfontRun run = RunGdfont(arguments);
        const std::string& file = arguments.back();
        if (face == "Gdf Truncated") {
            ASSERT_EQ(run.exitCode, 1);
            ASSERT_TRUE(Contains(run.err, "is damaged")) << run.err;
            continue;
        }
        ASSERT_EQ(run.exitCode, 0) << run.err;
        ASSERT_EQ(run.err, "");
        const PhpFont loaded = PhpLoadFont(file);
        ASSERT_TRUE(loaded.loaded) << file;
        ASSERT_EQ(FileSize(file), 16 + 224 * loaded.w * loaded.h);
    }
}

// Heights 1 to 6, in one run each: every file is written, as long as its header says.
void CheckTiny(const std::string& command, const std::string& face) {
    TemporaryFolder dir;
    const bool convert = command == "convert";
    const GdfontRun run =
        RunGdfont({command, "--face", face, convert ? "--height" : "--em-pixels", "1,2,3,4,5,6",
                   "-o", dir.FilePath(convert ? "{h}.gdf" : "{size}.gdf")});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const Strings files = Entries(dir.Path());
    ASSERT_EQ(files.size(), 6u);
    for (const std::string& file : files) {
        const std::string bytes = ReadFile(dir.FilePath(file));
        const GdFontHeader header = Parsed(bytes).Header();
        ASSERT_TRUE(header.h >= 1);
        if (convert) {
            ASSERT_EQ(file, std::to_string(header.h) + ".gdf");
        }
        ASSERT_EQ(int64_t(bytes.size()), 16 + 224 * header.w * header.h);
    }
}

} // namespace

TEST(CliFontFiles, CodePageChangesExactlyItsCharacters) {
    for (const CodePageRow& row : CodePageRows) {
        SCOPED_TRACE(row.name);
        CheckCodePage(row);
    }
}

TEST(CliFontFiles, BatchWritesAFileForEverySize) {
    for (const BatchRow& row : BatchRows()) {
        SCOPED_TRACE(row.name);
        CheckBatch(row);
    }
}

TEST(CliFontFiles, BatchStopsAtItsFirstFailure) {
    for (const StopRow& row : StopRows) {
        SCOPED_TRACE(row.name);
        CheckStop(row);
    }
}

TEST(CliFontFiles, FaceInAFileNameStaysOneName) {
    TemporaryFolder dir;
    ASSERT_EQ(mkdir(dir.FilePath("fonts").c_str(), 0777), 0);
    const GdfontRun run =
        RunGdfont({"convert", "--face", "../x", "-o", dir.FilePath("fonts/{face}-{h}.gdf")});
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_EQ(Entries(dir.Path()), Strings{"fonts"});
    ASSERT_EQ(Entries(dir.FilePath("fonts")), Strings{"_._x-24.gdf"});
}

TEST(CliFontFiles, FaceIsTakenAsFontconfigMatchesIt) {
    for (const MatchRow& row : MatchRows) {
        SCOPED_TRACE(row.name);
        std::string said;
        const std::string file = WrittenBy({row.command, "--face", row.face}, &said);
        EXPECT_EQ(said, row.warning);
        EXPECT_TRUE(file.size() > 16);
        EXPECT_EQ(file, WrittenBy({row.command, "--face", row.drawnWith}));
    }
}

TEST(CliFontFiles, ZeroCellsAreRefused) {
    for (const ZeroRow& row : ZeroRows()) {
        SCOPED_TRACE(row.name);
        CheckZero(row);
    }
}

TEST(CliFontFiles, UndefinedBytesDrawTheMissingGlyph) {
    for (const UndefinedRow& row : UndefinedRows) {
        SCOPED_TRACE(row.name);
        const GdFont font = Parsed(WrittenBy(row.arguments + Strings{"--face", "DejaVu Serif"}));
        const GdFont latin1 = Parsed(WrittenBy(
            Strings{row.arguments[0]} + Strings{"--codepage", "28591", "--face", "DejaVu Serif"}));
        EXPECT_EQ(CellOf(font, row.byte), CellOf(font, 0x81));
        EXPECT_NE(CellOf(font, row.byte), CellOf(latin1, row.byte));
    }
}

TEST(CliFontFiles, DamagedFaceFailsTheRun) {
    for (const DamageCase& row : DamageCases) {
        SCOPED_TRACE(row.name);
        CheckDamaged(row);
    }
}

TEST(CliFontFiles, EveryWeightAndWidthIsAFace) {
    for (const WeightRow& row : WeightRows) {
        SCOPED_TRACE(row.face);
        CheckWeight(row);
    }
}

TEST(CliFontFiles, FontFileIsDrawnAsInstalled) {
    for (const FileRow& row : FileRows()) {
        SCOPED_TRACE(row.name);
        CheckFontFile(row);
    }
}

TEST(CliFontFiles, FontFileThatIsNoFontFailsTheRun) {
    TemporaryFolder dir;
    const std::string file = dir.FilePath("notes.ttf");
    ASSERT_TRUE(WriteFile(file, "these are no glyphs\n"));
    for (const std::string command : {"convert", "generate", "faces"}) {
        SCOPED_TRACE(command);
        Strings arguments{command, "--font-file", file};
        if (command != "faces") {
            arguments = arguments + Strings{"-o", dir.FilePath("font.gdf")};
        }
        const GdfontRun run = RunGdfont(arguments);
        ASSERT_EQ(run.exitCode, 1);
        ASSERT_EQ(run.err, "gdfont " + command + ": Cannot use the font file \"" + file +
                               "\": unknown file format.\n");
    }
    ASSERT_EQ(Entries(dir.Path()), Strings{"notes.ttf"});
}

// Debian's rule against bitmap fonts keeps an installed one out of the list; given as a file,
// the same font is drawn.
TEST(CliFontFiles, RejectedBitmapFontIsDrawnFromItsFile) {
    TemporaryFolder dir;
    ASSERT_EQ(mkdir(dir.FilePath("fonts").c_str(), 0777), 0);
    ASSERT_EQ(mkdir(dir.FilePath("cache").c_str(), 0777), 0);
    const std::string file = dir.FilePath("fonts/6x13.pcf.gz");
    ASSERT_TRUE(CopyFile(GDF_TEST_FONT_DIR "/6x13.pcf.gz", file));
    const std::string fixed = WrittenBy({"convert", "--face", "Fixed", "--height", "13"});
    ASSERT_TRUE(WriteFile(dir.FilePath("fonts.conf"),
                          "<fontconfig><dir>" + dir.FilePath("fonts") + "</dir><cachedir>" +
                              dir.FilePath("cache") +
                              "</cachedir><include>/usr/share/fontconfig/conf.avail/"
                              "70-no-bitmaps.conf</include></fontconfig>"));
    const std::string sanitizer = Environment("ASAN_OPTIONS");
    const EnvironmentValue fontconfig("FONTCONFIG_FILE", dir.FilePath("fonts.conf"));
    // fontconfig 2.14 leaks what it parses of a <rejectfont> rule, inside its own XML reader,
    // where no function of ours or a name of its own is on the stack to suppress it by.
    const EnvironmentValue leaks("ASAN_OPTIONS",
                                 sanitizer.empty() ? sanitizer : sanitizer + ":detect_leaks=0");

    const GdfontRun installed = RunGdfont({"faces"});
    ASSERT_EQ(installed.exitCode, 0);
    ASSERT_FALSE(Listed(installed.out, "Fixed")) << installed.out;
    const GdfontRun inFile = RunGdfont({"faces", "--font-file", file});
    ASSERT_EQ(inFile.out, "Fixed\n");
    ASSERT_EQ(WrittenBy({"convert", "--font-file", file, "--height", "13"}), fixed);
}

TEST(CliFontFiles, EveryFaceOfTheSetIsWritten) {
    const GdfontRun faces = RunGdfont({"faces"});
    ASSERT_EQ(faces.exitCode, 0);
    std::string listed = faces.out;
    while (!listed.empty() && std::isspace(static_cast<unsigned char>(listed.back()))) {
        listed.pop_back();
    }
    const Strings names = Split(listed, '\n');
    ASSERT_TRUE(names.size() >= 17);
    for (const std::string& face : names) {
        SCOPED_TRACE(face);
        CheckEveryFace(face);
    }
}

TEST(CliFontFiles, TinySizesAreWritten) {
    const Strings faces = ProportionalFamilies();
    ASSERT_TRUE(std::find(faces.begin(), faces.end(), "Cantarell Extra Bold") != faces.end());
    for (const std::string& face : faces) {
        for (const std::string command : {"convert", "generate"}) {
            SCOPED_TRACE(command + ", " + face);
            CheckTiny(command, face);
        }
    }
}
