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

// Writes one GD font file. The bytes go to a temporary file beside the target, and only
// Close() puts it in the target's place, so until then an old file of that name stays as
// it was, and a failed or abandoned save leaves no half-written font behind.
class TGdFontWriter {
public:
    explicit TGdFontWriter(const std::string& fileName);
    ~TGdFontWriter();
    TGdFontWriter(const TGdFontWriter&) = delete;
    TGdFontWriter& operator=(const TGdFontWriter&) = delete;

    void WriteHeader(int32_t nchars, int32_t offset, int32_t w, int32_t h);
    void AppendCell(std::span<const uint8_t> cell);
    void Close();

private:
    void Append(std::span<const uint8_t> bytes);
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
