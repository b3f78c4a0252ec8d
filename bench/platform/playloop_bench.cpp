// What live play costs: the level play loop run in a game folder on SDL's
// dummy video driver, keys pushed by the program itself.
//
//   morvane-playbench idle SECONDS DATAFILE   in the in-game menu for SECONDS
//                                             of the wall clock: CPU used
//   morvane-playbench ticks N DATAFILE [LEVEL] N ticks of play of level LEVEL
//                                             (default 1) on a virtual clock
//                                             (for callgrind)
//
// Run it in a game folder (res/, music/); MORVANE_AUDIO picks the sound
// output as in the game (wav:FILE mixes into a file). SDL's dummy video
// driver unless SDL_VIDEODRIVER names another (x11: a real window, sized
// and converted as the game's).
#include "fileio.h"
#include "platform.h"
#include "play.h"
#include "playloop.h"
#include "res.h"
#include "sdlgen.h"
#include "sdlin.h"
#include "sdloshw.h"
#include "sdlplay.h"
#include "sdlres.h"
#include "sdlsfx.h"
#include "sdlshot.h"
#include "sdltimer.h"
#include "seams.h"
#include "settings.h"
#include "solution.h"
#include "state.h"

#include <SDL.h>

#include <sys/resource.h>

#include <chrono>
#include <thread>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

void feed();

// Every wait of the loop sleeps through the timer's clock, so the bench
// acts there: on a virtual clock for counting instructions, on the wall
// clock for measuring the idle menu.
unsigned clocknow = 0;
unsigned readclock() { return clocknow; }
void sleepclock(unsigned ms)
{
    feed();
    clocknow += ms;
}
const auto start = std::chrono::steady_clock::now();
unsigned readwall()
{
    return unsigned(std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now() - start)
                        .count());
}
void sleepwall(unsigned ms)
{
    feed();
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// The bench's keys, given from the sleeps that every wait makes: a press in
// one sleep and its release in the next, so that a poll comes between.
enum { WAITPLAY, INMENU, LEAVING, DONE };
int phase = WAITPLAY;
int releasing = 0; // the key to release at the next sleep, or 0
int ticksleft = 0;
int ticksplayed = 0; // the tick at which the run was left
double menuseconds = 0;
std::chrono::steady_clock::time_point menustart;
double cpustart = 0;
double cpuused = 0;

double cpuseconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// Keys reach the loop as events, through the event pump.
void pushkey(int symbol, int down)
{
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = static_cast<SDLKey>(symbol);
    SDL_PushEvent(&e);
}

unsigned lastkeyat = 0;

void press(int symbol)
{
    pushkey(symbol, 1);
    releasing = symbol;
    lastkeyat = mv::timernow();
}

// The loop takes a key at its next poll; the next key waits until the
// screen it leads to is up (menus pause 200 ms after a move).
constexpr unsigned KEYGAP = 300;

void feed()
{
    if (releasing) {
        pushkey(releasing, 0);
        releasing = 0;
        return;
    }
    unsigned now = mv::timernow();
    if (phase != WAITPLAY && now - lastkeyat < KEYGAP)
        return;
    switch (phase) {
    case WAITPLAY:
        if (mv::gettickcount() >= ticksleft) {
            ticksplayed = mv::gettickcount();
            press('q');
            phase = INMENU;
            menustart = std::chrono::steady_clock::now();
            cpustart = cpuseconds();
        }
        break;
    case INMENU: {
        double waited =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - menustart).count();
        if (waited >= menuseconds) {
            cpuused = cpuseconds() - cpustart;
            menuseconds = waited;
            press(SDLK_UP);
            phase = LEAVING;
        }
        break;
    }
    case LEAVING:
        press(SDLK_RETURN);
        phase = DONE;
        break;
    }
}

struct nodevices {
    static int joystick() { return mv::JOYSTICK_NONE; }
    static int button(int) { return 0; }
    static int keydown(int) { return 0; }
};

} // namespace

int main(int argc, char** argv)
{
    bool ticksmode = argc >= 2 && !std::strcmp(argv[1], "ticks");
    if ((argc != 4 && !(ticksmode && argc == 5)) ||
        (std::strcmp(argv[1], "idle") && !ticksmode)) {
        std::fprintf(stderr, "usage: morvane-playbench idle SECONDS DATAFILE\n"
                             "       morvane-playbench ticks N DATAFILE [LEVEL]\n");
        return 2;
    }
    bool idle = !std::strcmp(argv[1], "idle");
    // The idle measure plays a second before it opens the menu.
    if (idle)
        menuseconds = std::atof(argv[2]);
    ticksleft = idle ? 20 : std::atoi(argv[2]);

    mv::resdir = mv::getpathbuffer();
    std::strcpy(mv::resdir, "res");
    mv::savedir = mv::getpathbuffer();
    mv::readonly = 1;
    static constexpr mv::timerclock virtualclock = {readclock, sleepclock};
    static constexpr mv::timerclock wallclock = {readwall, sleepwall};
    mv::seams().clock = idle ? wallclock : virtualclock;
    static constexpr mv::inputdevices devices = {nodevices::joystick, nodevices::button,
                                                 nodevices::keydown};
    mv::seams().devices = devices;
    mv::installplatform(mv::gameplatform());
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (!mv::startheadlessdisplay(driver && *driver ? driver : "dummy") || !mv::_sdltimerinitialize(0) ||
        !mv::_sdlinputinitialize() || !mv::_sdlsfxinitialize(0) || !mv::_sdlresinitialize() ||
        !mv::initresources() || !mv::_sdlplayinitialize())
        return 1;
    mv::sdlg.eventupdatefunc = mv::_eventupdate;

    mv::playcontext context;
    mv::gameseries& set = context.levelset;
    set.datafilename = strdup(argv[3]);
    std::snprintf(set.listedname, sizeof set.listedname, "%s", argv[3]);
    set.seriesflags = mv::GSF_NOSOLUTIONFILE | mv::GSF_DONTSAVE;
    if (!mv::fileopen(&set.datafile, argv[3], "rb", "unknown error") ||
        !mv::readseriesheader(&set) || !mv::readseriesfile(&set))
        return 1;
    int level = argc == 5 ? std::atoi(argv[4]) : 1;
    if (level < 1 || level > set.count) {
        std::fprintf(stderr, "morvane-playbench: no level %s in %s\n", argv[4], argv[3]);
        return 2;
    }
    context.current = level - 1;
    mv::playmenusong();
    context.mode = 1;
    context.displaylevelselect = 0;
    mv::setkeyboardinputmode(0);
    mv::runcurrentlevel(&context);

    if (idle)
        std::printf("in-game menu: %.3f s of CPU in %.1f s: %.2f%% of one core\n", cpuused,
                    menuseconds, 100.0 * cpuused / menuseconds);
    else
        std::printf("played %d ticks\n", ticksplayed);
    mv::shutdowngamestate();
    mv::freeseriesdata(&set);
    mv::setaudiosystem(0);
    mv::freeallresources();
    mv::stopheadlessdisplay();
    return 0;
}
