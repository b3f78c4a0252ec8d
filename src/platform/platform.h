// The platform: one record of everything the front end and the engine ask
// of the machine, grouped by role (clock, input, display, screens, sound,
// resources, system). It holds engine types only and no SDL type.
//
// Call sites read `plat().role.operation(...)`, e.g.
// `plat().display.showbuffer()`: one accessor, the role, then the operation
// under its own name. The game installs its platform's record once at
// start-up with installplatform(gameplatform()); a program that installs
// nothing (the tools, the headless tests, the benchmarks, the fuzzers) gets
// the default record, in which every operation does nothing and returns a
// neutral value. A few members are filled in later by the start-up of the
// module that serves them (see resourceops and systemops), and a test may
// replace a single member to watch or stand in for it.
#pragma once

#include <cstdint>

namespace mv {

struct gamestate;

// A line of text centred on the screen with its top at y.
struct menuline {
    int y;
    const char* text;
};

// What the level select screen shows about the current level.
struct levelselectview {
    int hasprev;       // a level before this one exists
    int hasnext;       // a level after this one exists
    const char* title; // the level's title
    int solved;        // the level has a stored solution
    int besttime;      // seconds left in the best run (when solved)
};

// The tick timer: the game's clock, paced to the wall clock.
struct clockops {
    // Ticks since the timer's reset; -1 when there is no clock, and a turn
    // is then taken at the tick after the last one.
    int (*gettickcount)() = [] { return -1; };
    void (*settimer)(int action) = [](int) {}; // <0 reset, 0 stop, >0 start
    // Waits for the next tick: 1 if it had to wait, 0 if it was already due.
    int (*waitfortick)() = [] { return 0; };
    // Waits about ms milliseconds, feeding the sound.
    void (*controlleddelay)(int ms) = [](int) {};
    // The pause of a menu between two polls that found nothing to do.
    void (*idlewait)() = [] {};
};

// Keys and buttons as commands (CMD_* and directions, engine/state.h).
struct inputops {
    // One poll; with wait set, polls until there is a command. CMD_NONE
    // (0) without a platform.
    int (*input)(int wait) = [](int) { return 0; };
    // Waits for any key or button: 0 for Q or Escape, 1 for another key, or
    // the button's number.
    int (*anykey)() = [] { return 0; };
    // anykey() as the handheld's button number (the keys standing in for
    // them mapped), -1 for another key.
    int (*anykeybutton)() = [] { return -1; };
    // menu != 0: the menu tables; 0: the play tables.
    int (*setkeyboardinputmode)(int menu) = [](int) { return 0; };
    int (*setkeyboardrepeat)(int enable) = [](int) { return 0; };
};

// The game view, the score screen and the buffer they are drawn in.
struct displayops {
    // One frame of the game view; times in seconds, INT_MAX for none.
    int (*displaygame)(const gamestate* state, int timeleft, int besttime, int showhint) =
        [](const gamestate*, int, int, int) { return 1; };
    // The score screen over the darkened buffer, and its line on standard
    // output; the caller shows it.
    int (*displayendmessage)(int basescore, int timescore, int totalscore, int completed,
                             int newbesttime) = [](int, int, int, int, int) { return 1; };
    // A word in the panel's foot over every frame from now on; null for none.
    void (*setpanelmark)(const char* text) = [](const char*) {};
    // Copies the buffer to the screen and shows it: 1, or 0 when that failed.
    int (*showbuffer)() = [] { return 1; };
    void (*cleardisplay)() = [] {};
    void (*freedisplay)() = [] {};
};

// The screens that are not the game view: the menus, the splash screen, the
// level pack list, and the screens of level play.
struct screenops {
    int (*createmenusurface)() = [] { return 0; };
    void (*freemenusurface)() = [] {};
    void (*showsplash)(const menuline* lines, int count) = [](const menuline*, int) {};
    void (*showsplashstatus)(const char* text) = [](const char*) {};
    // The title, the set's line, the four items with the selection marked
    // and a notice (null for none).
    void (*drawmainmenu)(const char* setline, const char* const items[4], int selection,
                         const char* notice) = [](const char*, const char* const*, int,
                                                  const char*) {};
    int (*openseriesmenu)() = [] { return 0; };
    void (*drawseriesmenu)(const char* const lines[9]) = [](const char* const*) {};
    void (*drawseriesmenumessage)(const char* text) = [](const char*) {};
    void (*closeseriesmenu)() = [] {};
    void (*showlevelselect)(const levelselectview* view) = [](const levelselectview*) {};
    // The in-game menu over a kept copy of the game view, with 4 items or 5.
    int (*openingamemenu)() = [] { return 0; };
    void (*drawingamemenu)(int selection, int items) = [](int, int) {};
    void (*closeingamemenu)() = [] {};
    void (*showoops)() = [] {};
    void (*shownotice)(const char* text) = [](const char*) {};
    void (*showpaused)() = [] {};
    void (*drawendnotice)(const char* text) = [](const char*) {};
    void (*showhelp)() = [] {};
};

// Sound effects, music and the output volume.
struct soundops {
    // Feeds the music mixer; every wait and every long piece of file work
    // calls it, or the music stutters.
    void (*soundupdate)() = [] {};
    void (*playsoundeffects)(uint32_t bits) = [](uint32_t) {}; // this tick's requests
    void (*setsoundeffects)(int action) = [](int) {}; // -1 stop all, 0 pause, 1 resume
    void (*ringbell)() = [] {};
    int (*setvolume)(int volume) = [](int) { return 0; };
    // The volume step of the volume buttons: setvolume(volume + delta), then
    // the volume figures on standard output.
    int (*changevolume)(int delta, int display) = [](int, int) { return 0; };
    void (*playmenusong)() = [] {};
    void (*playgamesongs)() = [] {};
    void (*enablemusic)() = [] {};
    void (*disablemusic)() = [] {};
    int (*ismusicenabled)() = [] { return 0; };
    // Opens (1) or closes (0) the audio output: 1 when it did. Closing
    // always succeeds; without a platform nothing opens.
    int (*setaudiosystem)(int on) = [](int on) { return on ? 0 : 1; };
};

// Reading the images and samples the engine's resource table names. These
// are live only once the platform's tile, text and sound modules have
// started (their start-ups fill them in); until then nothing is loaded
// (0) and nothing freed.
struct resourceops {
    int (*loadtileset)(const char* filename, int complain) = [](const char*, int) { return 0; };
    void (*freetileset)() = [] {};
    int (*loadsfx)(int index, const char* filename) = [](int, const char*) { return 0; };
    void (*freesfx)(int index) = [](int) {};
    void (*freefonts)() = [] {};
};

// Starting and stopping the platform.
struct systemops {
    // Starts every module of the platform, stopping at the first that
    // fails; 1 when all of them started.
    int (*oshwinitialize)(int silence, int soundbufsize, int showhistogram, int fullscreen) =
        [](int, int, int, int) { return 0; };
    void (*oshwclosejoystick)() = [] {};
    void (*oshwquit)() = [] {};
    // The platform's part of selecting a ruleset (input style, tick length,
    // the ruleset's resources, the game display): 1, or 0 to end the
    // process. Filled in by the platform's play start-up, so that a ruleset
    // selected before it (the reports) finds nothing to do.
    int (*rulesetplatform)(int ruleset) = [](int) { return 1; };
};

struct platform {
    clockops clock;
    inputops input;
    displayops display;
    screenops screens;
    soundops sound;
    resourceops resources;
    systemops system;
};

// The installed record.
platform& plat();
void installplatform(const platform& record);

// The record of the platform implementation the game is linked with.
const platform& gameplatform();

} // namespace mv
