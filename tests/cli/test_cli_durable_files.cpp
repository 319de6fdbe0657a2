#include "ChildProgram.h"
#include "CliTestSupport.h"
#include "FileFixtures.h"
#include "TestRows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

// A file whose bytes cannot be made durable fails the command with the file's name, after the
// files before it, which are complete, and before those after it, which stay as they were,
// and no temporary file is left behind.

namespace {

using Strings = std::vector<std::string>;

Strings operator+(Strings first, const Strings& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// gdfont run with fsync failing for files of one length, through the preloaded FailingSync.
GdfontRun RunWithFailingSync(const Strings& arguments, long long failingSize) {
    // qemu-user hands QEMU_SET_ENV to the program it runs; an LD_PRELOAD of its own would be
    // loaded into the emulator, which is built for this machine.
    const char* const preload = UnderEmulator() ? "QEMU_SET_ENV" : "LD_PRELOAD";
    const std::string library = GDF_FAILING_SYNC_PATH;
    setenv(preload, (UnderEmulator() ? "LD_PRELOAD=" + library : library).c_str(), 1);
    setenv("GDF_FAIL_FSYNC_SIZE", std::to_string(failingSize).c_str(), 1);
    // Under the sanitizers, their runtime need not come first in the list of libraries.
    const char* was = getenv("ASAN_OPTIONS");
    const std::string sanitizer = was ? was : "";
    setenv("ASAN_OPTIONS", (sanitizer + ":verify_asan_link_order=0").c_str(), 1);
    GdfontRun run = RunGdfont(arguments);
    unsetenv(preload);
    unsetenv("GDF_FAIL_FSYNC_SIZE");
    setenv("ASAN_OPTIONS", sanitizer.c_str(), 1);
    return run;
}

long long SizeOf(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? st.st_size : -1;
}

const Strings Convert{"convert", "--face", "DejaVu Sans", "--width", "12"};

struct SyncRow {
    const char* name;
    Strings arguments; // writes into the working folder
    Strings files;     // in the order written
    size_t failing;    // the file whose sync fails
    bool inPlace;      // it has another link, so it is written in place
};

std::ostream& operator<<(std::ostream& out, const SyncRow& row) {
    return out << row.name;
}

const SyncRow SyncRows[] = {
    {"convert, one file",
     Convert + Strings{"--height", "16", "-o", "one.gdf"},
     {"one.gdf"},
     0,
     false},
    {"convert, a batch",
     Convert + Strings{"--height", "12,14,16,18,20", "-o", "f-{h}.gdf"},
     {"f-12.gdf", "f-14.gdf", "f-16.gdf", "f-18.gdf", "f-20.gdf"},
     2,
     false},
    {"convert, a batch, its first file",
     Convert + Strings{"--height", "12,14,16", "-o", "f-{h}.gdf"},
     {"f-12.gdf", "f-14.gdf", "f-16.gdf"},
     0,
     false},
    {"convert, a batch, a file written in place",
     Convert + Strings{"--height", "12,14,16,18", "-o", "f-{h}.gdf"},
     {"f-12.gdf", "f-14.gdf", "f-16.gdf", "f-18.gdf"},
     1,
     true},
    {"generate, a batch",
     {"generate", "--face", "DejaVu Sans", "--em-pixels", "10,12,14,16", "-o", "g-{size}.gdf"},
     {"g-10.gdf", "g-12.gdf", "g-14.gdf", "g-16.gdf"},
     2,
     false},
};

class FailedSync : public testing::TestWithParam<SyncRow> {};

TEST_P(FailedSync, FailsTheCommand) {
    const SyncRow& row = GetParam();

    // The lengths the files have, from a run that fails nothing.
    TemporaryFolder reference;
    std::vector<long long> sizes;
    {
        WorkingFolder into(reference.Path());
        ASSERT_TRUE(into.Changed());
        const GdfontRun written = RunGdfont(row.arguments);
        ASSERT_EQ(written.exitCode, 0) << written.err;
        for (const std::string& file : row.files) {
            sizes.push_back(SizeOf(file));
        }
    }
    ASSERT_EQ(std::count(sizes.begin(), sizes.end(), sizes[row.failing]), 1);

    TemporaryFolder folder;
    TemporaryFolder elsewhere;
    WorkingFolder into(folder.Path());
    ASSERT_TRUE(into.Changed());
    // Old files of every name after the first, which a failure must leave as they are.
    for (size_t i = 1; i < row.files.size(); ++i) {
        ASSERT_TRUE(WriteFile(row.files[i], "old " + row.files[i]));
    }
    if (row.inPlace) {
        ASSERT_EQ(link(row.files[row.failing].c_str(), elsewhere.FilePath("link").c_str()), 0);
    }
    const GdfontRun run = RunWithFailingSync(row.arguments, sizes[row.failing]);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "gdfont " + row.arguments[0] + ": cannot write '" + row.files[row.failing] +
                           "': Input/output error" +
                           (row.inPlace ? "; the file is now incomplete" : "") + "\n");
    for (size_t i = 0; i < row.files.size(); ++i) {
        if (i < row.failing) {
            EXPECT_EQ(SizeOf(row.files[i]), sizes[i]) << row.files[i];
        } else if (i > row.failing) {
            EXPECT_EQ(ReadFile(row.files[i]), "old " + row.files[i]);
        } else if (!row.inPlace) {
            EXPECT_EQ(ReadFile(row.files[i]), i == 0 ? "unreadable" : "old " + row.files[i]);
        }
    }
    Strings left = row.files;
    if (row.failing == 0 && !row.inPlace) {
        left.erase(left.begin());
    }
    std::sort(left.begin(), left.end());
    EXPECT_EQ(Entries(folder.Path()), left);
}

INSTANTIATE_TEST_SUITE_P(, FailedSync, testing::ValuesIn(SyncRows), RowName());

} // namespace
