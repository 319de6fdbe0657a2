/*
 * Writes a file by filling a temporary one and renaming it over the target. The constructor
 * settles the target, refuses what a rename must not replace and opens the temporary; Write() and
 * Commit() then send bytes through Flush() and WriteAll(). FHandle, FTempName and FError carry the
 * state: an open handle allows writing, a non-empty name marks a temporary that Discard() must
 * unlink, and a non-empty error makes later Write() and Commit() calls throw it again.
 */
#include "TAtomicFile.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr size_t kBufferSize = 64 * 1024;
// Keeps the temporary's name within NAME_MAX however long the target's name is.
constexpr size_t kMaxTempStem = 200;

std::string Reason(int error) {
    return std::generic_category().message(error);
}

[[noreturn]] void FailCreate(const std::string& fileName, int error) {
    throw EFCreateError("Cannot create file \"" + fileName + "\". " + Reason(error));
}

std::string AbsoluteName(const std::string& fileName) {
    if (fileName.empty()) {
        return fileName;
    }
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(fileName, ec);
    return ec ? fileName : absolute.string();
}

// Saving through a symlink replaces the file it points to and keeps the link.
std::string ResolveLink(const std::string& fileName) {
    struct stat st;
    if (lstat(fileName.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
        return fileName;
    }
    char* real = realpath(fileName.c_str(), nullptr);
    if (real == nullptr) {
        return fileName;
    }
    std::string resolved = real;
    free(real);
    return resolved;
}

std::string RandomSuffix() {
    static constexpr char kChars[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device device;
    // The array has 37 elements with its terminating null, so the highest index to pick is 35, the
    // digit 9.
    std::uniform_int_distribution<size_t> pick(0, sizeof(kChars) - 2);
    std::string suffix(8, ' ');
    for (char& c : suffix) {
        c = kChars[pick(device)];
    }
    return suffix;
}

void SyncFolder(const std::string& folder) {
    int handle = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (handle >= 0) {
        // The file's own bytes are already on disk; this only makes the rename durable.
        (void)fsync(handle);
        close(handle);
    }
}

} // namespace

TAtomicFile::TAtomicFile(const std::string& fileName)
    : FFileName(AbsoluteName(fileName)), FTarget(ResolveLink(FFileName)) {
    if (FFileName.empty()) {
        FailCreate(FFileName, ENOENT);
    }

    struct stat old;
    bool replacing = stat(FTarget.c_str(), &old) == 0;
    if (replacing) {
        if (S_ISDIR(old.st_mode)) {
            FailCreate(FFileName, EISDIR);
        }
        // A rename would put a plain file in place of a device or a pipe.
        if (!S_ISREG(old.st_mode)) {
            FailCreate(FFileName, EINVAL);
        }
        // The rename would succeed over a read-only file; refuse as truncating it would.
        if (faccessat(AT_FDCWD, FTarget.c_str(), W_OK, AT_EACCESS) != 0) {
            FailCreate(FFileName, errno);
        }
    } else if (errno != ENOENT) {
        // Only a missing target may pass here; after another stat error nothing is known about
        // what the rename would replace.
        FailCreate(FFileName, errno);
    }

    FBuffer.reserve(kBufferSize);
    size_t slash = FTarget.rfind('/');
    // Without a slash, npos + 1 wraps to 0, which gives an empty folder and a stem from the first
    // character. "/tmp/a.gdf" gives "/tmp/" and ".a.gdf.". Sharing the target's folder keeps both
    // names on one file system, as rename() needs.
    std::string folder = FTarget.substr(0, slash + 1);
    std::string stem = "." + FTarget.substr(slash + 1, kMaxTempStem) + ".";
    for (int attempt = 0; FHandle < 0; ++attempt) {
        FTempName = folder + stem + RandomSuffix();
        // O_EXCL refuses a name that already exists, so no other file is overwritten; such a clash
        // draws a new suffix, for at most 101 tries.
        FHandle = open(FTempName.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
        if (FHandle < 0 && (errno != EEXIST || attempt == 100)) {
            int error = errno;
            FTempName.clear();
            FailCreate(FFileName, error);
        }
    }

    if (replacing) {
        if (old.st_uid != geteuid() || old.st_gid != getegid()) {
            // Best effort: only a privileged user may give the file back to its owner.
            [[maybe_unused]] int owned = fchown(FHandle, old.st_uid, old.st_gid);
        }
        // Must follow fchown(), which can clear the set-user-ID and set-group-ID bits.
        if (fchmod(FHandle, old.st_mode & 07777) != 0) {
            int error = errno;
            // The destructor does not run when a constructor throws, so the temporary has to be
            // removed here.
            Discard();
            FailCreate(FFileName, error);
        }
    }
}

TAtomicFile::~TAtomicFile() {
    Discard();
}

void TAtomicFile::Commit() {
    if (!FError.empty()) {
        throw EWriteError(FError);
    }
    // No handle and no error means an earlier Commit() succeeded, so a repeated call does nothing.
    if (FHandle < 0) {
        return;
    }
    Flush();
    // The data must reach the disk before the rename, or a crash could leave the target's name on
    // incomplete content.
    if (fsync(FHandle) != 0) {
        Fail(errno);
    }
    int handle = FHandle;
    // Reset before close(), so that Discard() does not close the same descriptor again if this
    // fails.
    FHandle = -1;
    if (close(handle) != 0) {
        Fail(errno);
    }
    if (rename(FTempName.c_str(), FTarget.c_str()) != 0) {
        Fail(errno);
    }
    // The temporary's name is gone after the rename; clearing it leaves the destructor nothing to
    // unlink.
    FTempName.clear();
    SyncFolder(FTarget.substr(0, FTarget.rfind('/') + 1));
}

void TAtomicFile::Write(std::span<const uint8_t> bytes) {
    if (!FError.empty()) {
        throw EWriteError(FError);
    }
    if (FHandle < 0) {
        throw std::logic_error("TAtomicFile: write after Commit");
    }
    // With 65000 bytes waiting and 1000 new ones, the sum passes 65536, so the old bytes go out
    // first. That also keeps the order right for a large block, which bypasses the buffer below.
    if (FBuffer.size() + bytes.size() > kBufferSize) {
        Flush();
    }
    if (bytes.size() >= kBufferSize) {
        WriteAll(bytes);
    } else {
        FBuffer.insert(FBuffer.end(), bytes.begin(), bytes.end());
    }
}

void TAtomicFile::Flush() {
    WriteAll(FBuffer);
    FBuffer.clear();
}

void TAtomicFile::WriteAll(std::span<const uint8_t> bytes) {
    while (!bytes.empty()) {
        ssize_t written = write(FHandle, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written < 0) {
            Fail(errno);
        }
        // A regular file that takes nothing and reports no error has no room left.
        if (written == 0) {
            Fail(ENOSPC);
        }
        // write() may take only part of the bytes; the loop goes on with the rest.
        bytes = bytes.subspan(static_cast<size_t>(written));
    }
}

void TAtomicFile::Fail(int error) {
    FError = "Cannot write file \"" + FFileName + "\". " + Reason(error);
    Discard();
    throw EWriteError(FError);
}

void TAtomicFile::Discard() noexcept {
    if (FHandle >= 0) {
        close(FHandle);
        FHandle = -1;
    }
    if (!FTempName.empty()) {
        unlink(FTempName.c_str());
        FTempName.clear();
    }
    FBuffer.clear();
}
