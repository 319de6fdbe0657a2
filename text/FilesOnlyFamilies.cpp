// The face list of a build without fontconfig: no font is installed, and the faces are those of
// the font files given (AddFontFile), each listed and chosen as the desktop lists and chooses
// the faces of a file it is given.
#include "text/FileCatalogue.h"
#include "text/FoldedNames.h"
#include "text/FontEngine.h"
#include "text/FontFamilies.h"

#include "codepage/Ascii.h"

#include <algorithm>

namespace gdf::text {

namespace engine {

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

} // namespace engine

std::optional<ChosenFace> ChooseFace(const std::string& family, bool bold, bool italic,
                                     int height) {
    return engine::FileCatalogue::Instance().Match(family, bold, italic, height);
}

std::vector<FontFamily> FontFamilies() {
    return engine::FileCatalogue::Instance().Families();
}

std::vector<std::string> AddFontFile(const std::string& path) {
    const std::vector<std::string> names =
        engine::FileCatalogue::Instance().AddFile(engine::FontFilePath(path));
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

void LoadFontConfiguration() {}

void LoadFontFilesConfiguration() {}

} // namespace gdf::text
