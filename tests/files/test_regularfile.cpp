/*
 * Runs ReadRegularFile against files, folders, pipes and paths that cannot be opened, and checks
 * the error number, its message and the bytes returned. CheckReads builds the object a row asks
 * for in a fresh folder, reads it in a child process and compares one line of text with the
 * expected one.
 */
#include "FileFixtures.h"
#include "RunInChild.h"
#include "files/RegularFile.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <system_error>

#include <sys/stat.h>

using namespace gdf::files;

namespace {

enum Kind { Regular, Missing, Folder, Fifo, Unreadable, BelowFile };

struct ReadsRow {
    const char* name;
    Kind kind;
    // Written for the kinds that create a file. A missing file, a folder and a pipe leave it
    // unused.
    std::string content;
    int maxBytes;
    std::string bytes;
    int error;
};

std::vector<ReadsRow> ReadsRows() {
    // The explicit length keeps the zero byte and what follows it: 10 + 8 + 1 + 12 = 31 bytes.
    // Without it the string would end at the zero.
    const std::string text("line one\r\nline two\0after a zero", 31);
    // Longer than one read, so that the limit is checked across reads.
    const std::string large(200 * 1024, 'x');
    return {
        {"regular file", Regular, text, 1000, text, 0},
        {"exactly the limit", Regular, text, 31, text, 0},
        {"one byte over the limit", Regular, text, 30, "", EFBIG},
        {"large file", Regular, large, int(large.size()), large, 0},
        {"large file over the limit", Regular, large, int(large.size()) - 1, "", EFBIG},
        {"empty file", Regular, "", 0, "", 0},
        {"missing file", Missing, "", 1000, "", ENOENT},
        {"below a file", BelowFile, text, 1000, "", ENOTDIR},
        {"folder", Folder, "", 1000, "", EISDIR},
        {"pipe without a writer", Fifo, "", 1000, "", EINVAL},
        {"unreadable file", Unreadable, text, 1000, "", EACCES},
    };
}

void CheckReads(const ReadsRow& row) {
    TemporaryFolder dir;
    ASSERT_TRUE(dir.Valid());
    // Lets a child running as another user enter the folder, so that a refusal comes from the
    // file's own mode.
    ASSERT_EQ(chmod(dir.Path().c_str(), 0755), 0);
    std::string path = dir.FilePath("file");
    switch (row.kind) {
    case Regular:
        ASSERT_TRUE(WriteFile(path, row.content));
        break;
    case Missing:
        break;
    case Folder:
        ASSERT_EQ(mkdir(path.c_str(), 0777), 0);
        break;
    case Fifo:
        ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
        break;
    case Unreadable:
        ASSERT_TRUE(WriteFile(path, row.content, 0000));
        break;
    case BelowFile:
        ASSERT_TRUE(WriteFile(path, row.content));
        // A regular file now stands where the path needs a folder, which gives ENOTDIR rather than
        // ENOENT.
        path += "/below";
        break;
    }

    // In a child, so that an open waiting for a pipe's writer fails the row instead of
    // hanging the test, and so that an unreadable file is unreadable to root too.
    const int maxBytes = row.maxBytes;
    const std::string outcome = RunInChild(
        [&path, maxBytes] {
            const RegularFileContents contents =
                ReadRegularFile(path, static_cast<std::size_t>(maxBytes));
            // The child hands back a single string, so the bytes travel as hexadecimal, which
            // keeps zeros and line ends visible.
            return std::to_string(contents.Error) + ' ' + std::to_string(contents.Ok()) + ' ' +
                   contents.Reason() + ' ' + ToHex(contents.Bytes);
        },
        10);
    // For an error of 0 the reason is still the system's message for 0, not an empty text.
    const std::string expected = std::to_string(row.error) + ' ' + std::to_string(row.error == 0) +
                                 ' ' + std::generic_category().message(row.error) + ' ' +
                                 ToHex(row.bytes);
    ASSERT_EQ(outcome, expected);
}

} // namespace

TEST(RegularFile, ReadGivesTheBytesOrTheReason) {
    for (const ReadsRow& row : ReadsRows()) {
        SCOPED_TRACE(row.name);
        CheckReads(row);
    }
}
