/*
 * Keeps family names between runs in one binary file, each stored with the size and modification
 * time its font file had. The constructor checks the whole file and leaves sorted views into its
 * bytes. Find answers only while the stamp, which a caller gets from FileStamps, is still the
 * same; Put gathers new names in memory, and nothing reaches the disk until Save merges both and
 * replaces the file. A failed read or write is not reported: the cache then starts empty or stays
 * unsaved.
 */
#include "text/FaceNameCache.h"

#include "files/RegularFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace gdf::text::engine {

namespace {

std::string KeyOf(const std::string& file, int index) {
    return file + '\0' + std::to_string(index);
}

// "GDFNAMES", the version, the count of names; each name: the file's size and modification
// time, the length and bytes of the key (the path, a NUL, the face's index in decimal), the
// length and bytes of the family; then a checksum of all bytes before it. Integers
// little-endian.
constexpr std::string_view Magic = "GDFNAMES";
// The constructor takes no other number, so a change of the layout needs a new one here.
constexpr uint32_t Version = 1;
constexpr size_t MaxFileBytes = size_t(64) << 20;

// The cast to uint8_t matters: a signed char of 0x80 or more would be sign-extended and alter the
// upper bits of the sum kept in the file.
uint64_t Checksum(std::string_view bytes) {
    uint64_t hash = 0xcbf29ce484222325ULL; // FNV-1a
    for (const char c : bytes) {
        hash = (hash ^ uint8_t(c)) * 0x100000001b3ULL;
    }
    return hash;
}

// Lowest byte first: 0x0102 in 4 bytes is written 02 01 00 00. Bits above the given width are
// dropped.
void PutInteger(std::string& out, uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out += char(uint8_t(value >> (8 * i)));
    }
}

// Reads from the front of in; false, and nothing read, where too few bytes are left.
bool TakeInteger(std::string_view& in, uint64_t& value, int bytes) {
    if (in.size() < size_t(bytes)) {
        return false;
    }
    value = 0;
    for (int i = 0; i < bytes; ++i) {
        value |= uint64_t(uint8_t(in[size_t(i)])) << (8 * i);
    }
    in.remove_prefix(size_t(bytes));
    return true;
}

// The text is a view into the buffer, not a copy. When the length is too great its 4 bytes are
// already taken, so a caller must give up the whole parse on false.
bool TakeText(std::string_view& in, std::string_view& text) {
    uint64_t length = 0;
    if (!TakeInteger(in, length, 4) || length > in.size()) {
        return false;
    }
    text = in.substr(0, size_t(length));
    in.remove_prefix(size_t(length));
    return true;
}

void PutText(std::string& out, std::string_view text) {
    PutInteger(out, text.size(), 4);
    out += text;
}

bool WriteAll(int handle, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = write(handle, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        // A write may take only part of the bytes, so the loop goes on with the rest; zero counts
        // as failure, or it could loop forever.
        if (written <= 0) {
            return false;
        }
        bytes.remove_prefix(size_t(written));
    }
    return true;
}

// The folder and those above it that are missing, made for the user alone, as a cache folder
// is to be made.
bool MakeFolders(const std::string& folder) {
    // The search starts at 1 to pass over the leading slash: "/a/b" makes "/a", then, with no
    // slash left, "/a/b" itself.
    for (size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        const std::string part = folder.substr(0, slash);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            return false;
        }
        if (slash == std::string::npos) {
            return true;
        }
    }
}

} // namespace

FileStamps::~FileStamps() {
    for (const auto& [folder, handle] : FFolders) {
        if (handle >= 0) {
            close(handle);
        }
    }
}

std::optional<FileStamp> FileStamps::Of(const std::string& path) {
    if (path == FLastPath) {
        return FLastStamp;
    }
    // Reset before any early return, so that a failure is remembered for this path too.
    FLastPath = path;
    FLastStamp.reset();
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return FLastStamp;
    }
    // The slash stays with the folder, so a file in the root has the folder "/" and not an empty
    // one.
    const std::string_view folder(path.data(), slash + 1);
    if (folder != FLastFolder) {
        FLastFolder = folder;
        // A folder that cannot be opened keeps its -1 and is not tried again.
        const auto [place, opened] = FFolders.try_emplace(FLastFolder, -1);
        if (opened) {
            place->second = open(FLastFolder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        }
        FLastHandle = place->second;
    }
    struct stat info;
    // Flag 0 follows symbolic links, so the stamp is that of the file linked to.
    if (FLastHandle >= 0 && fstatat(FLastHandle, path.c_str() + slash + 1, &info, 0) == 0) {
        FLastStamp = FileStamp{uint64_t(info.st_size),
                               int64_t(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec};
    }
    return FLastStamp;
}

FaceNameCache::FaceNameCache(std::string path) : FPath(std::move(path)) {
    if (FPath.empty()) {
        return;
    }
    files::RegularFileContents contents = files::ReadRegularFile(FPath, MaxFileBytes);
    // An empty cache is 24 bytes: 8 of magic, 4 of version, 4 of count and 8 of checksum.
    if (!contents.Ok() || contents.Bytes.size() < Magic.size() + 16) {
        return;
    }
    // The names read below point into FBytes, which must not change while they are in use.
    FBytes = std::move(contents.Bytes);
    const std::string_view all = FBytes;
    std::string_view body = all.substr(0, all.size() - 8);
    std::string_view tail = all.substr(all.size() - 8);
    uint64_t sum = 0;
    uint64_t version = 0;
    uint64_t count = 0;
    if (!body.starts_with(Magic) || !TakeInteger(tail, sum, 8) || sum != Checksum(body)) {
        return;
    }
    body.remove_prefix(Magic.size());
    // A name takes at least 24 bytes, so a count above the bytes left is false; refusing it also
    // bounds the reserve.
    if (!TakeInteger(body, version, 4) || version != Version || !TakeInteger(body, count, 4) ||
        count > body.size()) {
        return;
    }
    FNames.reserve(size_t(count));
    for (uint64_t i = 0; i < count; ++i) {
        uint64_t size = 0;
        uint64_t modified = 0;
        Name name;
        if (!TakeInteger(body, size, 8) || !TakeInteger(body, modified, 8) ||
            !TakeText(body, name.Key) || !TakeText(body, name.Family)) {
            FNames.clear();
            return;
        }
        name.Stamp = FileStamp{size, int64_t(modified)};
        FNames.push_back(name);
    }
    // Written sorted, each key once; a file that is not is no cache of ours.
    const bool sorted = std::adjacent_find(FNames.begin(), FNames.end(), [](auto& a, auto& b) {
                            return a.Key >= b.Key;
                        }) == FNames.end();
    // Lookup's binary search and Save's merge both depend on strictly rising keys.
    if (!body.empty() || !sorted) {
        FNames.clear();
    }
}

// Names put hide those read from the file. A pointer into FPut lasts only until the next Put,
// which may move the entries.
const FaceNameCache::Name* FaceNameCache::Lookup(std::string_view key) const {
    if (const auto put = FPutByKey.find(key); put != FPutByKey.end()) {
        return &FPut[put->second];
    }
    const auto found =
        std::lower_bound(FNames.begin(), FNames.end(), key,
                         [](const Name& name, std::string_view k) { return name.Key < k; });
    return found != FNames.end() && found->Key == key ? &*found : nullptr;
}

std::optional<std::string> FaceNameCache::Find(const std::string& file, int index,
                                               const FileStamp& stamp) const {
    // FKey is a member written even in this const method, so concurrent calls on one cache need a
    // lock.
    FKey = file;
    FKey += '\0';
    FKey += std::to_string(index);
    const Name* found = Lookup(FKey);
    if (!found || !(found->Stamp == stamp)) {
        return std::nullopt;
    }
    // An empty family is an answer too: it spares reading again a file that gave no name.
    return std::string(found->Family);
}

void FaceNameCache::Put(const std::string& file, int index, const FileStamp& stamp,
                        const std::string& name) {
    // The strings sit in an array of their own on the heap, so the views in FPut stay valid when
    // FPutTexts grows.
    auto texts = std::make_unique<std::string[]>(2);
    texts[0] = KeyOf(file, index);
    texts[1] = name;
    FPutByKey[texts[0]] = FPut.size();
    FPut.push_back(Name{texts[0], stamp, texts[1]});
    FPutTexts.push_back(std::move(texts));
    FChanged = true;
}

void FaceNameCache::Save() {
    if (!FChanged || FPath.empty()) {
        return;
    }
    // Cleared before writing, so a failed save is not repeated until another Put.
    FChanged = false;
    // The names put replace those of their keys; the rest are kept, sorted by key.
    std::vector<Name> names = FPut;
    // Stable, so equal keys stay in the order they were put: A1, B1, A2 becomes A1, A2, B1, and
    // the loop below keeps A2 and B1.
    std::stable_sort(names.begin(), names.end(),
                     [](const Name& a, const Name& b) { return a.Key < b.Key; });
    // Of a key put twice, the last.
    std::vector<Name> latest;
    for (size_t i = 0; i < names.size(); ++i) {
        if (i + 1 == names.size() || names[i + 1].Key != names[i].Key) {
            latest.push_back(names[i]);
        }
    }
    std::vector<Name> merged;
    merged.reserve(FNames.size() + latest.size());
    auto kept = FNames.begin();
    // Kept a, c, d merged with new b, c gives a, b, the new c, d.
    for (const Name& name : latest) {
        for (; kept != FNames.end() && kept->Key < name.Key; ++kept) {
            merged.push_back(*kept);
        }
        if (kept != FNames.end() && kept->Key == name.Key) {
            ++kept;
        }
        merged.push_back(name);
    }
    merged.insert(merged.end(), kept, FNames.end());

    std::string bytes(Magic);
    PutInteger(bytes, Version, 4);
    PutInteger(bytes, merged.size(), 4);
    for (const Name& name : merged) {
        PutInteger(bytes, name.Stamp.Size, 8);
        PutInteger(bytes, uint64_t(name.Stamp.ModifiedNs), 8);
        PutText(bytes, name.Key);
        PutText(bytes, name.Family);
    }
    PutInteger(bytes, Checksum(bytes), 8);

    const std::string folder = FPath.substr(0, FPath.rfind('/'));
    if (!MakeFolders(folder)) {
        return;
    }
    // Made beside the target so that rename stays within one file system and swaps the file in
    // whole; a reader sees the old cache or the new one.
    std::string temporary = FPath + ".XXXXXX";
    const int handle = mkostemp(temporary.data(), O_CLOEXEC);
    if (handle < 0) {
        return;
    }
    const bool written = WriteAll(handle, bytes);
    // close comes first so that the handle is released even after a failed write, and because it
    // can itself report a write error.
    if (close(handle) != 0 || !written || rename(temporary.c_str(), FPath.c_str()) != 0) {
        unlink(temporary.c_str());
    }
}

std::string UserFaceNameCachePath() {
    const char* cache = getenv("XDG_CACHE_HOME");
    std::string folder;
    // A relative path is ignored, as the XDG base directory specification asks. With no folder at
    // all the empty result turns off both reading and saving.
    if (cache && cache[0] == '/') {
        folder = cache;
    } else if (const char* home = getenv("HOME"); home && home[0] == '/') {
        folder = std::string(home) + "/.cache";
    } else {
        return {};
    }
    return folder + "/gdfont-tools/face-names";
}

} // namespace gdf::text::engine
