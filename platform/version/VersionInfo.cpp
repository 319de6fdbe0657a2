#include "platform/version/VersionInfo.h"

#include "platform/version/VersionBlock.h"
#include "platform/version/VersionFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace gdf::platform {

namespace {

// A regular file read with positioned reads; anything else (a directory, a device, a pipe)
// has no bytes. Opened without blocking, so that naming a FIFO cannot hang the caller.
class FileSource : public ByteSource {
public:
    explicit FileSource(const char* name) {
        if (name == nullptr)
            return;
        FFd = ::open(name, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
        struct stat st {};
        if (FFd >= 0 && ::fstat(FFd, &st) == 0 && S_ISREG(st.st_mode))
            FSize = static_cast<std::uint64_t>(st.st_size);
    }
    ~FileSource() override {
        if (FFd >= 0)
            ::close(FFd);
    }
    FileSource(const FileSource&) = delete;
    FileSource& operator=(const FileSource&) = delete;

    std::uint64_t Size() const override { return FSize; }

    bool Read(std::uint64_t offset, void* out, std::size_t count) const override {
        if (offset > FSize || count > FSize - offset)
            return false;
        auto* p = static_cast<char*>(out);
        while (count > 0) {
            const ssize_t n = ::pread(FFd, p, count, static_cast<off_t>(offset));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false; // an error, or the file got shorter
            p += n;
            offset += static_cast<std::uint64_t>(n);
            count -= static_cast<std::size_t>(n);
        }
        return true;
    }

private:
    int FFd = -1;
    std::uint64_t FSize = 0;
};

std::vector<std::uint8_t> ReadFileVersionBlock(const char* fileName) {
    const FileSource file(fileName);
    return ReadVersionBlock(file);
}

} // namespace

std::uint32_t GetFileVersionInfoSizeA(const char* fileName, std::uint32_t* handle) {
    if (handle != nullptr)
        *handle = 0;
    return static_cast<std::uint32_t>(VersionBufferSize(ReadFileVersionBlock(fileName)));
}

bool GetFileVersionInfoA(const char* fileName, std::uint32_t /*handle*/, std::uint32_t size,
                         void* data) {
    if (data == nullptr)
        return false;
    const std::vector<std::uint8_t> block = ReadFileVersionBlock(fileName);
    return FillVersionBuffer(block, {static_cast<std::uint8_t*>(data), size});
}

bool VerQueryValueA(const void* block, const char* subBlock, const void** value,
                    std::uint32_t* length) {
    return subBlock != nullptr && QueryVersionBuffer(block, subBlock, value, length);
}

} // namespace gdf::platform
