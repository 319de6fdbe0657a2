#pragma once

#include "files/FileError.h"

#include <cstdint>
#include <mutex>
#include <set>
#include <span>
#include <string>
#include <utility>

struct stat;

namespace gdf::files {

// The file cannot be created; the message names its full path and the system's reason.
class EFCreateError : public EFileError {
public:
    using EFileError::EFileError;
};

// Writing or replacing the file failed; the message names its full path and the system's reason.
class EWriteError : public EFileError {
public:
    using EFileError::EFileError;
};

// The folders of files a batch has put in place, each synced once at the end rather than
// after every file: until a folder is synced, a crash may lose a file's new name, never its
// bytes, which each file's own sync has made durable.
class FolderSyncs {
public:
    FolderSyncs() = default;
    ~FolderSyncs(); // syncs what SyncAll has not
    FolderSyncs(const FolderSyncs&) = delete;
    FolderSyncs& operator=(const FolderSyncs&) = delete;

    void Add(const std::string& folder);
    // Makes the new names in every folder added durable, as a single file's Commit does.
    void SyncAll();

private:
    std::mutex FMutex;
    std::set<std::string> FFolders;
};

// Where a ReplacingFile's bytes go: a file by its name (a name is always a file, "-" too), or
// the process's standard output, asked for as such.
class OutputFile {
public:
    OutputFile(std::string name) : FName(std::move(name)) {}
    OutputFile(const char* name) : FName(name) {}
    static OutputFile StandardOutput();

    bool IsStandardOutput() const { return FStandardOutput; }
    // The file's name; empty for the standard output.
    const std::string& Name() const { return FName; }

private:
    OutputFile() = default;

    std::string FName;
    bool FStandardOutput = false;
};

// A new content for the named file.
//
// Normally the bytes go to an unnamed temporary file in the target's folder, and only Commit()
// names it, so until then an old file of that name stays as it was, and a failed, abandoned
// or killed write leaves nothing behind. Where no file has the name, the temporary is given it
// in one step; over an old file it is named ".name.XXXXXXXX" beside it and renamed over it,
// and a program killed between the two leaves that hidden name, which the next save to the
// target removes (a save in progress holds a lock on its own). Where the file system has no
// unnamed files, such a hidden temporary takes the unnamed one's place from the start.
//
// A replacement is a new file, so it is used only where it can stand for the old one: the old
// file's permission bits, owner and group are given to it. Where that cannot be done (the
// folder is not writable, the file has other hard links, its owner or group cannot be kept),
// the existing file is written in place, as a plain create-or-truncate would: its old bytes
// are kept until the first write, which first checks that the file system has room for the
// whole file. A write in place that fails after that says that the file is now incomplete.
//
// A symlink stays a symlink and the file it points to is written; a dangling one gets its
// target created.
//
// The standard output, which may be a pipe, cannot take bytes back: there the bytes go out as
// they are written, and a failure says so.
class ReplacingFile {
public:
    // Refuses a folder, a device or pipe, and a file the process may not write.
    explicit ReplacingFile(const OutputFile& output);
    ~ReplacingFile(); // discards the temporary unless Commit() succeeded
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    // The length the file will have once complete, where the caller knows it ahead. A write in
    // place is then refused at once, old bytes untouched, when the file system has no room.
    void ExpectSize(uint64_t size);
    // After a failure every later call raises the same error again.
    void Write(std::span<const unsigned char> bytes);
    // Makes the bytes written so far durable, so that a batch syncs each file on the thread
    // that wrote it; Commit then syncs only what was written after. A file written in place
    // is synced by Commit alone.
    void Sync();
    // Puts the file in place. With folders, a new file's folder is synced later, by them,
    // instead of now.
    void Commit(FolderSyncs* folders = nullptr);
    void ThrowIfFailed() const;

    bool Committed() const { return FHandle < 0 && FError.empty(); }
    // True when the file is written in place rather than replaced.
    bool InPlace() const { return FInPlace; }
    // True when every byte written is at once the output's: a file written in place, or the
    // standard output.
    bool WritesThrough() const { return FInPlace || FStream; }

private:
    std::string TemporaryStem() const;
    int OpenTemporary(const std::string& folder);
    bool KeepsOwnerAndMode(const struct stat& old) noexcept;
    void OpenInPlace();
    void StartInPlace(uint64_t size);
    void LinkTemporary();
    [[noreturn]] void Fail(int error);
    [[noreturn]] void FailCreate(int error);
    EWriteError Failure() const;
    void Discard() noexcept;

    std::string FGivenName; // as the caller named it
    std::string FFileName;  // absolute, as the caller named it; used in messages
    std::string FTarget;    // the file written: FFileName with final symlinks followed
    std::string FFolder;    // FTarget's folder, ending in '/'
    std::string FTempName;  // a named temporary, when there is one
    int FHandle = -1;
    bool FUnnamed = false;  // FHandle is an unnamed temporary
    bool FNewFile = false;  // no file had the target's name when the save began
    bool FInPlace = false;  // FHandle is the target itself
    bool FStream = false;   // FHandle is a copy of the standard output's descriptor
    bool FTouched = false;  // the target's old bytes are gone
    bool FSynced = false;   // nothing written since the last Sync
    int64_t FOldBlocks = 0; // bytes the target holds on disk, freed when it is truncated
    uint64_t FExpectedSize = 0;
    std::string FError;
    std::string FErrorReason; // the system's, in FError
};

} // namespace gdf::files
