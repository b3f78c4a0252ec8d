// Replays of small Lynx levels: a level in the level-set text form, a move
// script, the runner's line the rules demand, and probes of the state after
// given ticks, all worked out by hand from the rules.
#pragma once

#include "run.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace lynxreplay {

struct probe {
    int tick;
    // "list" (every entry up to the terminator), "at X Y" (the entries at a
    // cell), "count", "floor X Y", "sounds", "runflags", "keys", "boots",
    // "chips", "moves"
    std::string what;
    std::string expected;
};

struct replaycase {
    const char* name;
    std::string level; // directives after "level 1"
    std::string script;
    mv::runsettings settings;
    bool pedantic;
    std::string line;
    std::vector<probe> probes;
};

inline mv::runsettings until(int lasttick, int stepping = 0, int seed = 0, int slide = mv::NORTH)
{
    mv::runsettings s;
    s.lasttick = lasttick;
    s.stepping = stepping;
    s.seed = seed;
    s.initrndslidedir = slide;
    return s;
}

// Compiles and plays the case under Lynx; reports every difference through
// GoogleTest.
void playreplay(const replaycase& c);

// Names a case in test reports.
void PrintTo(const replaycase& c, std::ostream* os);

// Names a parameterised row after its case.
inline std::string casename(const testing::TestParamInfo<replaycase>& info)
{
    return info.param.name;
}

} // namespace lynxreplay

// Declares the suite that plays every row of table (replaycase rows)
// through playreplay, its tests named prefix/suite.EndsAsTheRulesSay/row.
#define LYNX_REPLAY_SUITE(prefix, suite, table)                                                 \
    class suite : public testing::TestWithParam<lynxreplay::replaycase> {};                     \
    TEST_P(suite, EndsAsTheRulesSay)                                                            \
    {                                                                                           \
        EXPECT_NO_FATAL_FAILURE(lynxreplay::playreplay(GetParam()));                            \
    }                                                                                           \
    INSTANTIATE_TEST_SUITE_P(prefix, suite, testing::ValuesIn(table), lynxreplay::casename)
