// The game state driver's live side, headless: the play hooks it calls,
// the times it hands to the display, the play modes, and which finished
// runs it keeps as a level's solution.
#include "movescript.h"
#include "platform.h"
#include "play.h"
#include "run.h"
#include "solution.h"
#include "testlevels.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// What the driver asked of the platform, in order.
std::vector<std::string> calls;
// The fake clock's reading, set by hand in a test. installrecorder() does not reset it, so a test
// that depends on the time sets it first.
int clockticks = 0;
int shownleft = -2, shownbest = -2;

// Points the platform's hooks at lambdas that note their arguments in the globals above. The calls
// list starts empty, while shownleft and shownbest keep their values until the next display call.
void installrecorder()
{
    calls.clear();
    mv::platform& p = mv::plat();
    p.clock.gettickcount = [] { return clockticks; };
    p.clock.settimer = [](int a) { calls.push_back("timer " + std::to_string(a)); };
    p.input.setkeyboardrepeat = [](int on) {
        calls.push_back("repeat " + std::to_string(on));
        return 1;
    };
    p.sound.playsoundeffects = [](uint32_t bits) {
        calls.push_back("play " + std::to_string(bits));
    };
    p.sound.setsoundeffects = [](int a) { calls.push_back("sound " + std::to_string(a)); };
    p.display.displaygame = [](const mv::gamestate*, int left, int best, int) {
        shownleft = left;
        shownbest = best;
        calls.push_back("display");
        return 1;
    };
}

struct DriverHooks : testing::Test {
    void SetUp() override { installrecorder(); }
    // The hooks go before the game state is shut down, so nothing the shutdown does reaches the
    // recorder. This runs even after a failed ASSERT has skipped a test's own endgamestate().
    void TearDown() override
    {
        mv::installplatform({});
        mv::shutdowngamestate();
    }
};

// Level 1 of a source, held with its set for the driver.
struct onelevel {
    // Must stay declared before level: members are initialised in declaration order, and level
    // refers to the setup that loaded holds.
    testlevels::textlevel loaded;
    mv::levelsetup& level;
    explicit onelevel(const std::string& source) : loaded(source), level(*loaded.setup) {}
};

// The hero walks east into the exit: the run's length is fixed by the rules.
const char* const corridor = "ruleset ms\nlevel 1\ntime 100\nmap\n#####\n#@  E\n#####\nend\n";

// Plays the script to the exit and leaves the finished run in the driver's game state, where
// replacesolution() finds it. The hero starts at x 1 and the exit is at x 4, hence three moves
// east.
mv::runoutcome playcorridor(onelevel& l, const char* script = "0:E 4:E 8:E")
{
    std::vector<mv::scriptmove> moves;
    std::string error;
    EXPECT_TRUE(mv::parsemovescript(script, moves, error)) << error;
    mv::runoutcome out = mv::runlevel(&l.level, mv::Ruleset_MS, {}, moves);
    EXPECT_EQ(out.result, mv::RUN_COMPLETED);
    return out;
}

} // namespace

// The factor is set to 3 first, so that a refused value shows as an unchanged 3. The test leaves
// it at 1.
TEST(DriverLive, SpeedFactorRefusesZeroAndNegatives)
{
    ASSERT_EQ(mv::setmudsuckingfactor(3), 1);
    for (int bad : {0, -1, INT_MIN}) {
        EXPECT_EQ(mv::setmudsuckingfactor(bad), 0) << bad;
        EXPECT_EQ(mv::mudsucking, 3) << bad;
    }
    EXPECT_EQ(mv::setmudsuckingfactor(1), 1);
    EXPECT_EQ(mv::mudsucking, 1);
}

// The second turn jumps from tick 0 to tick 7: the current time is the clock's reading, not a
// count of turns.
TEST_F(DriverHooks, ATurnIsTakenAtTheTimersTick)
{
    onelevel l(corridor);
    ASSERT_EQ(mv::initgamestate(&l.level, mv::Ruleset_MS), 1);
    clockticks = 0;
    EXPECT_EQ(mv::doturn(mv::EAST), 0);
    clockticks = 7;
    mv::doturn(mv::CMD_NONE);
    EXPECT_EQ(mv::getgamestate()->currenttime, 7);
    mv::endgamestate();
}

// An empty platform takes away the recorder's clock too. Two turns then end at time 1, since the
// first one is tick 0.
TEST_F(DriverHooks, WithoutAClockATurnTakesTheNextTick)
{
    mv::installplatform({});
    onelevel l(corridor);
    ASSERT_EQ(mv::initgamestate(&l.level, mv::Ruleset_MS), 1);
    mv::doturn(mv::CMD_NONE);
    mv::doturn(mv::CMD_NONE);
    EXPECT_EQ(mv::getgamestate()->currenttime, 1);
    mv::endgamestate();
}

TEST_F(DriverHooks, TimeLeftShownIsNeverBelowZero)
{
    onelevel l(corridor);
    ASSERT_EQ(mv::initgamestate(&l.level, mv::Ruleset_MS), 1);
    mv::gamestate* s = mv::getgamestate();
    // At 20 ticks a second, 19 ticks leave the full 100 seconds, 20 leave 99, and 1999 leave 100 -
    // 99 = 1. From 2000 on the result stays 0. The -1 row is a time before the first tick.
    struct row {
        int elapsed, left;
    } rows[] = {{-1, 100}, {19, 100}, {20, 99}, {1999, 1}, {2000, 0}, {2001, 0}, {5000, 0}};
    for (const row& r : rows) {
        s->currenttime = r.elapsed;
        s->tickadjust = 0;
        mv::drawscreen(1, 1);
        EXPECT_EQ(shownleft, r.left) << r.elapsed;
        EXPECT_EQ(shownbest, INT_MAX) << r.elapsed;
    }
    // Tick adjustments count as time spent.
    s->currenttime = 1990;
    // 1990 ticks alone would show 1 second left; the 10 added make 2000 and show 0.
    s->tickadjust = 10;
    mv::drawscreen(1, 1);
    EXPECT_EQ(shownleft, 0);
    mv::endgamestate();
}

TEST_F(DriverHooks, BestTimeShownCountsFromTheLimitOr999)
{
    onelevel l(corridor);
    // 600 ticks are 30 seconds, shown as 100 - 30 = 70. With the limit set to 0 while the game is
    // running, the next draw counts from 999 and gives INT_MAX for the time left.
    l.level.besttime = 600;
    ASSERT_EQ(mv::initgamestate(&l.level, mv::Ruleset_MS), 1);
    mv::drawscreen(1, 0);
    EXPECT_EQ(shownbest, 70);
    l.level.timelimit = 0;
    mv::drawscreen(1, 0);
    EXPECT_EQ(shownbest, 999 - 30);
    EXPECT_EQ(shownleft, INT_MAX);
    mv::endgamestate();
}

TEST_F(DriverHooks, ASkippedFrameStillPlaysItsSounds)
{
    onelevel l(corridor);
    ASSERT_EQ(mv::initgamestate(&l.level, mv::Ruleset_MS), 1);
    mv::getgamestate()->soundeffects = 0x5;
    // Drops whatever starting the game recorded, so that the list compared below holds the calls
    // of drawscreen() alone. A "display" entry there would mean that the frame was drawn.
    calls.clear();
    mv::drawscreen(0, 1);
    EXPECT_EQ(calls, std::vector<std::string>{"play 5"});
    mv::endgamestate();
}

// Quitting clears the pending sound bits and sends -1 to the sound hook; ending the game sends -1
// once more, even after a quit.
TEST_F(DriverHooks, QuittingAndEndingStopTheSounds)
{
    onelevel l(corridor);
    ASSERT_EQ(mv::initgamestate(&l.level, mv::Ruleset_MS), 1);
    mv::getgamestate()->soundeffects = 0x40000;
    calls.clear();
    mv::quitgamestate();
    EXPECT_EQ(mv::getgamestate()->soundeffects, 0u);
    mv::endgamestate();
    EXPECT_EQ(calls, (std::vector<std::string>{"sound -1", "sound -1"}));
}

TEST_F(DriverHooks, PlayModesSwitchTimerRepeatAndSound)
{
    onelevel l(corridor);
    // The lists are compared in order, so the sequence of the hook calls counts as well. A hidden
    // pause sets the map flag under the MS rules but not under Lynx, though the calls are the
    // same.
    struct row {
        int ruleset, mode;
        std::vector<std::string> calls;
        bool hidden;
    } rows[] = {
        {mv::Ruleset_MS, mv::PLAYMODE_START, {"repeat 0", "timer 1"}, false},
        {mv::Ruleset_MS, mv::PLAYMODE_STOP, {"repeat 1", "timer -1"}, false},
        {mv::Ruleset_MS, mv::PLAYMODE_PAUSE, {"repeat 1", "timer 0", "sound 0"}, false},
        {mv::Ruleset_MS, mv::PLAYMODE_PAUSE_HIDDEN, {"repeat 1", "timer 0", "sound 0"}, true},
        {mv::Ruleset_Lynx, mv::PLAYMODE_PAUSE_HIDDEN, {"repeat 1", "timer 0", "sound 0"}, false},
        {mv::Ruleset_MS, mv::PLAYMODE_RESUME, {"repeat 0", "timer 1", "sound 1"}, false},
    };
    for (const row& r : rows) {
        // A new game per row keeps the hidden flag of one row out of the next.
        mv::initgamestate(&l.level, r.ruleset);
        calls.clear();
        mv::setgameplaymode(r.mode);
        EXPECT_EQ(calls, r.calls) << r.mode;
        EXPECT_EQ(bool(mv::getgamestate()->runflags & mv::SF_MAPHIDDEN), r.hidden) << r.mode;
        mv::endgamestate();
    }
    // Resuming shows the map that a hidden pause covered.
    mv::initgamestate(&l.level, mv::Ruleset_MS);
    mv::setgameplaymode(mv::PLAYMODE_PAUSE_HIDDEN);
    mv::setgameplaymode(mv::PLAYMODE_RESUME);
    EXPECT_FALSE(mv::getgamestate()->runflags & mv::SF_MAPHIDDEN);
    mv::endgamestate();
}

TEST_F(DriverHooks, TheEndingPictureReplacesTheLevel)
{
    onelevel l(corridor);
    ASSERT_EQ(mv::initgamestate(&l.level, mv::Ruleset_MS), 1);
    // A cheat flag and a running time are planted first, so that the checks below show
    // setenddisplay() clearing them.
    mv::getgamestate()->runflags = mv::SF_CHEATED;
    mv::getgamestate()->currenttime = 55;
    mv::setenddisplay();
    const mv::gamestate* s = mv::getgamestate();
    EXPECT_NE(s->setup, &l.level);
    EXPECT_EQ(s->currenttime, -1);
    EXPECT_EQ(s->timelimit, 0);
    EXPECT_EQ(s->chipsneeded, 0);
    EXPECT_FALSE(s->runflags & mv::SF_CHEATED);
    mv::drawscreen(1, 1);
    EXPECT_EQ(shownleft, INT_MAX); // the picture has no clock
    mv::endgamestate();
}

TEST_F(DriverHooks, OnlyAFasterRunReplacesTheStoredSolution)
{
    // The table's stored times are built around the length measured here, so the rows keep their
    // meaning if the rules give the run another length.
    onelevel probe(corridor);
    int length = playcorridor(probe).elapsed;
    ASSERT_GT(length, 0);

    struct row {
        const char* name;
        int stored;     // besttime before the run, INT_MAX for none
        int flags;      // levelflags before the run
        bool cheated;
        bool replaced;
    } rows[] = {
        {"none stored", INT_MAX, 0, false, true},
        {"equal time kept", length, 0, false, false},
        {"one tick less replaces", length + 1, 0, false, true},
        {"faster stored kept", length - 5, 0, false, false},
        {"replaceable replaced by slower", length - 5, mv::LF_REPLACEABLE, false, true},
        {"cheated never stored", INT_MAX, 0, true, false},
        {"cheated never replaces", length + 50, mv::LF_REPLACEABLE, true, false},
    };
    for (const row& r : rows) {
        onelevel l(corridor);
        playcorridor(l);
        // Set after the run and right before replacesolution(), so these are the values it
        // compares with the run's time.
        l.level.besttime = r.stored;
        l.level.levelflags = r.flags;
        if (r.cheated)
            mv::getgamestate()->runflags |= mv::SF_CHEATED;
        int left = mv::replacesolution();
        if (r.replaced) {
            EXPECT_EQ(left, 100 - length / 20) << r.name;
            EXPECT_EQ(l.level.besttime, length) << r.name;
            EXPECT_FALSE(l.level.levelflags & mv::LF_REPLACEABLE) << r.name;
            ASSERT_GT(l.level.solutionsize, 16) << r.name;
            mv::expandedsolution sol{};
            ASSERT_EQ(mv::expandsolution(&sol, &l.level), 1) << r.name;
            EXPECT_EQ(sol.moves.count, mv::getgamestate()->moves.count) << r.name;
            EXPECT_EQ(int32_t(sol.rndseed), mv::getgamestate()->levelprng.seed) << r.name;
            // The move list that expandsolution() filled belongs to the caller and is released
            // here.
            mv::destroymovelist(&sol.moves);
        } else {
            EXPECT_EQ(left, 0) << r.name;
            EXPECT_EQ(l.level.besttime, r.stored) << r.name;
            // The level is new in each row and never had a solution, so a size of 0 shows that
            // nothing was written.
            EXPECT_EQ(l.level.solutionsize, 0) << r.name;
        }
    }
}

// With no limit to subtract from, the result is the seconds used with a minus sign: a run of 40
// ticks would give -2.
TEST_F(DriverHooks, WithoutATimeLimitTheSecondsLeftAreNegative)
{
    onelevel l("ruleset ms\nlevel 1\nmap\n#####\n#@  E\n#####\nend\n");
    int length = playcorridor(l).elapsed;
    EXPECT_EQ(mv::replacesolution(), -(length / 20));
}
