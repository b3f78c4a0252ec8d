// A virtual clock for the timer's seam: sleeping moves it forward at once,
// and every sleep and sound update is logged, so pacing is exact and takes
// no real time.
#pragma once

#include "sdlgen.h"
#include "sdltimer.h"

#include <functional>
#include <string>

struct virtualclock {
    static inline unsigned now = 0;
    static inline std::string log;
    // Runs before each sleep: lets a test deliver an event "during" a wait.
    static inline std::function<void()> onsleep;

    static unsigned readnow() { return now; }
    static void sleep(unsigned ms)
    {
        log += "sleep" + std::to_string(ms) + " ";
        if (onsleep)
            onsleep();
        now += ms;
    }
    static void soundupdate() { log += "sound "; }

    virtualclock()
    {
        now = 1000;
        log.clear();
        onsleep = nullptr;
        static constexpr mv::timerclock clock = {readnow, sleep};
        mv::settimerclock(&clock);
        mv::sdlg.soundupdatefunc = soundupdate;
    }
    ~virtualclock()
    {
        mv::settimerclock(nullptr);
        mv::sdlg.soundupdatefunc = nullptr;
        onsleep = nullptr;
    }
    virtualclock(const virtualclock&) = delete;
    virtualclock& operator=(const virtualclock&) = delete;
};
