// Runs levels written in the level-set text form through the headless
// driver path, and turns the outcome into the runner's line.
#pragma once

#include "run.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cstdint>
#include <string>
#include <vector>

// Compiles source (a whole level set in text form) and plays its level
// with the given number under ruleset with script. Test failures (bad
// source, bad script, no such level) are reported through GoogleTest.
std::string replaylevel(const std::string& source, int number, const std::string& script,
                        int ruleset = mv::Ruleset_MS, const mv::runsettings& settings = {});

// One row of an MS replay table: a level (the directives after "level 1"),
// a move script and the runner line the rules demand.
struct msreplaycase {
    const char* name;
    const char* level;
    const char* script;
    const char* expected;
    int seed = 0;
    int stepping = 0;
};

// Failure messages name the row instead of dumping its bytes.
inline void PrintTo(const msreplaycase& c, std::ostream* os) { *os << c.name; }

// Plays the row's level under MS and checks its line.
void checkmsreplay(const msreplaycase& c);

// Names a parameterised row after its case.
inline std::string msreplayname(const testing::TestParamInfo<msreplaycase>& info)
{
    return info.param.name;
}

// Declares the suite that plays every row of table (msreplaycase rows)
// through checkmsreplay, its tests named prefix/suite.EndsAsTheRulesSay/row.
#define MS_REPLAY_SUITE(prefix, suite, table)                                                   \
    class suite : public testing::TestWithParam<msreplaycase> {};                               \
    TEST_P(suite, EndsAsTheRulesSay)                                                            \
    {                                                                                           \
        EXPECT_NO_FATAL_FAILURE(checkmsreplay(GetParam()));                                     \
    }                                                                                           \
    INSTANTIATE_TEST_SUITE_P(prefix, suite, testing::ValuesIn(table), msreplayname)
