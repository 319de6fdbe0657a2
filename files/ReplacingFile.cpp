#include "files/ReplacingFile.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <system_error>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace gdf::files {

namespace {

// Keeps the temporary's name within NAME_MAX however long the target's name is.
constexpr size_t MaxTempStem = 200;
// As many symlinks as the kernel follows in one path.
constexpr int MaxLinks = 40;

// file names the file as the caller gave it, fileName by its full path.
[[noreturn]] void ThrowCreateError(const std::string& fileName, const std::string& file,
                                   int error) {
    throw SystemFileError<EFCreateError>("create", "file", fileName, file, error);
}

constexpr char WriteToStandardOutput[] = "write to the standard output";

std::string AbsoluteName(const std::string& fileName) {
    if (fileName.empty()) {
        return fileName;
    }
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(fileName, ec);
    return ec ? fileName : absolute.string();
}

std::string FolderOf(const std::string& path) {
    return path.substr(0, path.rfind('/') + 1);
}

// The path with the folders that exist resolved to their real names, so that a target reached
// through links reads well in messages; the part that does not exist stays as given.
std::string RealFolders(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos || slash == 0) {
        return path;
    }
    const std::string folder = path.substr(0, slash);
    char* real = realpath(folder.c_str(), nullptr);
    if (real == nullptr) {
        return RealFolders(folder) + path.substr(slash);
    }
    std::string resolved = real;
    free(real);
    return (resolved == "/" ? "" : resolved) + path.substr(slash);
}

// The file that opening fileName for writing would reach: its final symlinks followed, also
// to a target that does not exist yet, which opening it with O_CREAT would create. Returns 0
// or the reason it cannot be reached.
int FollowLinks(const std::string& fileName, std::string& target) {
    target = fileName;
    for (int hops = 0;; ++hops) {
        struct stat st;
        if (lstat(target.c_str(), &st) != 0) {
            if (errno != ENOENT) {
                return errno;
            }
            break;
        }
        if (!S_ISLNK(st.st_mode)) {
            break;
        }
        if (hops == MaxLinks) {
            return ELOOP;
        }
        std::string text(PATH_MAX, '\0');
        const ssize_t length = readlink(target.c_str(), text.data(), text.size());
        if (length < 0) {
            return errno;
        }
        if (length == 0 || size_t(length) == text.size()) {
            return length == 0 ? ENOENT : ENAMETOOLONG;
        }
        text.resize(size_t(length));
        target = text[0] == '/' ? text : FolderOf(target) + text;
    }
    if (target != fileName) {
        target = RealFolders(target);
    }
    return 0;
}

std::string RandomSuffix() {
    static constexpr char Chars[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device device;
    std::uniform_int_distribution<size_t> pick(0, sizeof(Chars) - 2);
    std::string suffix(8, ' ');
    for (char& c : suffix) {
        c = Chars[pick(device)];
    }
    return suffix;
}

// Whether name is a temporary's name for the target name: "." + stem + "." + 8 characters of
// RandomSuffix's.
bool IsTemporaryName(const std::string& name, const std::string& stem) {
    if (name.size() != stem.size() + 8 || !name.starts_with(stem)) {
        return false;
    }
    return std::all_of(name.begin() + ptrdiff_t(stem.size()), name.end(),
                       [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); });
}

// Removes the temporaries of earlier saves to a target, left by a program killed between
// naming its new file and renaming it over the target. A save in progress holds a lock on its
// temporary, which keeps it; a temporary that cannot be locked for another reason is kept too.
void RemoveLeftTemporaries(const std::string& folder, const std::string& stem) {
    DIR* entries = opendir(folder.empty() ? "." : folder.c_str());
    if (!entries) {
        return;
    }
    const int folderHandle = dirfd(entries);
    while (const dirent* entry = readdir(entries)) {
        if (!IsTemporaryName(entry->d_name, stem)) {
            continue;
        }
        const int handle = openat(folderHandle, entry->d_name,
                                  O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (handle < 0) {
            continue;
        }
        struct stat st;
        if (fstat(handle, &st) == 0 && S_ISREG(st.st_mode) &&
            flock(handle, LOCK_EX | LOCK_NB) == 0) {
            unlinkat(folderHandle, entry->d_name, 0);
        }
        close(handle);
    }
    closedir(entries);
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

FolderSyncs::~FolderSyncs() {
    SyncAll();
}

void FolderSyncs::Add(const std::string& folder) {
    std::lock_guard lock(FMutex);
    FFolders.insert(folder);
}

void FolderSyncs::SyncAll() {
    std::lock_guard lock(FMutex);
    for (const std::string& folder : FFolders) {
        SyncFolder(folder);
    }
    FFolders.clear();
}

OutputFile OutputFile::StandardOutput() {
    OutputFile output;
    output.FStandardOutput = true;
    return output;
}

ReplacingFile::ReplacingFile(const OutputFile& output)
    : FGivenName(output.Name()), FFileName(AbsoluteName(output.Name())) {
    if (output.IsStandardOutput()) {
        // A copy, so that closing it leaves the process's own standard output open.
        FHandle = fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 0);
        if (FHandle < 0) {
            const int error = errno;
            throw EFCreateError("Cannot write to the standard output. " + SystemReason(error),
                                WriteToStandardOutput, "", SystemReason(error));
        }
        FStream = true;
        return;
    }
    if (FFileName.empty()) {
        FailCreate(ENOENT);
    }
    if (int error = FollowLinks(FFileName, FTarget); error != 0) {
        FailCreate(error);
    }
    FFolder = FolderOf(FTarget);
    RemoveLeftTemporaries(FFolder, TemporaryStem());

    struct stat old;
    if (stat(FTarget.c_str(), &old) != 0) {
        // A new file; through a dangling link, the message names the file that was to be made.
        if (errno != ENOENT) {
            FailCreate(errno);
        }
        if (int error = OpenTemporary(FFolder); error != 0) {
            ThrowCreateError(FTarget, FTarget == FFileName ? FGivenName : FTarget, error);
        }
        FNewFile = true;
        return;
    }
    if (S_ISDIR(old.st_mode)) {
        FailCreate(EISDIR);
    }
    // A rename would put a plain file in place of a device or a pipe.
    if (!S_ISREG(old.st_mode)) {
        FailCreate(EINVAL);
    }
    // The rename would succeed over a read-only file; refuse as truncating it would.
    if (faccessat(AT_FDCWD, FTarget.c_str(), W_OK, AT_EACCESS) != 0) {
        FailCreate(errno);
    }
    // A new file cannot be the other names' file, nor be made in a folder the user may not
    // write, nor always be given the old owner and group: then the old file is written.
    if (old.st_nlink > 1 || OpenTemporary(FFolder) != 0 || !KeepsOwnerAndMode(old)) {
        Discard();
        OpenInPlace();
    }
}

ReplacingFile::~ReplacingFile() {
    Discard();
}

std::string ReplacingFile::TemporaryStem() const {
    return "." + FTarget.substr(FFolder.size(), MaxTempStem) + ".";
}

int ReplacingFile::OpenTemporary(const std::string& folder) {
    FHandle = open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
    if (FHandle >= 0) {
        // Naming it later goes through /proc; without /proc, a named temporary is used.
        struct stat st;
        if (lstat(("/proc/self/fd/" + std::to_string(FHandle)).c_str(), &st) == 0) {
            FUnnamed = true;
            // Held until the file is closed, so that no other save takes it for a leftover once
            // it has a name.
            (void)flock(FHandle, LOCK_EX | LOCK_NB);
            return 0;
        }
        close(FHandle);
        FHandle = -1;
    } else if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL && errno != ENOSYS) {
        // EISDIR and EINVAL come from kernels and file systems that know no O_TMPFILE.
        return errno;
    }

    const std::string stem = TemporaryStem();
    for (int attempt = 0; FHandle < 0; ++attempt) {
        FTempName = folder + stem + RandomSuffix();
        FHandle = open(FTempName.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
        if (FHandle < 0 && (errno != EEXIST || attempt == 100)) {
            const int error = errno;
            FTempName.clear();
            return error;
        }
        // Locked as soon as it is made; another save that took it for a leftover before the
        // lock removed its name, and another name is tried.
        (void)flock(FHandle, LOCK_EX | LOCK_NB);
        struct stat named;
        struct stat opened;
        if (FHandle >= 0 && (stat(FTempName.c_str(), &named) != 0 || fstat(FHandle, &opened) != 0 ||
                             named.st_ino != opened.st_ino || named.st_dev != opened.st_dev)) {
            close(FHandle);
            FHandle = -1;
        }
    }
    return 0;
}

bool ReplacingFile::KeepsOwnerAndMode(const struct stat& old) noexcept {
    struct stat now;
    if (fstat(FHandle, &now) != 0) {
        return false;
    }
    // Only a privileged user may give a file to another owner, or to a group it is not in.
    if ((now.st_uid != old.st_uid || now.st_gid != old.st_gid) &&
        fchown(FHandle, old.st_uid, old.st_gid) != 0) {
        return false;
    }
    // After the owner, since a change of owner clears the set-user-ID and set-group-ID bits.
    return fchmod(FHandle, old.st_mode & 07777) == 0;
}

void ReplacingFile::OpenInPlace() {
    // Non-blocking, so that a pipe put in the file's place meanwhile cannot hang the open.
    FHandle = open(FTarget.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (FHandle < 0) {
        FailCreate(errno);
    }
    struct stat st;
    const int error = fstat(FHandle, &st) != 0 ? errno : S_ISREG(st.st_mode) ? 0 : EINVAL;
    if (error != 0) {
        Discard();
        FailCreate(error);
    }
    FInPlace = true;
    FOldBlocks = int64_t{st.st_blocks} * 512;
}

void ReplacingFile::ExpectSize(uint64_t size) {
    ThrowIfFailed();
    FExpectedSize = size;
    if (FInPlace && !FTouched && FHandle >= 0) {
        struct statvfs fs;
        if (fstatvfs(FHandle, &fs) != 0) {
            return; // a file system that reports nothing is written as a plain write would
        }
        const uint64_t unit = fs.f_frsize != 0 ? fs.f_frsize : fs.f_bsize;
        if (unit == 0) {
            return;
        }
        // Truncating the file frees what it holds, so that counts as room too.
        const uint64_t available =
            fs.f_bavail > (UINT64_MAX / 2) / unit ? UINT64_MAX / 2 : fs.f_bavail * unit;
        const uint64_t room = available + uint64_t(FOldBlocks);
        const uint64_t blocks = size / unit + (size % unit != 0);
        if (blocks > room / unit) {
            Fail(ENOSPC);
        }
    }
}

void ReplacingFile::StartInPlace(uint64_t size) {
    ExpectSize(std::max(FExpectedSize, size));
    if (ftruncate(FHandle, 0) != 0) {
        Fail(errno);
    }
    FTouched = true;
}

void ReplacingFile::Write(std::span<const unsigned char> bytes) {
    ThrowIfFailed();
    if (FHandle < 0) {
        throw std::logic_error("ReplacingFile: write after Commit");
    }
    if (bytes.empty()) {
        return;
    }
    if (FInPlace && !FTouched) {
        StartInPlace(bytes.size());
    }
    FSynced = false;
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
        bytes = bytes.subspan(static_cast<size_t>(written));
    }
}

void ReplacingFile::Sync() {
    ThrowIfFailed();
    if (FHandle < 0 || FInPlace || FStream) {
        return;
    }
    if (fsync(FHandle) != 0) {
        Fail(errno);
    }
    FSynced = true;
}

void ReplacingFile::Commit(FolderSyncs* folders) {
    ThrowIfFailed();
    if (FHandle < 0) {
        return;
    }
    if (FInPlace && !FTouched) {
        StartInPlace(0);
    }
    // A pipe or a terminal has nothing to sync, and nothing to name or rename.
    if (FStream) {
        const int handle = FHandle;
        FHandle = -1;
        if (close(handle) != 0) {
            Fail(errno);
        }
        return;
    }
    if (!FSynced && fsync(FHandle) != 0) {
        Fail(errno);
    }
    if (FUnnamed) {
        LinkTemporary();
    }
    int handle = FHandle;
    FHandle = -1;
    if (close(handle) != 0) {
        Fail(errno);
    }
    if (FInPlace) {
        return;
    }
    if (!FTempName.empty() && rename(FTempName.c_str(), FTarget.c_str()) != 0) {
        Fail(errno);
    }
    FTempName.clear();
    if (folders) {
        folders->Add(FFolder);
    } else {
        SyncFolder(FFolder);
    }
}

// Gives the unnamed temporary a hidden name beside the target, for the rename. Through
// /proc anyone may; linking the handle itself needs a privilege.
void ReplacingFile::LinkTemporary() {
    const std::string handle = "/proc/self/fd/" + std::to_string(FHandle);
    // A new file is named the target at once, so that no moment leaves another name behind;
    // where a file of that name has come meanwhile, it is replaced as any other.
    if (FNewFile &&
        linkat(AT_FDCWD, handle.c_str(), AT_FDCWD, FTarget.c_str(), AT_SYMLINK_FOLLOW) == 0) {
        FUnnamed = false;
        return;
    }
    const std::string stem = FFolder + TemporaryStem();
    for (int attempt = 0;; ++attempt) {
        const std::string name = stem + RandomSuffix();
        int error = 0;
        if (linkat(AT_FDCWD, handle.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) != 0) {
            error = errno;
            if (error != EEXIST &&
                linkat(FHandle, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0) {
                error = 0;
            } else if (error != EEXIST && errno == EEXIST) {
                error = EEXIST;
            }
        }
        if (error == 0) {
            FTempName = name;
            FUnnamed = false;
            return;
        }
        if (error != EEXIST || attempt == 100) {
            Fail(error);
        }
    }
}

void ReplacingFile::ThrowIfFailed() const {
    if (!FError.empty()) {
        throw Failure();
    }
}

void ReplacingFile::FailCreate(int error) {
    ThrowCreateError(FFileName, FGivenName, error);
}

void ReplacingFile::Fail(int error) {
    FErrorReason = SystemReason(error);
    FError = FStream ? "Cannot write to the standard output. " + FErrorReason
                     : FileErrorText("write", "file", FFileName, FErrorReason);
    if (FTouched) {
        FError += "; the file is now incomplete";
        FErrorReason += "; the file is now incomplete";
    }
    Discard();
    throw Failure();
}

EWriteError ReplacingFile::Failure() const {
    return EWriteError(FError, FStream ? WriteToStandardOutput : "write", FStream ? "" : FGivenName,
                       FErrorReason);
}

void ReplacingFile::Discard() noexcept {
    if (FHandle >= 0) {
        close(FHandle);
        FHandle = -1;
    }
    FUnnamed = false;
    if (!FTempName.empty()) {
        unlink(FTempName.c_str());
        FTempName.clear();
    }
}

} // namespace gdf::files
