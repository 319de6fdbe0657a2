#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace gdf::text::engine {

// What tells one content of a file from another without reading it.
struct FileStamp {
    uint64_t Size = 0;
    int64_t ModifiedNs = 0; // modification time, nanoseconds since the epoch
    bool operator==(const FileStamp&) const = default;
};

// The stamps of files, each looked at once, through a handle of its folder: a list of many
// fonts in few folders walks each folder's path once rather than once a file.
class FileStamps {
public:
    FileStamps() = default;
    ~FileStamps();
    FileStamps(const FileStamps&) = delete;
    FileStamps& operator=(const FileStamps&) = delete;

    // The file's stamp; nothing when it cannot be looked at.
    std::optional<FileStamp> Of(const std::string& path);

private:
    std::unordered_map<std::string, int> FFolders; // folder -> handle, or -1
    // The last file looked at: the faces of a collection, and the files of a folder, come
    // one after another.
    std::string FLastPath;
    std::optional<FileStamp> FLastStamp;
    std::string FLastFolder;
    int FLastHandle = -1;
};

// The legacy family names of faces, kept between runs in a file of the user's cache folder,
// so that a face list costs a look at each font file rather than a read of its name table.
// Each name is kept under the file's path, the face's index and the file's stamp, and found
// only under all of them: a file changed since is read afresh. A cache file that is missing,
// damaged or of another version holds nothing, and one that cannot be written is done
// without. It holds names for the list alone; which face draws a name is read from the files.
class FaceNameCache {
public:
    // The cache in the file at path; an empty path is a cache kept for this run only.
    explicit FaceNameCache(std::string path);
    FaceNameCache(const FaceNameCache&) = delete; // its names point into its own bytes
    FaceNameCache& operator=(const FaceNameCache&) = delete;

    // The name table's legacy family ("" for none) kept for the face, when its stamp matches.
    std::optional<std::string> Find(const std::string& file, int index,
                                    const FileStamp& stamp) const;
    void Put(const std::string& file, int index, const FileStamp& stamp, const std::string& name);
    // Writes the cache file when a name was put since it was read: whole, under a temporary
    // name that is then renamed over it, so that a reader finds the old file or the new.
    void Save();

private:
    struct Name {
        std::string_view Key; // "file\0index", in FBytes or FPutKeys
        FileStamp Stamp;
        std::string_view Family;
    };
    const Name* Lookup(std::string_view key) const;

    std::string FPath;
    std::string FBytes;       // the file as read, which the names read point into
    std::vector<Name> FNames; // sorted by key, each key once
    std::vector<Name> FPut;   // put since, in the order put
    std::unordered_map<std::string_view, size_t> FPutByKey; // the last put of each key
    std::vector<std::unique_ptr<std::string[]>> FPutTexts;
    mutable std::string FKey; // the key looked for, kept to spare an allocation a lookup
    bool FChanged = false;
};

// The cache file of the user: face-names in gdfont-tools under $XDG_CACHE_HOME, or under
// ~/.cache where that is unset or not an absolute path; empty without either.
std::string UserFaceNameCachePath();

} // namespace gdf::text::engine
