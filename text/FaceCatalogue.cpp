#include "text/FaceCatalogue.h"

#include "text/FaceNameCache.h"
#include "text/FileCatalogue.h"
#include "text/FileFaces.h"
#include "text/FontEngine.h"
#include "text/FontFileStream.h"
#include "text/FontMatch.h"
#include "text/SfntTables.h"

#include "codepage/Ascii.h"

#include <fontconfig/fontconfig.h>
// After fontconfig.h, which it needs.
#include <fontconfig/fcfreetype.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace gdf::text::engine {

using namespace gdf::codepage;

namespace {

std::string StringOf(FcPattern* pattern, const char* object, int n = 0) {
    FcChar8* value = nullptr;
    if (FcPatternGetString(pattern, object, n, &value) != FcResultMatch || !value) {
        return {};
    }
    return reinterpret_cast<const char*>(value);
}

bool BoolOf(FcPattern* pattern, const char* object) {
    FcBool value = FcFalse;
    return FcPatternGetBool(pattern, object, 0, &value) == FcResultMatch && value;
}

int ValueCount(FcPattern* pattern, const char* object) {
    FcPatternIter iter;
    return FcPatternFindIter(pattern, &iter, object) ? FcPatternIterValueCount(pattern, &iter) : 0;
}

// The four styles Windows keeps inside a family; any other named instance of a variable font
// is a family of its own, named with its style.
bool IsBasicStyle(const std::string& style) {
    for (const char* basic : {"Regular", "Bold", "Italic", "Bold Italic"}) {
        if (EqualIgnoringAsciiCase(style, basic)) {
            return true;
        }
    }
    return false;
}

std::string FileOf(FcPattern* pattern) {
    FcChar8* file = nullptr;
    if (FcPatternGetString(pattern, FC_FILE, 0, &file) != FcResultMatch || !file) {
        return {};
    }
    return reinterpret_cast<const char*>(file);
}

// The set takes the pattern's reference; one it has no room for is dropped.
void AddToSet(FcFontSet* set, FcPatternPtr pattern) {
    if (pattern && FcFontSetAdd(set, pattern.get())) {
        pattern.release();
    }
}

int IndexOf(FcPattern* pattern) {
    int index = 0;
    FcPatternGetInteger(pattern, FC_INDEX, 0, &index);
    return index;
}

} // namespace

// What the catalogue reads of a face's pattern, each value once.
struct FaceCatalogue::Facts {
    std::string First; // the first family
    std::string File;  // where nameInNameTable
    int Index = 0;
    bool Variable = false;
    bool Scalable = false;
    // Whether the name the face is listed under is in its file's name table: one family value
    // is the file's own name; with several, fontconfig puts the typographic family and
    // translations beside it, and the name table tells which is the legacy one. A named
    // instance of a variable font, which has its number in the index's upper 16 bits, is named
    // by its style instead.
    bool NameInNameTable = false;
};

FaceCatalogue::Facts FaceCatalogue::FactsOf(FcPattern* pattern) {
    // Each value asked for costs a search of the pattern, and a list reads thousands: the
    // file and the format only where the name table may be read.
    Facts facts;
    facts.First = StringOf(pattern, FC_FAMILY);
    facts.Index = IndexOf(pattern);
    facts.Variable = BoolOf(pattern, FC_VARIABLE);
    facts.Scalable = BoolOf(pattern, FC_SCALABLE);
    if (!facts.Variable && !facts.First.empty() && facts.Index >> 16 == 0 &&
        ValueCount(pattern, FC_FAMILY) > 1) {
        const std::string format = StringOf(pattern, FC_FONTFORMAT);
        facts.NameInNameTable = format == "TrueType" || format == "CFF";
        facts.File = FileOf(pattern);
    }
    return facts;
}

namespace {

// Whether family folds to folded as FoldedFamily folds it, or with prefix to the start of it;
// an ASCII name, as most are, is compared without a folded copy.
bool IsFoldedFamily(std::string_view family, const std::string& folded, bool prefix = false) {
    size_t at = 0;
    for (const char c : family) {
        if (uint8_t(c) >= 0x80) {
            const std::string whole = FoldedFamily(std::string(family));
            return prefix ? folded.starts_with(whole) : whole == folded;
        }
        if (c != ' ' && (at == folded.size() || LowerAscii(c) != folded[at++])) {
            return false;
        }
    }
    return prefix || at == folded.size();
}

// Inserts entry into the list in order, as the faces' own order decides among equals.
void FileUnder(std::vector<size_t>& entries, size_t entry) {
    entries.insert(std::lower_bound(entries.begin(), entries.end(), entry), entry);
}

} // namespace

std::string FoldedCase(const std::string& name) {
    // Most names are ASCII, which fontconfig folds as this does, without an allocation of its own.
    if (std::all_of(name.begin(), name.end(), [](char c) { return uint8_t(c) < 0x80; })) {
        std::string text = name;
        for (char& c : text) {
            c = LowerAscii(c);
        }
        return text;
    }
    FcChar8* folded = FcStrDowncase(reinterpret_cast<const FcChar8*>(name.c_str()));
    if (!folded) {
        return name;
    }
    std::string text(reinterpret_cast<const char*>(folded));
    FcStrFree(folded);
    return text;
}

std::string FoldedFamily(const std::string& family) {
    std::string folded = FoldedCase(family);
    std::erase(folded, ' ');
    return folded;
}

FaceCatalogue& FaceCatalogue::Instance() {
    static FaceCatalogue catalogue;
    return catalogue;
}

FaceCatalogue::FaceCatalogue() {
    if (FT_Init_FreeType(&FLibrary) != 0) {
        FLibrary = nullptr;
    }
}

FaceCatalogue::~FaceCatalogue() {
    FInstalled.clear();
    FUserFaces.clear();
    if (FLibrary) {
        FT_Done_FreeType(FLibrary);
    }
}

// Name ID 1 of the Windows platform, in US English where there are several; the Macintosh
// one where the file has no Windows names. Read from the name table itself, which costs a
// tenth of opening the face; FreeType reads the files that are no bare sfnt (WOFF, WOFF2).
std::string FaceCatalogue::SfntFamilyName(const std::string& file, int index) {
    const std::string key = file + '\0' + std::to_string(index);
    if (auto found = FSfntNames.find(key); found != FSfntNames.end()) {
        return found->second;
    }
    std::string name = ReadSfntFamilyName(file, index);
    FT_Face face = nullptr;
    if (name.empty() && FLibrary && OpenFontFile(FLibrary, file, index & 0xFFFF, &face) == 0) {
        name = LegacyFamilyName(face);
        FT_Done_Face(face);
    }
    FSfntNames.emplace(key, name);
    return name;
}

// The name a face is listed under, or nothing for a face that is not listed on its own (the
// whole of a variable font, which its named instances stand for).
std::optional<std::string> FaceCatalogue::LegacyFamily(FcPattern* pattern, const Facts& facts) {
    if (facts.Variable || facts.First.empty()) {
        return std::nullopt;
    }
    if (facts.Index >> 16 != 0) {
        const std::string style = StringOf(pattern, FC_STYLE);
        return style.empty() || IsBasicStyle(style) ? facts.First : facts.First + ' ' + style;
    }
    if (facts.NameInNameTable) {
        const std::string legacy = SfntFamilyName(facts.File, facts.Index);
        if (!legacy.empty()) {
            return legacy;
        }
    }
    return facts.First;
}

void FaceCatalogue::Refresh() {
    FcConfig* config = FcConfigGetCurrent();
    FcFontSet* system = FcConfigGetFonts(config, FcSetSystem);
    FcFontSet* application = FcConfigGetFonts(config, FcSetApplication);
    // The last pattern of each set tells a set emptied and filled again from the old one:
    // the catalogue holds a reference to every pattern it read, so none of their addresses
    // can come back.
    const auto last = [](FcFontSet* set) -> const void* {
        return set && set->nfont > 0 ? set->fonts[set->nfont - 1] : nullptr;
    };
    const int systemCount = system ? system->nfont : 0;
    const int applicationCount = application ? application->nfont : 0;
    if (config == FConfig && last(system) == FSystemLast && systemCount == FSystemCount &&
        last(application) == FApplicationLast && applicationCount == FApplicationCount) {
        return;
    }
    FConfig = config;
    FSystemLast = last(system);
    FSystemCount = systemCount;
    FApplicationLast = last(application);
    FApplicationCount = applicationCount;

    FInstalled.clear();
    FInstalledByName.clear();
    // Nothing of a face is read yet: reading every pattern costs a start with many fonts
    // more than all else, and every name table a file each. A face is read when a name it may
    // be listed under is asked for, or the list.
    for (FcFontSet* set : {system, application}) {
        for (int i = 0; set && i < set->nfont; ++i) {
            FInstalled.push_back(
                {{}, ReferencedPattern(set->fonts[i]), false, {}, 0, {}, Entry::Unknown});
        }
    }
    FPending = FInstalled.size();
}

// The face's pattern read: it is listed under the name it gives, set aside for a name of its
// name table, or not listed at all.
void FaceCatalogue::ReadFacts(size_t entry) {
    Entry& face = FInstalled[entry];
    if (face.State != Entry::Unknown) {
        return;
    }
    Facts facts = FactsOf(face.Pattern.get());
    face.Scalable = facts.Scalable;
    if (facts.NameInNameTable) {
        face.State = Entry::Unread;
        face.File = std::move(facts.File);
        face.Index = facts.Index;
        face.First = std::move(facts.First);
        return;
    }
    --FPending;
    const std::optional<std::string> family = LegacyFamily(face.Pattern.get(), facts);
    if (!family) {
        face.State = Entry::Unlisted;
        return;
    }
    List(face, entry, FInstalledByName, *family);
}

void FaceCatalogue::ReadName(size_t entry) {
    ReadFacts(entry);
    Entry& face = FInstalled[entry];
    if (face.State != Entry::Unread) {
        return;
    }
    const std::string legacy = SfntFamilyName(face.File, face.Index);
    List(face, entry, FInstalledByName, legacy.empty() ? face.First : legacy);
    --FPending;
}

void FaceCatalogue::List(Entry& face, size_t entry, NameIndex& index, const std::string& family) {
    face.Family = family;
    face.State = Entry::Named;
    FileUnder(index[FoldedFamily(family)], entry);
}

// The installed faces listed under a name. The faces read are those fontconfig gives the name
// as one of their families, or whose first family begins it (a named instance of a variable
// font is listed as its family and style); where none of them is listed under it, every face
// is read, so that a face whose legacy name fontconfig spells otherwise is found as it would
// be with all of them read.
const std::vector<size_t>* FaceCatalogue::InstalledNamed(const std::string& name) {
    const std::string wanted = FoldedFamily(name);
    for (size_t entry = 0; FPending > 0 && entry < FInstalled.size(); ++entry) {
        const Entry& face = FInstalled[entry];
        if (face.State != Entry::Unknown && face.State != Entry::Unread) {
            continue;
        }
        // The family values found once, then walked, rather than each looked up afresh.
        FcPatternIter iter;
        if (!FcPatternFindIter(face.Pattern.get(), &iter, FC_FAMILY)) {
            continue;
        }
        FcValue value;
        for (int n = 0;
             FcPatternIterGetValue(face.Pattern.get(), &iter, n, &value, nullptr) == FcResultMatch;
             ++n) {
            if (value.type != FcTypeString) {
                continue;
            }
            const auto* family = reinterpret_cast<const char*>(value.u.s);
            if (IsFoldedFamily(family, wanted) ||
                (n == 0 && face.State == Entry::Unknown && IsFoldedFamily(family, wanted, true))) {
                ReadName(entry);
                break;
            }
        }
    }
    if (const auto* named = Named(FInstalledByName, name); named || FPending == 0) {
        return named;
    }
    for (size_t entry = 0; entry < FInstalled.size(); ++entry) {
        ReadName(entry);
    }
    return Named(FInstalledByName, name);
}

std::vector<FontFamily> FaceCatalogue::Families() {
    std::lock_guard lock(FMutex);
    // Asked for by a list being filled: the fonts may have changed since the last time.
    FConfig = nullptr;
    Refresh();
    // The names of the name tables not read yet come from the user's cache where it has them
    // for the file as it is now; only the list takes them from there.
    for (size_t entry = 0; entry < FInstalled.size(); ++entry) {
        ReadFacts(entry);
    }
    FaceNameCache cache(FPending > 0 ? UserFaceNameCachePath() : std::string());
    FileStamps stamps;
    const auto listedName = [&](const Entry& entry) {
        if (entry.State != Entry::Unread) {
            return entry.Family;
        }
        const std::optional<FileStamp> stamp = stamps.Of(entry.File);
        std::optional<std::string> legacy =
            stamp ? cache.Find(entry.File, entry.Index, *stamp) : std::nullopt;
        if (!legacy) {
            legacy = SfntFamilyName(entry.File, entry.Index);
            if (stamp) {
                cache.Put(entry.File, entry.Index, *stamp, *legacy);
            }
        }
        return legacy->empty() ? entry.First : *legacy;
    };
    std::unordered_map<std::string, size_t> byName;
    std::vector<FontFamily> families;
    for (const std::vector<Entry>* entries : {&FUserFaces, &FInstalled}) {
        for (const Entry& entry : *entries) {
            if (entry.State == Entry::Unlisted) {
                continue;
            }
            const std::string name = listedName(entry);
            const auto [place, added] = byName.try_emplace(FoldedFamily(name), families.size());
            if (!added) {
                families[place->second].Scalable =
                    families[place->second].Scalable || entry.Scalable;
                continue;
            }
            families.push_back({name, entry.Scalable});
        }
    }
    cache.Save();
    std::vector<std::pair<std::string, FontFamily>> sorted;
    sorted.reserve(families.size());
    for (FontFamily& family : families) {
        sorted.emplace_back(FoldedCase(family.Name), std::move(family));
    }
    std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first < b.first : a.second.Name < b.second.Name;
    });
    families.clear();
    for (auto& [folded, family] : sorted) {
        families.push_back(std::move(family));
    }
    return families;
}

const std::vector<size_t>* FaceCatalogue::Named(const NameIndex& index,
                                                const std::string& name) const {
    const auto found = index.find(FoldedFamily(name));
    return found == index.end() ? nullptr : &found->second;
}

std::string FaceCatalogue::ListedName(const std::string& name) {
    std::lock_guard lock(FMutex);
    Refresh();
    if (const auto* user = Named(FUserByName, name)) {
        return FUserFaces[user->front()].Family;
    }
    if (const auto* installed = InstalledNamed(name)) {
        return FInstalled[installed->front()].Family;
    }
    return {};
}

std::optional<ChosenFace> FaceCatalogue::Match(const std::string& family, bool bold, bool italic,
                                               int height) {
    std::lock_guard lock(FMutex);
    Refresh();
    const std::vector<Entry>* entries = &FUserFaces;
    const std::vector<size_t>* named = Named(FUserByName, family);
    if (!named) {
        entries = &FInstalled;
        named = InstalledNamed(family);
    }
    if (!named) {
        return std::nullopt;
    }

    FcFontSetPtr candidates(FcFontSetCreate());
    bool anyScalable = false;
    for (size_t i : *named) {
        AddToSet(candidates.get(), ReferencedPattern((*entries)[i].Pattern.get()));
        anyScalable = anyScalable || (*entries)[i].Scalable;
    }
    // Only the style and, for bitmap faces, the size choose among faces of one name; the
    // configuration's substitutions would add families that all of them share.
    const FcPatternPtr pattern = StylePattern(bold, italic);
    if (!pattern) {
        return std::nullopt;
    }
    if (!anyScalable && height != 0) {
        // Bitmap faces of one name are strikes of one font: the raster rule picks the strike
        // among all of them, which fontconfig's nearest size would not.
        std::vector<int> strikes;
        for (size_t i : *named) {
            double size = 0;
            for (int n = 0; FcPatternGetDouble((*entries)[i].Pattern.get(), FC_PIXEL_SIZE, n,
                                               &size) == FcResultMatch;
                 ++n) {
                strikes.push_back(int(std::lround(size)));
            }
        }
        if (!strikes.empty()) {
            const StrikeChoice choice = ChooseRasterStrike(strikes, std::abs(height));
            FcPatternAddDouble(pattern.get(), FC_PIXEL_SIZE, strikes[size_t(choice.Index)]);
        }
    }
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    FcFontSet* sets[] = {candidates.get()};
    const FcPatternPtr font(FcFontSetMatch(nullptr, sets, 1, pattern.get(), &result));
    if (!font) {
        return std::nullopt;
    }
    return ChosenFace{(*entries)[named->front()].Family, MatchOfFont(font.get())};
}

FcPatternPtr FaceCatalogue::FacePattern(const std::string& file, int index) {
    std::lock_guard lock(FMutex);
    Refresh();
    for (const std::vector<Entry>* entries : {&FUserFaces, &FInstalled}) {
        for (const Entry& entry : *entries) {
            int entryIndex = 0;
            FcPatternGetInteger(entry.Pattern.get(), FC_INDEX, 0, &entryIndex);
            if (entryIndex == index && FileOf(entry.Pattern.get()) == file) {
                return ReferencedPattern(entry.Pattern.get());
            }
        }
    }
    return nullptr;
}

std::vector<std::string> FaceCatalogue::AddFile(const std::string& path) {
    std::lock_guard lock(FMutex);
    std::vector<std::string> names = FamiliesAddedFrom(
        FUserFaces, path, [](const Entry& entry) { return FileOf(entry.Pattern.get()); });
    if (!names.empty()) {
        return names; // added before: its faces are listed already
    }
    CheckRegularFontFile(path);
    // FreeType's own answer first, for the reason when the file is none of its fonts.
    FT_Face face = nullptr;
    if (FT_Error error = FLibrary ? OpenFontFile(FLibrary, path, 0, &face) : 1) {
        throw FontFileError(path, FreeTypeErrorText(error));
    }
    const FcFontSetPtr found(FcFontSetCreate());
    if (FontFileUnpacked(face)) {
        // fontconfig would read the packed file through FreeType's own unpacking, which for
        // every table before the last one read unpacks it afresh from its start.
        AddToSet(found.get(),
                 FcPatternPtr(FcFreeTypeQueryFace(
                     face, reinterpret_cast<const FcChar8*>(path.c_str()), 0, nullptr)));
        FT_Done_Face(face);
    } else {
        FT_Done_Face(face);
        int count = 0;
        FcFreeTypeQueryAll(reinterpret_cast<const FcChar8*>(path.c_str()), -1, nullptr, &count,
                           found.get());
    }
    for (int i = 0; i < found->nfont; ++i) {
        FcPattern* pattern = found->fonts[i];
        const Facts facts = FactsOf(pattern);
        const std::optional<std::string> family = LegacyFamily(pattern, facts);
        if (!family) {
            continue;
        }
        FUserFaces.push_back(
            {{}, ReferencedPattern(pattern), facts.Scalable, {}, 0, {}, Entry::Unknown});
        List(FUserFaces.back(), FUserFaces.size() - 1, FUserByName, *family);
        names.push_back(*family);
    }
    if (names.empty()) {
        throw FontFileError(path, "it holds no face that can be drawn");
    }
    return names;
}

void FaceCatalogue::ForgetFiles() {
    std::lock_guard lock(FMutex);
    for (const Entry& entry : FUserFaces) {
        for (auto name = FSfntNames.begin(); name != FSfntNames.end();) {
            name = name->first.starts_with(FileOf(entry.Pattern.get()) + '\0')
                       ? FSfntNames.erase(name)
                       : std::next(name);
        }
    }
    FUserFaces.clear();
    FUserByName.clear();
}

} // namespace gdf::text::engine

namespace gdf::text {

// A listed name is drawn with a face listed under it; any other goes to fontconfig's
// substitute, as the font mapper does with a name it does not know.
std::optional<ChosenFace> ChooseFace(const std::string& family, bool bold, bool italic,
                                     int height) {
    using namespace engine;
    if (OnlyFileFaces()) {
        return FileCatalogue::Instance().Match(family, bold, italic, height);
    }
    if (std::optional<ChosenFace> listed =
            FaceCatalogue::Instance().Match(family, bold, italic, height)) {
        return listed;
    }
    const FcPatternPtr font = MatchInstalledFont(family, bold, italic);
    if (!font) {
        return std::nullopt;
    }
    return ChosenFace{StringOf(font.get(), FC_FAMILY), MatchOfFont(font.get())};
}

} // namespace gdf::text
