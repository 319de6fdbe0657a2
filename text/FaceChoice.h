#pragma once

#include <optional>
#include <string>

// What the layer's faces are to those who draw with them and list them, with no FreeType or
// fontconfig type: the bottom of the text layer, which every part of it may include.

namespace gdf::text {

struct FontFamily {
    std::string Name;      // UTF-8, as every name of the layer
    bool Scalable = false; // at least one face of the family has outlines
    friend bool operator==(const FontFamily&, const FontFamily&) = default;
};

// A slant as FreeType's matrices hold it, four 16.16 fixed-point numbers; upright by default.
struct FaceMatrix {
    long Xx = 0x10000;
    long Xy = 0;
    long Yx = 0;
    long Yy = 0x10000;
    friend bool operator==(const FaceMatrix&, const FaceMatrix&) = default;
};

// The face that draws a family and style: a face file and how to synthesise the style the
// file lacks.
struct MatchResult {
    std::string File;
    int Index = 0;
    bool Embolden = false;
    bool Oblique = false;
    FaceMatrix Matrix;
    friend bool operator==(const MatchResult&, const MatchResult&) = default;
};

// The face chosen for a name, and the family it draws as.
struct ChosenFace {
    std::string Family; // the listed spelling of the name, else the family of the substitute
    MatchResult Face;
};

// The face that draws a family in a style at a Windows height: a face listed under the name
// (a user's file's first), else, with fontconfig, the installed substitute fontconfig chooses
// for it, as the font mapper gives one for a name it does not know. Nothing when no face can
// draw it; a face without a file when the face chosen has none.
std::optional<ChosenFace> ChooseFace(const std::string& family, bool bold, bool italic, int height);

} // namespace gdf::text
