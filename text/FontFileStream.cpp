#include "text/FontFileStream.h"

#include "files/RegularFile.h"

#include FT_SYSTEM_H

#include <algorithm>
#include <cstring>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace gdf::text::engine {

namespace {

// The open file and the pages of it read so far, as the system's page cache would hold them
// for a mapped file: FreeType reads a face in many small pieces (a table's header, a glyph's
// few bytes), and each is served from a page read once, without a system call. The pages
// live in a small direct-mapped table filled on first use; 16 KiB each, as a face's first
// drawing reads glyphs from all over its file, and a read costs more than its copy.
struct FilePages {
    static constexpr unsigned long PageSize = 16384;
    static constexpr unsigned long Slots = 64;
    struct Page {
        unsigned long Number = ~0UL;
        unsigned long Length = 0;
        std::unique_ptr<unsigned char[]> Bytes;
    };
    int Handle = -1;
    Page Table[Slots];
};

// FreeType's read callback: a count of 0 asks whether offset can be reached, anything else
// for the bytes there; fewer bytes than asked for is FreeType's read error.
unsigned long ReadAt(FT_Stream stream, unsigned long offset, unsigned char* buffer,
                     unsigned long count) {
    if (count == 0) {
        return offset > stream->size ? 1 : 0;
    }
    auto* pages = static_cast<FilePages*>(stream->descriptor.pointer);
    if (count > 16 * FilePages::PageSize) {
        return files::ReadAt(pages->Handle, offset, buffer, count);
    }
    unsigned long done = 0;
    while (done < count) {
        const unsigned long number = (offset + done) / FilePages::PageSize;
        FilePages::Page& page = pages->Table[number % FilePages::Slots];
        if (page.Number != number) {
            if (!page.Bytes) {
                page.Bytes = std::make_unique<unsigned char[]>(FilePages::PageSize);
            }
            page.Number = number;
            page.Length = files::ReadAt(pages->Handle, number * FilePages::PageSize,
                                        page.Bytes.get(), FilePages::PageSize);
        }
        const unsigned long within = offset + done - number * FilePages::PageSize;
        if (within >= page.Length) {
            break; // the end of the file, or a read that failed
        }
        const unsigned long length = std::min(count - done, page.Length - within);
        std::memcpy(buffer + done, page.Bytes.get() + within, length);
        done += length;
    }
    return done;
}

// Called by FreeType when the face is done with, and when opening it fails.
void CloseStream(FT_Stream stream) {
    auto* pages = static_cast<FilePages*>(stream->descriptor.pointer);
    close(pages->Handle);
    delete pages;
    delete stream;
}

} // namespace

FT_Error OpenFontFile(FT_Library library, const std::string& path, FT_Long index, FT_Face* face) {
    *face = nullptr;
    const int handle = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (handle < 0) {
        return FT_Err_Cannot_Open_Resource;
    }
    struct stat info;
    if (fstat(handle, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(handle);
        return FT_Err_Cannot_Open_Resource;
    }
    auto* pages = new FilePages;
    pages->Handle = handle;
    auto* stream = new FT_StreamRec{};
    stream->size = static_cast<unsigned long>(info.st_size);
    stream->descriptor.pointer = pages;
    stream->read = ReadAt;
    stream->close = CloseStream;
    FT_Open_Args args{};
    args.flags = FT_OPEN_STREAM;
    args.stream = stream;
    const FT_Error error = FT_Open_Face(library, &args, index, face);
    // Given a path, FreeType looks for a Macintosh resource fork after these and then calls
    // the file of an unknown format; a stream has no path to look beside, so it would stop at
    // the read error of a file too short for any format.
    if (error == FT_Err_Cannot_Open_Stream || error == FT_Err_Invalid_Stream_Operation) {
        return FT_Err_Unknown_File_Format;
    }
    return error;
}

bool FontFileCutShort(FT_Face face) {
    const FT_Stream stream = face->stream;
    if (stream->close != CloseStream) {
        return false;
    }
    // The end of the file, found without a path lookup: reads are positioned, so the offset
    // this moves is never used.
    const int handle = static_cast<FilePages*>(stream->descriptor.pointer)->Handle;
    const off_t end = lseek(handle, 0, SEEK_END);
    return end < 0 || static_cast<unsigned long>(end) < stream->size;
}

} // namespace gdf::text::engine
