#pragma once

#include "text/FaceChoice.h"

#include <memory>
#include <string>

typedef struct _FcPattern FcPattern;
typedef struct _FcFontSet FcFontSet;

namespace gdf::text::engine {

struct FcPatternDeleter {
    void operator()(FcPattern* pattern) const;
};
struct FcFontSetDeleter {
    void operator()(FcFontSet* set) const;
};
// Patterns and font sets the holder destroys, on every path out.
using FcPatternPtr = std::unique_ptr<FcPattern, FcPatternDeleter>;
using FcFontSetPtr = std::unique_ptr<FcFontSet, FcFontSetDeleter>;

// Another reference to pattern, held by the pointer.
FcPatternPtr ReferencedPattern(FcPattern* pattern);

// A pattern of the weight and slant of a style, regular or bold, roman or italic; null when
// there is no memory for it.
FcPatternPtr StylePattern(bool bold, bool italic);

// The installed face fontconfig chooses for family in the style, after the configuration's
// substitutions and its defaults: the font mapper's substitute for a name no face is listed
// under. The family goes in as a plain string value, never through FcNameParse, so a name
// cannot carry pattern syntax; an empty one asks for the configuration's default family.
// Null when no font is installed.
FcPatternPtr MatchInstalledFont(const std::string& family, bool bold, bool italic);

// The face file and synthesis of a pattern fontconfig has matched and prepared.
MatchResult MatchOfFont(FcPattern* font);

} // namespace gdf::text::engine
