#include "SpareFont.h"
#include "TestStrings.h"
#include "TextTestSupport.h"
#include "gdfont/GdFontCodes.h"

#include "codepage/Ascii.h"
#include "text/FontFamilies.h"
#include "text/TBitmap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include <unistd.h>

using namespace gdf::gdfont;
using namespace gdf::text;

namespace {

// Draws every code, plain and then bold italic. The message of the error that stopped it, or
// empty when everything was drawn; ink is then the number of pixels drawn.
std::string DrawAll(const std::string& family, int& ink) {
    TBitmap bitmap;
    bitmap.SetSize(400, 60);
    try {
        bitmap.Canvas().Font = FontOf(family, 30);
        bitmap.Canvas().TextOut(0, 0, AllCodes());
        bitmap.Canvas().Font.Style = TFontStyle::fsBold | TFontStyle::fsItalic;
        bitmap.Canvas().TextOut(0, 30, AllCodes());
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    ink = InkPixels(PictureOf(bitmap));
    return {};
}

// Whether a comes before b, letters compared without their case.
bool BeforeIgnoringCase(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return static_cast<unsigned char>(gdf::codepage::LowerAscii(x)) <
               static_cast<unsigned char>(gdf::codepage::LowerAscii(y));
    });
}

struct PatternRow {
    const char* name;
    const char* parsedFamily;
    TFontStyles parsedStyle;
};

const PatternRow PatternRows[] = {
    {"DejaVu Serif:weight=200", "DejaVu Serif", {}},
    {"DejaVu Serif:bold", "DejaVu Serif", TFontStyle::fsBold},
    {"Liberation Mono:file=/etc/passwd", "Liberation Mono", {}},
};

struct CutRow {
    const char* name;
    int length;
    std::string error; // %1 the font file; empty: everything is drawn
};

std::vector<CutRow> CutRows() {
    const std::string unreadable =
        "Cannot use the font \"Gdf Spare\". The font file \"%1\" cannot be read: ";
    return {
        {"empty", 0, unreadable + "unknown file format"},
        {"header only", 12, unreadable + "unknown file format"},
        {"into the tables", 300, unreadable + "horizontal metrics (hmtx) table missing"},
        {"last bytes missing, of the post table", -40,
         "Cannot use the font \"Gdf Spare\". The font file \"%1\" is damaged: its table "
         "'post' reaches past the end of the file (invalid stream read)."},
    };
}

// fontconfig saw the whole file; the file on disk is cut short afterwards, as a
// half-written download or a package upgrade would leave it.
void CheckCutShortAfterListing(const CutRow& row) {
    const SpareFont spare;
    ASSERT_TRUE(spare.Added());
    ASSERT_EQ(ResolvedFamily("Gdf Spare"), std::string("Gdf Spare"));
    const std::string original = ReadFile(spare.Path());
    const size_t length = row.length >= 0 ? size_t(row.length) : original.size() + row.length;
    ASSERT_EQ(truncate(spare.Path().c_str(), off_t(length)), 0);
    ClearFontCaches();
    int ink = 0;
    ASSERT_EQ(DrawAll("Gdf Spare", ink), ReplaceAll(row.error, "%1", spare.Path()));
    ASSERT_TRUE(!row.error.empty() || ink > 0);
}

struct OpenCutRow {
    const char* name;
    int length;
};

const OpenCutRow OpenCutRows[] = {
    {"to nothing", 0},
    {"into its glyph data", 400},
};

// The face is open and has drawn "A"; then its file is cut short in place, as a package
// upgrade that rewrites it does. Read from a memory mapping, the next glyph would be a bus
// error (SIGBUS) that ends the program; read as the text layer reads, it is the damaged-face
// error.
void CheckCutShortWhileOpen(const OpenCutRow& row) {
    const SpareFont spare;
    ASSERT_TRUE(spare.Added());
    TBitmap bitmap;
    bitmap.SetSize(200, 40);
    bitmap.Canvas().Font = FontOf("Gdf Spare", 30);
    bitmap.Canvas().TextOut(0, 0, "A");
    ASSERT_TRUE(InkPixels(PictureOf(bitmap)) > 0);

    ASSERT_EQ(truncate(spare.Path().c_str(), row.length), 0);
    try {
        bitmap.Canvas().TextOut(0, 0, "BCDEFGH");
        FAIL() << "the glyphs were drawn from a file cut short";
    } catch (const std::runtime_error& error) {
        ASSERT_EQ(std::string(error.what()), "Cannot use the font \"Gdf Spare\". The font file \"" +
                                                 spare.Path() +
                                                 "\" is damaged: invalid stream operation (glyph "
                                                 "2).");
    }
}

} // namespace

TEST(TextBadFonts, FamiliesAreSortedAndUnique) {
    const std::vector<FontFamily> families = FontFamilies();
    ASSERT_TRUE(families.size() >= 8);
    for (size_t i = 1; i < families.size(); ++i) {
        ASSERT_TRUE(BeforeIgnoringCase(families[i - 1].Name, families[i].Name)) << families[i].Name;
    }
    auto find = [&](const std::string& name) {
        return std::find_if(families.begin(), families.end(),
                            [&](const FontFamily& f) { return f.Name == name; });
    };
    ASSERT_TRUE(find("DejaVu Sans") != families.end());
    ASSERT_TRUE(find("DejaVu Sans")->Scalable);
    ASSERT_TRUE(find("Liberation Serif") != families.end());
    ASSERT_TRUE(find("Gdf Truncated") != families.end());
    ASSERT_FALSE(InstalledFontsChanged());
}

TEST(TextBadFonts, UnknownFamilyFallsBack) {
    const std::string substitute = ResolvedFamily("No Such Family 7");
    ASSERT_EQ(substitute, "DejaVu Sans");
    const Picture drawn = Drawn(FontOf("No Such Family 7", 30), "Ag");
    ASSERT_TRUE(InkPixels(drawn) > 50);
    ASSERT_EQ(drawn, Drawn(FontOf(substitute, 30), "Ag"));
}

// Parsed as a pattern the name would pick its family; taken literally it is an
// unknown family and falls back like any other.
TEST(TextBadFonts, PatternSyntaxIsALiteralName) {
    for (const PatternRow& row : PatternRows) {
        SCOPED_TRACE(row.name);
        const Picture drawn = Drawn(FontOf(row.name, 30), "Ag");
        EXPECT_EQ(drawn, Drawn(FontOf("No Such Family 7", 30), "Ag"));
        EXPECT_NE(drawn, Drawn(FontOf(row.parsedFamily, 30, row.parsedStyle), "Ag"));
    }
}

// It opens, but its glyph table runs past the end of the file: drawing stops with the error.
TEST(TextBadFonts, TruncatedFontInTheFolderDoesNotCrash) {
    int ink = 0;
    ASSERT_EQ(DrawAll("Gdf Truncated", ink),
              "Cannot use the font \"Gdf Truncated\". The font file \"" +
                  std::string(GDF_TEST_FONT_DIR) +
                  "/GdfTruncated.ttf\" is damaged: its table 'glyf' reaches past the end of the "
                  "file (invalid stream read).");
}

// Its glyph data is cut off; FreeType would draw every glyph empty, a white font.
TEST(TextBadFonts, TruncatedFontIsAnErrorNamingItsFile) {
    TBitmap bitmap;
    bitmap.SetSize(100, 40);
    bitmap.Canvas().Font = FontOf("Gdf Truncated", 30);
    try {
        bitmap.Canvas().TextOut(0, 0, "ABC");
        FAIL() << "the truncated font drew";
    } catch (const std::runtime_error& error) {
        const std::string message = error.what();
        ASSERT_TRUE(message.starts_with("Cannot use the font \"Gdf Truncated\". The font file \"" +
                                        std::string(GDF_TEST_FONT_DIR) +
                                        "/GdfTruncated.ttf\" is damaged"))
            << message;
        ASSERT_TRUE(Contains(message, "'glyf'")) << message;
    }
}

TEST(TextBadFonts, FontCutShortAfterListingDoesNotCrash) {
    for (const CutRow& row : CutRows()) {
        SCOPED_TRACE(row.name);
        CheckCutShortAfterListing(row);
    }
}

TEST(TextBadFonts, FontCutShortWhileOpenIsTheDamagedFaceError) {
    for (const OpenCutRow& row : OpenCutRows) {
        SCOPED_TRACE(row.name);
        CheckCutShortWhileOpen(row);
    }
}
