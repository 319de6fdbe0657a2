// The face list of a build without fontconfig: no font is installed, and the faces are those of
// the font files given (AddFontFile), each listed and chosen as the desktop lists and chooses
// the faces of a file it is given.
#include "text/FaceCatalogue.h"
#include "text/FileFaces.h"
#include "text/FontEngine.h"
#include "text/FontFamilies.h"

#include "codepage/Ascii.h"

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <stdexcept>

namespace gdf::text {

namespace engine {

namespace {

class FileCatalogue {
public:
    static FileCatalogue& Instance() {
        static FileCatalogue catalogue;
        return catalogue;
    }
    ~FileCatalogue() {
        if (FLibrary) {
            FT_Done_FreeType(FLibrary);
        }
    }
    FileCatalogue(const FileCatalogue&) = delete;
    FileCatalogue& operator=(const FileCatalogue&) = delete;

    std::vector<std::string> AddFile(const std::string& path) {
        std::lock_guard lock(FMutex);
        std::vector<std::string> names =
            FamiliesAddedFrom(FFaces, path, [](const FileFace& face) { return face.file; });
        if (!names.empty()) {
            return names; // added before: its faces are listed already
        }
        CheckRegularFontFile(path);
        if (!FLibrary) {
            throw std::runtime_error("The font renderer cannot start.");
        }
        for (FileFace& face : ReadFileFaces(FLibrary, path)) {
            if (!face.family.empty()) {
                names.push_back(face.family);
                FFaces.push_back(std::move(face));
            }
        }
        if (names.empty()) {
            throw FontFileError(path, "it holds no face that can be drawn");
        }
        return names;
    }

    void Forget() {
        std::lock_guard lock(FMutex);
        FFaces.clear();
    }

    std::vector<FontFamily> Families() {
        std::lock_guard lock(FMutex);
        std::vector<FontFamily> families;
        for (const FileFace& face : FFaces) {
            const auto same = std::find_if(families.begin(), families.end(), [&](const auto& f) {
                return FoldedFamily(f.name) == FoldedFamily(face.family);
            });
            if (same == families.end()) {
                families.push_back({face.family, face.scalable});
            } else {
                same->scalable = same->scalable || face.scalable;
            }
        }
        std::stable_sort(families.begin(), families.end(), [](const auto& a, const auto& b) {
            const std::string x = FoldedCase(a.name);
            const std::string y = FoldedCase(b.name);
            return x != y ? x < y : a.name < b.name;
        });
        return families;
    }

    std::vector<const FileFace*> Named(const std::string& family) {
        std::vector<const FileFace*> named;
        for (const FileFace& face : FFaces) {
            if (FoldedFamily(face.family) == FoldedFamily(family)) {
                named.push_back(&face);
            }
        }
        return named;
    }

    std::string ListedName(const std::string& family) {
        std::lock_guard lock(FMutex);
        const std::vector<const FileFace*> named = Named(family);
        return named.empty() ? std::string() : named.front()->family;
    }

    std::optional<MatchResult> Match(const std::string& family, bool bold, bool italic,
                                     int height) {
        std::lock_guard lock(FMutex);
        const std::vector<const FileFace*> named = Named(family);
        if (named.empty()) {
            return std::nullopt;
        }
        return ChooseFileFace(named, bold, italic, height);
    }

private:
    FileCatalogue() {
        if (FT_Init_FreeType(&FLibrary) != 0) {
            FLibrary = nullptr;
        }
    }

    std::mutex FMutex;
    FT_Library FLibrary = nullptr;
    std::vector<FileFace> FFaces; // in the order the files were added
};

} // namespace

// Without fontconfig's tables, letters other than ASCII keep their case.
std::string FoldedCase(const std::string& name) {
    std::string folded = name;
    for (char& c : folded) {
        c = codepage::LowerAscii(c);
    }
    return folded;
}

std::string FoldedFamily(const std::string& family) {
    std::string folded = FoldedCase(family);
    std::erase(folded, ' ');
    return folded;
}

std::optional<MatchResult> FindFace(const std::string& family, bool bold, bool italic, int height) {
    return FileCatalogue::Instance().Match(family, bold, italic, height);
}

} // namespace engine

std::vector<FontFamily> FontFamilies() {
    return engine::FileCatalogue::Instance().Families();
}

std::vector<std::string> AddFontFile(const std::string& path) {
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(path, error);
    const std::vector<std::string> names = engine::FileCatalogue::Instance().AddFile(
        error ? path : absolute.lexically_normal().string());
    engine::Engine::Instance().ClearCaches();
    return names;
}

void ForgetFontFiles() {
    engine::FileCatalogue::Instance().Forget();
    engine::Engine::Instance().ClearCaches();
}

bool InstalledFontsChanged() {
    return false;
}

void ClearFontCaches() {
    engine::Engine::Instance().ClearCaches();
}

void ReleaseFontSizes() {
    engine::Engine::Instance().ReleaseSizes();
}

bool SameFamilyName(const std::string& a, const std::string& b) {
    return engine::FoldedFamily(a) == engine::FoldedFamily(b);
}

std::string ResolvedFamily(const std::string& name) {
    return engine::FileCatalogue::Instance().ListedName(name);
}

void LoadFontConfiguration() {}

void LoadFontFilesConfiguration() {}

} // namespace gdf::text
