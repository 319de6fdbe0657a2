#pragma once

#include <span>
#include <stdexcept>
#include <string>

// The file cannot be created; the message names its full path and the system's reason.
class EFCreateError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Writing or replacing the file failed; the message names its full path and the system's reason.
class EWriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A new content for the named file. The bytes go to a temporary file beside it, and only
// Commit() renames that over the file, so until then an old file of that name stays as it
// was, and a failed or abandoned write leaves nothing half-written behind. A replaced file
// keeps its permission bits (and its owner where the process may give it back); a symlink
// stays a symlink and the file it points to is replaced.
class ReplacingFile {
public:
    // Refuses a folder, a device or pipe, and a file the process may not write.
    explicit ReplacingFile(const std::string& fileName);
    ~ReplacingFile(); // discards the temporary unless Commit() succeeded
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    // After a failure every later call raises the same error again.
    void Write(std::span<const unsigned char> bytes);
    void Commit();
    void ThrowIfFailed() const;

    bool Committed() const { return FHandle < 0 && FError.empty(); }
    // The full path, as the caller named it.
    const std::string& FileName() const { return FFileName; }

private:
    [[noreturn]] void Fail(int error);
    void Discard() noexcept;

    std::string FFileName; // absolute, as the caller named it; used in messages
    std::string FTarget;   // the file that is replaced: FFileName with a final symlink resolved
    std::string FTempName;
    int FHandle = -1;
    std::string FError;
};
