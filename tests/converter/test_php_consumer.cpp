/*
 * Saves rendered cells as a font file, lets PHP load it and draw a text with it, and compares the
 * result with the cells pixel by pixel. Each row goes through RenderCells, WriteFontFile,
 * PhpLoadFont and PhpImageString in that order, and the same cell list serves as both the source
 * of the file and the expectation.
 */
#include "FileFixtures.h"
#include "PhpGd.h"
#include "converter/core/CellFile.h"
#include "converter/core/CellSide.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace gdf::gdfont;
using namespace gdf::text;
using namespace gdf::converter;

// PHP's own reading and drawing of a saved file: imageloadfont(), the font's size, and the
// pixels imagestring() draws.

namespace {

struct PhpRow {
    const char* name;
    std::string face;
    std::string heightText;
    std::string widthText;
    bool bold;
    bool underline;
    std::string text;
};

const PhpRow PhpRows[] = {
    {"defaults", "DejaVu Sans", "24", "12", false, false, "Hg@ ~!\xE9\xFF"},
    {"bold, underlined", "Liberation Serif", "16", "10", true, true, "Tavrel\x80\xA9"},
};

void CheckPhpDraws(const PhpRow& row) {
    const std::string& text = row.text;
    CellSettings settings;
    settings.Face = row.face;
    settings.Height = ParseCellSide(row.heightText).value_or(0);
    settings.Width = ParseCellSide(row.widthText).value_or(0);
    settings.Bold = row.bold;
    settings.Underline = row.underline;
    TCellList cells = CreateCells();
    RenderCells(settings, cells);

    // The folder has to outlive both PHP calls, since each of them is given the path of the file
    // in it.
    TemporaryFolder dir;
    const std::string font = dir.FilePath("font.gdf");
    WriteFontFile(cells, font);

    const PhpFont loaded = PhpLoadFont(font);
    ASSERT_TRUE(loaded.loaded) << "imageloadfont() did not take the file";
    ASSERT_EQ(loaded.w, settings.Width);
    ASSERT_EQ(loaded.h, settings.Height);
    const std::vector<std::string> rows =
        InkRows(PhpImageString(font, text, int(text.size()) * loaded.w, loaded.h));
    ASSERT_EQ(int(rows.size()), settings.Height);

    int ink = 0;
    for (int y = 0; y < settings.Height; ++y) {
        const std::string& inkRow = rows[size_t(y)];
        ASSERT_EQ(inkRow.size(), text.size() * size_t(settings.Width));
        for (size_t i = 0; i < text.size(); ++i) {
            // Plain char may be signed, so without the cast a byte such as 0xE9 would turn
            // negative and index outside the list.
            const TBitmap& cell = *cells[static_cast<unsigned char>(text[i]) - FirstCode];
            for (int x = 0; x < settings.Width; ++x) {
                const char expected = cell.ScanLine(y)[x] == 255 ? '0' : '1';
                ASSERT_EQ(inkRow[i * size_t(settings.Width) + size_t(x)], expected)
                    << "character " << i << ", pixel " << x << ", " << y;
                ink += expected == '1';
            }
        }
    }
    // Rules out a pass in which both sides are entirely background.
    ASSERT_TRUE(ink > 0);
}

} // namespace

TEST(PhpConsumer, PhpDrawsTheCells) {
    for (const PhpRow& row : PhpRows) {
        SCOPED_TRACE(row.name);
        CheckPhpDraws(row);
    }
}
