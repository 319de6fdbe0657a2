#include "text/TBitmap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

using namespace gdf::text;

namespace {

constexpr uint8_t Fill = 99;

// A source row of runs whose lengths fall on both sides of every step the run search may read
// in (8, 16 and 64 bytes), of the background, of ink and of other greys, among them runs of the
// row's first value after other runs.
std::vector<uint8_t> RunsRow() {
    const int lengths[] = {1, 7, 8, 9, 15, 16, 17, 63, 64, 65, 66, 127, 128, 129, 2, 3, 31, 33};
    const uint8_t values[] = {255, 0, 255, 17, 0, 255, 200, 0};
    std::vector<uint8_t> row;
    size_t value = 0;
    for (int length : lengths) {
        row.insert(row.end(), size_t(length), values[value++ % std::size(values)]);
    }
    return row;
}

// The row sampled as StretchDraw promises, by a plain division per column: destination
// column x of [left, right) takes source column floor((x - left) * source width / width).
std::vector<uint8_t> Sampled(const std::vector<uint8_t>& row, int left, int right, int width) {
    std::vector<uint8_t> line(size_t(width), Fill);
    for (int x = std::max(left, 0); x < std::min(right, width); ++x) {
        line[size_t(x)] = row[size_t((long long)(x - left) * int(row.size()) / (right - left))];
    }
    return line;
}

} // namespace

// Every width from a squeeze of 16 to one (beyond it columns are sampled one by one) to a
// stretch of two, and the row at every offset of a 16-byte step in memory, so that each run
// starts and ends at every alignment the search reads at.
TEST(RunSampling, GreyRowsSampledRunByRunAreSampledColumnByColumn) {
    const std::vector<uint8_t> row = RunsRow();
    const int sourceWidth = int(row.size());
    const int destinationWidth = 2 * sourceWidth + 20;
    for (int offset = 0; offset < 16; ++offset) {
        std::vector<uint8_t> memory(size_t(offset) + row.size());
        std::copy(row.begin(), row.end(), memory.begin() + offset);
        const TPixels source{memory.data() + offset, sourceWidth, 1, ptrdiff_t(row.size()),
                             TPixelFormat::pf8bit};
        for (int width = sourceWidth / 16 + 1; width <= 2 * sourceWidth; width += 7) {
            for (int left : {0, 5, -3}) {
                SCOPED_TRACE("offset " + std::to_string(offset) + ", width " +
                             std::to_string(width) + ", left " + std::to_string(left));
                TBitmap bitmap(TPixelFormat::pf8bit);
                bitmap.SetSize(destinationWidth, 1);
                bitmap.Canvas().Brush.Color = RGBColor(Fill, Fill, Fill);
                bitmap.Canvas().FillRect(bitmap.Canvas().ClipRect());
                bitmap.Canvas().StretchDraw(MakeRect(left, 0, left + width, 1), source);
                const std::vector<uint8_t> drawn(bitmap.ScanLine(0),
                                                 bitmap.ScanLine(0) + destinationWidth);
                ASSERT_EQ(drawn, Sampled(row, left, left + width, destinationWidth));
            }
        }
    }
}
