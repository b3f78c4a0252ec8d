// Lynx replays from a second reading of the rules: each expected line and
// probe is worked out by hand, tick by tick. Scripts give the input only at
// the ticks where the hero takes it.
#include "lynx_replay.h"

#include "play.h"

#include <gtest/gtest.h>

namespace {

using lynxreplay::replaycase;
using lynxreplay::until;

const std::vector<replaycase>& cases()
{
    static const std::vector<replaycase> table = {
        // Pedantic: the hero reaches the exit at tick 3 and is hidden, but
        // he still is the hero (a Lumo). The tank steps off the top edge at
        // tick 8: that kills him, restarting the countdown at 13, so the
        // level ends 12 ticks later, still completed. Normally the tank is
        // refused and the countdown from tick 4 runs out at tick 16.
        {"pedantic_offmap_step_after_exit",
         "legend A Tank_North\n"
         "map\n"
         "#### #\n"
         "#@E# #\n"
         "####A#\n"
         "######\n"
         "end\n",
         "0:E",
         {},
         true,
         "level 1 completed tick 20 time 8",
         {{7, "list", "40>0 (2 1) dead, 48^0 (4 0)"},
          {8, "list", "7E>0 (2 1), 7E^0 (4 0)"},
          {8, "sounds", "1"}}},
        {"offmap_step_after_exit_normal",
         "legend A Tank_North\n"
         "map\n"
         "#### #\n"
         "#@E# #\n"
         "####A#\n"
         "######\n"
         "end\n",
         "0:E",
         {},
         false,
         "level 1 completed tick 16 time 4",
         {{8, "list", "40>0 (2 1) dead, 48^0 (4 0)"}}},
    };
    return table;
}

class LynxRulesReview : public testing::TestWithParam<replaycase> {
protected:
    void TearDown() override { mv::pedanticmode = 0; }
};

TEST_P(LynxRulesReview, EndsAsTheRulesSay) { lynxreplay::playreplay(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Levels, LynxRulesReview, testing::ValuesIn(cases()),
                         [](const testing::TestParamInfo<replaycase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
