#include "text/FontFileStream.h"

#include "FailingNew.h"
#include "TestRows.h"

#include <gtest/gtest.h>

#include <new>
#include <ostream>
#include <string>

#include <dirent.h>

using namespace gdf::text::engine;

namespace {

// The descriptors open in this process.
size_t OpenDescriptors() {
    DIR* descriptors = opendir("/proc/self/fd");
    if (!descriptors) {
        return 0;
    }
    size_t count = 0;
    while (const dirent* entry = readdir(descriptors)) {
        count += entry->d_name[0] != '.';
    }
    closedir(descriptors);
    return count;
}

struct StreamRow {
    const char* name;
    const char* file;
};

std::ostream& operator<<(std::ostream& out, const StreamRow& row) {
    return out << row.name;
}

#define FONT(name) GDF_TEST_FONT_DIR "/" name
const StreamRow StreamRows[] = {
    {"a TrueType file, read in pages", FONT("DejaVuSans.ttf")},
    {"a PFB file, its segments checked first", FONT("C059-Roman.pfb")},
    {"a packed PCF file, unpacked into memory", FONT("6x13.pcf.gz")},
};
#undef FONT

class StreamWithoutMemory : public testing::TestWithParam<StreamRow> {};

// Each allocation of an open fails in turn: the open fails or succeeds, and either way
// leaves no descriptor open and no block of its own behind once its face is done with.
TEST_P(StreamWithoutMemory, LeavesNothingBehind) {
    FT_Library library = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    const auto open = [&](long failing) {
        FT_Face face = nullptr;
        ArmFailingNew(failing);
        FT_Error error = 0;
        try {
            error = OpenFontFile(library, GetParam().file, 0, &face);
        } catch (const std::bad_alloc&) {
            error = -1;
        }
        DisarmFailingNew();
        if (face) {
            FT_Done_Face(face);
        }
        return error;
    };
    ASSERT_EQ(open(0), 0); // what a first open keeps for later ones
    const size_t descriptors = OpenDescriptors();
    const long live = LiveNewBlocks();
    long failing = 1;
    for (; failing < 100000; ++failing) {
        const FT_Error error = open(failing);
        ASSERT_EQ(OpenDescriptors(), descriptors) << "allocation " << failing;
        // Fewer where a failure drops what an earlier open kept (the unpacked file's entry).
        ASSERT_LE(LiveNewBlocks(), live) << "allocation " << failing;
        if (FailingNewCalls() < failing) {
            EXPECT_EQ(error, 0);
            break;
        }
    }
    EXPECT_GT(failing, 2) << "the open allocated almost nothing";
    FT_Done_FreeType(library);
}

INSTANTIATE_TEST_SUITE_P(, StreamWithoutMemory, testing::ValuesIn(StreamRows), RowName());

} // namespace
