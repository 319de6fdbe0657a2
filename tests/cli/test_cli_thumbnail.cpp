#include "CliTestSupport.h"
#include "FileFixtures.h"
#include "Picture.h"
#include "TestStrings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using Strings = std::vector<std::string>;

constexpr int W = 6;
constexpr int H = 10;
constexpr uint32_t Ink = 0xFF000000u;
constexpr uint32_t Paper = 0xFFFFFFFFu;

// A cell framed in ink, so that every cell is one patch of ink of the cell's size, with the
// bits of its code inside, so that a patch tells which cell it is.
uint8_t FramedCode(int code, int x, int y) {
    if (x == 0 || y == 0 || x == W - 1 || y == H - 1) {
        return 1;
    }
    return (code >> ((x + y * W) % 8)) & 1;
}

// A rectangle of pixels, its edges included.
struct Rect {
    int left = 0;
    int top = 0;
    int right = -1;
    int bottom = -1;

    bool Null() const { return right < left || bottom < top; }
    int Width() const { return right - left + 1; }
    int Height() const { return bottom - top + 1; }
    bool Contains(const Rect& other) const {
        return other.left >= left && other.right <= right && other.top >= top &&
               other.bottom <= bottom;
    }
    Rect United(const Rect& other) const {
        if (Null()) {
            return other;
        }
        return {std::min(left, other.left), std::min(top, other.top), std::max(right, other.right),
                std::max(bottom, other.bottom)};
    }
    friend bool operator==(const Rect&, const Rect&) = default;
};

// One cell found in a thumbnail: where it is drawn, at which scale, and the code it shows.
struct Patch {
    Rect place;
    int scale = 0;
    int code = -1;
};

// The patches of ink, each read as a framed cell; a patch that is no framed cell drawn
// exactly at a whole scale has code -1.
std::vector<Patch> Patches(const Picture& picture) {
    std::vector<Patch> patches;
    std::vector<bool> seen(size_t(picture.Width) * size_t(picture.Height));
    const auto isInk = [&](int x, int y) { return picture.Pixel(x, y) == Ink; };
    for (int y0 = 0; y0 < picture.Height; ++y0) {
        for (int x0 = 0; x0 < picture.Width; ++x0) {
            if (!isInk(x0, y0) || seen[size_t(y0) * size_t(picture.Width) + size_t(x0)]) {
                continue;
            }
            Rect place{x0, y0, x0, y0};
            struct Point {
                int x;
                int y;
            };
            std::vector<Point> todo{{x0, y0}};
            seen[size_t(y0) * size_t(picture.Width) + size_t(x0)] = true;
            while (!todo.empty()) {
                const Point p = todo.back();
                todo.pop_back();
                place = place.United({p.x, p.y, p.x, p.y});
                for (const Point step : {Point{1, 0}, Point{-1, 0}, Point{0, 1}, Point{0, -1}}) {
                    const Point q{p.x + step.x, p.y + step.y};
                    if (q.x < 0 || q.y < 0 || q.x >= picture.Width || q.y >= picture.Height) {
                        continue;
                    }
                    const size_t at = size_t(q.y) * size_t(picture.Width) + size_t(q.x);
                    if (!seen[at] && isInk(q.x, q.y)) {
                        seen[at] = true;
                        todo.push_back(q);
                    }
                }
            }
            Patch patch{place, place.Width() / W, -1};
            if (patch.scale > 0 && place.Width() == W * patch.scale &&
                place.Height() == H * patch.scale) {
                // Every code of 0 to 255 is tried against the whole patch.
                for (int candidate = 0; candidate < 256 && patch.code < 0; ++candidate) {
                    bool same = true;
                    for (int y = 0; y < place.Height() && same; ++y) {
                        for (int x = 0; x < place.Width() && same; ++x) {
                            const bool ink =
                                FramedCode(candidate, x / patch.scale, y / patch.scale) != 0;
                            same = isInk(place.left + x, place.top + y) == ink;
                        }
                    }
                    if (same) {
                        patch.code = candidate;
                    }
                }
            }
            patches.push_back(patch);
        }
    }
    // Ink inside a cell that does not touch its frame is part of that cell.
    const std::vector<Patch> all = patches;
    std::erase_if(patches, [&](const Patch& inner) {
        return std::any_of(all.begin(), all.end(), [&](const Patch& outer) {
            return outer.place != inner.place && outer.place.Contains(inner.place);
        });
    });
    return patches;
}

bool OnlyInkAndPaper(const Picture& picture) {
    return std::all_of(picture.Pixels.begin(), picture.Pixels.end(),
                       [](uint32_t pixel) { return pixel == Ink || pixel == Paper; });
}

// The grey of a pixel, weighted as the eye sees the channels (qGray's rule).
int Gray(uint32_t pixel) {
    return int(((pixel >> 16 & 0xFF) * 11 + (pixel >> 8 & 0xFF) * 16 + (pixel & 0xFF) * 5) / 32);
}

class CliThumbnailTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        FDir = std::make_unique<TemporaryFolder>();
        ASSERT_TRUE(FDir->Valid());
    }
    static void TearDownTestSuite() { FDir.reset(); }

    // The thumbnail of the font at the size, written into a folder of its own; null when
    // gdfont failed or said anything.
    static Picture Thumbnail(const std::string& font, int size) {
        const std::string output = FDir->FilePath("thumbnail-" + std::to_string(size) + ".png");
        unlink(output.c_str());
        const GdfontRun run =
            RunGdfont({"thumbnail", "--size", std::to_string(size), font, output});
        if (run.exitCode != 0 || !run.out.empty() || !run.err.empty()) {
            std::cerr << "gdfont thumbnail: " << run.exitCode << ' ' << run.err << '\n';
            return {};
        }
        return ReadPng(output);
    }

    static std::unique_ptr<TemporaryFolder> FDir;
};

std::unique_ptr<TemporaryFolder> CliThumbnailTest::FDir;

// A square of the size asked for, showing the cells from A on (the first code where the font
// has no A) in reading order, rows of eight but the last, each cell exactly its pixels at one
// whole scale, the sheet centred.
struct GoodRow {
    const char* name;
    int size;
    int offset;
    int nchars;
    int first; // the code of the first cell shown
};

const GoodRow GoodRows[] = {
    {"128, codes 32 to 255", 128, 32, 224, 'A'},
    {"256, codes 32 to 255", 256, 32, 224, 'A'},
    {"128, no A: codes 128 to 147", 128, 128, 20, 128},
    {"256, three cells from A", 256, 65, 3, 'A'},
};

// What PHP refuses gives exit 1 and a message naming the file, and writes no picture.
struct BrokenRow {
    const char* name;
    std::optional<std::string> bytes; // the file's content; none: no file at all
    bool folder;                      // a folder in the file's place
};

std::vector<BrokenRow> BrokenRows() {
    const std::string header = FromHex("e000000020000000060000000a000000");
    return {
        {"empty file", "", false},
        {"a text file", "<?php echo 'not a font';\n", false},
        {"body shorter than the header promises", header + std::string(224 * 60 - 1, '\1'), false},
        {"body longer than the header promises", header + std::string(224 * 60 + 1, '\1'), false},
        {"zero width", FromHex("e000000020000000000000000a000000"), false},
        {"no such file", std::nullopt, false},
        {"a folder", std::nullopt, true},
    };
}

// A command line it cannot use gives exit 2 and writes nothing.
struct BadLineRow {
    const char* name;
    Strings arguments; // FONT and OUT stand for the two files
};

const BadLineRow BadLineRows[] = {
    {"size 0", {"--size", "0", "FONT", "OUT"}},
    {"size 1025", {"--size", "1025", "FONT", "OUT"}},
    {"size with a unit", {"--size", "128px", "FONT", "OUT"}},
    {"no output file", {"--size", "128", "FONT"}},
    {"a third file", {"FONT", "OUT", "OUT"}},
};

} // namespace

TEST_F(CliThumbnailTest, GoodFile) {
    for (const GoodRow& row : GoodRows) {
        SCOPED_TRACE(row.name);
        const int size = row.size, first = row.first;
        const std::string font = FDir->FilePath("framed.gdf");
        WriteFont(font, row.nchars, row.offset, W, H, row.nchars, FramedCode);
        const Picture picture = Thumbnail(font, size);
        ASSERT_FALSE(picture.Null());
        ASSERT_EQ(picture.Width, size);
        ASSERT_EQ(picture.Height, size);
        ASSERT_TRUE(OnlyInkAndPaper(picture));

        std::vector<Patch> patches = Patches(picture);
        ASSERT_FALSE(patches.empty());
        std::sort(patches.begin(), patches.end(), [](const Patch& a, const Patch& b) {
            return std::pair(a.place.top, a.place.left) < std::pair(b.place.top, b.place.left);
        });
        Rect sheet;
        int line = 0;
        int inRow = 0;
        for (size_t i = 0; i < patches.size(); ++i) {
            const Patch& patch = patches[i];
            ASSERT_EQ(patch.code, first + int(i));
            ASSERT_EQ(patch.scale, patches[0].scale);
            if (patch.place.top != patches[0].place.top + line * (H + 1) * patch.scale) {
                ASSERT_EQ(inRow, 8); // a row that is not the last is full
                ++line;
                inRow = 0;
            }
            ASSERT_EQ(patch.place.top, patches[0].place.top + line * (H + 1) * patch.scale);
            ASSERT_EQ(patch.place.left, patches[0].place.left + inRow * (W + 1) * patch.scale);
            ++inRow;
            sheet = sheet.United(patch.place);
        }
        ASSERT_TRUE(patches[0].scale >= 1);
        ASSERT_TRUE(first + int(patches.size()) <= row.offset + row.nchars);
        // Centred: the margins left and right, and above and below, differ by a pixel at most.
        ASSERT_TRUE(std::abs(sheet.left - (size - 1 - sheet.right)) <= 1);
        ASSERT_TRUE(std::abs(sheet.top - (size - 1 - sheet.bottom)) <= 1);
    }
}

// The larger thumbnail draws the same cells at a larger scale, not the small one padded.
TEST_F(CliThumbnailTest, LargerSizeLargerCells) {
    const std::string font = FDir->FilePath("framed.gdf");
    WriteFont(font, 224, 32, W, H, 224, FramedCode);
    const std::vector<Patch> small = Patches(Thumbnail(font, 128));
    const std::vector<Patch> large = Patches(Thumbnail(font, 256));
    ASSERT_TRUE(!small.empty() && !large.empty());
    ASSERT_TRUE(small[0].scale >= 1);
    ASSERT_TRUE(large[0].scale > small[0].scale);
}

// A cell larger than the square is shrunk into it rather than cut or refused.
TEST_F(CliThumbnailTest, CellTooLargeIsShrunk) {
    const std::string font = FDir->FilePath("large.gdf");
    WriteFont(font, 3, 65, 200, 300, 3,
              [](int, int x, int y) { return uint8_t(x < 100 && y < 150); });
    const Picture picture = Thumbnail(font, 128);
    ASSERT_EQ(picture.Width, 128);
    ASSERT_EQ(picture.Height, 128);
    int ink = 0;
    for (const uint32_t pixel : picture.Pixels) {
        ink += Gray(pixel) < 128;
    }
    // The quarter of the cell that is ink, shrunk: well more than nothing, well less than all.
    ASSERT_TRUE(ink > 128 * 128 / 50 && ink < 128 * 128 / 2) << ink;
}

TEST_F(CliThumbnailTest, BrokenFile) {
    for (const BrokenRow& row : BrokenRows()) {
        SCOPED_TRACE(row.name);
        TemporaryFolder dir;
        ASSERT_TRUE(dir.Valid());
        const std::string input = dir.FilePath("broken.gdf");
        if (row.folder) {
            ASSERT_EQ(mkdir(input.c_str(), 0777), 0);
        } else if (row.bytes) {
            ASSERT_TRUE(WriteFile(input, *row.bytes));
        }
        const Strings before = Entries(dir.Path());
        const std::string output = dir.FilePath("thumbnail.png");
        const GdfontRun run = RunGdfont({"thumbnail", "--size", "128", input, output});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.err.starts_with("gdfont thumbnail: ") && Contains(run.err, input))
            << run.err;
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(Entries(dir.Path()), before);
    }
}

TEST_F(CliThumbnailTest, BadCommandLine) {
    for (const BadLineRow& row : BadLineRows) {
        SCOPED_TRACE(row.name);
        TemporaryFolder dir;
        ASSERT_TRUE(dir.Valid());
        const std::string font = dir.FilePath("font.gdf");
        WriteFont(font, 224, 32, W, H, 224, FramedCode);
        Strings arguments{"thumbnail"};
        for (const std::string& argument : row.arguments) {
            arguments.push_back(
                ReplaceAll(ReplaceAll(argument, "FONT", font), "OUT", dir.FilePath("out.png")));
        }
        const GdfontRun run = RunGdfont(arguments);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_TRUE(Contains(run.err, "Try 'gdfont thumbnail --help'")) << run.err;
        EXPECT_EQ(Entries(dir.Path()), Strings{"font.gdf"});
    }
}
