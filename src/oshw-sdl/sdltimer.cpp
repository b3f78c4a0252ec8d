#include "sdltimer.h"

#include "sdlgen.h"
#include "seams.h"

#include <SDL.h>

#include <array>
#include <cstdio>
#include <cstdlib>

namespace mv {

namespace {


int mspertick = 50;
int utick = 0;
// Running: the clock reading at which the next tick is due. Stopped: the
// negated milliseconds that were still to wait. 0 after a reset.
int nexttickat = 0;
int showhistogram = 0;
// [0] ticks already late; [k + 1] ticks with k ms to spare (k < 99).
std::array<unsigned, 100> hist{};

int now() { return static_cast<int>(timernow()); }

// Sleeps ms rounded up to whole 10 ms steps, feeding the music before each;
// 1 if it slept at all.
int sleepsteps(int ms)
{
    int slept = 0;
    while (slept < ms) {
        updatesound();
        timersleep(10);
        slept += 10;
    }
    return slept > 0;
}

void atexitshutdown() { _sdltimershutdown(); }

} // namespace

unsigned timernow()
{
    auto now = seams().clock.now;
    return now ? now() : SDL_GetTicks();
}

void timersleep(unsigned ms)
{
    if (auto sleep = seams().clock.sleep)
        sleep(ms);
    else
        SDL_Delay(ms);
}

int _sdltimerinitialize(int show)
{
    static bool registered = false;
    showhistogram = show;
    // The counters start empty for each start-up (only tests start twice).
    hist.fill(0);
    if (!registered) {
        std::atexit(atexitshutdown);
        registered = true;
    }
    settimer(-1);
    return 1;
}

void settimersecond(int ms)
{
    mspertick = ms / 20;
    if (mspertick == 0)
        mspertick = 50;
}

void settimer(int action)
{
    if (action < 0) {
        utick = 0;
        nexttickat = 0;
    } else if (action > 0) {
        nexttickat = nexttickat >= 0 ? now() + mspertick : now() - nexttickat;
    } else if (nexttickat > 0) {
        // An overdue tick gives a positive value: the next start simply
        // begins a fresh tick.
        nexttickat = now() - nexttickat;
    }
}

int gettickcount() { return utick; }

int waitfortick()
{
    int left = nexttickat - now();
    // 99 ms to spare would be counter 100, one past the last: waits of 99 ms
    // or more are not counted.
    if (showhistogram && left < 99)
        ++hist[left < 0 ? 0 : left + 1];
    int waited = sleepsteps(left);
    ++utick;
    // The schedule never moves later: after a late tick the following ones
    // come without waiting until it is caught up.
    nexttickat += mspertick;
    return waited;
}

void controlleddelay(int ms) { sleepsteps(ms); }

void _sdltimershutdown()
{
    settimer(-1);
    if (!showhistogram)
        return;
    unsigned total = 0;
    for (unsigned n : hist)
        total += n;
    if (total == 0)
        return;
    std::printf("Histogram of idle time (ms/tick)\n");
    if (hist[0])
        std::printf("NEG: %.1f%%\n", 100.0 * hist[0] / total);
    for (int k = 0; k < 99; ++k)
        if (hist[k + 1])
            std::printf("%3d: %.1f%%\n", k, 100.0 * hist[k + 1] / total);
}

} // namespace mv
