// The headless runner under Lynx: --pedantic, --slide and --stepping reach
// the ruleset before the first tick.
#include "levelset_text.h"
#include "runprogram.h"
#include "testdir.h"

#include <gtest/gtest.h>

namespace {

const char lynxset[] = R"(ruleset lynx
level 1
legend W Wall_West
map
#####
#@ E#
##W##
end
level 2
map
#####
#~%E#
# @ #
#####
end
level 3
legend t Teeth_East
map
######
#t  @#
######
end
level 4
time 1
map
###
#@#
###
end
)";

programresult run(const testdir& dir, const std::string& args)
{
    std::vector<uint8_t> data;
    std::string error;
    EXPECT_TRUE(mv::compilelevelset(lynxset, "lynxset", data, error)) << error;
    std::string set = dir.write("lynx.dat", data);
    std::vector<std::string> argv = words(args);
    argv.push_back(set);
    return runprogram(toolpath("morvane-replay"), argv);
}

struct clicase {
    const char* name;
    std::string args;
    int status;
    std::string out;
};

class LynxRunner : public testing::TestWithParam<clicase> {};

TEST_P(LynxRunner, PrintsTheRunLine)
{
    testdir dir;
    const clicase& c = GetParam();
    std::string args = c.args;
    std::size_t at = args.find("SCRIPT:");
    if (at != std::string::npos) {
        std::string script = dir.write("moves.txt", args.substr(at + 7));
        args = args.substr(0, at) + "--moves " + script;
    }
    programresult r = run(dir, args);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.status, c.status);
}

const clicase clicases[] = {
    // A thin west wall is fine normally and refused by pedantic mode.
    {"Walk", "--level 1 SCRIPT:0:E 4:E", 0, "level 1 completed tick 20 time 8\n"},
    {"PedanticRefusesThinWestWall", "--pedantic --level 1 SCRIPT:0:E 4:E", 1,
     "level 1 unplayable tick -1 time -1\n"},
    // The random force floor turns clockwise before it pushes: from north
    // it pushes east onto the exit; from south west into the water; from
    // west north into the wall, then east one tick later.
    {"SlideNorth", "--level 2 SCRIPT:0:N", 0, "level 2 completed tick 18 time 6\n"},
    {"SlideSouth", "--slide S --level 2 SCRIPT:0:N", 1, "level 2 lost tick 17 time 5\n"},
    {"SlideWest", "--slide W --level 2 SCRIPT:0:N", 0, "level 2 completed tick 19 time 7\n"},
    // The trace follows entry 0 of the list: the cell he occupies or is
    // entering, and his facing.
    {"Trace", "--level 1 --ticks 3 --trace SCRIPT:0:E", 1,
     "tick 0 hero (2 1) > chips 0 keys 0 0 0 0 boots 0 0 0 0\n"
     "tick 1 hero (2 1) > chips 0 keys 0 0 0 0 boots 0 0 0 0\n"
     "tick 2 hero (2 1) > chips 0 keys 0 0 0 0 boots 0 0 0 0\n"
     "tick 3 hero (2 1) > chips 0 keys 0 0 0 0 boots 0 0 0 0\n"
     "level 1 unfinished tick 3 time 3\n"},
    // Out of time at tick 20; by default the run goes on to the end of the
    // countdown.
    {"TimeLimitCountdown", "--level 4", 1, "level 4 lost tick 32 time 20\n"},
    // Teeth decide in bursts of four ticks; stepping 4 shifts the bursts.
    {"TeethStepping0", "--level 3", 1, "level 3 lost tick 28 time 16\n"},
    {"TeethStepping4", "--stepping 4 --level 3", 1, "level 3 lost tick 32 time 20\n"},
};

INSTANTIATE_TEST_SUITE_P(Cases, LynxRunner, testing::ValuesIn(clicases),
                         [](const testing::TestParamInfo<clicase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
