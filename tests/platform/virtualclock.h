// A virtual clock for the timer's seam: sleeping moves it forward at once,
// and every sleep and sound update is logged, so pacing is exact and takes
// no real time.
#pragma once

#include "sdlgen.h"
#include "sdltimer.h"
#include "seams.h"

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

struct virtualclock {
    static inline unsigned now = 0;
    static inline std::string log;
    // Runs before each sleep: lets a test deliver an event "during" a wait.
    static inline std::function<void()> onsleep;

    static unsigned readnow() { return now; }
    static inline unsigned sleeps = 0;
    static void sleep(unsigned ms)
    {
        // Far more virtual time than any test waits: a wait that never ends.
        if (++sleeps > 100000) {
            std::fprintf(stderr, "virtual clock: a wait never ended\n");
            std::abort();
        }
        log += "sleep" + std::to_string(ms) + " ";
        if (onsleep)
            onsleep();
        now += ms;
    }
    static void soundupdate() { log += "sound "; }

    virtualclock()
    {
        now = 1000;
        sleeps = 0;
        log.clear();
        onsleep = nullptr;
        static constexpr mv::timerclock clock = {readnow, sleep};
        mv::seams().clock = clock;
        mv::plat().sound.soundupdate = soundupdate;
    }
    ~virtualclock()
    {
        mv::seams().clock = {};
        mv::plat().sound.soundupdate = mv::soundops{}.soundupdate;
        onsleep = nullptr;
    }
    virtualclock(const virtualclock&) = delete;
    virtualclock& operator=(const virtualclock&) = delete;
};
