#pragma once

#include "text/FaceChoice.h"
#include "text/FileFaces.h"

#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace gdf::text::engine {

// The faces of the font files given (AddFontFile), read with FreeType alone and listed and
// chosen as the desktop lists and chooses the faces of a file it is given: the whole face list
// of a build without fontconfig, and of a run that draws only the files it is given
// (OnlyFileFaces).
class FileCatalogue {
public:
    static FileCatalogue& Instance();
    ~FileCatalogue();
    FileCatalogue(const FileCatalogue&) = delete;
    FileCatalogue& operator=(const FileCatalogue&) = delete;

    // The names the faces of the file are listed under, in the file's order; throws with the
    // user's message when it holds no face that can be drawn.
    std::vector<std::string> AddFile(const std::string& path);
    void Forget();
    std::vector<FontFamily> Families();
    // The face drawn for a listed name in a style, with the name's listed spelling (case and
    // blanks aside); nothing for a name that is not listed.
    std::optional<ChosenFace> Match(const std::string& family, bool bold, bool italic, int height);

private:
    FileCatalogue();
    std::vector<const FileFace*> Named(const std::string& family);

    std::mutex FMutex;
    FT_Library FLibrary = nullptr;
    std::vector<FileFace> FFaces; // in the order the files were added
};

// The path a font file is kept under: absolute and without "." or "..", so that the same file
// given twice is added once.
std::string FontFilePath(const std::string& path);

// Whether the layer draws only the faces of the files given, fontconfig never loaded: after
// UseOnlyFileFaces, which a run that draws nothing else calls at its start. A build without
// fontconfig has no other faces in any case.
bool OnlyFileFaces();
void UseOnlyFileFaces();

} // namespace gdf::text::engine
