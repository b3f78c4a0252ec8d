/*
 * Checks base score, time bonus and total against hand-computed cases. Each row of the one table
 * goes through scoresof, which turns its levels into a temporary level set, asks for the scores at
 * one index and returns the three numbers as a Scores value. Scores can be compared and printed,
 * so a failed case shows both triples beside its name.
 */
#include "score.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace {

struct LevelScore {
    int number;
    int timelimit;
    int besttime;
};

struct Scores {
    int base, bonus, total;
    bool operator==(const Scores&) const = default;
};

// GoogleTest finds this by argument-dependent lookup and prints a triple such as {1500, 800, 2300}
// instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Scores& s)
{
    return out << "{" << s.base << ", " << s.bonus << ", " << s.total << "}";
}

Scores scoresof(const std::vector<LevelScore>& levels, int index)
{
    std::vector<mv::levelsetup> setups(levels.size());
    for (size_t i = 0; i < levels.size(); ++i) {
        setups[i].number = levels[i].number;
        setups[i].timelimit = levels[i].timelimit;
        setups[i].besttime = levels[i].besttime;
    }
    mv::gameseries series{};
    series.count = int(setups.size());
    series.levels = setups.data();
    // No case expects -1, so an output that the call leaves unwritten shows up as a mismatch.
    Scores s{-1, -1, -1};
    EXPECT_EQ(mv::getscoresforlevel(&series, index, &s.base, &s.bonus, &s.total), 1);
    return s;
}

} // namespace

TEST(Scores, Cases)
{
    struct Case {
        const char* name;
        std::vector<LevelScore> levels;
        int index;
        // At 20 ticks a second, 419 ticks count as 20 whole seconds, so level 3 earns 500 * 3 =
        // 1500 and (100 - 20) * 10 = 800.
        Scores expected;
    } cases[] = {
        {"level 3 in 400 ticks of 100 s", {{3, 100, 400}}, 0, {1500, 800, 2300}},
        {"419 ticks are 20 seconds used", {{3, 100, 419}}, 0, {1500, 800, 2300}},
        {"420 ticks are 21 seconds used", {{3, 100, 420}}, 0, {1500, 790, 2290}},
        {"no time limit: base only", {{4, 0, 999}}, 0, {2000, 0, 2000}},
        {"reached but not solved", {{5, 100, INT_MAX}}, 0, {0, 0, 0}},
        {"a slower solution than the clock", {{1, 10, 300}}, 0, {500, -50, 450}},
        {"three solved, first asked", {{1, 0, 10}, {2, 0, 20}, {3, 0, 30}}, 0, {500, 0, 3000}},
        {"three solved, last asked", {{1, 0, 10}, {2, 0, 20}, {3, 0, 30}}, 2, {1500, 0, 3000}},
        {"index outside the set", {{1, 0, 10}, {2, 0, 20}, {3, 0, 30}}, 3, {0, 0, 3000}},
        {"negative index", {{2, 50, 100}}, -1, {0, 0, 1000 + 450}},
        {"unsolved levels add nothing", {{1, 0, 10}, {2, 50, INT_MAX}}, 1, {0, 0, 500}},
        {"a set without levels", {}, 0, {0, 0, 0}},
        // Times read from a damaged file: each level's score fits, the sum is held.
        {"sum past the largest int",
         {{1, 100, INT_MIN}, {1, 100, INT_MIN}},
         1,
         {500, 1073742820, INT_MAX}},
        {"sum past the smallest int",
         {{1, 1, INT_MAX - 1}, {1, 1, INT_MAX - 1}, {1, 1, INT_MAX - 1}},
         0,
         {500, -1073741810, INT_MIN}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(scoresof(c.levels, c.index), c.expected) << c.name;
}
