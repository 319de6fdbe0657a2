/*
 * Checks which face a font name leads to, in two ways. The first half draws sample text and
 * compares pictures and ink counts, so it sees the result of listing, matching and synthesis
 * together. The second half asks ChooseFace directly and compares the file, matrix and synthesis
 * flags with expected rows, then hands the chosen face to RepertoireOf to check its characters and
 * languages. Both halves are driven by tables, and their expectations depend on the fonts
 * installed for the tests.
 */
#include "TestRows.h"
#include "TextTestSupport.h"

#include "codepage/Ascii.h"
#include "text/FaceChoice.h"
#include "text/FaceRepertoire.h"
#include "text/FontFamilies.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

using namespace gdf::text;

// The face list names every face by its legacy family, and a listed name draws that face,
// with bold and italic applied to it.

namespace {

const std::string Sample = "Hamburgefonstiv";

// Text, height and the drawing arguments are fixed, so two results differ only through the family
// or style asked for. That is what lets the checks below compare whole pictures.
Picture Sampled(const std::string& family, TFontStyles style = {}) {
    return Drawn(FontOf(family, 40, style), Sample, 420, 50);
}

bool Listed(const std::string& name) {
    // Held in a local so that both iterators passed to any_of belong to the same vector.
    const std::vector<FontFamily> families = FontFamilies();
    return std::any_of(families.begin(), families.end(),
                       [&](const FontFamily& family) { return family.Name == name; });
}

std::string Upper(std::string text) {
    for (char& c : text) {
        c = gdf::codepage::UpperAscii(c);
    }
    return text;
}

// Spelling and case matter here: each entry is compared exactly with the list, and is also the
// answer expected when its upper-case form is resolved.
const char* const ListedNames[] = {"DejaVu Sans",
                                   "DejaVu Sans Condensed",
                                   "DejaVu Sans Light",
                                   "Cantarell",
                                   "Cantarell Light",
                                   "Cantarell Thin",
                                   "Cantarell Extra Bold",
                                   "Fixed",
                                   "Terminus",
                                   "Wingdings"};

struct OwnFaceRow {
    const char* name;
    const char* regular;
    int inkOrder; // -1: less ink than the regular face, 1: more
};

const OwnFaceRow OwnFaceRows[] = {
    {"DejaVu Sans Condensed", "DejaVu Sans", -1}, {"DejaVu Sans Light", "DejaVu Sans", -1},
    {"Cantarell Light", "Cantarell", -1},         {"Cantarell Thin", "Cantarell", -1},
    {"Cantarell Extra Bold", "Cantarell", 1},
};

// The ASSERT macros return from this helper only, so the calling loop still goes on to the next
// row after a failure.
void CheckOwnFace(const OwnFaceRow& row) {
    const Picture face = Sampled(row.name);
    const Picture family = Sampled(row.regular);
    ASSERT_NE(face, family);
    // The unknown name draws DejaVu Sans, so for the Cantarell rows this rules out a second wrong
    // face besides plain Cantarell.
    ASSERT_NE(face, Sampled("No Such Family 7")); // not the substitute either
    const int ink = InkPixels(face);
    const int regularInk = InkPixels(family);
    // Equal ink fails in both directions, since each branch compares strictly.
    ASSERT_TRUE(row.inkOrder > 0 ? ink > regularInk : ink < regularInk)
        << ink << " against " << regularInk;
}

struct StyleRow {
    const char* label;
    const char* name;
    // A bit set: 1 is bold, 2 is italic, 3 is both.
    int style;
};

// A real bold face of the name, and bold and oblique synthesised from the one face.
const StyleRow StyleRows[] = {
    {"DejaVu Sans Condensed, bold", "DejaVu Sans Condensed", 1},
    {"Cantarell Light, bold", "Cantarell Light", 1},
    {"Cantarell Light, italic", "Cantarell Light", 2},
    {"Cantarell Thin, bold italic", "Cantarell Thin", 3},
};

// Styled, the face stays the one of its name: bold has more ink than it, and neither differs
// from the plain face of the name as much as the family's own styled face does.
void CheckStyles(const StyleRow& row) {
    const std::string name = row.name;
    const int style = row.style;
    // Each masked bit becomes a flag: style 3 gives 1 and 2, both non-zero, so bold and italic are
    // set; style 2 gives 0 and 2, so italic alone.
    const TFontStyles styles =
        TFontStyles().Set(TFontStyle::fsBold, style & 1).Set(TFontStyle::fsItalic, style & 2);
    const Picture plain = Sampled(name);
    const Picture styled = Sampled(name, styles);
    ASSERT_NE(styled, plain);
    if (style & 1) {
        ASSERT_TRUE(InkPixels(styled) > InkPixels(plain));
    }
    const std::string family = name.starts_with("DejaVu") ? "DejaVu Sans" : "Cantarell";
    // The family is drawn with the same styles, so a difference here comes from the face and not
    // from the bold or slant applied to it.
    ASSERT_NE(styled, Sampled(family, styles));
    // Italic leans: near the top, the ink of an "l" starts further right than upright.
    if (style & 2) {
        // Only italic is taken away. For style 3 the comparison is therefore bold italic against
        // bold, and the extra width of bold cannot pass for a lean.
        const Picture upright =
            Drawn(FontOf(name, 40, TFontStyles(styles).Exclude(TFontStyle::fsItalic)), "l", 40, 50);
        const Picture leaning = Drawn(FontOf(name, 40, styles), "l", 40, 50);
        // Scans one row from the left and gives the first column that isn't white, ignoring the
        // pixel's top byte. A blank row gives -1, so a leaning picture without ink there fails the
        // comparison below.
        auto firstInkColumn = [](const Picture& image, int row) {
            for (int x = 0; x < image.Width; ++x) {
                if ((image.Pixel(x, row) & 0xFFFFFF) != 0xFFFFFF) {
                    return x;
                }
            }
            return -1;
        };
        ASSERT_TRUE(firstInkColumn(leaning, 12) > firstInkColumn(upright, 12));
    }
}

} // namespace

TEST(TextFamilies, LegacyFamiliesAreListed) {
    for (const char* name : ListedNames) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(Listed(name));
        // Resolving must ignore case yet return the listed spelling: "DEJAVU SANS LIGHT" has to
        // come back as "DejaVu Sans Light".
        EXPECT_EQ(ResolvedFamily(Upper(name)), name);
    }
}

TEST(TextFamilies, ListedNameDrawsItsOwnFace) {
    for (const OwnFaceRow& row : OwnFaceRows) {
        SCOPED_TRACE(row.name);
        CheckOwnFace(row);
    }
}

TEST(TextFamilies, StylesApplyToTheListedFace) {
    for (const StyleRow& row : StyleRows) {
        // The label is traced because two rows share the name "Cantarell Light".
        SCOPED_TRACE(row.label);
        CheckStyles(row);
    }
}

namespace {

struct ChoiceRow {
    const char* name;
    std::string family;
    bool bold;
    bool italic;
    // Decides between bitmap strikes: for "Fixed", 13 picks 6x13, while 30 picks 9x15 drawn at
    // twice its 15. The outline rows pass 0.
    int height;
    std::string drawnFamily; // as fontconfig's own fc-match names it, or the listed name
    std::string file;        // the face's file in the tests' font folder
    bool embolden;
    FaceMatrix matrix; // upright, or the 0.2 shear of fontconfig's synthetic oblique
};

// GoogleTest prints a parameter through this operator in its messages; without it a row would
// appear as raw bytes.
std::ostream& operator<<(std::ostream& out, const ChoiceRow& row) {
    return out << row.name;
}

const FaceMatrix Upright;
// The entries are 16.16 fixed point: 0x10000 is 1, and 0x3333 is 13107 / 65536, just under 0.2.
const FaceMatrix Slanted{0x10000, 0x3333, 0, 0x10000};

const ChoiceRow ChoiceRows[] = {
    {"a listed name", "DejaVu Sans", false, false, 0, "DejaVu Sans", "DejaVuSans.ttf", false,
     Upright},
    {"a listed name in other cases and spacing", "DEJAVU SANSCONDENSED", false, false, 0,
     "DejaVu Sans Condensed", "DejaVuSansCondensed.ttf", false, Upright},
    {"a bold face of the name", "DejaVu Sans", true, false, 0, "DejaVu Sans", "DejaVuSans-Bold.ttf",
     false, Upright},
    {"bold synthesised", "Cantarell Light", true, false, 0, "Cantarell Light",
     "Cantarell-Light.otf", true, Upright},
    {"italic synthesised", "Cantarell Light", false, true, 0, "Cantarell Light",
     "Cantarell-Light.otf", false, Slanted},
    {"a bitmap strike of the height", "Fixed", false, false, 13, "Fixed", "6x13.pcf.gz", false,
     Upright},
    {"a bitmap strike doubled", "Fixed", false, false, 30, "Fixed", "9x15.pcf.gz", false, Upright},
    {"the bold strike", "Fixed", true, false, 13, "Fixed", "6x13B.pcf.gz", false, Upright},
    {"a name fontconfig gives a metric twin", "Arial", false, false, 0, "Liberation Sans",
     "LiberationSans-Regular.ttf", false, Upright},
    {"a name no face has", "No Such Family 7", false, false, 0, "DejaVu Sans", "DejaVuSans.ttf",
     false, Upright},
};

class FaceChoice : public testing::TestWithParam<ChoiceRow> {};

// The one answer to which face draws a name, with the family it draws as.
TEST_P(FaceChoice, ListedFaceElseTheSubstitute) {
    const ChoiceRow& row = GetParam();
    const std::optional<ChosenFace> chosen =
        ChooseFace(row.family, row.bold, row.italic, row.height);
    // Must stay fatal, because the lines below dereference the optional.
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->Family, row.drawnFamily);
    EXPECT_EQ(chosen->Face.File, GDF_TEST_FONT_DIR "/" + row.file);
    EXPECT_EQ(chosen->Face.Index, 0);
    EXPECT_EQ(chosen->Face.Embolden, row.embolden);
    // The expected flag is derived from the matrix, so a row states its slant once and flag and
    // matrix have to agree.
    EXPECT_EQ(chosen->Face.Oblique, row.matrix != Upright);
    EXPECT_TRUE(chosen->Face.Matrix == row.matrix);
}

INSTANTIATE_TEST_SUITE_P(, FaceChoice, testing::ValuesIn(ChoiceRows), RowName());

struct RepertoireRow {
    const char* name;
    std::string family;
    char32_t character;
    bool hasCharacter;
    std::string language;
    bool hasLanguage;
    bool symbol;
};

std::ostream& operator<<(std::ostream& out, const RepertoireRow& row) {
    return out << row.name;
}

// What fc-query says of the tests' faces.
const RepertoireRow RepertoireRows[] = {
    {"a letter and a language the face has", "DejaVu Sans", U'\u0416', true, "ru", true, false},
    {"a language in territories only", "DejaVu Sans", U'A', true, "az", true, false},
    {"a letter and a language it lacks", "DejaVu Sans", U'\u4E00', false, "ja", false, false},
    {"a language another face of the list has", "Liberation Serif", U'\u05D0', false, "he", false,
     false},
    {"the substitute's", "No Such Family 7", U'\u0416', true, "he", true, false},
    {"a symbol face", "Gdf Symbol", U'a', false, "en", false, true},
};

class FaceRepertoireOf : public testing::TestWithParam<RepertoireRow> {};

// The repertoire must be that of the chosen face alone. "No Such Family 7" falls to DejaVu Sans
// and so has Hebrew, while Liberation Serif answers no although another listed face has it.
TEST_P(FaceRepertoireOf, ChosenFaceAsTheListReadIt) {
    const RepertoireRow& row = GetParam();
    const std::optional<ChosenFace> chosen = ChooseFace(row.family, false, false, 0);
    ASSERT_TRUE(chosen);
    const std::optional<FaceRepertoire> face = RepertoireOf(chosen->Face);
    ASSERT_TRUE(face);
    EXPECT_EQ(face->HasCharacter(row.character), row.hasCharacter);
    EXPECT_EQ(face->HasLanguage(row.language), row.hasLanguage);
    EXPECT_EQ(face->Symbol(), row.symbol);
}

INSTANTIATE_TEST_SUITE_P(, FaceRepertoireOf, testing::ValuesIn(RepertoireRows), RowName());

// The match is filled in by hand with a file these tests never add to the list. The path alone is
// not enough: the answer is an empty optional.
TEST(FaceRepertoire, NoneForAFaceNotListed) {
    MatchResult face;
    face.File = GDF_SOURCE_DIR "/tests/fonts/spare/GdfSpare.ttf";
    EXPECT_FALSE(RepertoireOf(face));
}

} // namespace
