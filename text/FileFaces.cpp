/*
 * Reads the faces of a font file with FreeType, describes them on fontconfig's scales of weight,
 * slant and width, and chooses among the descriptions for a requested style. ReadFileFaces opens
 * each face and named instance in turn and hands it to DescribeFace, which asks the font's tables
 * and properties first, then the words of its style names, then FreeType's style flags.
 * ChooseFileFace later works from the descriptions alone, without opening the file.
 */
#include "text/FileFaces.h"

#include "text/FontEngine.h"
#include "text/FontFileStream.h"
#include "text/SfntTables.h"

#include "codepage/Ascii.h"
#include "codepage/Utf8.h"

#include FT_BDF_H
#include FT_MULTIPLE_MASTERS_H
#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_IDS_H
#include FT_TRUETYPE_TABLES_H
#include FT_TYPE1_TABLES_H

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>
#include <tuple>

#include <sys/stat.h>

namespace gdf::text::engine {

namespace {

constexpr double WeightMedium = 100;
constexpr double WeightBold = 200;
constexpr double WeightRegular = 80;
constexpr int SlantRoman = 0;
constexpr int SlantItalic = 100;
constexpr double WidthNormal = 100;
// The size a match asks for where no height chooses a strike: 12 points at 75 DPI.
constexpr double DefaultPixelSize = 12.0 * 75.0 / 72.0;
// The slant of synthetic oblique, as x += 0.2 y.
constexpr FT_Fixed ObliqueShear = 0x3333;

struct NamedValue {
    const char* Name;
    double Value;
};

// The words a style name may hold, in the order they are looked for: "extrabold" before
// "bold", "semicondensed" before "condensed". A word led by '<' counts only as a whole word.
constexpr NamedValue WeightWords[] = {
    {"thin", 0},       {"extralight", 40},  {"ultralight", 40},  {"demilight", 55},
    {"semilight", 55}, {"light", 50},       {"book", 75},        {"regular", 80},
    {"normal", 80},    {"medium", 100},     {"demibold", 180},   {"demi", 180},
    {"semibold", 180}, {"extrabold", 205},  {"superbold", 205},  {"ultrabold", 205},
    {"bold", 200},     {"ultrablack", 215}, {"superblack", 215}, {"extrablack", 215},
    {"<ultra", 205},   {"black", 210},      {"heavy", 210},
};
constexpr NamedValue WidthWords[] = {
    {"ultracondensed", 50}, {"extracondensed", 63}, {"semicondensed", 87},  {"condensed", 75},
    {"normal", 100},        {"semiexpanded", 113},  {"extraexpanded", 150}, {"ultraexpanded", 200},
    {"expanded", 125},      {"extended", 125},
};
constexpr NamedValue SlantWords[] = {{"italic", 100}, {"kursiv", 100}, {"oblique", 110}};
// usWidthClass 1 to 9.
constexpr double WidthClasses[] = {50, 63, 75, 87, 100, 113, 125, 150, 200};

// Takes out spaces but no other punctuation, so "Extra Light" and "ExtraLight" are both looked up
// as "extralight".
std::string WithoutBlanksLowered(std::string_view text) {
    std::string folded;
    for (char c : text) {
        if (c != ' ') {
            folded += codepage::LowerAscii(c);
        }
    }
    return folded;
}

// A space counts as punctuation too. Bytes from 128 up, the parts of longer UTF-8 characters,
// count as letters, so that no word is taken to end at an accented one.
bool IsPunctuation(char c) {
    const unsigned char u = static_cast<unsigned char>(c);
    return !((u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') ||
             u >= 128);
}

bool ContainsWord(std::string_view text, std::string_view word) {
    for (size_t at = 0; at + word.size() <= text.size(); ++at) {
        const bool starts = at == 0 || IsPunctuation(text[at - 1]);
        const bool ends = at + word.size() == text.size() || IsPunctuation(text[at + word.size()]);
        if (starts && ends &&
            codepage::EqualIgnoringAsciiCase(text.substr(at, word.size()), word)) {
            return true;
        }
    }
    return false;
}

// The first word in table order wins, not the first in the text: "Extra Bold" folds to "extrabold"
// and meets that entry (205) before "bold" (200).
template <size_t N>
std::optional<double> ContainedValue(std::string_view text, const NamedValue (&words)[N]) {
    const std::string folded = WithoutBlanksLowered(text);
    for (const NamedValue& word : words) {
        // A '<' word is tried against the text as written, because folding has removed the blanks
        // that part words: "Ultra Condensed" holds the word "ultra" and gives 205, while
        // "UltraCondensed" does not.
        if (word.Name[0] == '<' ? ContainsWord(text, word.Name + 1)
                                : folded.find(word.Name) != std::string::npos) {
            return word.Value;
        }
    }
    return std::nullopt;
}

// Unlike in ContainedValue, the folded text must equal the word: "Demi Bold" gives 180, but "Bold
// Condensed" gives nothing.
template <size_t N>
std::optional<double> NamedValueOf(std::string_view text, const NamedValue (&words)[N]) {
    const std::string folded = WithoutBlanksLowered(text);
    for (const NamedValue& word : words) {
        if (folded == word.Name) {
            return word.Value;
        }
    }
    return std::nullopt;
}

// An OpenType weight (100 to 1000) on fontconfig's scale, linear between the named weights.
double WeightFromOpenType(double weight) {
    static constexpr std::pair<int, int> Map[] = {
        {0, 0},     {100, 0},   {200, 40},  {300, 50},  {350, 55},  {380, 75},  {400, 80},
        {500, 100}, {600, 180}, {700, 200}, {800, 205}, {900, 210}, {1000, 215}};
    // The cap keeps the search below inside Map, which ends at 1000. The search starts at entry 1
    // so that there is a lower neighbour to interpolate from.
    weight = std::min(weight, 1000.0);
    size_t i = 1;
    while (weight > Map[i].first) {
        ++i;
    }
    if (weight == Map[i].first) {
        return Map[i].second;
    }
    // A weight of 450 lies between 400 (80) and 500 (100) and gives 80 + 50 * 20 / 100 = 90.
    const auto [x1, y1] = Map[i - 1];
    const auto [x2, y2] = Map[i];
    return y1 + (weight - x1) * (y2 - y1) / (x2 - x1);
}

// Microsoft and Apple Unicode names are read as big-endian UTF-16, and an odd last byte is
// dropped. For other platforms each byte is passed on as a character of its own.
std::string NameText(const FT_SfntName& name) {
    if (name.platform_id == TT_PLATFORM_MICROSOFT ||
        name.platform_id == TT_PLATFORM_APPLE_UNICODE) {
        std::u16string units;
        for (FT_UInt i = 0; i + 1 < name.string_len; i += 2) {
            units += char16_t(name.string[i] << 8 | name.string[i + 1]);
        }
        return codepage::Utf8FromUtf16(units);
    }
    std::string text;
    for (FT_UInt i = 0; i < name.string_len; ++i) {
        codepage::AppendUtf8(text, name.string[i]);
    }
    return text;
}

// A name with its place in the font's table, the last tie-break when names are sorted.
struct NameRecord {
    FT_SfntName Name;
    FT_UInt Order;
};

// Microsoft ids hold the primary language in their low ten bits, so 0x0409 and 0x0809, two
// territories of English, both give 0x009. Names of platforms other than these two are not counted
// as English.
bool IsEnglish(const FT_SfntName& name) {
    return name.platform_id == TT_PLATFORM_MICROSOFT   ? (name.language_id & 0x3FF) == 0x009
           : name.platform_id == TT_PLATFORM_MACINTOSH ? name.language_id == TT_MAC_LANGID_ENGLISH
                                                       : false;
}

// The name records in the order styles are read from them: by platform, name, encoding, and
// English before the other languages.
std::vector<NameRecord> SortedNames(FT_Face face) {
    std::vector<NameRecord> records;
    const FT_UInt count = FT_Get_Sfnt_Name_Count(face);
    for (FT_UInt i = 0; i < count; ++i) {
        FT_SfntName name;
        if (FT_Get_Sfnt_Name(face, i, &name) == 0) {
            records.push_back({name, i});
        }
    }
    std::stable_sort(records.begin(), records.end(), [](const NameRecord& a, const NameRecord& b) {
        const auto key = [](const NameRecord& r) {
            return std::tuple(r.Name.platform_id, r.Name.name_id, r.Name.encoding_id);
        };
        if (key(a) != key(b)) {
            return key(a) < key(b);
        }
        // By number alone, Microsoft's German (0x0407) would come before English (0x0409); the
        // check for English puts 0x0409 first. DescribeFace depends on this, as it takes an
        // instance's name from the first style and each value from the first style that tells it.
        if (a.Name.language_id != b.Name.language_id) {
            if (IsEnglish(a.Name) != IsEnglish(b.Name)) {
                return IsEnglish(a.Name);
            }
            return a.Name.language_id < b.Name.language_id;
        }
        return a.Order < b.Order;
    });
    return records;
}

// The style names of a face, in the order they are searched for weight, width and slant words.
std::vector<std::string> StyleNames(FT_Face face, const FT_Var_Named_Style* instance) {
    std::vector<std::string> styles;
    const std::vector<NameRecord> records = SortedNames(face);
    // The nesting is a ranking: all names of one platform come before those of the next, and
    // within a platform the WWS subfamily comes before the typographic and the plain one.
    for (FT_UShort platform : {TT_PLATFORM_MICROSOFT, TT_PLATFORM_APPLE_UNICODE,
                               TT_PLATFORM_MACINTOSH, TT_PLATFORM_ISO}) {
        for (FT_UShort id :
             {FT_UShort(TT_NAME_ID_WWS_SUBFAMILY), FT_UShort(TT_NAME_ID_TYPOGRAPHIC_SUBFAMILY),
              FT_UShort(TT_NAME_ID_FONT_SUBFAMILY)}) {
            FT_UShort lookup = id;
            // The name id of an instance's style stands in for the plain subfamily id. Without the
            // skip, the same names would be added once for each of the three ids.
            if (instance) {
                if (id != TT_NAME_ID_FONT_SUBFAMILY) {
                    continue; // an instance's style is its own name alone
                }
                lookup = instance->strid;
            }
            for (const NameRecord& record : records) {
                if (record.Name.platform_id == platform && record.Name.name_id == lookup) {
                    styles.push_back(NameText(record.Name));
                }
            }
        }
    }
    // The list is never returned empty, which lets DescribeFace take its front without a check. A
    // missing or blank style name becomes "Regular".
    if (styles.empty()) {
        const std::string own = face->style_name ? face->style_name : "";
        styles.push_back(WithoutBlanksLowered(own).empty() ? "Regular" : own);
    }
    return styles;
}

bool IsBasicStyle(const std::string& style) {
    for (const char* basic : {"Regular", "Bold", "Italic", "Bold Italic"}) {
        if (codepage::EqualIgnoringAsciiCase(style, basic)) {
            return true;
        }
    }
    return false;
}

// FreeType gives y_ppem in 64ths of a pixel, so 832 means 13. A face with a single strike goes by
// its integer PIXEL_SIZE property instead, where it has one. The strike must be below
// num_fixed_sizes.
double PixelSize(FT_Face face, int strike) {
    BDF_PropertyRec property;
    if (face->num_fixed_sizes == 1 && FT_Get_BDF_Property(face, "PIXEL_SIZE", &property) == 0 &&
        property.type == BDF_PROPERTY_TYPE_INTEGER) {
        return property.u.integer;
    }
    return face->available_sizes[strike].y_ppem / 64.0;
}

// Master and instance are both null for a plain face and both set for a named instance, since
// master is read whenever instance is set. The index is stored as given, instance bits included,
// so that it can open the same face again.
FileFace DescribeFace(FT_Face face, const std::string& path, int index, const FT_MM_Var* master,
                      const FT_Var_Named_Style* instance) {
    FileFace described;
    described.File = path;
    described.Index = index;
    described.Scalable = FT_IS_SCALABLE(face) || FT_HAS_COLOR(face);

    double weightFactor = 1;
    double widthFactor = 1;
    if (instance) {
        for (FT_UInt axis = 0; axis < master->num_axis; ++axis) {
            const double value = instance->coords[axis] / 65536.0;
            const double byDefault = master->axis[axis].def / 65536.0;
            // The factor scales the class in the OS/2 table, which describes the default design:
            // with a default of 400, an instance at 700 gives 1.75, and a usWeightClass of 400
            // becomes 700, which is 200 on fontconfig's scale. A default of 0 leaves the factor at
            // 1, as it cannot be divided by.
            const double factor = byDefault != 0 ? value / byDefault : 1;
            if (master->axis[axis].tag == FT_MAKE_TAG('w', 'g', 'h', 't')) {
                weightFactor = factor;
            } else if (master->axis[axis].tag == FT_MAKE_TAG('w', 'd', 't', 'h')) {
                widthFactor = factor;
            }
        }
    }

    const std::vector<std::string> styles = StyleNames(face, instance);
    const std::string family = face->family_name ? face->family_name : "";
    // An instance named "Bold" stays under the plain family, while one named "Light" is listed as
    // a family of its own, with " Light" after the name. Other sfnt faces go by their legacy
    // family, and FreeType's family name fills in where that is empty.
    if (instance) {
        described.Family = IsBasicStyle(styles.front()) ? family : family + ' ' + styles.front();
    } else if (FT_IS_SFNT(face)) {
        described.Family = LegacyFamilyName(face);
    }
    if (described.Family.empty()) {
        described.Family = family;
    }

    // Here -1 means not known yet; each later source is asked only while the value is still -1, so
    // the order of the steps below is their order of trust.
    double weight = -1;
    double width = -1;
    int slant = -1;
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    // FreeType marks an absent OS/2 table with version 0xFFFF, and its other fields then tell
    // nothing.
    if (os2 && os2->version != 0xFFFF) {
        weight = WeightFromOpenType(os2->usWeightClass * weightFactor);
        if (os2->usWidthClass >= 1 && os2->usWidthClass <= 9) {
            width = WidthClasses[os2->usWidthClass - 1];
        }
        width *= widthFactor;
    }
    PS_FontInfoRec info;
    if (weight == -1 && FT_Get_PS_Font_Info(face, &info) == 0 && info.weight) {
        weight = NamedValueOf(info.weight, WeightWords).value_or(-1);
    }
    BDF_PropertyRec property;
    if (width == -1 && FT_Get_BDF_Property(face, "RELATIVE_SETWIDTH", &property) == 0 &&
        (property.type == BDF_PROPERTY_TYPE_INTEGER ||
         property.type == BDF_PROPERTY_TYPE_CARDINAL)) {
        const long value = property.type == BDF_PROPERTY_TYPE_INTEGER ? long(property.u.integer)
                                                                      : long(property.u.cardinal);
        // The property is ten times the width class, rounded here to the nearest: 50 gives (50 +
        // 5) / 10 = 5, whose entry is 100. The range check keeps the index inside WidthClasses.
        if (const long widthClass = (value + 5) / 10; widthClass >= 1 && widthClass <= 9) {
            width = WidthClasses[widthClass - 1];
        }
    }
    if (width == -1 && FT_Get_BDF_Property(face, "SETWIDTH_NAME", &property) == 0 &&
        property.type == BDF_PROPERTY_TYPE_ATOM && property.u.atom) {
        width = NamedValueOf(property.u.atom, WidthWords).value_or(-1);
    }
    // Slant has no table or property ahead of it, so the style names are its first source: "Bold
    // Oblique" gives 110.
    for (const std::string& style : styles) {
        if (weight == -1) {
            weight = ContainedValue(style, WeightWords).value_or(-1);
        }
        if (width == -1) {
            width = ContainedValue(style, WidthWords).value_or(-1);
        }
        if (slant == -1) {
            slant = int(ContainedValue(style, SlantWords).value_or(-1));
        }
    }
    described.Slant = slant != -1                                  ? slant
                      : (face->style_flags & FT_STYLE_FLAG_ITALIC) ? SlantItalic
                                                                   : SlantRoman;
    // With no other source, a face not flagged bold is taken as medium (100), not regular (80). It
    // so stands 20 away from a plain request and loses to a true regular face that is otherwise
    // equal.
    described.Weight = weight != -1                               ? weight
                       : (face->style_flags & FT_STYLE_FLAG_BOLD) ? WeightBold
                                                                  : WeightMedium;
    described.Width = width != -1 ? width : WidthNormal;

    if (const auto* head = static_cast<const TT_Header*>(FT_Get_Sfnt_Table(face, FT_SFNT_HEAD))) {
        // Kept as the raw 16.16 number, in which 2.5 is 0x28000; ChooseFileFace only compares it.
        described.Revision = long(head->Font_Revision);
    }
    // FreeType is asked again rather than described.Scalable, which is also true for a colour
    // bitmap face: such a face still lists its strikes.
    if (!FT_IS_SCALABLE(face)) {
        for (int strike = 0; strike < face->num_fixed_sizes; ++strike) {
            described.Strikes.push_back(int(std::lround(PixelSize(face, strike))));
        }
    }
    return described;
}

} // namespace

// The closing full stop is added here, so a reason is passed without one.
std::runtime_error FontFileError(const std::string& path, const std::string& reason) {
    return std::runtime_error("Cannot use the font file \"" + path + "\": " + reason + ".");
}

void CheckRegularFontFile(const std::string& path) {
    struct stat info;
    // A path that stat cannot look at passes, and the attempt to open it reports the reason.
    // Folders, devices and pipes are refused beforehand, since opening a pipe, for one, can wait
    // for a writer.
    if (stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
        throw FontFileError(path, "it is not a regular file");
    }
}

// Gives an empty string when no record is chosen. The two lists are filled in step, a record that
// cannot be read being left out of both, so that one index serves both. The strings point into
// memory of the face, which must stay open until the text is made.
std::string LegacyFamilyName(FT_Face face) {
    std::vector<SfntNameEntry> entries;
    std::vector<const unsigned char*> strings;
    const FT_UInt count = FT_Get_Sfnt_Name_Count(face);
    for (FT_UInt i = 0; i < count; ++i) {
        FT_SfntName entry;
        if (FT_Get_Sfnt_Name(face, i, &entry) == 0) {
            entries.push_back({entry.platform_id, entry.encoding_id, entry.language_id,
                               entry.name_id, uint16_t(entry.string_len)});
            strings.push_back(entry.string);
        }
    }
    const int chosen = ChosenFamilyName(entries);
    return chosen < 0 ? std::string()
                      : FamilyNameText(entries[size_t(chosen)], strings[size_t(chosen)]);
}

std::vector<FileFace> ReadFileFaces(FT_Library library, const std::string& path) {
    std::vector<FileFace> faces;
    // One is enough to open face 0, which then tells the real number of faces.
    FT_Long count = 1;
    for (FT_Long faceIndex = 0; faceIndex < count; ++faceIndex) {
        FT_Face face = nullptr;
        if (const FT_Error error = OpenFontFile(library, path, faceIndex, &face)) {
            // A failure on the first face refuses the whole file; a later face that fails is
            // passed over and the others are kept.
            if (faceIndex == 0) {
                throw FontFileError(path, FreeTypeErrorText(error));
            }
            continue;
        }
        count = face->num_faces;
        faces.push_back(DescribeFace(face, path, int(faceIndex), nullptr, nullptr));
        FT_MM_Var* master = nullptr;
        // FreeType keeps the number of named instances in the bits of style_flags above the low
        // 16.
        const FT_Long instances = face->style_flags >> 16;
        if (instances > 0 && FT_Get_MM_Var(face, &master) == 0) {
            // Instances are numbered from 1, as 0 means the plain face, while the namedstyle array
            // starts at 0. Both counts bound the loop, so the array is not read past its end.
            for (FT_UInt n = 1; n <= master->num_namedstyles && FT_Long(n) <= instances; ++n) {
                const FT_Var_Named_Style& style = master->namedstyle[n - 1];
                bool differs = false;
                for (FT_UInt axis = 0; axis < master->num_axis; ++axis) {
                    // An instance with all axes at their defaults would repeat the plain face
                    // already listed, so it is left out.
                    differs = differs || style.coords[axis] != master->axis[axis].def;
                }
                FT_Face named = nullptr;
                // The instance goes in the upper 16 bits and the face in the lower: instance 2 of
                // face 1 is 0x20001.
                const int index = int(n << 16 | FT_UInt(faceIndex));
                if (differs && OpenFontFile(library, path, index, &named) == 0) {
                    faces.push_back(DescribeFace(named, path, index, master, &style));
                    FT_Done_Face(named);
                }
            }
            // Freed after the loop, because style refers into master and DescribeFace reads both.
            FT_Done_MM_Var(library, master);
        }
        FT_Done_Face(face);
    }
    return faces;
}

// Gives each face a score of distances from the request and takes the lowest. Only a strictly
// lower score replaces the best, so among equals the face given first wins.
MatchResult ChooseFileFace(const std::vector<const FileFace*>& faces, bool bold, bool italic,
                           int height) {
    const double weight = bold ? WeightBold : WeightRegular;
    const int slant = italic ? SlantItalic : SlantRoman;
    double pixelSize = DefaultPixelSize;
    const bool anyScalable = std::any_of(faces.begin(), faces.end(),
                                         [](const FileFace* face) { return face->Scalable; });
    // The height counts only when no face is scalable: the strike chosen for it from those of all
    // the faces becomes the size to match. Its sign is ignored, and with a height of 0 the default
    // of 12.5 pixels stays.
    if (!anyScalable && height != 0) {
        std::vector<int> strikes;
        for (const FileFace* face : faces) {
            strikes.insert(strikes.end(), face->Strikes.begin(), face->Strikes.end());
        }
        if (!strikes.empty()) {
            pixelSize = strikes[size_t(ChooseRasterStrike(strikes, std::abs(height)).Index)];
        }
    }
    const FileFace* best = nullptr;
    std::tuple<double, double, double, double, double> bestScore;
    for (const FileFace* face : faces) {
        double sizeDistance = 0;
        // A face without strikes is at distance 0, as good as an exact fit. Otherwise its nearest
        // strike counts: with strikes of 10, 13 and 16 and a size of 12.5, the distance is 0.5.
        if (!face->Strikes.empty()) {
            sizeDistance = std::numeric_limits<double>::max();
            for (int strike : face->Strikes) {
                sizeDistance = std::min(sizeDistance, std::abs(pixelSize - strike));
            }
        }
        // Tuples compare from left to right, so size outranks slant, then weight, width and
        // revision. For bold upright, a regular roman face (slant 0, weight 120 away) beats a bold
        // italic one (slant 100, weight 0 away). Revision is measured from the largest 32-bit
        // number, so that the newer of two otherwise equal faces scores lower.
        const std::tuple score(
            sizeDistance, double(std::abs(slant - face->Slant)), std::abs(weight - face->Weight),
            std::abs(WidthNormal - face->Width),
            std::abs(double(std::numeric_limits<int32_t>::max()) - double(face->Revision)));
        if (!best || score < bestScore) {
            best = face;
            bestScore = score;
        }
    }
    MatchResult match;
    // With no faces given, the result keeps its default values.
    if (!best) {
        return match;
    }
    match.File = best->File;
    match.Index = best->Index;
    // Bold is synthesised only for a face of medium weight or lighter; a demibold one (180) is
    // drawn as it is.
    match.Embolden = bold && best->Weight <= WeightMedium;
    // Only an upright face is sheared: an oblique one (110) already serves as italic.
    if (italic && best->Slant == SlantRoman) {
        match.Oblique = true;
        match.Matrix.Xy = ObliqueShear;
    }
    return match;
}

} // namespace gdf::text::engine
