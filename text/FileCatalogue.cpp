/*
 * Keeps the faces of the added font files in one process-wide list and answers from it. AddFile
 * reads a new file through FreeType and appends the faces that have a family name; Families folds
 * them into one entry a name, and Match picks among the faces of one name. AddFile, Forget,
 * Families and Match each hold the mutex throughout.
 */
#include "text/FileCatalogue.h"

#include "text/FoldedNames.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <stdexcept>

namespace gdf::text::engine {

namespace {

std::atomic<bool> FileFacesAlone{false};

} // namespace

FileCatalogue& FileCatalogue::Instance() {
    static FileCatalogue catalogue;
    return catalogue;
}

FileCatalogue::FileCatalogue() {
    // A failed start is kept as a null library rather than thrown, and AddFile reports it.
    if (FT_Init_FreeType(&FLibrary) != 0) {
        FLibrary = nullptr;
    }
}

FileCatalogue::~FileCatalogue() {
    if (FLibrary) {
        FT_Done_FreeType(FLibrary);
    }
}

std::vector<std::string> FileCatalogue::AddFile(const std::string& path) {
    std::lock_guard lock(FMutex);
    std::vector<std::string> names =
        FamiliesAddedFrom(FFaces, path, [](const FileFace& face) { return face.File; });
    if (!names.empty()) {
        return names; // added before: its faces are listed already
    }
    CheckRegularFontFile(path);
    if (!FLibrary) {
        throw std::runtime_error("The font renderer cannot start.");
    }
    for (FileFace& face : ReadFileFaces(FLibrary, path)) {
        if (!face.Family.empty()) {
            names.push_back(face.Family);
            FFaces.push_back(std::move(face));
        }
    }
    // Nothing has gone into FFaces when names is empty, so a refused file leaves the list as it
    // was.
    if (names.empty()) {
        throw FontFileError(path, "it holds no face that can be drawn");
    }
    return names;
}

void FileCatalogue::Forget() {
    std::lock_guard lock(FMutex);
    FFaces.clear();
}

std::vector<FontFamily> FileCatalogue::Families() {
    std::lock_guard lock(FMutex);
    std::vector<FontFamily> families;
    for (const FileFace& face : FFaces) {
        const auto same = std::find_if(families.begin(), families.end(), [&](const auto& f) {
            return FoldedFamily(f.Name) == FoldedFamily(face.Family);
        });
        // The first spelling met is the one listed; later faces can only turn Scalable on.
        if (same == families.end()) {
            families.push_back({face.Family, face.Scalable});
        } else {
            same->Scalable = same->Scalable || face.Scalable;
        }
    }
    std::stable_sort(families.begin(), families.end(), [](const auto& a, const auto& b) {
        const std::string x = FoldedCase(a.Name);
        const std::string y = FoldedCase(b.Name);
        return x != y ? x < y : a.Name < b.Name;
    });
    return families;
}

// Takes no lock itself: the caller must hold FMutex, and the pointers last only until FFaces next
// grows or is cleared.
std::vector<const FileFace*> FileCatalogue::Named(const std::string& family) {
    std::vector<const FileFace*> named;
    for (const FileFace& face : FFaces) {
        if (FoldedFamily(face.Family) == FoldedFamily(family)) {
            named.push_back(&face);
        }
    }
    return named;
}

std::optional<ChosenFace> FileCatalogue::Match(const std::string& family, bool bold, bool italic,
                                               int height) {
    std::lock_guard lock(FMutex);
    const std::vector<const FileFace*> named = Named(family);
    if (named.empty()) {
        return std::nullopt;
    }
    return ChosenFace{named.front()->Family, ChooseFileFace(named, bold, italic, height)};
}

// Works on the text of the path, so symbolic links are not resolved; when no absolute path can be
// made, the path is kept as given.
std::string FontFilePath(const std::string& path) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return error ? path : absolute.lexically_normal().string();
}

bool OnlyFileFaces() {
    return FileFacesAlone.load(std::memory_order_relaxed);
}

void UseOnlyFileFaces() {
    FileFacesAlone.store(true, std::memory_order_relaxed);
}

} // namespace gdf::text::engine
