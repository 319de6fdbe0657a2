#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace gdf::files {

// What ReadRegularFile found: the file's bytes, or why there are none.
struct RegularFileContents {
    std::string Bytes;
    // 0, or the errno value that stopped the read: EISDIR for a folder, EINVAL for anything
    // else that is not a regular file (a pipe, a device, a socket), EFBIG for a file longer
    // than the limit, or what open or read reported.
    int Error = 0;

    bool Ok() const { return Error == 0; }
    // The system's text for Error, as strerror gives it.
    std::string Reason() const;
};

// The whole of a regular file, at most maxBytes of it. A pipe or device in the file's place
// is refused without waiting for a writer, and a read interrupted by a signal is resumed.
RegularFileContents ReadRegularFile(const std::string& path, std::size_t maxBytes);

// Reads count bytes from offset of an open file into buffer, a read interrupted by a signal
// resumed; gives how many it read, fewer at the file's end or where a read fails.
std::size_t ReadAt(int handle, std::uint64_t offset, unsigned char* buffer, std::size_t count);

} // namespace gdf::files
