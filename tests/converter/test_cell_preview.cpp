#include "BitmapPictures.h"
#include "converter/core/CellPreview.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

using namespace gdf::gdfont;
using namespace gdf::text;
using namespace gdf::converter;

namespace {

struct Size {
    int width;
    int height;
};

struct Point {
    int x;
    int y;
    friend bool operator==(const Point&, const Point&) = default;
    friend std::ostream& operator<<(std::ostream& out, const Point& at) {
        return out << '(' << at.x << ", " << at.y << ')';
    }
};

// The preview as a picture of the display's format.
Picture PaintedPreview(const TCellList& cells, std::string_view text, Size size) {
    TBitmap preview(TPixelFormat::pf32bit);
    PaintPreview(preview, cells, text, size.width, size.height);
    return PictureOf(preview);
}

// Cells filled with their own index as grey value, so that a picture tells which cell went
// where: cell k is grey k, and white (255) is the background.
TCellList NumberedCells(int width, int height) {
    TCellList cells = CreateCells();
    for (size_t k = 0; k < cells.size(); ++k) {
        TBitmap& cell = *cells[k];
        // The size has to be set before the fill, since ClipRect covers the bitmap as it is at
        // that moment.
        cell.SetSize(width, height);
        cell.Canvas().Brush.Color = RGBColor(uint8_t(k), uint8_t(k), uint8_t(k));
        cell.Canvas().FillRect(cell.Canvas().ClipRect());
    }
    return cells;
}

// The grey of a pixel, weighted as the eye sees the channels (qGray's rule).
int Gray(uint32_t pixel) {
    return int(((pixel >> 16 & 0xFF) * 11 + (pixel >> 8 & 0xFF) * 16 + (pixel & 0xFF) * 5) / 32);
}

using Placements = std::map<int, std::vector<Point>>; // grey value -> top-left corners

// Where each cell was drawn: the pixels whose left and upper neighbours are not of their
// own value, in reading order.
Placements Read(const Picture& picture) {
    Placements found;
    for (int y = 0; y < picture.Height; ++y) {
        for (int x = 0; x < picture.Width; ++x) {
            const int value = Gray(picture.Pixel(x, y));
            if (value == 255) {
                continue;
            }
            const bool left = x > 0 && Gray(picture.Pixel(x - 1, y)) == value;
            const bool above = y > 0 && Gray(picture.Pixel(x, y - 1)) == value;
            if (!left && !above) {
                found[value].push_back(Point{x, y});
            }
        }
    }
    return found;
}

struct RowsRow {
    const char* name;
    Size preview;
    Size cell;
    std::string text;
    int perRow; // cells a row holds
    int textTop;
};

std::vector<RowsRow> RowsRows() {
    const Size design{742, 222};
    const Size cell{12, 24};
    std::string repeated;
    for (int i = 0; i < 150; ++i) {
        repeated += "AB";
    }
    // clang-format off
    return {
        {"742 wide", {742, 300}, cell, "A", 60, 155},
        {"700 wide", {700, 300}, cell, "A", 56, 184},
        {"x reaching W - 20 exactly", {750, 300}, cell, "A", 61, 155},
        {"empty text", design, cell, "", 60, 155},
        {"tab and code 255", design, cell, "A\tB\xFF", 60, 155},
        {"control codes", design, cell, std::string("\x01" "A\x1F" "B", 4), 60, 155},
        {"300 characters", design, cell, repeated, 60, 155},
        {"cells wider than W - 30", {100, 1400}, {80, 1}, "AB", 1, 1366},
        {"zero width", design, {0, 24}, "AB", 0, 0},
        {"zero height", design, {12, 0}, "AB", 0, 0},
    };
    // clang-format on
}

void CheckRows(const RowsRow& row) {
    const Size preview = row.preview, cell = row.cell;
    const int perRow = row.perRow;
    const Picture picture =
        PaintedPreview(NumberedCells(cell.width, cell.height), row.text, preview);
    ASSERT_EQ(picture.Width, preview.width);
    ASSERT_EQ(picture.Height, preview.height);

    Placements expected;
    const auto place = [&](int value, int index, int top) {
        const Point at{10 + index % perRow * cell.width, top + index / perRow * (cell.height + 5)};
        if (at.x < preview.width && at.y < preview.height) {
            expected[value].push_back(at);
        }
    };
    if (perRow > 0) {
        for (int k = 0; k < CellCount; ++k) {
            place(k, k, 10);
        }
        for (size_t i = 0; i < row.text.size(); ++i) {
            const int code = static_cast<unsigned char>(row.text[i]);
            place(code < 32 ? 0 : code - 32, int(i), row.textTop);
        }
    }
    for (auto& [value, corners] : expected) {
        std::sort(corners.begin(), corners.end(), [](const Point& a, const Point& b) {
            return a.y != b.y ? a.y < b.y : a.x < b.x;
        });
    }
    ASSERT_EQ(Read(picture), expected);

    // Every cell is drawn whole where it stands, up to the preview's edges.
    for (const auto& [value, corners] : expected) {
        for (const Point& at : corners) {
            const int right = std::min(at.x + cell.width, preview.width) - 1;
            const int bottom = std::min(at.y + cell.height, preview.height) - 1;
            ASSERT_EQ(Gray(picture.Pixel(right, bottom)), value) << "the cell at " << at;
        }
    }
}

} // namespace

TEST(CellPreview, CellsAndTextStandInRows) {
    for (const RowsRow& row : RowsRows()) {
        SCOPED_TRACE(row.name);
        CheckRows(row);
    }
}
