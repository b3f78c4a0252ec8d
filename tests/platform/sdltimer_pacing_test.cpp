// The tick timer on a virtual clock: tick lengths, stop and resume, catching
// up after a late tick, the idle-time histogram and the music-feeding delay.
#include "sdltimer.h"
#include "virtualclock.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace mv;

struct TimerTest : ::testing::Test {
    virtualclock vc;
    void SetUp() override
    {
        _sdltimerinitialize(0);
        settimersecond(1000);
    }
    void TearDown() override
    {
        // Nothing left for the report at exit.
        _sdltimerinitialize(0);
    }
};

TEST_F(TimerTest, GameSecondSetsTickLength)
{
    struct row {
        int second;
        unsigned twentyticks; // ms that 20 ticks take from a start
    };
    for (row r : {row{1000, 1000}, row{1100, 1100}, row{0, 1000}, row{1019, 1000},
                  row{2000, 2000}}) {
        settimersecond(r.second);
        settimer(-1);
        unsigned start = virtualclock::now;
        settimer(1);
        for (int i = 0; i < 20; ++i)
            waitfortick();
        EXPECT_EQ(virtualclock::now - start, r.twentyticks) << "second " << r.second;
        EXPECT_EQ(gettickcount(), 20);
    }
}

// The clock reading at which the next tick is due after `scenario` left the
// timer: a wait one ms earlier must sleep, a wait at that time must not.
template <typename F>
void expectdueat(F scenario, unsigned due)
{
    scenario();
    virtualclock::now = due - 1;
    EXPECT_EQ(waitfortick(), 1) << "tick not yet due at " << due - 1;
    scenario();
    virtualclock::now = due;
    EXPECT_EQ(waitfortick(), 0) << "tick due at " << due;
}

TEST_F(TimerTest, StopKeepsTheRestOfATick)
{
    // 30 ms left at the stop, started 5 s later: due 30 ms after the start.
    expectdueat(
        [] {
            settimer(-1);
            virtualclock::now = 1000;
            settimer(1);
            virtualclock::now = 1020;
            settimer(0);
            virtualclock::now = 6020;
            settimer(1);
        },
        6050);
}

TEST_F(TimerTest, StopRightAfterResetChangesNothing)
{
    expectdueat(
        [] {
            settimer(-1);
            settimer(0);
            virtualclock::now = 3000;
            settimer(1);
        },
        3050);
}

TEST_F(TimerTest, StopWhenOverdueStartsAFreshTick)
{
    expectdueat(
        [] {
            settimer(-1);
            virtualclock::now = 1000;
            settimer(1);
            virtualclock::now = 1080; // 30 ms past the due time
            settimer(0);
            virtualclock::now = 2000;
            settimer(1);
        },
        2050);
}

TEST_F(TimerTest, LateTickIsCaughtUpWithoutWaiting)
{
    settimer(-1);
    virtualclock::now = 1000;
    settimer(1);               // due 1050
    virtualclock::now = 1170;  // 120 ms late
    EXPECT_EQ(waitfortick(), 0); // 1050
    EXPECT_EQ(waitfortick(), 0); // 1100
    EXPECT_EQ(waitfortick(), 0); // 1150
    EXPECT_EQ(virtualclock::log, "");
    EXPECT_EQ(waitfortick(), 1); // 1200: 30 ms left, three sleeps
    EXPECT_EQ(virtualclock::log, "sound sleep10 sound sleep10 sound sleep10 ");
    EXPECT_EQ(virtualclock::now, 1200u);
    EXPECT_EQ(gettickcount(), 4);
    settimer(-1);
    EXPECT_EQ(gettickcount(), 0);
}

// One tick waited for with `left` ms to spare.
void tickwithspare(int left)
{
    settimer(-1);
    settimersecond(20 * (left > 0 ? left : 50));
    settimer(1);
    virtualclock::now += left > 0 ? 0 : 50 - left;
    waitfortick();
}

TEST_F(TimerTest, HistogramCountsIdleTimeAndPrintsItsReport)
{
    _sdltimerinitialize(1);
    // Counted: late (twice), 0, 1, 7 and 98 ms to spare; 99 and 150 are not.
    for (int left : {-20, 0, 1, 7, 98, 99, 150, -3})
        tickwithspare(left);
    ::testing::internal::CaptureStdout();
    _sdltimershutdown();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "Histogram of idle time (ms/tick)\n"
              "NEG: 33.3%\n"
              "  0: 16.7%\n"
              "  1: 16.7%\n"
              "  7: 16.7%\n"
              " 98: 16.7%\n");
}

TEST_F(TimerTest, NoReportWithoutHistogramOrTicks)
{
    tickwithspare(7); // not counted: the histogram is off
    ::testing::internal::CaptureStdout();
    _sdltimershutdown();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    _sdltimerinitialize(1); // on, but nothing counted yet
    ::testing::internal::CaptureStdout();
    _sdltimershutdown();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
}

TEST_F(TimerTest, ControlledDelayFeedsTheSoundBeforeEachSleep)
{
    struct row {
        int ms;
        const char* log;
    };
    for (row r : {row{25, "sound sleep10 sound sleep10 sound sleep10 "},
                  row{10, "sound sleep10 "}, row{0, ""}, row{-40, ""}}) {
        virtualclock::log.clear();
        controlleddelay(r.ms);
        EXPECT_EQ(virtualclock::log, r.log) << r.ms << " ms";
    }
}

} // namespace
