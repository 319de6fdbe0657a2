/*
 * Makes, reads, copies, lists and removes files for tests through plain POSIX calls, and converts
 * bytes to and from hexadecimal. The listing that the entry functions return also drives the
 * removal of a temporary folder's tree. Both walks tell folders by lstat, so they do not descend
 * into links found on the way. Reading and writing report failure in their results, while a
 * temporary folder that cannot be made is a failed check.
 */
#include "FileFixtures.h"

#include "SupportFailure.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The names in a folder but "." and ".."; empty when it cannot be read.
std::vector<std::string> NamesIn(const std::string& folder) {
    std::vector<std::string> names;
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(folder.c_str()), closedir);
    if (!dir) {
        return names;
    }
    while (const dirent* entry = readdir(dir.get())) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") {
            names.push_back(name);
        }
    }
    // readdir promises no order. The sort is by bytes, so "B" comes before "a".
    std::sort(names.begin(), names.end());
    return names;
}

bool IsFolder(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Removes the entry and, for a folder, all below it; a folder is made writable first, so
// that what a case left unwritable goes too. Symbolic links are removed, not followed.
void RemoveAll(const std::string& path) {
    if (IsFolder(path)) {
        // Listing a folder and removing its entries need read, write and search permission on the
        // folder itself.
        chmod(path.c_str(), 0700);
        // The list is complete and the folder closed before the first removal, so deleting cannot
        // disturb the reading.
        for (const std::string& name : NamesIn(path)) {
            RemoveAll(path + '/' + name);
        }
        rmdir(path.c_str());
    } else {
        unlink(path.c_str());
    }
}

// The prefix is empty or ends in '/': a file b in the subfolder a is reached with prefix "a/" and
// entered as "a/b".
void CollectBelow(const std::string& folder, const std::string& prefix,
                  std::vector<std::string>& entries) {
    for (const std::string& name : NamesIn(folder)) {
        entries.push_back(prefix + name);
        if (IsFolder(folder + '/' + name)) {
            CollectBelow(folder + '/' + name, prefix + name + '/', entries);
        }
    }
}

} // namespace

TemporaryFolder::TemporaryFolder() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/gdf-test-XXXXXX";
    // mkdtemp replaces the six X in place, so pattern then holds the real path. FPath is set only
    // on success, which keeps the destructor from removing anything after a failure.
    if (mkdtemp(pattern.data()) == nullptr) {
        GDF_SUPPORT_FAIL("cannot make a temporary folder from " + pattern + ": " +
                         std::strerror(errno));
        return;
    }
    FPath = pattern;
}

TemporaryFolder::~TemporaryFolder() {
    if (!FPath.empty()) {
        RemoveAll(FPath);
    }
}

std::string TemporaryFolder::FilePath(std::string_view name) const {
    return FPath + '/' + std::string(name);
}

bool WriteFile(const std::string& path, std::string_view bytes, mode_t mode) {
    const int handle = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (handle < 0) {
        return false;
    }
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = write(handle, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            break;
        }
        done += size_t(written);
    }
    // close can report a write error that came late. The chmod gives the exact bits, which the
    // umask would cut at creation: 0666 under 022 becomes 0644.
    const bool closed = close(handle) == 0;
    return done == bytes.size() && closed && chmod(path.c_str(), mode) == 0;
}

bool CopyFile(const std::string& from, const std::string& to) {
    struct stat source, target;
    // lstat on the target makes even a dangling link count as existing, so nothing is written
    // through it.
    if (stat(from.c_str(), &source) != 0 || lstat(to.c_str(), &target) == 0) {
        return false;
    }
    const std::string bytes = ReadFile(from);
    return bytes != "unreadable" && WriteFile(to, bytes, source.st_mode & 07777);
}

std::string ReadFile(const std::string& path) {
    const int handle = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (handle < 0) {
        return "unreadable";
    }
    std::string bytes;
    char chunk[65536];
    for (;;) {
        const ssize_t got = read(handle, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        // An error midway drops the bytes already read. On Linux a folder ends here too: it opens,
        // but cannot be read.
        if (got < 0) {
            close(handle);
            return "unreadable";
        }
        if (got == 0) {
            break;
        }
        bytes.append(chunk, size_t(got));
    }
    close(handle);
    return bytes;
}

std::vector<std::string> Entries(const std::string& folder) {
    return NamesIn(folder);
}

std::vector<std::string> EntriesBelow(const std::string& folder) {
    std::vector<std::string> entries;
    CollectBelow(folder, {}, entries);
    // The walk's order is not that of whole paths: it gives "a", "a/b", "a-b", but '-' sorts
    // before '/', so the result is "a", "a-b", "a/b".
    std::sort(entries.begin(), entries.end());
    return entries;
}

std::string CanonicalPath(const std::string& path) {
    char resolved[PATH_MAX];
    return realpath(path.c_str(), resolved) ? std::string(resolved) : std::string();
}

std::string FromHex(std::string_view digits) {
    std::string bytes;
    // Holds the first digit of a pair, -1 while none waits: "4f 0A" gives the bytes 4f and 0a. A
    // last digit without a partner adds nothing.
    int high = -1;
    for (const char c : digits) {
        const int value = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                 : -1;
        if (value < 0) {
            continue;
        }
        if (high < 0) {
            high = value;
        } else {
            bytes.push_back(char(high << 4 | value));
            high = -1;
        }
    }
    return bytes;
}

std::string ToHex(std::string_view bytes) {
    static constexpr char Digits[] = "0123456789abcdef";
    std::string digits;
    digits.reserve(2 * bytes.size());
    for (const char c : bytes) {
        // Where char is signed, e9 would be negative and index outside the table; the cast gives
        // 14 and 9, so "e9".
        digits.push_back(Digits[(unsigned char)c >> 4]);
        digits.push_back(Digits[(unsigned char)c & 15]);
    }
    return digits;
}
