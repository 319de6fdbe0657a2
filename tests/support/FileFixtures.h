#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

// Files and folders for the tests, on POSIX alone: names are bytes, as the programs take them.

// A folder of the test's own under $TMPDIR (else /tmp), made with mode 0700 and removed with
// everything below it when the object goes, folders a case made unwritable included. A failed
// check, and an empty path, when it cannot be made.
class TemporaryFolder {
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    bool Valid() const { return !FPath.empty(); }
    const std::string& Path() const { return FPath; }
    // The path of name inside the folder.
    std::string FilePath(std::string_view name) const;

private:
    std::string FPath;
};

// Writes a fixture file with exactly these bytes and permission bits.
bool WriteFile(const std::string& path, std::string_view bytes, mode_t mode = 0644);

// Copies a file's bytes and permission bits to a new file; false when to exists already.
bool CopyFile(const std::string& from, const std::string& to);

// The file's bytes; "unreadable" when it cannot be read, which no expected content is.
std::string ReadFile(const std::string& path);

// Every entry of the folder, hidden ones too, sorted by name.
std::vector<std::string> Entries(const std::string& folder);

// Every entry below the folder, as paths relative to it, sorted: the entries of subfolders
// too, but not of folders a symbolic link names.
std::vector<std::string> EntriesBelow(const std::string& folder);

// The path with every symbolic link, "." and ".." resolved; empty when it does not exist.
std::string CanonicalPath(const std::string& path);

// The bytes of hexadecimal digits; whatever is no digit (spaces between groups) is skipped.
std::string FromHex(std::string_view digits);
// Two lower-case digits for each byte.
std::string ToHex(std::string_view bytes);
