/*
 * Writes a font file for each row, has PHP draw the row's text with it, and compares PHP's picture
 * pixel by pixel with the cells GdFont reads from the same file. The row's name goes into the
 * trace, so a failure tells which font it came from.
 */
#include "FileFixtures.h"
#include "GeneratorTestSupport.h"
#include "PhpGd.h"

#include "generator/core/FontFileGeneration.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace gdf::gdfont;
using namespace gdf::text;
using namespace gdf::generator;

// The file's real reader: PHP's GD extension loads it and draws with it.

namespace {

struct PhpRow {
    const char* name;
    TFont font;
    std::string text;
};

std::vector<PhpRow> PhpRows() {
    return {
        {"Western", FontOf("DejaVu Sans", -16, {}, ANSI_CHARSET), "Ag \x80\xE9\xFF"},
        {"Cyrillic, bold italic",
         FontOf("Liberation Serif", -20, TFontStyle::fsBold | TFontStyle::fsItalic,
                RUSSIAN_CHARSET),
         "\xC0\xE6!~\x20\xFF"},
    };
}

void CheckPhp(const PhpRow& row) {
    const std::string& text = row.text;
    TemporaryFolder dir;
    const std::string file = dir.FilePath("font.gdf");
    const TCellSize cell = GenerateFontFile(file, row.font, AllCodes());

    const PhpFont loaded = PhpLoadFont(file);
    ASSERT_TRUE(loaded.loaded) << "imageloadfont() did not take the file";
    ASSERT_EQ(loaded.w, cell.Width);
    ASSERT_EQ(loaded.h, cell.Height);
    const std::vector<std::string> rows =
        InkRows(PhpImageString(file, text, int(text.size()) * loaded.w, loaded.h));

    const GdFont gdf = GdFont::Load(file);
    for (int y = 0; y < cell.Height; ++y) {
        std::string expected;
        for (char c : text) {
            for (int x = 0; x < cell.Width; ++x) {
                // Cell 0 holds code 32. The cast comes first because char may be signed: \xE9 is
                // then 233 and gives cell 201, not a negative index.
                expected += gdf.Pixel(uint8_t(c) - 32, x, y) ? '1' : '0';
            }
        }
        // A row that PHP's picture lacks compares as an empty string, so a short picture fails
        // instead of being read past its end.
        ASSERT_EQ(size_t(y) < rows.size() ? rows[size_t(y)] : std::string(), expected)
            << "row " << y;
    }
    // Two blank pictures would match, so some ink is required too.
    int ink = 0;
    for (const std::string& inkRow : rows) {
        ink += int(std::count(inkRow.begin(), inkRow.end(), '1'));
    }
    ASSERT_TRUE(ink > 0);
}

} // namespace

TEST(GeneratorPhp, PhpLoadsTheFileAndDrawsItsCells) {
    for (const PhpRow& row : PhpRows()) {
        SCOPED_TRACE(row.name);
        CheckPhp(row);
    }
}
