// Positive decimal numbers: level numbers on the command line and in the
// unsolvable list, and counts in set configurations.
#include "numbers.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

TEST(PositiveNumbers, ReadWithinTheRangeOrZero)
{
    const struct {
        const char* text;
        int max;
        int prefix;       // positiveprefix
        const char* rest; // where it leaves end
        int whole;        // positivenumber
    } cases[] = {
        {"1", 65535, 1, "", 1},
        {"65535", 65535, 65535, "", 65535},
        {"65536", 65535, 0, "", 0},
        {"0", 65535, 0, "", 0},
        {"-3", 65535, 0, "", 0},
        {"+7", 65535, 7, "", 7},
        {" 12", 65535, 12, "", 12},
        {"12a", 65535, 12, "a", 0},
        {"12: 0012", 65535, 12, ": 0012", 0},
        {"", 65535, 0, "", 0},
        {"x1", 65535, 0, "x1", 0},
        {"2147483647", INT_MAX, INT_MAX, "", INT_MAX},
        {"2147483648", INT_MAX, 0, "", 0},
        {"99999999999999999999", INT_MAX, 0, "", 0},
    };
    for (const auto& c : cases) {
        const char* end = nullptr;
        EXPECT_EQ(mv::positiveprefix(c.text, &end, c.max), c.prefix) << c.text;
        EXPECT_EQ(std::string(end), c.rest) << c.text;
        EXPECT_EQ(mv::positivenumber(c.text, c.max), c.whole) << c.text;
    }
}
