/*
 * Runs the built encoder as a child process and checks its standard error, its exit code and the
 * files it leaves behind. Each row of ToolRows gives the paths to pass and the outcome to expect,
 * and works in a temporary folder of its own. A successful block is compared byte for byte with
 * one encoded inside the test from the same table.
 */
#include "platform/version/VersionBlockCodec.h"
#include "platform/version/VersionTable.h"

#include "ChildProgram.h"
#include "FileFixtures.h"
#include "TestRows.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include <sys/stat.h>

using namespace gdf::platform;

namespace {

const std::string Table = GDF_SOURCE_DIR "/tests/versioninfo/full.table";

// The block the build embeds, encoded here from the same table.
std::string ExpectedBlock() {
    VersionTable table;
    std::string error;
    if (!ParseVersionTable(ReadFile(Table), table, error)) {
        // The reason takes the block's place, so the comparison fails and prints it.
        return "the table does not parse: " + error;
    }
    const std::vector<uint8_t> block = EncodeVersionBlock(table);
    return std::string(block.begin(), block.end());
}

struct ToolRow {
    const char* name;
    std::string table;   // a path below the case's folder, or Table
    std::string block;   // a path below the case's folder
    std::string prepare; // a folder made first, below the case's folder; empty: none
    int exitCode;
    std::string error; // the standard error, "%1" the case's folder
};

// GoogleTest prints a failing case's parameter through this, so the row shows by its name.
std::ostream& operator<<(std::ostream& out, const ToolRow& row) {
    return out << row.name;
}

const ToolRow ToolRows[] = {
    {"the block written", Table, "version.bin", "", 0, ""},
    {"a folder that is not there", Table, "missing/version.bin", "", 1,
     "%1/missing/version.bin: cannot be written: No such file or directory\n"},
    {"a folder in the block's place", Table, "version.bin", "version.bin", 1,
     "%1/version.bin: cannot be written: Is a directory\n"},
    {"a table that is not there", "none.table", "version.bin", "", 1,
     "%1/none.table: cannot be read: No such file or directory\n"},
};

class EncodeVersionBlockTool : public testing::TestWithParam<ToolRow> {};

// The tool's block, or the failure with the system's reason and nothing left behind.
TEST_P(EncodeVersionBlockTool, WritesTheBlockOrSaysWhyNot) {
    const ToolRow& row = GetParam();
    TemporaryFolder dir;
    ASSERT_TRUE(dir.Valid());
    if (!row.prepare.empty()) {
        // A folder named version.bin sits where the block should go, which makes the write fail
        // with "Is a directory".
        ASSERT_EQ(mkdir(dir.FilePath(row.prepare).c_str(), 0755), 0);
    }
    // The shared table is passed as it is; another name, such as none.table, is looked for in the
    // case's folder.
    const std::string table = row.table == Table ? Table : dir.FilePath(row.table);
    const std::string block = dir.FilePath(row.block);
    std::vector<std::string> command = BuiltProgram(ENCODE_VERSION_BLOCK_PATH);
    command.insert(command.end(), {table, block});
    const ProgramRun tool = RunProgram(command);
    ASSERT_TRUE(tool.Finished) << tool.Err;
    std::string error = row.error;
    // Puts the folder's path in for each "%1", as the path differs from run to run.
    for (size_t at = error.find("%1"); at != std::string::npos; at = error.find("%1")) {
        error.replace(at, 2, dir.Path());
    }
    EXPECT_EQ(tool.Err, error);
    EXPECT_EQ(tool.ExitCode, row.exitCode);
    if (row.exitCode == 0) {
        EXPECT_EQ(ReadFile(block), ExpectedBlock());
    }
    // After a failure only the folder made beforehand may remain, so a partly written block would
    // show up here.
    const std::vector<std::string> left =
        row.prepare.empty() ? std::vector<std::string>{} : std::vector<std::string>{row.prepare};
    EXPECT_EQ(Entries(dir.Path()), row.exitCode == 0 ? std::vector<std::string>{row.block} : left);
}

INSTANTIATE_TEST_SUITE_P(, EncodeVersionBlockTool, testing::ValuesIn(ToolRows), RowName());

} // namespace
