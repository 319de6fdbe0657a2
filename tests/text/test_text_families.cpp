#include "TextTestSupport.h"

#include "codepage/Ascii.h"
#include "text/FontFamilies.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace gdf::text;

// The face list names every face by its legacy family, and a listed name draws that face,
// with bold and italic applied to it.

namespace {

const std::string Sample = "Hamburgefonstiv";

Picture Sampled(const std::string& family, TFontStyles style = {}) {
    return Drawn(FontOf(family, 40, style), Sample, 420, 50);
}

bool Listed(const std::string& name) {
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

void CheckOwnFace(const OwnFaceRow& row) {
    const Picture face = Sampled(row.name);
    const Picture family = Sampled(row.regular);
    ASSERT_NE(face, family);
    ASSERT_NE(face, Sampled("No Such Family 7")); // not the substitute either
    const int ink = InkPixels(face);
    const int regularInk = InkPixels(family);
    ASSERT_TRUE(row.inkOrder > 0 ? ink > regularInk : ink < regularInk)
        << ink << " against " << regularInk;
}

struct StyleRow {
    const char* label;
    const char* name;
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
    const TFontStyles styles =
        TFontStyles().Set(TFontStyle::fsBold, style & 1).Set(TFontStyle::fsItalic, style & 2);
    const Picture plain = Sampled(name);
    const Picture styled = Sampled(name, styles);
    ASSERT_NE(styled, plain);
    if (style & 1) {
        ASSERT_TRUE(InkPixels(styled) > InkPixels(plain));
    }
    const std::string family = name.starts_with("DejaVu") ? "DejaVu Sans" : "Cantarell";
    ASSERT_NE(styled, Sampled(family, styles));
    // Italic leans: near the top, the ink of an "l" starts further right than upright.
    if (style & 2) {
        const Picture upright =
            Drawn(FontOf(name, 40, TFontStyles(styles).Exclude(TFontStyle::fsItalic)), "l", 40, 50);
        const Picture leaning = Drawn(FontOf(name, 40, styles), "l", 40, 50);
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
        SCOPED_TRACE(row.label);
        CheckStyles(row);
    }
}
