#pragma once

#include "text/FaceChoice.h"

#include <stdexcept>
#include <string>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H

namespace gdf::text::engine {

// One face of a font file, read with FreeType alone, as the face list and the choice of a
// face need it. Weight, slant and width are on fontconfig's scales (regular 80, bold 200;
// roman 0, italic 100, oblique 110; normal width 100), read from the file as fontconfig
// reads them, so that a face is listed and chosen as the desktop lists and chooses it.
struct FileFace {
    std::string Family; // the name the face is listed under
    std::string File;
    int Index = 0; // the face, with a named instance's number in the upper 16 bits
    double Weight = 80;
    int Slant = 0;
    double Width = 100;
    bool Scalable = true;
    long Revision = 0;        // the head table's font revision; 0 where there is none
    std::vector<int> Strikes; // the pixel sizes of a bitmap face
};

// The message of a font file the layer cannot use, naming it and why:
// Cannot use the font file "path": reason.
std::runtime_error FontFileError(const std::string& path, const std::string& reason);

// Throws FontFileError when path is there but no regular file: a pipe or a device would have the
// reader wait for data or read without end. A path that is not there is left to the reader,
// which gives FreeType's reason.
void CheckRegularFontFile(const std::string& path);

// The families of the faces that were added from the file at path, in their order: the names a
// file added before is listed under, which it need not be read again for. fileOf gives the
// file a face was read from.
template <class Faces, class FileOf>
std::vector<std::string> FamiliesAddedFrom(const Faces& faces, const std::string& path,
                                           FileOf fileOf) {
    std::vector<std::string> families;
    for (const auto& face : faces) {
        if (fileOf(face) == path) {
            families.push_back(face.Family);
        }
    }
    return families;
}

// The legacy family (name ID 1) of an open sfnt face, as FreeType reads its name table: the
// Windows name (the last in US English, else the first), else the first Macintosh Roman one;
// empty where it has none.
std::string LegacyFamilyName(FT_Face face);

// The faces of a font file in the file's order: each face, then its named instances that
// differ from it; a variable font's whole design space is listed through its instances.
// Throws std::runtime_error with the user's message, naming the file and FreeType's reason,
// when the file holds no face FreeType can read.
std::vector<FileFace> ReadFileFaces(FT_Library library, const std::string& path);

// The face that draws a style among faces listed under one name, with the bold and oblique the
// desktop's configuration synthesises where the face chosen lacks them: the nearest slant, then
// weight, then width (for bitmap faces first the strike the raster rule picks for height), the
// first in the order given on a tie. A result without a file where faces is empty.
MatchResult ChooseFileFace(const std::vector<const FileFace*>& faces, bool bold, bool italic,
                           int height);

} // namespace gdf::text::engine
