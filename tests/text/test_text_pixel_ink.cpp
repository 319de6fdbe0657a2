/*
 * Runs PixelInk on a table of small pictures and compares the ink it reports with a string of
 * digits written out by hand. For each table row the test packs the pixels into a byte buffer in
 * the row's format, describes that buffer as a TPixels and calls PixelInk on it. The output bytes
 * are then turned back into digits, so a failure shows as two strings that can be read side by
 * side. The rows cover both formats, row padding, and widths of 40 that leave eight pixels after a
 * block of 32.
 */
#include "text/PixelInk.h"

#include "TestRows.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

using namespace gdf::text;

namespace {

struct InkRow {
    const char* name;
    TPixelFormat format;
    int width;
    int height;
    int padding;                  // pixels past the width in each row, which are never ink
    std::vector<uint32_t> pixels; // row by row, the padding included
    std::string ink;              // '0' or '1' for each pixel within the width
};

std::ostream& operator<<(std::ostream& out, const InkRow& row) {
    return out << row.name;
}

constexpr uint32_t W = 0xFFFFFFFF; // white, opaque

// Forty pixels of white with ink at the given columns, and the bytes they give.
std::vector<uint32_t> WideRow(uint32_t white, uint32_t ink, std::initializer_list<int> at) {
    std::vector<uint32_t> pixels(40, white);
    for (int x : at) {
        pixels[size_t(x)] = ink;
    }
    return pixels;
}
std::string WideInk(std::initializer_list<int> at) {
    std::string ink(40, '0');
    for (int x : at) {
        ink[size_t(x)] = '1';
    }
    return ink;
}

// In the padding row each line is four bytes, three pixels and one of padding. The lines are
// 0,255,255 with 0 after them and 255,255,1 with 0 after them, so the ink is "100" then "001".
// Both padding bytes would count as ink if they were read.
const InkRow InkRows[] = {
    {"grey: white alone is no ink", TPixelFormat::pf8bit, 4, 1, 0, {255, 254, 0, 128}, "0111"},
    {"grey: the row's padding is not read",
     TPixelFormat::pf8bit,
     3,
     2,
     1,
     {0, 255, 255, 0, 255, 255, 1, 0},
     "100001"},
    {"grey: past a block of 32", TPixelFormat::pf8bit, 40, 1, 0, WideRow(255, 0, {0, 31, 32, 39}),
     WideInk({0, 31, 32, 39})},
    {"colour: white whatever its alpha, any other colour ink",
     TPixelFormat::pf32bit,
     6,
     1,
     0,
     {W, 0x00FFFFFF, 0xFFFFFFFE, 0xFFFEFFFF, 0xFFFFFEFF, 0xFF000000},
     "001111"},
    {"colour: past a block of 32", TPixelFormat::pf32bit, 40, 1, 0, WideRow(W, 0xFF7F7F7F, {1, 33}),
     WideInk({1, 33})},
    {"colour: two rows", TPixelFormat::pf32bit, 2, 2, 0, {W, 0, 0, W}, "0110"},
};

class PixelInkRule : public testing::TestWithParam<InkRow> {};

TEST_P(PixelInkRule, ZeroForWhiteOneForAnyOther) {
    const InkRow& row = GetParam();
    const int bytesPerPixel = row.format == TPixelFormat::pf8bit ? 1 : 4;
    const int stride = (row.width + row.padding) * bytesPerPixel;
    std::vector<uint8_t> buffer(size_t(stride) * size_t(row.height));
    // The copy below is bounded by the table's pixel count and not by the buffer's size, so a row
    // with too many pixels has to stop here.
    ASSERT_EQ(row.pixels.size(), size_t((row.width + row.padding) * row.height));
    for (size_t i = 0; i < row.pixels.size(); ++i) {
        if (bytesPerPixel == 1) {
            buffer[i] = uint8_t(row.pixels[i]);
        } else {
            std::memcpy(buffer.data() + 4 * i, &row.pixels[i], 4);
        }
    }
    const TPixels pixels{buffer.data(), row.width, row.height, stride, row.format};
    // One byte more than the picture's, which must stay as it was.
    std::vector<uint8_t> out(size_t(row.width) * size_t(row.height) + 1, 7);
    PixelInk(pixels, out.data());
    std::string ink;
    for (size_t i = 0; i + 1 < out.size(); ++i) {
        // A value other than 0 or 1 becomes '?', which no expected string holds. The loop stops
        // one byte early to leave out the guard byte.
        ink += out[i] == 0 ? '0' : out[i] == 1 ? '1' : '?';
    }
    EXPECT_EQ(ink, row.ink);
    EXPECT_EQ(out.back(), 7);
}

INSTANTIATE_TEST_SUITE_P(, PixelInkRule, testing::ValuesIn(InkRows), RowName());

} // namespace
