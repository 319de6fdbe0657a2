/*
 * Reads through POSIX calls, either a whole regular file up to a limit or a range of an open one.
 * The whole-file read checks the type on the open handle, not the path, so what is checked is what
 * is read. Its failures come back as an errno value, while the ranged read gives only a count.
 */
#include "files/RegularFile.h"

#include "files/FileError.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

namespace gdf::files {

std::string RegularFileContents::Reason() const {
    return SystemReason(Error);
}

RegularFileContents ReadRegularFile(const std::string& path, std::size_t maxBytes) {
    RegularFileContents contents;
    // Non-blocking, so that a pipe in the file's place cannot hang the open.
    const int handle = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (handle < 0) {
        contents.Error = errno;
        return contents;
    }
    struct stat st;
    if (fstat(handle, &st) != 0) {
        contents.Error = errno;
    } else if (S_ISDIR(st.st_mode)) {
        contents.Error = EISDIR;
    } else if (!S_ISREG(st.st_mode)) {
        contents.Error = EINVAL;
    } else {
        std::string& bytes = contents.Bytes;
        // The size is only a hint; the loop reads until end of file or the limit.
        bytes.reserve(std::min<std::size_t>(static_cast<std::size_t>(st.st_size), maxBytes));
        char chunk[64 * 1024];
        for (;;) {
            // One byte past the limit tells a file of exactly maxBytes from a longer one, even
            // when the file grew after fstat.
            const std::size_t left = maxBytes - bytes.size();
            // With maxBytes 10 and 10 bytes held, left is 0 and want is 1: reading 0 bytes ends
            // the file, reading 1 gives EFBIG.
            const std::size_t want = left < sizeof chunk ? left + 1 : sizeof chunk;
            const ssize_t got = read(handle, chunk, want);
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got < 0) {
                contents.Error = errno;
                break;
            }
            if (got == 0) {
                break;
            }
            if (static_cast<std::size_t>(got) > left) {
                contents.Error = EFBIG;
                break;
            }
            bytes.append(chunk, static_cast<std::size_t>(got));
        }
    }
    close(handle);
    // Drops what was read before a failure, so a partial file is never returned.
    if (contents.Error != 0) {
        contents.Bytes.clear();
    }
    return contents;
}

std::size_t ReadAt(int handle, std::uint64_t offset, unsigned char* buffer, std::size_t count) {
    std::size_t done = 0;
    while (done < count) {
        // pread leaves the handle's own position alone; a short read continues at offset + done.
        const ssize_t got = pread(handle, buffer + done, count - done, off_t(offset + done));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            break;
        }
        done += static_cast<std::size_t>(got);
    }
    return done;
}

} // namespace gdf::files
