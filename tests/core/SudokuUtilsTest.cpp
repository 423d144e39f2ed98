// Number and time formatting.
#include <gtest/gtest.h>

#include <climits>

#include "util/SudokuUtils.h"

namespace {

// The expected texts fix the edges: 359999 is 99 h 59 min 59 s, the last value with two hour
// digits, and one second more widens the hours to "100" instead of wrapping. A negative time reads
// as zero.
TEST(SudokuUtils, FormatTimePadsEveryFieldAndKeepsLongHours) {
    const struct {
        int seconds;
        const char* text;
    } cases[] = {
        {0, "00:00:00"},      {75, "00:01:15"},      {600, "00:10:00"}, {3661, "01:01:01"},
        {359999, "99:59:59"}, {360000, "100:00:00"}, {-5, "00:00:00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SudokuUtils::formatTime(c.seconds), c.text) << c.seconds;
    }
}

// The same number reads the same on every screen of one language.
TEST(SudokuUtils, FormatNumberGroupsThreesWithTheLanguagesSeparator) {
    // The language name counts with or without its ".plist" ending, and an unknown one falls back
    // to the comma. French groups with a no-break space, so a number cannot split across lines.
    // INT_MIN is listed because its magnitude does not fit in an int.
    const struct {
        int value;
        const char* language;
        const char* text;
    } cases[] = {
        {0, "english", "0"},
        {999, "english", "999"},
        {1000, "english", "1,000"},
        {6111, "english", "6,111"},
        {1234567, "english.plist", "1,234,567"},
        {-1234, "english", "-1,234"},
        {6111, "french", "6\u00a0111"},
        {6111, "german.plist", "6.111"},
        {1234567, "spanish", "1.234.567"},
        {6111, "italian", "6.111"},
        {6111, "portuguese", "6.111"},
        {6111, "klingon", "6,111"},
        {INT_MIN, "english", "-2,147,483,648"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SudokuUtils::formatNumber(c.value, c.language), c.text)
            << c.value << " " << c.language;
    }
}

// Leading blanks and one sign are accepted, then digits up to the first other character. "- 3"
// gives 0 because a blank follows the sign, and values out of range stop at INT_MAX or INT_MIN.
TEST(SudokuUtils, ToIntReadsTheLeadingNumberLikeC) {
    const struct {
        const char* text;
        int value;
    } cases[] = {
        {"12abc", 12},
        {"abc", 0},
        {"", 0},
        {"  -42", -42},
        {"\t+7x", 7},
        {"- 3", 0},
        {"0075", 75},
        {"99999999999999", INT_MAX},
        {"-99999999999", INT_MIN},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SudokuUtils::to_int(c.text), c.value) << '"' << c.text << '"';
        EXPECT_EQ(SudokuUtils::convertStringToInteger(c.text), c.value) << '"' << c.text << '"';
    }
    EXPECT_EQ(SudokuUtils::to_string(-15), "-15");
    EXPECT_EQ(SudokuUtils::to_string(INT_MIN), "-2147483648");
}

}  // namespace
