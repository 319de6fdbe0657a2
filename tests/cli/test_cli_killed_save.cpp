#include "ChildProgram.h"
#include "CliTestSupport.h"
#include "FileFixtures.h"
#include "TestRows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

// A save killed by the kernel at the system call that renames the new file over the old:
// strace's fault injection kills gdfont there, as a power cut or an out-of-memory kill could.

namespace {

std::vector<std::string> SaveTo(const std::string& target) {
    return {"convert", "--face", "DejaVu Sans", "--height", "13", "-o", target};
}

bool HaveStrace() {
    return RunProgram({"strace", "-V"}).Succeeded();
}

// gdfont run under strace, killed when it makes one of the system calls.
void RunKilledAt(const std::string& calls, const std::vector<std::string>& arguments) {
    std::vector<std::string> command{"strace",
                                     "-f",
                                     "-qq",
                                     "-o",
                                     "/dev/null",
                                     "-e",
                                     "trace=" + calls,
                                     "-e",
                                     "inject=" + calls + ":signal=KILL"};
    // Under an emulator strace sees the emulator's calls, which make the program's own.
    const std::vector<std::string> gdfont = BuiltProgram(GDFONT_CLI_PATH);
    command.insert(command.end(), gdfont.begin(), gdfont.end());
    command.insert(command.end(), arguments.begin(), arguments.end());
    RunProgram(command);
}

size_t LeftoversIn(const std::string& folder) {
    const std::regex leftover("^\\.font\\.gdf\\.[a-z0-9]{8}$");
    const std::vector<std::string> entries = Entries(folder);
    return size_t(std::count_if(entries.begin(), entries.end(), [&](const std::string& name) {
        return std::regex_match(name, leftover);
    }));
}

struct KilledRow {
    std::string name;
    bool oldFile;
    bool saved; // the rename is not needed, and the save ends well
    size_t leftovers;
    friend std::ostream& operator<<(std::ostream& out, const KilledRow& row) {
        return out << row.name;
    }
};

const KilledRow KilledRows[] = {
    // Once a complete hidden copy of the font stayed beside it for good.
    {"a new file, named in one step", false, true, 0},
    {"over an old file, killed as it is renamed", true, false, 1},
};

class KilledSave : public testing::TestWithParam<KilledRow> {
protected:
    void SetUp() override {
        if (!HaveStrace()) {
            GTEST_SKIP() << "strace is missing (scripts/install-deps installs it)";
        }
    }
};

} // namespace

// Killed at the rename, the old file stays as it was; what the kill leaves beside it, the next
// save removes.
TEST_P(KilledSave, LeavesTheOldFileAndNothingAfterTheNextSave) {
    const KilledRow& row = GetParam();
    TemporaryFolder dir;
    ASSERT_TRUE(dir.Valid());
    const std::string target = dir.FilePath("font.gdf");
    const std::string old = "the old font";
    if (row.oldFile) {
        ASSERT_TRUE(WriteFile(target, old));
    }
    RunKilledAt("rename,renameat,renameat2", SaveTo(target));
    EXPECT_EQ(ReadFile(target).size(), row.saved ? size_t(16 + 224 * 12 * 13) : old.size());
    EXPECT_EQ(LeftoversIn(dir.Path()), row.leftovers);
    EXPECT_EQ(Entries(dir.Path()).size(), row.leftovers + 1);

    const GdfontRun run = RunGdfont(SaveTo(target));
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(Entries(dir.Path()), std::vector<std::string>{"font.gdf"});
    EXPECT_EQ(ReadFile(target).size(), size_t(16 + 224 * 12 * 13));
}

INSTANTIATE_TEST_SUITE_P(, KilledSave, testing::ValuesIn(KilledRows), RowName());

// Another save still writing holds a lock on its temporary, which is no leftover.
TEST(CliKilledSave, SaveInProgressKeepsItsTemporary) {
    TemporaryFolder dir;
    ASSERT_TRUE(dir.Valid());
    const std::string target = dir.FilePath("font.gdf");
    const std::string busy = dir.FilePath(".font.gdf.busy0000");
    const int handle = open(busy.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    ASSERT_GE(handle, 0);
    ASSERT_EQ(flock(handle, LOCK_EX), 0);
    EXPECT_EQ(RunGdfont(SaveTo(target)).exitCode, 0);
    EXPECT_EQ(Entries(dir.Path()), (std::vector<std::string>{".font.gdf.busy0000", "font.gdf"}));
    close(handle);
    EXPECT_EQ(RunGdfont(SaveTo(target)).exitCode, 0);
    EXPECT_EQ(Entries(dir.Path()), std::vector<std::string>{"font.gdf"});
}
