// The settings library alone: where settings.ini lives and what writing it there gives
// (generator/settings/SettingsLocation). The window over it:
// tests/generator/test_generator_window_settings_location.
#include "FileFixtures.h"
#include "RunInChild.h"
#include "TestRows.h"
#include "TestStrings.h"
#include "generator/settings/SettingsLocation.h"
#include "platform/inifile/TIniFile.h"

#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

using namespace gdf::platform;
using namespace gdf::generator;

namespace {

enum Folder { WritableFolder, ReadOnlyFolder, BelowRegularFile };
enum Beside { NoFile, WritableFile, ReadOnlyFile };
enum Environment { XdgConfigHome, HomeOnly, RelativeXdgConfigHome, NoHome, NoHomeAnywhere };

const std::string OldSettings = "; by hand\n[Font]\nName=Arial\n";

mode_t Mode(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

bool Exists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

bool IsSymLink(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// The path up to its last '/'.
std::string FolderOf(const std::string& path) {
    return path.substr(0, path.rfind('/'));
}

std::string NameOf(const std::string& path) {
    return path.substr(path.rfind('/') + 1);
}

// Every "%1" in text replaced by base.
std::string At(const std::string& text, const std::string& base) {
    return ReplaceAll(text, "%1", base);
}

// Where a run keeps its settings, what writing them there gives, and what the reset leaves.
// %1 stands for the test's folder: app/ holds the executable, home/ is the user's home, whose
// config/ is XDG_CONFIG_HOME where the environment names it; the user database gives home/
// as the home, but where the environment names none anywhere.
struct ChoiceRow {
    std::string name;
    bool system; // app/ is taken for a system folder, as /usr/bin is
    Folder folder;
    Beside beside;
    Environment environment;
    bool storeWritable;
    std::string chosen;
    std::string written; // "written", or the error
    std::string reset;   // what the reset leaves: "gone" or "empty"
    friend std::ostream& operator<<(std::ostream& out, const ChoiceRow& row) {
        return out << row.name;
    }
};

const std::string BesideFile = "%1/app/settings.ini";
const std::string XdgFile = "%1/home/config/Ondrix/settings.ini";
const std::string DotConfigFile = "%1/home/.config/Ondrix/settings.ini";
const std::string Written = "written";

const ChoiceRow ChoiceRows[] = {
    {"writable folder, no file", false, WritableFolder, NoFile, XdgConfigHome, true, BesideFile,
     Written, "gone"},
    {"writable folder, a read-only file stays the file, as before", false, WritableFolder,
     ReadOnlyFile, XdgConfigHome, true, BesideFile,
     "Cannot create file \"" + BesideFile + "\". Permission denied", "gone"},
    {"read-only folder, no file", false, ReadOnlyFolder, NoFile, XdgConfigHome, true, XdgFile,
     Written, "gone"},
    {"read-only folder, a writable file beside the executable", false, ReadOnlyFolder, WritableFile,
     XdgConfigHome, true, BesideFile, Written, "empty"},
    {"read-only folder, a read-only file beside the executable", false, ReadOnlyFolder,
     ReadOnlyFile, XdgConfigHome, true, XdgFile, Written, "gone"},
    {"read-only folder, an unwritable per-user store", false, ReadOnlyFolder, NoFile, XdgConfigHome,
     false, XdgFile, "Cannot create file \"" + XdgFile + "\". Permission denied", "gone"},
    {"read-only folder, XDG_CONFIG_HOME unset", false, ReadOnlyFolder, NoFile, HomeOnly, true,
     DotConfigFile, Written, "gone"},
    {"read-only folder, a relative XDG_CONFIG_HOME is ignored", false, ReadOnlyFolder, NoFile,
     RelativeXdgConfigHome, true, DotConfigFile, Written, "gone"},
    {"read-only folder, no home", false, ReadOnlyFolder, NoFile, NoHome, true, BesideFile,
     "Cannot create file \"" + BesideFile + "\". Permission denied", "gone"},
    {"a folder below a regular file is no refusal", false, BelowRegularFile, NoFile, XdgConfigHome,
     true, BesideFile, "Cannot create file \"" + BesideFile + "\". Not a directory", "gone"},
    // A system folder keeps nothing beside the executable, even where it may be written, as
    // /usr/bin may by root; a file an administrator put there is still used.
    {"a system folder that may be written, no file", true, WritableFolder, NoFile, XdgConfigHome,
     true, XdgFile, Written, "gone"},
    {"a system folder, a writable file an administrator put there", true, WritableFolder,
     WritableFile, XdgConfigHome, true, BesideFile, Written, "gone"},
    {"a system folder, a read-only file beside the executable", true, ReadOnlyFolder, ReadOnlyFile,
     XdgConfigHome, true, XdgFile, Written, "gone"},
    {"a system folder, no home in the environment: the user database's", true, WritableFolder,
     NoFile, NoHome, true, DotConfigFile, Written, "gone"},
    {"a system folder, no home anywhere: no file", true, WritableFolder, NoFile, NoHomeAnywhere,
     true, "", "Cannot create file \"\". No such file or directory", "gone"},
};

class ChosenFile : public testing::TestWithParam<ChoiceRow> {};

// Gives the folders back their modes for the temporary folder's removal.
class ModesRestored {
public:
    ModesRestored(std::vector<std::string> folders) : FFolders(std::move(folders)) {}
    ~ModesRestored() {
        for (const std::string& folder : FFolders) {
            chmod(folder.c_str(), 0755);
        }
    }
    ModesRestored(const ModesRestored&) = delete;
    ModesRestored& operator=(const ModesRestored&) = delete;

private:
    std::vector<std::string> FFolders;
};

// %1 stands for the test's folder, whose lists/ holds a package's file list as dpkg keeps it.
struct SystemFolderRow {
    std::string name;
    std::string folder;
    bool system;
    friend std::ostream& operator<<(std::ostream& out, const SystemFolderRow& row) {
        return out << row.name;
    }
};

const SystemFolderRow SystemFolderRows[] = {
    {"/usr/bin", "/usr/bin", true},
    {"/usr/local/bin", "/usr/local/bin", true},
    {"/usr itself", "/usr", true},
    {"/opt", "/opt", true},
    {"a link to /usr/bin", "%1/link", true},
    {"a folder a package holds", "%1/packaged", true},
    {"a folder a package's folder begins with", "%1/pack", false},
    {"a folder only a list of another kind names", "%1/other", false},
    {"a folder of its own", "%1/own", false},
    {"a folder of its own named usr", "%1/usr/bin", false},
    {"a folder that is missing", "%1/missing", false},
};

class PackagedFolder : public testing::TestWithParam<SystemFolderRow> {};

// settings.ini as a symbolic link (to a file elsewhere, through a second link, relative, or
// naming no file yet), as a user keeps a settings file in a folder of their own.
struct LinkRow {
    std::string name;
    std::string link; // where settings.ini points, in the test's folder %1
    std::string hop;  // a second link on the way; empty: none
    bool targetThere; // the file the links end at exists
    friend std::ostream& operator<<(std::ostream& out, const LinkRow& row) {
        return out << row.name;
    }
};

const LinkRow LinkRows[] = {
    {"to a file elsewhere", "%1/kept/settings.ini", "", true},
    {"through a second link", "%1/hop.ini", "%1/kept/settings.ini", true},
    {"relative", "../kept/settings.ini", "", true},
    {"to no file yet", "%1/kept/settings.ini", "", false},
};

class ResetThroughALink : public testing::TestWithParam<LinkRow> {};

} // namespace

// Each case runs in a child, as nobody when the tests run as root, so that the folders'
// permissions apply. The write is the form's: the folders, then the file.
TEST_P(ChosenFile, IsWrittenReadAndReset) {
    const ChoiceRow& row = GetParam();
    TemporaryFolder tempDir;
    ASSERT_TRUE(tempDir.Valid());
    const std::string base = CanonicalPath(tempDir.Path());
    ASSERT_EQ(chmod(base.c_str(), 0755), 0);
    const std::string app = base + "/app";
    const std::string home = base + "/home";
    ASSERT_EQ(mkdir(home.c_str(), 0755), 0);
    if (row.folder == BelowRegularFile) {
        ASSERT_TRUE(WriteFile(app, "not a folder"));
    } else {
        ASSERT_EQ(mkdir(app.c_str(), 0755), 0);
    }
    if (row.beside != NoFile) {
        ASSERT_TRUE(WriteFile(app + "/settings.ini", OldSettings,
                              row.beside == WritableFile ? 0666 : 0444));
    }
    if (row.folder != BelowRegularFile) {
        ASSERT_EQ(chmod(app.c_str(), row.folder == ReadOnlyFolder ? 0555 : 0777), 0);
    }
    ASSERT_EQ(chmod(home.c_str(), row.storeWritable ? 0777 : 0555), 0);
    const ModesRestored restoreModes({app, home});

    SettingsEnvironment env;
    if (row.environment != NoHome && row.environment != NoHomeAnywhere) {
        env.Home = home;
    }
    if (row.environment == XdgConfigHome) {
        env.ConfigHome = home + "/config";
    } else if (row.environment == RelativeXdgConfigHome) {
        env.ConfigHome = "config";
    }

    const std::string result = RunInChild([&]() -> std::string {
        const std::string name = ChooseSettingsFile(app + '/', env, row.system,
                                                    row.environment == NoHomeAnywhere ? "" : home);
        std::string wrote = "written";
        try {
            CreateSettingsFolder(name);
            TIniFile ini(name);
            ini.WriteString("Font", "Name", "DejaVu Serif");
            ini.UpdateFile();
        } catch (const std::runtime_error& error) {
            wrote = error.what();
        }
        const std::string read = TIniFile(name).ReadString("Font", "Name", "none");
        RemoveSettingsFile(name);
        const auto left = [&]() -> std::string {
            struct stat st;
            if (name.empty() || stat(name.c_str(), &st) != 0) {
                return "gone";
            }
            return st.st_size == 0 ? "empty" : "kept";
        };
        return name + '\n' + wrote + '\n' + read + '\n' + left();
    });
    const std::vector<std::string> parts = Split(result, '\n');
    ASSERT_EQ(parts.size(), 4u) << result;
    EXPECT_EQ(parts[0], At(row.chosen, base));
    EXPECT_EQ(parts[1], At(row.written, base));
    EXPECT_EQ(parts[2], row.written == Written ? "DejaVu Serif"
                        : row.beside == NoFile ? "none"
                                               : "Arial");
    EXPECT_EQ(parts[3], row.reset);

    // Nothing went anywhere else: beside the executable only the file that was there, if it
    // was not the one chosen, and in the home only the folders of the store that was chosen,
    // for their owner alone.
    const bool chosenBeside = row.chosen.starts_with("%1/app/");
    if (row.folder != BelowRegularFile) {
        EXPECT_EQ(Entries(app), (row.beside != NoFile && !chosenBeside) || row.reset == "empty"
                                    ? std::vector<std::string>{"settings.ini"}
                                    : std::vector<std::string>());
    }
    if (row.beside != NoFile && !chosenBeside) {
        EXPECT_EQ(ReadFile(app + "/settings.ini"), OldSettings);
    }
    if (!chosenBeside && row.written == Written) {
        const std::string store = FolderOf(At(row.chosen, base));
        EXPECT_EQ(Entries(store), std::vector<std::string>());
        EXPECT_EQ(Mode(store), mode_t(0700));
        EXPECT_EQ(Mode(FolderOf(store)), mode_t(0700));
        EXPECT_EQ(Entries(home), std::vector<std::string>{NameOf(FolderOf(store))});
    } else {
        EXPECT_EQ(Entries(home), std::vector<std::string>());
    }
}

INSTANTIATE_TEST_SUITE_P(, ChosenFile, testing::ValuesIn(ChoiceRows), RowName());

TEST_P(PackagedFolder, IsASystemFolder) {
    const SystemFolderRow& row = GetParam();
    TemporaryFolder tempDir;
    ASSERT_TRUE(tempDir.Valid());
    const std::string base = CanonicalPath(tempDir.Path());
    for (const char* made : {"lists", "packaged", "pack", "other", "own", "usr", "usr/bin"}) {
        ASSERT_EQ(mkdir((base + '/' + made).c_str(), 0755), 0) << made;
    }
    ASSERT_EQ(symlink("/usr/bin", (base + "/link").c_str()), 0);
    ASSERT_TRUE(
        WriteFile(base + "/lists/example.list",
                  "/.\n/usr\n/usr/bin\n" + base + "/packaged\n" + base + "/packaged/tool\n"));
    ASSERT_TRUE(WriteFile(base + "/lists/example.md5sums", base + "/other\n"));
    EXPECT_EQ(IsSystemFolder(At(row.folder, base), base + "/lists"), row.system);
}

INSTANTIATE_TEST_SUITE_P(, PackagedFolder, testing::ValuesIn(SystemFolderRows), RowName());

// Once the link went and the file it named kept the old settings, and the next end of the
// program wrote a plain file where the link was. The reset removes the file the settings came
// from, the link stays, and the next save writes through it again.
TEST_P(ResetThroughALink, RemovesTheFileItNames) {
    const LinkRow& row = GetParam();
    TemporaryFolder dir;
    ASSERT_TRUE(dir.Valid());
    const std::string base = CanonicalPath(dir.Path());
    ASSERT_EQ(mkdir((base + "/app").c_str(), 0755), 0);
    ASSERT_EQ(mkdir((base + "/kept").c_str(), 0755), 0);
    const std::string target = base + "/kept/settings.ini";
    if (row.targetThere) {
        ASSERT_TRUE(WriteFile(target, OldSettings));
    }
    const std::string name = base + "/app/settings.ini";
    ASSERT_EQ(symlink(At(row.link, base).c_str(), name.c_str()), 0);
    if (!row.hop.empty()) {
        ASSERT_EQ(symlink(At(row.hop, base).c_str(), At(row.link, base).c_str()), 0);
    }
    RemoveSettingsFile(name);
    EXPECT_TRUE(IsSymLink(name));
    EXPECT_FALSE(Exists(target));
    EXPECT_EQ(TIniFile(name).ReadString("Font", "Name", "none"), "none");

    TIniFile ini(name);
    ini.WriteString("Font", "Name", "DejaVu Serif");
    ini.UpdateFile();
    EXPECT_TRUE(IsSymLink(name));
    EXPECT_EQ(TIniFile(target).ReadString("Font", "Name", "none"), "DejaVu Serif");
    EXPECT_EQ(Entries(base + "/app"), std::vector<std::string>{"settings.ini"});
    EXPECT_EQ(Entries(base + "/kept"), std::vector<std::string>{"settings.ini"});
}

INSTANTIATE_TEST_SUITE_P(, ResetThroughALink, testing::ValuesIn(LinkRows), RowName());
