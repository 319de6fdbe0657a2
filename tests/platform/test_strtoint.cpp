/*
 * Puts one table of texts through both conversion functions. For a row, CheckConvert first calls
 * TryStrToInt, which reports failure by its result, then StrToInt, which throws EConvertError, so
 * both must agree on which texts are valid and on their values. A new case is one more row in the
 * table.
 */
#include "platform/core/StrToInt.h"

#include <gtest/gtest.h>

#include <string>

using namespace gdf::platform;

namespace {

// For an invalid text `value` is not looked at; those rows hold 0.
struct ConvertRow {
    const char* name;
    std::string text;
    bool valid;
    int value;
};

// Decimal texts must fit a signed 32-bit integer, while hexadecimal ones may fill all 32 bits and
// wrap: $FFFFFFFF is -1, and its minus sign then gives 1.
const ConvertRow ConvertRows[] = {
    {"300", "300", true, 300},
    {"256", "256", true, 256},
    {"0", "0", true, 0},
    {"leading zeros", "007", true, 7},
    {"-1", "-1", true, -1},
    {"+7", "+7", true, 7},
    {" 12", " 12", true, 12},
    {"two leading blanks", "  12", true, 12},
    {"blank and sign", " -12", true, -12},
    {"$10", "$10", true, 16},
    {"0x10", "0x10", true, 16},
    {"0X10", "0X10", true, 16},
    {"x10", "x10", true, 16},
    {"X1f", "X1f", true, 31},
    {"$aBc", "$aBc", true, 0xABC},
    {"-$10", "-$10", true, -16},
    {"-0x10", "-0x10", true, -16},
    {"2147483647", "2147483647", true, 2147483647},
    {"-2147483648", "-2147483648", true, int(-2147483647 - 1)},
    {"$7FFFFFFF", "$7FFFFFFF", true, 2147483647},
    {"$80000000", "$80000000", true, int(-2147483647 - 1)},
    {"$FFFFFFFF", "$FFFFFFFF", true, -1},
    {"-$FFFFFFFF", "-$FFFFFFFF", true, 1},
    {"hex leading zeros", "$0000000010", true, 16},

    {"empty", "", false, 0},
    {"blanks only", "   ", false, 0},
    {"trailing blank", "12 ", false, 0},
    {"abc", "abc", false, 0},
    {"12a", "12a", false, 0},
    {"1.5", "1.5", false, 0},
    {"2147483648", "2147483648", false, 0},
    {"-2147483649", "-2147483649", false, 0},
    {"99999999999999999999", "99999999999999999999", false, 0},
    {"$100000000", "$100000000", false, 0},
    {"$", "$", false, 0},
    {"0x", "0x", false, 0},
    {"x", "x", false, 0},
    {"-", "-", false, 0},
    {"+", "+", false, 0},
    {"-$", "-$", false, 0},
    {"two signs", "--1", false, 0},
    {"blank after sign", "- 1", false, 0},
    {"sign after prefix", "$-10", false, 0},
    {"hex digit without prefix", "1f", false, 0},
    {"$1g", "$1g", false, 0},
    {"tab is no blank", "\t12", false, 0},
    {"non-ASCII digit", "\xd9\xa3", false, 0},
    {"byte order mark is no blank",
     "\xef\xbb\xbf"
     "1",
     false, 0},
};

void CheckConvert(const ConvertRow& row) {
    // No row expects 12345, so finding it afterwards shows that a failed TryStrToInt left the
    // variable alone.
    int32_t tried = 12345;
    ASSERT_EQ(TryStrToInt(row.text, tried), row.valid);
    ASSERT_EQ(tried, row.valid ? row.value : 12345);

    try {
        const int32_t converted = StrToInt(row.text);
        // Reached when nothing was thrown, which for an invalid row is the failure.
        ASSERT_TRUE(row.valid) << "StrToInt accepted an invalid text";
        ASSERT_EQ(converted, row.value);
    } catch (const EConvertError& error) {
        ASSERT_FALSE(row.valid) << "StrToInt rejected a valid text";
        // The message quotes the text unchanged, blanks included: '12 ' is not a valid integer
        // value.
        ASSERT_EQ(std::string(error.what()), "'" + row.text + "' is not a valid integer value");
    }
}

} // namespace

TEST(StrToInt, TextGivesItsIntegerOrTheError) {
    for (const ConvertRow& row : ConvertRows) {
        // A failed ASSERT leaves CheckConvert but not this loop, so later rows still run; the
        // trace tells which row failed.
        SCOPED_TRACE(row.name);
        CheckConvert(row);
    }
}
