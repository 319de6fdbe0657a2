/*
 * Drives the functions that turn one command line into several output names: the splitting of a
 * comma list, the filling in of an -o pattern and the check that no two names are equal. Rows in
 * tables feed the checks, and SCOPED_TRACE puts the row's name into a failure message. In the
 * split and pattern tables an empty expectation stands for EUsageError, whose text must begin with
 * the option and the value as it was typed. No file is written; the names are only compared as
 * strings.
 */
#include "cli/core/BatchOptions.h"
#include "cli/core/EUsageError.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace gdf::cli;

namespace {

using Strings = std::vector<std::string>;

struct SplitRow {
    const char* name;
    std::string text;
    Strings items; // empty: a usage error
};

const SplitRow SplitRows[] = {
    {"one", "24", {"24"}},
    {"three, in order", "24,12,16", {"24", "12", "16"}},
    {"items kept as given", " 12,$10,x", {" 12", "$10", "x"}},
    {"empty", "", {}},
    {"empty item", "12,,16", {}},
    {"trailing comma", "12,", {}},
    {"leading comma", ",12", {}},
};

// A failed ASSERT returns from this function only, so the loop in the test goes on with the next
// row.
void CheckSplit(const SplitRow& row) {
    try {
        const Strings split = SplitList("--height", row.text);
        ASSERT_EQ(split, row.items);
    } catch (const EUsageError& error) {
        ASSERT_TRUE(row.items.empty()) << error.what();
        ASSERT_TRUE(std::string(error.what()).starts_with("--height: '" + row.text + "'"))
            << error.what();
    }
}

struct PatternRow {
    const char* name;
    std::string pattern;
    bool withSize;        // whether {size} has a value
    std::string expected; // empty: a usage error
    std::string problem;
};

// Doubled braces stand for one brace: "{{{h}}}.gdf" is read as {{, {h} and }}, which gives
// "{24}.gdf" at height 24.
const PatternRow PatternRows[] = {
    {"no placeholders", "font.gdf", true, "font.gdf", ""},
    {"every placeholder", "{face}-{w}x{h}-{size}pt-cp{cp}.gdf", true,
     "DejaVu Sans-12x24-18pt-cp1251.gdf", ""},
    {"in a folder, twice", "out/{h}/{face}{h}", true, "out/24/DejaVu Sans24", ""},
    {"escaped braces", "{{{h}}}.gdf", true, "{24}.gdf", ""},
    {"no value for {size}", "{face}-{size}.gdf", false, "", "{size} has no value here"},
    {"unknown placeholder", "{height}.gdf", true, "", "unknown placeholder {height}"},
    {"placeholders are case-sensitive", "{H}.gdf", true, "", "unknown placeholder {H}"},
    {"unclosed brace", "{h.gdf", true, "", "a '{' without its '}'"},
    {"lone closing brace", "h}.gdf", true, "", "a '}' without its '{'"},
};

void CheckPattern(const PatternRow& row) {
    TOutputFields fields;
    fields.Face = "DejaVu Sans";
    fields.Width = 12;
    fields.Height = 24;
    fields.CodePage = 1251;
    // Without a size set, {size} in the pattern must be refused, not filled with a default.
    if (row.withSize) {
        fields.Size = 18;
    }
    try {
        ASSERT_EQ(ExpandOutputPattern(row.pattern, fields), row.expected);
    } catch (const EUsageError& error) {
        ASSERT_TRUE(row.expected.empty()) << error.what();
        ASSERT_TRUE(
            std::string(error.what()).starts_with("-o: '" + row.pattern + "': " + row.problem))
            << error.what();
    }
}

struct FaceRow {
    const char* name;
    std::string face;
    std::string pattern;
    std::string expected;
};

// A leading dot or dash and each slash become '_': "../../x" gives "_._.._x". The NUL row passes
// its length 3, since the string would otherwise end at the NUL. The C1 literals are split because
// B and C would be read as further hex digits.
const FaceRow FaceRows[] = {
    {"plain", "DejaVu Sans", "{face}.gdf", "DejaVu Sans.gdf"},
    {"slash makes no folder", "AC/DC", "out/{face}.gdf", "out/AC_DC.gdf"},
    {"absolute path", "/etc/passwd", "{face}", "_etc_passwd"},
    {"dot-dot climbs nowhere", "..", "{face}/x.gdf", "_./x.gdf"},
    {"dot-dot-slash", "../../x", "out/{face}.gdf", "out/_._.._x.gdf"},
    {"leading dash reads as no option", "-rf", "{face}.gdf", "_rf.gdf"},
    {"inner dot and dash stay", "A.B-C", "{face}", "A.B-C"},
    {"NUL", std::string("A\0B", 3), "{face}.gdf", "A_B.gdf"},
    {"empty", "", "{face}.gdf", "_.gdf"},
    {"braces in the face are not placeholders", "{h}", "{face}.gdf", "{h}.gdf"},
    {"line breaks, tab, BEL, ESC and DEL", "A\nB\r\tC\aD\x1b[2JE\x7f", "{face}.gdf",
     "A?B??C?D?[2JE?.gdf"},
    {"C1 controls, one '?' each",
     "A\xc2\x85"
     "B\xc2\x9f"
     "C",
     "{face}.gdf", "A?B?C.gdf"},
    {"other letters stay", "Caf\xc3\xa9 \xc2\xa0\xe2\x80\xa8", "{face}",
     "Caf\xc3\xa9 \xc2\xa0\xe2\x80\xa8"},
};

} // namespace

TEST(CliBatch, SplitList) {
    for (const SplitRow& row : SplitRows) {
        SCOPED_TRACE(row.name);
        CheckSplit(row);
    }
}

TEST(CliBatch, ExpandPattern) {
    for (const PatternRow& row : PatternRows) {
        SCOPED_TRACE(row.name);
        CheckPattern(row);
    }
}

TEST(CliBatch, SafeFaceName) {
    for (const FaceRow& row : FaceRows) {
        SCOPED_TRACE(row.name);
        TOutputFields fields;
        fields.Face = row.face;
        // With a height set, a second expansion of the face "{h}" would give "24.gdf" and fail the
        // row.
        fields.Height = 24;
        EXPECT_EQ(ExpandOutputPattern(row.pattern, fields), row.expected);
    }
}

TEST(CliBatch, OutputsMustDiffer) {
    // An exception from this call would fail the test, so distinct names must pass.
    RequireDistinctOutputs({"a-12.gdf", "a-16.gdf", "a-24.gdf"});
    ASSERT_THROW(RequireDistinctOutputs({"a.gdf", "b.gdf", "a.gdf"}), EUsageError);
}
