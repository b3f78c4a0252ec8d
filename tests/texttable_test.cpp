#include "texttable.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::string render(int16_t rows, int16_t cols, int16_t gap, int16_t collapse,
                   const std::vector<const char*>& cells)
{
    char* buf = nullptr;
    size_t size = 0;
    std::FILE* out = open_memstream(&buf, &size);
    const mv::texttable table = {rows, cols, gap, collapse, cells.data()};
    mv::printtable(out, &table);
    std::fclose(out);
    std::string text(buf, size);
    std::free(buf);
    return text;
}

std::string rep(char ch, size_t n) { return std::string(n, ch); }

struct TableCase {
    const char* name;
    int16_t rows, cols, gap, collapse;
    std::vector<const char*> cells;
    std::string expected;
};

// Cells must outlive the table cases.
const std::string x100 = "1-" + rep('x', 100);
const std::string y90 = "1-" + rep('y', 90);
const std::string y78 = "1-" + rep('y', 78);
const std::string k60 = "1-" + rep('k', 60);

const TableCase tablecases[] = {
    {"alignments", 2, 3, 1, -1,
     {"1-Name", "1+Level", "1.Ruleset", "1-ab", "1+7", "1.MS"},
     "Name Level Ruleset\n"
     "ab       7    MS  \n"},
    // Centring with an odd spare width puts the extra blank on the left.
    {"odd centring", 2, 1, 2, -1, {"1-abcd", "1.a"}, "abcd\n  a \n"},
    {"gap between columns", 1, 2, 3, -1, {"1-a", "1-b"}, "a   b\n"},
    // A spanning cell wider than its columns (plus one separator) widens the
    // last of them.
    {"span widens last column", 2, 2, 1, -1,
     {"1-a", "1-b", "2-Total Score"},
     "a b         \n"
     "Total Score \n"},
    // ...or the collapsible column when it is among the spanned ones.
    {"span widens collapsible column", 2, 2, 1, 0,
     {"1-a", "1-b", "2+Total Score"},
     "a          b\n"
     " Total Score\n"},
    {"span centred", 2, 3, 1, -1,
     {"1-aa", "1-bb", "1-cc", "3.*BAD*"},
     "aa bb cc\n"
     "  *BAD* \n"},
    // 100 + 1 + 1 is 23 too wide: the collapsible column gives way and cuts.
    {"collapse cuts", 1, 2, 1, 0,
     {x100.c_str(), "1-z"},
     rep('x', 77) + " z\n"},
    // Shortfall 17 is larger than the column's 5: it keeps one character.
    {"collapse keeps one", 1, 2, 1, 0,
     {"1-abcde", y90.c_str()},
     "a " + rep('y', 90) + "\n"},
    // Shortfall 5 equal to the column's width leaves it empty.
    {"collapse to nothing", 1, 2, 1, 0,
     {"1-abcde", y78.c_str()},
     " " + rep('y', 78) + "\n"},
    // A word-wrapped column widens to its longest text when room allows.
    {"wrap fits", 2, 2, 2, -1,
     {"1-a", "1!one two", "1-bb", "1!three"},
     "a   one two\n"
     "bb  three  \n"},
    // ...and wraps onto indented continuation lines when it does not.
    {"wrap continues", 1, 2, 1, -1,
     {k60.c_str(),
      "1!alpha beta gamma delta epsilon zeta eta theta iota kappa"},
     rep('k', 60) + " alpha beta gamma  \n" +
         rep(' ', 61) + "delta epsilon zeta\n" +
         rep(' ', 61) + "eta theta iota\n" +
         rep(' ', 61) + "kappa\n"},
    // A word-wrapped spanning cell takes the width the other rows give.
    {"wrapped span", 2, 2, 1, -1,
     {"1-abc", "1-defgh", "2!one two three four"},
     "abc defgh\n"
     "one two  \n"
     "three\n"
     "four\n"},
};

TEST(TextTable, Printing)
{
    for (const TableCase& c : tablecases)
        EXPECT_EQ(render(c.rows, c.cols, c.gap, c.collapse, c.cells), c.expected) << c.name;
}

struct BreakCase {
    const char* text;
    int width;
    std::vector<std::string> lines;
};

const BreakCase breakcases[] = {
    {"short", 10, {"short"}},
    {"exactly10!", 10, {"exactly10!"}},
    // The character at the width is blank: the run of blanks is skipped.
    {"aaaa   bbbb", 4, {"aaaa", "bbbb"}},
    // Otherwise the line ends at the last blank within the width.
    {"aa bb cccc", 7, {"aa bb", "cccc"}},
    {"aa  bbbbbb", 5, {"aa", "bbbbb", "b"}},
    // A word longer than the width is cut.
    {"abcdefghij kl", 4, {"abcd", "efgh", "ij", "kl"}},
    // Trailing blanks are not counted; a line of blanks only is skipped.
    {"ab   ", 10, {"ab"}},
    {"      abc", 3, {"abc"}},
    {"", 5, {""}},
    // A zero-wide column still moves on, one character at a time.
    {"ab c", 0, {"a", "b", "c"}},
};

TEST(TextTable, FindStrBreak)
{
    for (const BreakCase& c : breakcases) {
        std::vector<std::string> lines;
        const char* cursor = c.text;
        do {
            int len = -1;
            const char* line = mv::findstrbreak(&cursor, c.width, &len);
            ASSERT_GE(len, 0);
            ASSERT_LE(lines.size(), 20u) << c.text;
            lines.emplace_back(line, len);
        } while (*cursor);
        EXPECT_EQ(lines, c.lines) << '"' << c.text << "\" width " << c.width;
    }
}

} // namespace
