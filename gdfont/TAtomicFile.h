#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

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

// Writes one file through a temporary file beside the target; only Commit() puts it in the
// target's place, so until then an old file of that name stays as it was, and a failed or
// abandoned write leaves no half-written file behind. Replacing a file keeps its permission
// bits (and its owner, where the process may set it); a symlink is followed and kept.
class TAtomicFile {
public:
    explicit TAtomicFile(const std::string& fileName);
    ~TAtomicFile();
    TAtomicFile(const TAtomicFile&) = delete;
    TAtomicFile& operator=(const TAtomicFile&) = delete;

    void Write(std::span<const uint8_t> bytes);
    void Commit();

private:
    void Flush();
    void WriteAll(std::span<const uint8_t> bytes);
    [[noreturn]] void Fail(int error);
    void Discard() noexcept;

    std::string FFileName; // absolute, as the caller named it; used in messages
    std::string FTarget;   // the file that is replaced: FFileName with a final symlink resolved
    std::string FTempName;
    int FHandle = -1;
    std::vector<uint8_t> FBuffer;
    std::string FError; // once a write has failed, every later call reports it again
};
