#pragma once

#include "text/FaceChoice.h"

#include <memory>
#include <optional>
#include <string>

typedef struct _FcPattern FcPattern;

namespace gdf::text {

// What a face holds, as fontconfig describes it: its characters, the languages it covers,
// and whether its character map is a symbol one. Read from the description the face list
// keeps of the face, without reading its file again.
class FaceRepertoire {
public:
    bool Symbol() const;
    bool HasCharacter(char32_t character) const;
    // Whether fontconfig gives the face the language ("ja", "zh-cn"), in any territory.
    bool HasLanguage(const std::string& language) const;

private:
    friend std::optional<FaceRepertoire> RepertoireOf(const MatchResult& face);
    explicit FaceRepertoire(std::shared_ptr<FcPattern> pattern) : FPattern(std::move(pattern)) {}

    std::shared_ptr<FcPattern> FPattern;
};

// The repertoire of a face ChooseFace gives: a listed face, or an installed substitute;
// nothing for any other.
std::optional<FaceRepertoire> RepertoireOf(const MatchResult& face);

} // namespace gdf::text
