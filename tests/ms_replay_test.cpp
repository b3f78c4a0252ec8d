// Replays of small MS levels: each row is a level, a move script and the
// runner line the rules demand, worked out by hand from the rules.
#include "levelgrid.h"
#include "movescript.h"
#include "play.h"
#include "run.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

struct replaycase {
    const char* name;
    gridlevel level;
    const char* script;
    const char* expected;
    int seed = 0;
    int stepping = 0;
};

std::string replay(const gridlevel& grid, const char* script, int seed = 0, int stepping = 0,
                   int lasttick = -1)
{
    std::vector<uint8_t> rec = buildlevelrecord(grid);
    mv::levelsetup level{};
    level.number = grid.number;
    level.timelimit = grid.timelimit;
    level.besttime = INT_MAX;
    level.levelsize = int(rec.size());
    level.leveldata = rec.data();
    std::vector<mv::scriptmove> moves;
    std::string error;
    EXPECT_TRUE(mv::parsemovescript(script, moves, error)) << error;
    mv::runsettings settings;
    settings.seed = seed;
    settings.stepping = stepping;
    settings.lasttick = lasttick;
    mv::runoutcome out = mv::runlevel(&level, mv::Ruleset_MS, settings, moves);
    return mv::formatrunline(grid.number, out);
}

class MsReplay : public testing::TestWithParam<replaycase> {};

TEST_P(MsReplay, EndsAsTheRulesSay)
{
    const replaycase& c = GetParam();
    EXPECT_EQ(replay(c.level, c.script, c.seed, c.stepping), c.expected);
}

const replaycase cases[] = {
    // Commands every tick from 5: he moves at 5, then not before the next
    // 4-tick period (8), then 12, onto the exit.
    {"HeroPace",
     {.top = {"@v....xx"}},
     "5:E 6:E 7:E 8:E 9:E 10:E 11:E 12:E",
     "level 1 completed tick 12 time 12"},
    // A tank reaches the hero at tick 8 in the monster phase: the run ends
    // before the clock is adjusted, so it counts one tick less.
    {"MonsterPhaseDeathCountsOneTickLess",
     {.top = {"@v..T<"}},
     "",
     "level 1 lost tick 8 time 7"},
};

INSTANTIATE_TEST_SUITE_P(Rules, MsReplay, testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<replaycase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
