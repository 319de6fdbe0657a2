/*
 * Checks how cells become bytes and how the font file is laid out. One test converts small bitmaps
 * directly; the other renders a whole set of cells, writes it and reads it back, then repaints the
 * same cells with a known pattern and overwrites the file, so that order and position can be
 * checked byte by byte.
 */
#include "FileFixtures.h"
#include "converter/core/CellFile.h"
#include "converter/core/CellSide.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace gdf::gdfont;
using namespace gdf::text;
using namespace gdf::converter;

namespace {

using Bytes = std::vector<uint8_t>;

struct CellRow {
    const char* name;
    int width;
    Bytes pixels; // rows top to bottom
    Bytes bytes;
};

// Only level 255 gives 0; even 254 gives 1.
const CellRow CellRows[] = {
    {"grey levels", 5, {255, 0, 128, 254, 1}, {0, 1, 1, 1, 1}},
    {"rows in order", 2, {0, 255, 255, 255, 255, 7}, {1, 0, 0, 0, 0, 1}},
    {"no pixels", 0, {}, {}},
};

struct FileRow {
    const char* name;
    std::string heightText;
    std::string widthText;
    std::string header;
    int64_t length;
};

// The header's last two numbers are width and height, low byte first: 28 and 48 in hex are 40 and
// 72. The length is 16 + 224 cells * width * height, so 16 + 224 * 12 * 24 = 64528. With height 0
// the header stands alone.
std::vector<FileRow> FileRows() {
    return {
        {"defaults", "24", "12", FromHex("e0000000 20000000 0c000000 18000000"), 64528},
        {"72 x 40", "72", "40", FromHex("e0000000 20000000 28000000 48000000"), 645136},
        {"height 256 is 0", "256", "12", FromHex("e0000000 20000000 0c000000 00000000"), 16},
    };
}

void CheckFile(const FileRow& row) {
    const int64_t length = row.length;
    CellSettings settings;
    settings.Face = "DejaVu Sans";
    settings.Height = ParseCellSide(row.heightText).value_or(0);
    settings.Width = ParseCellSide(row.widthText).value_or(0);
    TCellList cells = CreateCells();
    RenderCells(settings, cells);
    TemporaryFolder dir;
    const std::string path = dir.FilePath("font.gdf");
    WriteFontFile(cells, path);

    std::string bytes = ReadFile(path);
    ASSERT_EQ(int64_t(bytes.size()), length);
    ASSERT_EQ(bytes.substr(0, 16), row.header);
    const size_t cellBytes = size_t(length - 16) / CellCount;
    if (length > 16) {
        // No header in the table holds a byte 1, so any found here comes from a drawn cell.
        ASSERT_TRUE(std::count(bytes.begin(), bytes.end(), '\1') > 0);
        ASSERT_EQ(bytes.substr(16, cellBytes), std::string(cellBytes, '\0')); // the space
    }

    // Cells told apart by their contents: cell k is white but for pixel number k, of grey
    // level k, so a cell out of order or a pixel out of place shows in the file.
    for (int k = 0; k < CellCount; ++k) {
        for (int y = 0; y < settings.Height; ++y) {
            for (int x = 0; x < settings.Width; ++x) {
                const int level = y * settings.Width + x == k ? k : 255;
                cells[size_t(k)]->Canvas().SetPixel(x, y, RGBColor(level, level, level));
            }
        }
    }
    // Writing to the same path must replace the old file; appended data would show in the length
    // check.
    WriteFontFile(cells, path);
    std::string expected = row.header;
    for (size_t k = 0; k < size_t(CellCount); ++k) {
        std::string cell(cellBytes, '\0');
        // Cell k has its single mark at byte k. Cells of 288 or 2880 bytes have room for all 224
        // positions; at height 0 there are no bytes to mark.
        if (k < cellBytes) {
            cell[k] = 1;
        }
        expected += cell;
    }
    bytes = ReadFile(path);
    ASSERT_EQ(int64_t(bytes.size()), length);
    for (size_t at = 16; at < size_t(length); ++at) {
        if (bytes[at] != expected[at]) {
            // Without cells the loop does not run, so cellBytes is not 0 in these divisions.
            FAIL() << "cell " << (at - 16) / cellBytes << ", pixel " << (at - 16) % cellBytes;
        }
    }
    ASSERT_EQ(bytes.substr(0, 16), row.header);
}

} // namespace

TEST(CellFile, CellToBytesMarksEveryNonWhitePixel) {
    for (const CellRow& row : CellRows) {
        SCOPED_TRACE(row.name);
        TBitmap cell(TPixelFormat::pf8bit);
        // The height follows from the pixel count, 6 / 2 = 3 rows; width 0 cannot be divided by,
        // so that bitmap gets 3 empty rows.
        const int height = row.width ? int(row.pixels.size()) / row.width : 3;
        cell.SetSize(row.width, height);
        for (size_t i = 0; i < row.pixels.size(); ++i) {
            cell.Canvas().SetPixel(int(i) % row.width, int(i) / row.width,
                                   RGBColor(row.pixels[i], row.pixels[i], row.pixels[i]));
        }
        EXPECT_EQ(CellToBytes(cell), row.bytes);
    }
}

TEST(CellFile, FileHoldsHeaderAndEveryCell) {
    for (const FileRow& row : FileRows()) {
        // A fatal check leaves CheckFile only, so the later rows still run, and the trace names
        // the row that failed.
        SCOPED_TRACE(row.name);
        CheckFile(row);
    }
}
