#pragma once

#include "text/FaceChoice.h"
#include "text/FoldedNames.h"
#include "text/FontMatch.h"

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H

typedef struct _FcConfig FcConfig;

namespace gdf::text::engine {

// The faces the layer can draw, each under the family name the desktop's font menus give it:
// its own legacy (name ID 1) family, "DejaVu Sans Condensed" or "Cantarell Light" where
// fontconfig files the face under "DejaVu Sans" or "Cantarell" first. The face list and the
// matching of a listed name both come from here. Installed faces are those fontconfig has
// accepted; faces of files the user gives are kept for the run whatever its rules say.
class FaceCatalogue {
public:
    static FaceCatalogue& Instance();
    ~FaceCatalogue();
    FaceCatalogue(const FaceCatalogue&) = delete;
    FaceCatalogue& operator=(const FaceCatalogue&) = delete;

    // Every listed name once, sorted without regard to case; read afresh from fontconfig.
    std::vector<FontFamily> Families();
    // The listed spelling of a name, compared as fontconfig compares families (case and
    // blanks aside); empty when no face is listed under it.
    std::string ListedName(const std::string& name);
    // The face drawn for a listed name: among the faces of that name (those of user files
    // first), the one fontconfig's rules choose for the style, with the bold and oblique they
    // synthesise where the faces lack it. Nothing for a name that is not listed.
    std::optional<ChosenFace> Match(const std::string& family, bool bold, bool italic, int height);
    // The description of a listed face (of a user's file first) as the catalogue read it: its
    // characters and languages, without reading its file again. Null when none is listed.
    FcPatternPtr FacePattern(const std::string& file, int index);
    // Adds the faces of a font file for the rest of the run, read-only and in place, and
    // gives their names in the file's order; throws with the user's message when the file
    // holds no face FreeType can read.
    std::vector<std::string> AddFile(const std::string& path);
    // Drops the faces of every file AddFile added.
    void ForgetFiles();

private:
    struct Entry {
        std::string Family; // the name it is listed under, once Named
        FcPatternPtr Pattern;
        bool Scalable;
        // Of a face whose name table is unread: where it is, and the name without it.
        std::string File;
        int Index;
        std::string First;
        // An installed face's pattern is read, and its name table, only when needed.
        enum State : uint8_t { Unknown, Unread, Named, Unlisted } State;
    };
    struct Facts;
    static Facts FactsOf(FcPattern* pattern);

    FaceCatalogue();
    void Refresh();
    std::optional<std::string> LegacyFamily(FcPattern* pattern, const Facts& facts);
    std::string SfntFamilyName(const std::string& file, int index);
    using NameIndex = std::unordered_map<std::string, std::vector<size_t>>;
    const std::vector<size_t>* Named(const NameIndex& index, const std::string& name) const;
    const std::vector<size_t>* InstalledNamed(const std::string& name);
    void ReadFacts(size_t entry);
    void ReadName(size_t entry);
    // Lists the face, entry in its list, under family in index.
    void List(Entry& face, size_t entry, NameIndex& index, const std::string& family);

    // One catalogue serves the engines of every thread.
    std::recursive_mutex FMutex;
    FT_Library FLibrary = nullptr;
    std::vector<Entry> FInstalled;
    std::vector<Entry> FUserFaces;
    NameIndex FInstalledByName; // folded name -> entries, of the installed ones those Named
    size_t FPending = 0;        // installed faces Unknown or Unread

    NameIndex FUserByName;
    std::unordered_map<std::string, std::string> FSfntNames; // "file\0index" -> name ID 1
    // What the installed faces were read from, to know when to read them again.
    FcConfig* FConfig = nullptr;
    const void* FSystemLast = nullptr;
    int FSystemCount = -1;
    const void* FApplicationLast = nullptr;
    int FApplicationCount = -1;
};

} // namespace gdf::text::engine
