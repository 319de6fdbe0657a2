/*
 * Tests the GD font reader against one table of sample files, and PHP's own loader against the
 * same table. The samples pass in turn through InspectBytes, GdFont::Parse, PHP and InspectFile,
 * so one expected verdict binds all four. Separate tests cover finding cells and pixels by code,
 * the messages of GdFont::Load, and the computed file length at the edges of 64-bit arithmetic.
 */
#include "FileFixtures.h"
#include "PhpGd.h"
#include "RunInChild.h"
#include "TestRows.h"
#include "TestStrings.h"
#include "gdfont/GdFont.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <sys/stat.h>

using namespace gdf::gdfont;

namespace {

// n bytes of ink and background, with a 1 at every third position.
std::string Cells(size_t n) {
    std::string bytes(n, '\0');
    for (size_t i = 0; i < n; i += 3) {
        bytes[i] = 1;
    }
    return bytes;
}

// The span owns nothing, so the string must outlive it. A temporary string lasts until the end of
// the full expression that uses it.
std::span<const uint8_t> Bytes(const std::string& bytes) {
    return {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()};
}

std::string FromSpan(std::span<const uint8_t> bytes) {
    return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// Reverses the byte order, and a second call restores the value: 224 is 0x000000E0, which becomes
// 0xE0000000, or -536870912 as an int. The unsigned cast keeps the sign bit out of the swap.
int Swapped(int value) {
    return int(__builtin_bswap32(uint32_t(value)));
}

// A header alone, four little-endian ints: 1 cell, first code 65, width 2, height 3. The users
// append the 6 bytes of cell data, or fewer to make a short file.
const std::string OneCell = FromHex("01000000 41000000 02000000 03000000");

using Header = std::array<int, 4>;

// A sample with the verdict PHP's imageloadfont() gives; Php holds PHP to it.
struct Sample {
    const char* name;
    std::string bytes;
    std::string reason; // empty: loads
    Header header;
    bool swapped;
    // Header plus cells, 16 + 1 * 2 * 3 = 22 for the first sample, or -1 when the header is
    // refused. It needs 64 bits because the largest accepted product, 2147483647, plus 16 no
    // longer fits an int.
    int64_t expectedLength;
    // The distinct byte values of the cell data in ascending order. Bytes past the promised length
    // are left out, as the trailing 07 shows, but with a refused header whatever follows it is
    // counted.
    std::string values;
};

// The product samples sit around the int limit. 65536 * 65536 * 1 is 2^32, which would wrap to 0
// in 32-bit arithmetic and look harmless, so it must be refused by a wider calculation. The sample
// with exactly 2147483647 passes that check and fails later, for want of cells.
std::vector<Sample> Samples() {
    const std::string zeroOne = FromHex("0001");
    return {
        {"one cell of 2 x 3",
         OneCell + FromHex("000101 010000"),
         "",
         {1, 65, 2, 3},
         false,
         22,
         zeroOne},
        {"224 cells of 12 x 24",
         FromHex("E0000000 20000000 0C000000 18000000") + Cells(64512),
         "",
         {224, 32, 12, 24},
         false,
         64528,
         zeroOne},
        {"other byte values load too",
         FromHex("01000000 20000000 02000000 02000000 000102FF"),
         "",
         {1, 32, 2, 2},
         false,
         20,
         FromHex("000102FF")},
        {"empty", "", "0 bytes, shorter than the 16-byte header", {0, 0, 0, 0}, false, -1, ""},
        {"15 bytes",
         OneCell.substr(0, 15),
         "15 bytes, shorter than the 16-byte header",
         {0, 0, 0, 0},
         false,
         -1,
         ""},
        {"zero nchars",
         FromHex("00000000 20000000 02000000 03000000 000000"),
         "nchars is 0, must be positive",
         {0, 32, 2, 3},
         false,
         -1,
         FromHex("00")},
        {"negative nchars",
         FromHex("FFFFFFFF 20000000 02000000 03000000"),
         "nchars is -1, must be positive",
         {-1, 32, 2, 3},
         false,
         -1,
         ""},
        {"zero width: the header alone",
         FromHex("E0000000 20000000 00000000 18000000"),
         "w is 0, must be positive",
         {224, 32, 0, 24},
         false,
         -1,
         ""},
        {"zero height",
         FromHex("E0000000 20000000 0C000000 00000000"),
         "h is 0, must be positive",
         {224, 32, 12, 0},
         false,
         -1,
         ""},
        {"nchars * w * h of 2^31",
         FromHex("00000040 20000000 02000000 01000000"),
         "nchars * w * h (1073741824 * 2 * 1) is more than 2147483647",
         {1073741824, 32, 2, 1},
         false,
         -1,
         ""},
        {"nchars * w * h of 2^32 (2^16 * 2^16 * 1)",
         FromHex("00000100 20000000 00000100 01000000"),
         "nchars * w * h (65536 * 65536 * 1) is more than 2147483647",
         {65536, 32, 65536, 1},
         false,
         -1,
         ""},
        {"nchars * w * h of 2147483647 without the cells",
         FromHex("FFFFFF7F 20000000 01000000 01000000"),
         "0 bytes of cell data, header promises 2147483647",
         {2147483647, 32, 1, 1},
         false,
         2147483663,
         ""},
        {"short body",
         OneCell + FromHex("0001010100"),
         "5 bytes of cell data, header promises 6",
         {1, 65, 2, 3},
         false,
         22,
         zeroOne},
        {"trailing byte, not counted as cell data",
         OneCell + FromHex("000101010000 07"),
         "7 bytes of cell data, header promises 6",
         {1, 65, 2, 3},
         false,
         22,
         zeroOne},
        {"trailing byte after cell data longer than one read",
         FromHex("01000000 20000000 2C010000 2C010000") + Cells(90000) + FromHex("07"),
         "90001 bytes of cell data, header promises 90000",
         {1, 32, 300, 300},
         false,
         90016,
         zeroOne},
        {"big-endian header of 224 cells of 12 x 24",
         FromHex("000000E0 00000020 0000000C 00000018") + Cells(64512),
         "nchars is -536870912, must be positive",
         {-536870912, 536870912, 201326592, 402653184},
         true,
         -1,
         zeroOne},
        {"big-endian header of one cell of 2 x 3",
         FromHex("00000001 00000041 00000002 00000003 000101010000"),
         "nchars * w * h (16777216 * 33554432 * 50331648) is more than 2147483647",
         {16777216, 1090519040, 33554432, 50331648},
         true,
         -1,
         zeroOne},
    };
}

void CheckSample(const Sample& sample) {
    const GdFontReport report = InspectBytes(Bytes(sample.bytes));
    ASSERT_EQ(report.Reason, sample.reason);
    ASSERT_EQ(report.LoadableByPhp, sample.reason.empty());
    // A file shorter than 16 bytes has no header, and its report shows zeros in all four fields.
    ASSERT_EQ(report.HasHeader(), sample.bytes.size() >= 16);
    const GdFontHeader& read = report.Header;
    ASSERT_EQ((Header{read.nchars, read.offset, read.w, read.h}), sample.header);
    const GdFontHeader& back = report.SwappedHeader;
    // Swapping the swapped header back must give the header as read, which ties the two fields
    // together without a second set of expected numbers.
    ASSERT_EQ(
        (Header{Swapped(back.nchars), Swapped(back.offset), Swapped(back.w), Swapped(back.h)}),
        sample.header);
    ASSERT_EQ(report.LooksByteSwapped, sample.swapped);
    ASSERT_EQ(report.ExpectedLength, sample.expectedLength);
    ASSERT_EQ(report.ActualLength, int64_t(sample.bytes.size()));
    ASSERT_EQ(FromSpan(report.CellByteValues), sample.values);
    const auto zerosAndOnes = std::count(sample.values.begin(), sample.values.end(), '\0') +
                              std::count(sample.values.begin(), sample.values.end(), '\1');
    // The values are distinct, so they are only 0 and 1 exactly when those two account for the
    // whole string. No cell data at all also counts as true, since 0 equals 0.
    ASSERT_EQ(report.OnlyZeroAndOne(), zerosAndOnes == std::ssize(sample.values));
}

// Both outcomes are checked. Acceptance needs an empty reason, and an exception must carry the
// sample's reason, so a loadable sample that throws fails as well because its reason is empty.
void ParseSample(const Sample& sample) {
    try {
        const GdFont font = GdFont::Parse(Bytes(sample.bytes));
        ASSERT_TRUE(sample.reason.empty()) << "accepted a file PHP rejects";
        const GdFontHeader& read = font.Header();
        ASSERT_EQ((Header{read.nchars, read.offset, read.w, read.h}), sample.header);
        ASSERT_EQ(font.CellCount(), read.nchars);
        const size_t size = size_t(read.w) * size_t(read.h);
        for (int i = 0; i < font.CellCount(); ++i) {
            // Cell i starts after the 16-byte header and i whole cells. For 12 x 24 a cell has 288
            // bytes, so cell 1 starts at 16 + 288 = 304.
            ASSERT_EQ(FromSpan(font.Cell(i)), sample.bytes.substr(16 + size_t(i) * size, size));
        }
    } catch (const EGdFontError& error) {
        ASSERT_EQ(std::string(error.what()), sample.reason);
    }
}

void PhpSample(const Sample& sample) {
    TemporaryFolder dir;
    ASSERT_TRUE(dir.Valid());
    const std::string path = dir.FilePath("sample.gdf");
    ASSERT_TRUE(WriteFile(path, sample.bytes));
    const PhpFont php = PhpLoadFont(path);
    const auto size = [](int w, int h) { return std::to_string(w) + 'x' + std::to_string(h); };
    // Folding the verdict and the size into one string lets a single comparison catch a wrong
    // verdict and wrong dimensions alike.
    const std::string verdict = php.loaded ? size(php.w, php.h) : "rejected";
    const std::string expected =
        sample.reason.empty() ? size(sample.header[2], sample.header[3]) : "rejected";
    ASSERT_EQ(verdict, expected);
}

void CheckFileSample(const Sample& sample) {
    TemporaryFolder dir;
    ASSERT_TRUE(dir.Valid());
    const std::string path = dir.FilePath("sample.gdf");
    ASSERT_TRUE(WriteFile(path, sample.bytes));
    // Compares the whole reports, so reading through a file may not change a single field,
    // including for samples longer than one read.
    ASSERT_TRUE(InspectFile(path) == InspectBytes(Bytes(sample.bytes)));
}

void ForEachSample(void (*check)(const Sample&)) {
    // The vector returned by Samples() lives as long as the loop, so the references handed to
    // check stay valid.
    for (const Sample& sample : Samples()) {
        SCOPED_TRACE(sample.name);
        check(sample);
    }
}

} // namespace

TEST(GdFont, InspectBytesGivesHeaderLengthsAndVerdict) {
    ForEachSample(CheckSample);
}

TEST(GdFont, ParseGivesTheCellsOrPhpsReason) {
    ForEachSample(ParseSample);
}

TEST(GdFont, PhpLoadsWhatTheReaderAccepts) {
    ForEachSample(PhpSample);
}

TEST(GdFont, InspectFileAgreesWithInspectBytes) {
    ForEachSample(CheckFileSample);
}

TEST(GdFont, CellsAndPixelsAreFoundByCodeAndPlace) {
    // Cell 0 has ink at its top-left pixel; cell 1 at (0, 1) and (1, 2).
    const std::string bytes =
        FromHex("02000000 41000000 02000000 03000000 010000000000 000001000001");
    const GdFont font = GdFont::Parse(Bytes(bytes));
    EXPECT_EQ(font.Pixel(0, 0, 0), 1);
    EXPECT_EQ(font.Pixel(0, 1, 0), 0);
    EXPECT_EQ(font.Pixel(1, 0, 1), 1);
    EXPECT_EQ(font.Pixel(1, 1, 0), 0);
    EXPECT_EQ(font.Pixel(1, 1, 2), 1);
    // Two cells starting at code 65 cover 65 and 66, so the codes on either side must be refused.
    EXPECT_FALSE(font.HasCode(64));
    EXPECT_TRUE(font.HasCode(65));
    EXPECT_TRUE(font.HasCode(66));
    EXPECT_FALSE(font.HasCode(67));
    // Compares addresses, not contents: both lookups must give a view of the same bytes.
    EXPECT_EQ(font.CellForCode(66).data(), font.Cell(1).data());
    EXPECT_THROW((void)font.Cell(2), std::out_of_range);
    EXPECT_THROW((void)font.Cell(-1), std::out_of_range);
    // Offset 0 * 2 + 2 still lies inside the cell, where it would be pixel (0, 1). Checking only
    // the offset would miss this, so x has to be checked on its own.
    EXPECT_THROW((void)font.Pixel(0, 2, 0), std::out_of_range);
    EXPECT_THROW((void)font.Pixel(0, 0, 3), std::out_of_range);
    EXPECT_THROW((void)font.CellForCode(67), std::out_of_range);

    // FFFFFF7F is 2147483647 in little-endian order, so the single cell has the largest code an
    // int can hold.
    const GdFont last = GdFont::Parse(Bytes(FromHex("01000000 FFFFFF7F 01000000 01000000 01")));
    EXPECT_TRUE(last.HasCode(2147483647));
    EXPECT_FALSE(last.HasCode(2147483646));
    EXPECT_EQ(last.CellForCode(2147483647)[0], 1);

    // The codes of a font at the end of the int range run past it.
    const GdFont beyond = GdFont::Parse(Bytes(FromHex("02000000 FFFFFF7F 01000000 01000000 0001")));
    // The second cell's code is 2147483647 + 1, which an int cannot hold, so the lookup must
    // calculate in a wider type.
    EXPECT_TRUE(beyond.HasCode(2147483648));
    EXPECT_FALSE(beyond.HasCode(2147483649));
    EXPECT_EQ(beyond.CellForCode(2147483648)[0], 1);
}

namespace {

struct LoadRow {
    const char* name;
    std::string file; // in the test's folder, %1 below
    // What the child returns: a summary of the loaded font or the exception's message, with %1
    // standing for the folder, whose name is known only at run time.
    std::string outcome;
};

const LoadRow LoadRows[] = {
    {"good", "good.gdf", "loaded 1 cells of 2 x 3"},
    {"missing", "none.gdf", "Cannot open GD font file \"%1/none.gdf\". No such file or directory"},
    {"directory", "folder.gdf", "Cannot open GD font file \"%1/folder.gdf\". Is a directory"},
    {"unreadable", "secret.gdf", "Cannot open GD font file \"%1/secret.gdf\". Permission denied"},
    {"bad content", "short.gdf",
     "GD font file \"%1/short.gdf\": 5 bytes of cell data, header promises 6"},
};

// In a child, as nobody when the tests run as root, so that the unreadable file is unreadable.
void CheckLoad(const LoadRow& row) {
    TemporaryFolder tempDir;
    ASSERT_TRUE(tempDir.Valid());
    const std::string base = CanonicalPath(tempDir.Path());
    // The child may run as another user, who must be able to enter the folder for the other rows
    // to reach their files.
    ASSERT_EQ(chmod(base.c_str(), 0755), 0);
    ASSERT_TRUE(WriteFile(base + "/good.gdf", OneCell + FromHex("000101010000")));
    ASSERT_TRUE(WriteFile(base + "/short.gdf", OneCell + FromHex("0001010100")));
    // Valid content with no permissions, so the failure can only come from opening the file and
    // not from parsing it.
    ASSERT_TRUE(WriteFile(base + "/secret.gdf", OneCell + FromHex("000101010000"), 0));
    ASSERT_EQ(mkdir((base + "/folder.gdf").c_str(), 0777), 0);

    const std::string path = base + "/" + row.file;
    const std::string result = RunInChild([&]() -> std::string {
        try {
            const GdFont font = GdFont::Load(path);
            // Success is turned into text as well, so one string comparison serves both the
            // loading row and the failing ones.
            return "loaded " + std::to_string(font.CellCount()) + " cells of " +
                   std::to_string(font.Header().w) + " x " + std::to_string(font.Header().h);
        } catch (const EGdFontError& error) {
            return error.what();
        }
    });
    ASSERT_EQ(result, ReplaceAll(row.outcome, "%1", base));
}

} // namespace

TEST(GdFont, LoadGivesTheCellsOrNamesTheFileAndReason) {
    for (const LoadRow& row : LoadRows) {
        SCOPED_TRACE(row.name);
        CheckLoad(row);
    }
}

namespace {

struct LengthRow {
    const char* name;
    // Wider than the file's 32-bit fields, so that the rows can reach the limit of the unsigned
    // 64-bit result.
    int64_t nchars, w, h;
    // Empty when there is no length to give. 3 * 6148914691236517199 + 16 is 18446744073709551613
    // and just fits, while one more in h makes the sum exactly 2^64, although the product alone
    // would still fit. A zero field is no failure here and gives 16.
    std::optional<uint64_t> length;
};

// GoogleTest uses this to print a parameter, so a failure shows the row's name instead of its raw
// bytes.
std::ostream& operator<<(std::ostream& out, const LengthRow& row) {
    return out << row.name;
}

// Lengths worked out by hand, not by the rule itself.
const LengthRow LengthRows[] = {
    {"224 cells of 8 x 16", 224, 8, 16, 28688},
    {"the most PHP loads", 2147483647, 1, 1, 2147483663},
    {"one byte more than PHP loads", 1073741824, 2, 1, 2147483664},
    {"a zero field: the header alone", 224, 0, 16, 16},
    {"a negative field", 224, 8, -1, std::nullopt},
    {"a negative count", -1, 8, 16, std::nullopt},
    {"the largest int32 fields, past 64 bits", 2147483647, 2147483647, 2147483647, std::nullopt},
    {"a length 2 short of 64 bits", 3, 1, 6148914691236517199, 18446744073709551613u},
    {"a product that leaves no room for the header", 3, 1, 6148914691236517200, std::nullopt},
};

class FileLength : public testing::TestWithParam<LengthRow> {};

TEST_P(FileLength, HeaderAndCells) {
    const LengthRow& row = GetParam();
    // Compares two optionals, so an empty result matches only an empty expectation and never a
    // length of 0.
    EXPECT_EQ(GdFontFileLength(row.nchars, row.w, row.h), row.length);
}

INSTANTIATE_TEST_SUITE_P(, FileLength, testing::ValuesIn(LengthRows), RowName());

} // namespace
