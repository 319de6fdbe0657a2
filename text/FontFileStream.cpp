#include "text/FontFileStream.h"

#include "files/RegularFile.h"

#include FT_BZIP2_H
#include FT_GZIP_H
#include FT_LZW_H
#include FT_SYSTEM_H

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <tuple>
#include <vector>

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
// The pages own the file's descriptor from its open on.
struct FilePages {
    static constexpr unsigned long PageSize = 16384;
    static constexpr unsigned long Slots = 64;
    struct Page {
        unsigned long Number = ~0UL;
        unsigned long Length = 0;
        std::unique_ptr<unsigned char[]> Bytes;
    };
    FilePages() = default;
    ~FilePages() {
        if (Handle >= 0) {
            close(Handle);
        }
    }
    FilePages(const FilePages&) = delete;
    FilePages& operator=(const FilePages&) = delete;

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
                // FreeType calls this from C, which no exception may cross: without memory
                // for the page, the bytes are read as they are asked for. The page is zeroed
                // before the read fills it: a read into memory never touched takes its page
                // faults in the kernel, where a batch's threads wait on each other for them
                // (a batch of 65 heights took a quarter longer so).
                page.Bytes.reset(new (std::nothrow) unsigned char[FilePages::PageSize]());
                if (!page.Bytes) {
                    return done +
                           files::ReadAt(pages->Handle, offset + done, buffer + done, count - done);
                }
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
    delete static_cast<FilePages*>(stream->descriptor.pointer);
    delete stream;
}

// A stream of ours until FreeType is given it, closed as FreeType would close it.
struct StreamCloser {
    void operator()(FT_Stream stream) const { stream->close(stream); }
};
using OwnedStream = std::unique_ptr<FT_StreamRec, StreamCloser>;

// The pages of an open file as a FreeType stream; closing the stream closes the file.
OwnedStream FileStream(std::unique_ptr<FilePages> pages, const struct stat& info) {
    auto stream = std::make_unique<FT_StreamRec>();
    stream->size = static_cast<unsigned long>(info.st_size);
    stream->descriptor.pointer = pages.release();
    stream->read = ReadAt;
    stream->close = CloseStream;
    return OwnedStream(stream.release());
}

// FreeType's unpacking streams allocate through their source's memory, which a stream of
// our own must then provide.
void* Allocate(FT_Memory, long size) {
    return std::malloc(size_t(size));
}
void Free(FT_Memory, void* block) {
    std::free(block);
}
void* Reallocate(FT_Memory, long, long size, void* block) {
    return std::realloc(block, size_t(size));
}
FT_MemoryRec_ SystemMemory{nullptr, Allocate, Free, Reallocate};

using UnpackedBytes = std::vector<unsigned char>;

// What a face read from unpacked bytes holds on to.
struct UnpackedHolder {
    std::shared_ptr<const UnpackedBytes> Bytes;
};

void CloseUnpacked(FT_Stream stream) {
    delete static_cast<UnpackedHolder*>(stream->descriptor.pointer);
    delete stream;
}

enum class Unpacking { NotPacked, Done, TooLarge };

// The file unpacked by the first of FreeType's unpacking streams that knows its format, read
// from start to end, as far as MaxUnpackedFontBytes.
Unpacking Unpack(FT_Stream source, UnpackedBytes& bytes) {
    using Opener = FT_Error (*)(FT_Stream, FT_Stream);
    for (const Opener open :
         {Opener(FT_Stream_OpenGzip), Opener(FT_Stream_OpenLZW), Opener(FT_Stream_OpenBzip2)}) {
        FT_StreamRec packed{};
        if (open(&packed, source) != 0) {
            continue;
        }
        // Closed however this is left: the unpacking holds memory of its own.
        const std::unique_ptr<FT_StreamRec, StreamCloser> closing(packed.close ? &packed : nullptr);
        Unpacking result = Unpacking::Done;
        if (packed.read == nullptr) {
            // Small enough for FreeType to unpack into memory at once.
            if (packed.size > MaxUnpackedFontBytes) {
                result = Unpacking::TooLarge;
            } else {
                bytes.assign(packed.base, packed.base + packed.size);
            }
        } else {
            constexpr unsigned long Chunk = 64 * 1024;
            std::vector<unsigned char> chunk(Chunk);
            for (;;) {
                const unsigned long got = packed.read(&packed, bytes.size(), chunk.data(), Chunk);
                bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + ptrdiff_t(got));
                if (bytes.size() > MaxUnpackedFontBytes) {
                    result = Unpacking::TooLarge;
                    break;
                }
                // The end of the data, or data that cannot be unpacked further: FreeType
                // would read the same bytes and no more.
                if (got < Chunk) {
                    break;
                }
            }
        }
        if (result == Unpacking::TooLarge) {
            bytes = UnpackedBytes();
        }
        return result;
    }
    return Unpacking::NotPacked;
}

// The unpacked bytes of the files open now, by the file's identity and version, so that the
// faces of every thread's engine share one copy.
using FileKey = std::tuple<dev_t, ino_t, off_t, time_t, long>;
std::mutex UnpackedMutex;
std::map<FileKey, std::weak_ptr<const UnpackedBytes>> UnpackedFiles;

FileKey KeyOf(const struct stat& info) {
    return {info.st_dev, info.st_ino, info.st_size, info.st_mtim.tv_sec, info.st_mtim.tv_nsec};
}

std::shared_ptr<const UnpackedBytes> KeptUnpacked(const FileKey& key) {
    std::lock_guard lock(UnpackedMutex);
    const auto found = UnpackedFiles.find(key);
    return found == UnpackedFiles.end() ? nullptr : found->second.lock();
}

void KeepUnpacked(const FileKey& key, const std::shared_ptr<const UnpackedBytes>& bytes) {
    std::lock_guard lock(UnpackedMutex);
    std::erase_if(UnpackedFiles, [](const auto& entry) { return entry.second.expired(); });
    UnpackedFiles[key] = bytes;
}

// Whether the segments of a PFB file (a Type 1 font in its binary form: segments of 0x80, a
// type and a length) lie within the file. FreeType allocates what a segment's header claims
// before it reads the segment, so a file of 600 bytes could have it allocate 4 GB, to find
// that the file holds no font.
bool PfbSegmentsFit(int handle, uint64_t size) {
    uint64_t at = 0;
    for (;;) {
        unsigned char header[6];
        if (files::ReadAt(handle, at, header, 2) < 2 || header[0] != 0x80) {
            return at > 0; // the segments end here: what follows is not FreeType's to read
        }
        if (header[1] == 3) {
            return true; // the end segment, which has no length
        }
        if (files::ReadAt(handle, at, header, 6) < 6) {
            return false;
        }
        const uint64_t length = uint64_t(header[2]) | uint64_t(header[3]) << 8 |
                                uint64_t(header[4]) << 16 | uint64_t(header[5]) << 24;
        if (length > size - at - 6) {
            return false;
        }
        at += 6 + length;
    }
}

FT_Error OpenStream(FT_Library library, FT_Stream stream, FT_Long index, FT_Face* face) {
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

} // namespace

FT_Error OpenFontFile(FT_Library library, const std::string& path, FT_Long index, FT_Face* face) {
    *face = nullptr;
    auto pages = std::make_unique<FilePages>();
    pages->Handle = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (pages->Handle < 0) {
        return FT_Err_Cannot_Open_Resource;
    }
    struct stat info;
    if (fstat(pages->Handle, &info) != 0 || !S_ISREG(info.st_mode)) {
        return FT_Err_Cannot_Open_Resource;
    }
    unsigned char magic[2] = {};
    if (files::ReadAt(pages->Handle, 0, magic, 2) == 2 && magic[0] == 0x80 && magic[1] == 1 &&
        !PfbSegmentsFit(pages->Handle, uint64_t(info.st_size))) {
        return FT_Err_Unknown_File_Format;
    }
    OwnedStream file = FileStream(std::move(pages), info);
    std::shared_ptr<const UnpackedBytes> unpacked = KeptUnpacked(KeyOf(info));
    if (!unpacked) {
        file->memory = &SystemMemory;
        auto bytes = std::make_shared<UnpackedBytes>();
        const Unpacking result = Unpack(file.get(), *bytes);
        if (result == Unpacking::NotPacked) {
            file->memory = nullptr;
            file->pos = 0;
            return OpenStream(library, file.release(), index, face);
        }
        file.reset();
        if (result == Unpacking::TooLarge) {
            return FontFileUnpacksTooLarge;
        }
        // FreeType unpacks only PCF; any other format it would not know in a packed file.
        static constexpr unsigned char Pcf[] = {1, 'f', 'c', 'p'};
        if (bytes->size() < sizeof Pcf || !std::equal(Pcf, Pcf + sizeof Pcf, bytes->begin())) {
            return FT_Err_Unknown_File_Format;
        }
        KeepUnpacked(KeyOf(info), bytes);
        unpacked = std::move(bytes);
    } else {
        file.reset();
    }
    auto holder = std::make_unique<UnpackedHolder>(UnpackedHolder{std::move(unpacked)});
    auto stream = std::make_unique<FT_StreamRec>();
    stream->base = const_cast<unsigned char*>(holder->Bytes->data());
    stream->size = static_cast<unsigned long>(holder->Bytes->size());
    stream->descriptor.pointer = holder.release();
    stream->close = CloseUnpacked;
    return OpenStream(library, stream.release(), index, face);
}

bool FontFileUnpacked(FT_Face face) {
    return face->stream->close == CloseUnpacked;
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
