#include "text/FontFileStream.h"

#include FT_SYSTEM_H

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace gdf::text::engine {

namespace {

// FreeType's read callback: a count of 0 asks whether offset can be reached, anything else
// for the bytes there; fewer bytes than asked for is FreeType's read error.
unsigned long ReadAt(FT_Stream stream, unsigned long offset, unsigned char* buffer,
                     unsigned long count) {
    if (count == 0)
        return offset > stream->size ? 1 : 0;
    const int handle = int(stream->descriptor.value);
    unsigned long done = 0;
    while (done < count) {
        const ssize_t got = pread(handle, buffer + done, count - done, off_t(offset + done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        done += static_cast<unsigned long>(got);
    }
    return done;
}

// Called by FreeType when the face is done with, and when opening it fails.
void CloseStream(FT_Stream stream) {
    close(int(stream->descriptor.value));
    delete stream;
}

} // namespace

FT_Error OpenFontFile(FT_Library library, const std::string& path, FT_Long index, FT_Face* face) {
    *face = nullptr;
    const int handle = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (handle < 0)
        return FT_Err_Cannot_Open_Resource;
    struct stat info;
    if (fstat(handle, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(handle);
        return FT_Err_Cannot_Open_Resource;
    }
    auto* stream = new FT_StreamRec{};
    stream->size = static_cast<unsigned long>(info.st_size);
    stream->descriptor.value = handle;
    stream->read = ReadAt;
    stream->close = CloseStream;
    FT_Open_Args args{};
    args.flags = FT_OPEN_STREAM;
    args.stream = stream;
    const FT_Error error = FT_Open_Face(library, &args, index, face);
    // Given a path, FreeType looks for a Macintosh resource fork after these and then calls
    // the file of an unknown format; a stream has no path to look beside, so it would stop at
    // the read error of a file too short for any format.
    if (error == FT_Err_Cannot_Open_Stream || error == FT_Err_Invalid_Stream_Operation)
        return FT_Err_Unknown_File_Format;
    return error;
}

} // namespace gdf::text::engine
