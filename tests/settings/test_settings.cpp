#include "DesignFont.h"
#include "FileFixtures.h"
#include "RunInChild.h"
#include "SlowBuild.h"
#include "TestRows.h"
#include "TestStrings.h"
#include "gdfont/GdFontCodes.h"
#include "generator/core/PreviewPicture.h"
#include "generator/settings/Settings.h"
#include "platform/inifile/TIniFile.h"
#include "text/FontFamilies.h"
#include "text/TBitmap.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

using namespace gdf::gdfont;
using namespace gdf::text;
using namespace gdf::platform;
using namespace gdf::generator;
using namespace std::string_literals;

// Found by GoogleTest through the types' namespaces.
namespace gdf::text {
static void PrintTo(const TFont& font, std::ostream* out) {
    *out << '"' << font.Name << "\" height " << font.Height << " style " << int(font.Style.Bits())
         << " color " << font.Color << " charset " << int(font.Charset);
    if (font.CodePage != 0) {
        *out << " code page " << font.CodePage;
    }
}
} // namespace gdf::text

namespace gdf::generator {
static void PrintTo(const WindowPlacement& p, std::ostream* out) {
    *out << p.Left << ',' << p.Top << ' ' << p.Width << 'x' << p.Height << " state "
         << int(p.State);
}
} // namespace gdf::generator

namespace {

const std::string Fixtures = GDF_SOURCE_DIR "/tests/settings/";

// The form's design placement: centred at 479 x 312.
const WindowPlacement DesignPlacement{400, 300, 479, 312, TWindowState::wsNormal};

// Gives a changed copy, so a row names just the fields in which it differs from the design
// placement.
WindowPlacement Placement(const std::function<void(WindowPlacement&)>& change) {
    WindowPlacement placement = DesignPlacement;
    change(placement);
    return placement;
}

size_t Count(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

// What is found at settings.ini, or where it leads.
enum SettingsPlace {
    HandWritten,           // a file with these bytes
    AdministratorsFile,    // a writable file of root's in a folder the user cannot write
    DanglingLink,          // a link to shared/settings.ini, which does not exist yet
    LinkIntoMissingFolder, // a link to missing/settings.ini
    Fifo,                  // a named pipe no one writes to
};

// Sizes in points are taken at the screen's 96 pixels per inch.
class Settings : public testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_EQ(ScreenPixelsPerInch(), 96); }
};

// A file (null: no file) applied over the design font and placement, the minimum size
// clamped afterwards as the form does.
struct AppliedRow {
    std::string name;
    std::optional<std::string> content; // none: no file
    TWindowState startState;
    TFont font;
    WindowPlacement placement;
    friend std::ostream& operator<<(std::ostream& out, const AppliedRow& row) {
        return out << row.name;
    }
};

std::vector<AppliedRow> AppliedRows() {
    const TWindowState normal = TWindowState::wsNormal;
    const std::string firstRun = ReadFile(Fixtures + "first-run.ini");
    const std::string maximized = ReadFile(Fixtures + "maximized.ini");
    return {
        {"no file", std::nullopt, normal, DesignFont(), DesignPlacement},
        {"what a first run writes", firstRun, normal, DesignFont(), DesignPlacement},
        {"Bold 0 restores a font that is not bold", "[Font]\nBold=0\n", normal,
         DesignFontWith([](TFont& f) { f.Style.Exclude(TFontStyle::fsBold); }), DesignPlacement},
        {"only Name", "[Font]\nName=DejaVu Sans\n", normal,
         DesignFontWith([](TFont& f) { f.Name = "DejaVu Sans"; }), DesignPlacement},
        {"empty Name leaves the face", "[Font]\nName=\n", normal, DesignFont(), DesignPlacement},
        {"Bold true leaves bold", "[Font]\nBold=true\n", normal, DesignFont(), DesignPlacement},
        {"Size 0xC gives 12 points", "[Font]\nSize=0xC\n", normal,
         DesignFontWith([](TFont& f) { f.Height = -16; }), DesignPlacement},
        {"Size letters leave it", "[Font]\nSize=ten\n", normal, DesignFont(), DesignPlacement},
        {"all styles, colour, other-case names",
         "[FONT]\nitalic=1\nUNDERLINE=2\nStrikeOut=-1\nBold=0\ncolor=0xFF\n", normal,
         DesignFontWith([](TFont& f) {
             f.Style = TFontStyle::fsItalic | TFontStyle::fsUnderline | TFontStyle::fsStrikeOut;
             f.Color = clRed;
         }),
         DesignPlacement},
        {"the maximised run", maximized, normal, DesignFontWith([](TFont& f) {
             f.Name = "DejaVu Sans";
             f.Height = -16;
             f.Style = TFontStyle::fsItalic | TFontStyle::fsUnderline | TFontStyle::fsStrikeOut;
             f.Color = clRed;
         }),
         WindowPlacement{-8, -8, 1936, 1056, TWindowState::wsMaximized}},
        {"WindowState maximized in lower case leaves it normal",
         "[Window]\nWindowState=maximized\n", normal, DesignFont(), DesignPlacement},
        {"WindowState Minimized", "[Window]\nWindowState=Minimized\n", normal, DesignFont(),
         Placement([](WindowPlacement& p) { p.State = TWindowState::wsMinimized; })},
        {"WindowState Normal restores", "[Window]\nWindowState=Normal\n", TWindowState::wsMaximized,
         DesignFont(), DesignPlacement},
        {"an unknown WindowState keeps the current one", "[Window]\nWindowState=Hidden\n",
         TWindowState::wsMaximized, DesignFont(),
         Placement([](WindowPlacement& p) { p.State = TWindowState::wsMaximized; })},
        {"Width 100 gives 479, Height 100 gives 256", "[Window]\nWidth=100\nHeight=100\n", normal,
         DesignFont(), Placement([](WindowPlacement& p) { p.Height = 256; })},
        {"only Left and Top", "[Window]\nLeft=-5\nTop=7\n", normal, DesignFont(),
         Placement([](WindowPlacement& p) {
             p.Left = -5;
             p.Top = 7;
         })},
        {"absurd numbers",
         "[Font]\nSize=100000\n[Window]\nLeft=-2147483648\nTop=2147483647\n"
         "Width=2000000000\nHeight=-2147483648\n",
         normal, DesignFontWith([](TFont& f) { f.Height = -133333; }),
         WindowPlacement{INT_MIN, INT_MAX, 2000000000, 256, TWindowState::wsNormal}},
        {"a size the arithmetic cannot hold", "[Font]\nSize=-2147483648\n", normal,
         DesignFontWith([](TFont& f) { f.Height = 1; }), DesignPlacement},
        {"random bytes", "\x8f\x00[\x01]==\n\xff\xfe\r\r\n[Font\n="s, normal, DesignFont(),
         DesignPlacement},
        {"Charset 204 gives Cyrillic", "[Font]\nCharset=204\n", normal,
         DesignFontWith([](TFont& f) { f.Charset = RUSSIAN_CHARSET; }), DesignPlacement},
        {"Charset 0xEE gives Central European", "[font]\ncharset=0xEE\n", normal,
         DesignFontWith([](TFont& f) { f.Charset = EASTEUROPE_CHARSET; }), DesignPlacement},
        {"Charset 0 gives Western", "[Font]\nCharset=0\n", normal,
         DesignFontWith([](TFont& f) { f.Charset = ANSI_CHARSET; }), DesignPlacement},
        {"Charset 256 is no character set", "[Font]\nCharset=256\n", normal, DesignFont(),
         DesignPlacement},
        {"Charset -1 is no character set", "[Font]\nCharset=-1\n", normal, DesignFont(),
         DesignPlacement},
        {"Charset letters leave it", "[Font]\nCharset=Cyrillic\n", normal, DesignFont(),
         DesignPlacement},
        {"a file written before Charset keeps the design character set",
         "[Font]\nName=DejaVu Sans\nSize=12\nBold=1\nItalic=0\nUnderline=0\n"
         "Strikeout=0\nColor=-16777208\n[Window]\nLeft=400\nTop=300\n"
         "Width=479\nHeight=312\nWindowState=Normal\n",
         normal, DesignFontWith([](TFont& f) {
             f.Name = "DejaVu Sans";
             f.Height = -16;
         }),
         DesignPlacement},
    };
}

class FileApplied : public Settings, public testing::WithParamInterface<AppliedRow> {};

// SaveSettings over a file (empty: no file) gives the reference file byte for byte.
struct SavedRow {
    std::string name;
    std::string before;
    TFont font;
    WindowPlacement placement;
    std::string after;
    friend std::ostream& operator<<(std::ostream& out, const SavedRow& row) {
        return out << row.name;
    }
};

std::vector<SavedRow> SavedRows() {
    return {
        {"first run: Font first, keys in table order, then Window", "", DesignFont(),
         DesignPlacement, "first-run.ini"},
        {"maximised, every style but bold", "", DesignFontWith([](TFont& f) {
             f.Name = "DejaVu Sans";
             f.SetSize(12);
             f.Style = TFontStyle::fsItalic | TFontStyle::fsUnderline | TFontStyle::fsStrikeOut;
             f.Color = clRed;
         }),
         WindowPlacement{-8, -8, 1936, 1056, TWindowState::wsMaximized}, "maximized.ini"},
        {"minimised: the bounds as the form reports them", "", DesignFont(),
         WindowPlacement{-32000, -32000, 160, 28, TWindowState::wsMinimized}, "minimized.ini"},
        {"over the first run's file", "first-run.ini", DesignFont(), DesignPlacement,
         "first-run.ini"},
        {"hand-written sections, keys and comments survive", "hand-written.before.ini",
         DesignFont(), DesignPlacement, "hand-written.after.ini"},
        {"Cyrillic", "", DesignFontWith([](TFont& f) { f.Charset = RUSSIAN_CHARSET; }),
         DesignPlacement, "cyrillic.ini"},
    };
}

class SavedFile : public Settings, public testing::WithParamInterface<SavedRow> {};

// The file a face was dropped from (empty: none), written over a file (none: no file), and what
// "Font" then holds after "Charset" (no FontFile line where it names none).
struct FontFileRow {
    std::string name;
    std::optional<std::string> before; // none: no file
    std::string fontFile;
    std::string after;
    friend std::ostream& operator<<(std::ostream& out, const FontFileRow& row) {
        return out << row.name;
    }
};

const std::string DroppedFile = "/home/me/Fonts/Gdf Spare.ttf";

const FontFileRow FontFileRows[] = {
    {"a new file", std::nullopt, DroppedFile, "Charset=1\nFontFile=" + DroppedFile + "\n[Window]"},
    {"none, none in the file", std::nullopt, "", "Charset=1\n[Window]"},
    {"over the one the file has", "[Font]\nFontFile=/old.ttf\n", DroppedFile,
     "FontFile=" + DroppedFile + "\n"},
    {"none over the one the file has: emptied", "[Font]\nFontFile=/old.ttf\n", "", "FontFile=\n"},
};

class FontFileKept : public Settings, public testing::WithParamInterface<FontFileRow> {};

// The name goes to the file and comes back as it is; nothing on the way reads pattern
// syntax into it.
struct LiteralRow {
    std::string name;
    std::string face;
    std::string line;
    friend std::ostream& operator<<(std::ostream& out, const LiteralRow& row) {
        return out << row.name;
    }
};

const LiteralRow LiteralRows[] = {
    {"weight", "DejaVu Sans:weight=200", "Name=DejaVu Sans:weight=200"},
    {"file", "Liberation Mono:file=/etc/passwd", "Name=Liberation Mono:file=/etc/passwd"},
    {"key syntax", "A=B;C [Window]", "Name=A=B;C [Window]"},
    {"code page", "Café", "Name=Caf\xe9"},
};

class FaceName : public Settings, public testing::WithParamInterface<LiteralRow> {};

// What the settings file holds or where it leads, loaded and saved at the end of a run as
// nobody (when the tests run as root) in a child given 10 seconds: what the save said, and
// what the file it reaches holds afterwards.
struct OutsideRow {
    std::string name;
    SettingsPlace place;
    std::string content; // for HandWritten
    std::string outcome; // %1: the test's folder
    std::string reached; // the file holding the settings, if any
    std::string saved;
    friend std::ostream& operator<<(std::ostream& out, const OutsideRow& row) {
        return out << row.name;
    }
};

std::vector<OutsideRow> OutsideRows() {
    const std::string firstRun = ReadFile(Fixtures + "first-run.ini");
    const size_t window = firstRun.find("[Window]");
    // A lone CR ends a line, as the system's profile functions read it: the keys written go
    // after the face name's line, with its line ending, and the rest of it stays a line of
    // its own.
    const std::string fontLines = ReplaceAll(
        ReplaceAll(ReplaceAll(firstRun.substr(0, window), "MS Sans Serif", "DejaVu"), "\n", "\r"),
        "[Font]\r", "");
    // Once read as one line: its settings were ignored and a copy of them appended at every
    // end. Read as lines, a font that is not bold is written back as it was.
    const std::string crOnly = ReplaceAll(ReplaceAll(firstRun, "Bold=1", "Bold=0"), "\n", "\r");
    return {
        {"a lone CR ends the face name's line", HandWritten, "[Font]\nName=DejaVu\rSans\n", "saved",
         "settings.ini", "[Font]\n" + fontLines + "Sans\n" + firstRun.substr(window)},
        {"CR line ends", HandWritten, crOnly, "saved", "settings.ini", crOnly},
        {"an administrator's writable file in a read-only folder: written in place",
         AdministratorsFile, "", "saved", "settings.ini", firstRun},
        {"a dangling link: the file it points to is created", DanglingLink, "", "saved",
         "shared/settings.ini", firstRun},
        {"a link into a missing folder: the file it points to is named", LinkIntoMissingFolder, "",
         "Cannot create file \"%1/missing/settings.ini\". No such file or directory", "", ""},
        {"a pipe with no writer: read as missing, not written, no wait", Fifo, "",
         "Cannot write file \"%1/settings.ini\". Invalid argument", "", ""},
    };
}

class FileFromOutside : public Settings, public testing::WithParamInterface<OutsideRow> {};

// A font from the file that once took a minute to draw, or that cannot be drawn: the
// generator's first preview (471 x 180 pixels, as the window starts) within a second, or the
// error it shows; and the end of the run writes the file's values back, since the next start
// draws them as quickly. A face name may hold any control character but a line break.
struct HostileRow {
    std::string name;
    std::string font;  // the [Font] lines
    std::string error; // SPARE/: the fixture fonts' folder
    friend std::ostream& operator<<(std::ostream& out, const HostileRow& row) {
        return out << row.name;
    }
};

const HostileRow HostileRows[] = {
    {"Size=24000, 32000 pixels per em", "Name=DejaVu Sans\nSize=24000\n", ""},
    {"the largest size that can be drawn", "Name=DejaVu Sans\nSize=24575\nItalic=1\n", ""},
    {"a cell of 32767 pixels", "Name=DejaVu Sans\nSize=-24575\n", ""},
    {"16 units per em", "Name=Gdf Tiny Em\n", ""},
    {"16 units per em at 1638 points", "Name=Gdf Tiny Em\nSize=1638\n", ""},
    {"a cell one unit high", "Name=Gdf Flat Cell\nSize=1638\n", ""},
    {"a negative advance", "Name=Gdf Negative\n",
     "Cannot use the font \"Gdf Negative\". The font file \"SPARE/GdfNegative.pcf\" gives "
     "glyph 2 an advance width of -8 pixels; text cannot be set with a negative advance."},
    {"control characters in the name", "Name=Gdf\tControl\a\x1b[2J\x7fName\n", ""},
};

class HostileFont : public Settings, public testing::WithParamInterface<HostileRow> {};

} // namespace

TEST_P(FileApplied, OverTheDesignFontAndPlace) {
    const AppliedRow& row = GetParam();
    TemporaryFolder dir;
    ASSERT_TRUE(dir.Valid());
    const std::string path = dir.FilePath("settings.ini");
    if (row.content) {
        ASSERT_TRUE(WriteFile(path, *row.content));
    }
    const TIniFile ini(path);
    TFont loaded = DesignFont();
    LoadFontSettings(ini, loaded);
    WindowPlacement start = DesignPlacement;
    start.State = row.startState;
    EXPECT_EQ(loaded, row.font);
    EXPECT_EQ(ClampToMinimumSize(LoadWindowSettings(ini, start)), row.placement);
}

INSTANTIATE_TEST_SUITE_P(, FileApplied, testing::ValuesIn(AppliedRows()), RowName());

TEST_P(SavedFile, HoldsTheFontAndPlace) {
    const SavedRow& row = GetParam();
    TemporaryFolder dir;
    ASSERT_TRUE(dir.Valid());
    const std::string path = dir.FilePath("settings.ini");
    if (!row.before.empty()) {
        ASSERT_TRUE(CopyFile(Fixtures + row.before, path));
    }
    TIniFile ini(path);
    SaveSettings(ini, row.font, row.placement);
    EXPECT_EQ(ReadFile(path), ReadFile(Fixtures + row.after));

    // What was saved comes back.
    const TIniFile reread(path);
    TFont loaded;
    LoadFontSettings(reread, loaded);
    EXPECT_EQ(loaded, row.font);
    EXPECT_EQ(LoadWindowSettings(reread, WindowPlacement{}), row.placement);
}

INSTANTIATE_TEST_SUITE_P(, SavedFile, testing::ValuesIn(SavedRows()), RowName());

TEST_P(FontFileKept, BesideCharset) {
    const FontFileRow& row = GetParam();
    TemporaryFolder dir;
    ASSERT_TRUE(dir.Valid());
    const std::string path = dir.FilePath("settings.ini");
    if (row.before) {
        ASSERT_TRUE(WriteFile(path, *row.before));
    }
    TIniFile ini(path);
    SaveSettings(ini, DesignFont(), DesignPlacement, row.fontFile);
    const std::string written = ReadFile(path);
    EXPECT_TRUE(Contains(written, row.after)) << written;
    EXPECT_EQ(Count(written, "FontFile"), Count(row.after, "FontFile"));
    EXPECT_EQ(LoadFontFile(TIniFile(path)), row.fontFile);
}

INSTANTIATE_TEST_SUITE_P(, FontFileKept, testing::ValuesIn(FontFileRows), RowName());

TEST_P(FaceName, StaysLiteral) {
    const LiteralRow& row = GetParam();
    TemporaryFolder dir;
    ASSERT_TRUE(dir.Valid());
    const std::string path = dir.FilePath("settings.ini");
    TFont font = DesignFont();
    font.Name = row.face;
    TIniFile ini(path);
    SaveSettings(ini, font, DesignPlacement);
    EXPECT_TRUE(ReadFile(path).starts_with("[Font]\n" + row.line + "\n")) << ReadFile(path);

    TFont loaded = DesignFont();
    LoadFontSettings(TIniFile(path), loaded);
    EXPECT_EQ(loaded.Name, row.face);
}

INSTANTIATE_TEST_SUITE_P(, FaceName, testing::ValuesIn(LiteralRows), RowName());

// A size read from the file that no font can have: drawing refuses it with the error the
// form shows in its error box.
TEST_F(Settings, AbsurdSizeIsRefusedWhenDrawing) {
    TemporaryFolder dir;
    ASSERT_TRUE(dir.Valid());
    const std::string path = dir.FilePath("settings.ini");
    ASSERT_TRUE(WriteFile(path, "[Font]\nName=DejaVu Sans\nSize=100000\n"));
    TBitmap bitmap;
    bitmap.SetSize(10, 10);
    LoadFontSettings(TIniFile(path), bitmap.Canvas().Font);
    try {
        bitmap.Canvas().TextOut(0, 0, "A");
        FAIL() << "a font of 100000 points was drawn";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(),
                     "A font height of -133333 pixels is out of range (at most 32767).");
    }
}

// A read-only file in a read-only folder: the error names the file; nothing of the old file
// is lost. Run as nobody when the tests run as root, so that the permissions apply.
TEST_F(Settings, FailedSaveKeepsTheOldFile) {
    TemporaryFolder tempDir;
    ASSERT_TRUE(tempDir.Valid());
    const std::string base = CanonicalPath(tempDir.Path());
    const std::string path = base + "/settings.ini";
    const std::string old = ReadFile(Fixtures + "hand-written.before.ini");
    ASSERT_TRUE(WriteFile(path, old, 0444));
    ASSERT_EQ(chmod(base.c_str(), 0555), 0);

    const std::string result = RunInChild([&]() -> std::string {
        TIniFile ini(path);
        try {
            SaveSettings(ini, DesignFont(), DesignPlacement);
            return "saved";
        } catch (const std::runtime_error& error) {
            return error.what();
        }
    });
    ASSERT_EQ(chmod(base.c_str(), 0755), 0);
    EXPECT_EQ(result, "Cannot create file \"" + path + "\". Permission denied");
    EXPECT_EQ(ReadFile(path), old);
    EXPECT_EQ(Entries(base), std::vector<std::string>{"settings.ini"});
}

TEST_P(FileFromOutside, IsLoadedAndSavedSafely) {
    const OutsideRow& row = GetParam();
    TemporaryFolder tempDir;
    ASSERT_TRUE(tempDir.Valid());
    const std::string base = CanonicalPath(tempDir.Path());
    const std::string path = base + "/settings.ini";
    if (row.place == HandWritten) {
        ASSERT_TRUE(WriteFile(path, row.content, 0666));
        if (geteuid() == 0) {
            ASSERT_EQ(chown(path.c_str(), 65534, 65534), 0);
        }
    } else if (row.place == AdministratorsFile) {
        ASSERT_TRUE(WriteFile(path, "", 0666));
    } else if (row.place == DanglingLink) {
        ASSERT_EQ(mkdir((base + "/shared").c_str(), 0755), 0);
        ASSERT_EQ(chmod((base + "/shared").c_str(), 0777), 0);
        ASSERT_EQ(symlink("shared/settings.ini", path.c_str()), 0);
    } else if (row.place == LinkIntoMissingFolder) {
        ASSERT_EQ(symlink("missing/settings.ini", path.c_str()), 0);
    } else if (row.place == Fifo) {
        ASSERT_EQ(mkfifo(path.c_str(), 0666), 0);
    }
    ASSERT_EQ(chmod(base.c_str(), row.place == AdministratorsFile ? 0555 : 0777), 0);
    struct stat before;
    ASSERT_EQ(lstat(path.c_str(), &before), 0);
    const std::vector<std::string> entries = Entries(base);

    const std::string result = RunInChild(
        [&]() -> std::string {
            TIniFile ini(path);
            TFont font = DesignFont();
            LoadFontSettings(ini, font);
            const WindowPlacement window = LoadWindowSettings(ini, DesignPlacement);
            try {
                SaveSettings(ini, font, ClampToMinimumSize(window));
                return "saved";
            } catch (const std::runtime_error& error) {
                return error.what();
            }
        },
        10);
    ASSERT_EQ(chmod(base.c_str(), 0755), 0);

    EXPECT_EQ(result, ReplaceAll(row.outcome, "%1", base));
    if (!row.reached.empty()) {
        EXPECT_EQ(ReadFile(base + "/" + row.reached), row.saved);
    }
    // The link, pipe or administrator's file is still the one that was there.
    struct stat after;
    ASSERT_EQ(lstat(path.c_str(), &after), 0);
    if (row.place != HandWritten) {
        EXPECT_EQ(after.st_ino, before.st_ino);
    }
    EXPECT_EQ(after.st_mode & S_IFMT, before.st_mode & S_IFMT);
    EXPECT_EQ(Entries(base), entries);
}

INSTANTIATE_TEST_SUITE_P(, FileFromOutside, testing::ValuesIn(OutsideRows()), RowName());

// The preview is drawn in a child that is killed once the bound has passed.
TEST_P(HostileFont, IsDrawnQuickly) {
    const HostileRow& row = GetParam();
    const std::string spare = GDF_SOURCE_DIR "/tests/fonts/spare/";
    static const bool added = [&] {
        for (const char* file : {"GdfTinyEm.ttf", "GdfFlatCell.ttf", "GdfNegative.pcf"}) {
            AddFontFile(spare + file);
        }
        return true;
    }();
    ASSERT_TRUE(added);

    TemporaryFolder dir;
    ASSERT_TRUE(dir.Valid());
    const std::string path = dir.FilePath("settings.ini");
    ASSERT_TRUE(WriteFile(path, "[Font]\n" + row.font));
    TFont loaded = DesignFont();
    LoadFontSettings(TIniFile(path), loaded);
    const std::string drawn = RunInChild(
        [&]() -> std::string {
            TBitmap picture(TPixelFormat::pf32bit);
            try {
                RenderPreviewPicture(picture, loaded, AllCodes(), 471, 180);
            } catch (const std::runtime_error& failure) {
                return failure.what();
            }
            return "drawn " + std::to_string(picture.Width()) + "x" +
                   std::to_string(picture.Height());
        },
        SlowBuildFactor);
    EXPECT_EQ(drawn, row.error.empty() ? "drawn 471x180" : ReplaceAll(row.error, "SPARE/", spare));

    TIniFile ini(path);
    SaveSettings(ini, loaded, DesignPlacement);
    const std::string saved = ReadFile(path);
    std::string lines = row.font;
    while (!lines.empty() && lines.back() == '\n') {
        lines.pop_back();
    }
    for (const std::string& line : Split(lines, '\n')) {
        EXPECT_TRUE(Contains(saved, "\n" + line + "\n")) << line;
    }
}

INSTANTIATE_TEST_SUITE_P(, HostileFont, testing::ValuesIn(HostileRows), RowName());
