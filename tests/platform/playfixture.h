// The level play loop in-process: a game folder drawn by test code in a
// temporary directory, the whole platform started on SDL's dummy video
// driver without sound, the timer on a virtual clock, and keys pushed into
// SDL's queue by a script that waits for what the screen shows.
#pragma once

#include "playloop.h"
#include "testdir.h"
#include "virtualclock.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

// What the screen shows, told apart by the colours of the test art.
enum screenkind {
    SCREEN_BLANK, // nothing drawn yet
    SCREEN_PLAY,
    SCREEN_SELECT,
    SCREEN_MENU,
    SCREEN_OOPS,
    SCREEN_SCORE,
    SCREEN_HELP,
    SCREEN_REPLAY, // the game view with the "REPLAY" mark in the panel
    SCREEN_NOTICE  // a notice over the game view
};
const char* screenname(int kind);

// One key event of a script: pushed once the screen has shown `when` (or
// anything, for -1) for at least `after` milliseconds of the virtual clock.
struct keystep {
    int when;
    int after;
    int symbol;
    int down;
    int unicode = 0;
    bool button = false; // symbol is a button of the handheld
    bool close = false;  // the window's close button instead of a key
};

// A press and release of a key once the screen shows `when`.
std::vector<keystep> tap(int when, int symbol, int after = 0, int unicode = 0);
// The same with a button of the handheld.
std::vector<keystep> tapbutton(int when, int button, int after = 0);
// The window's close button, once the screen shows `when`.
std::vector<keystep> closewindow(int when, int after = 0);

struct screenchange {
    unsigned at;   // virtual milliseconds
    int kind;      // screenkind
    int tick;      // the timer's tick count then
};

struct PlayLoopTest : ::testing::Test {
    testdir dir;
    virtualclock clock;
    std::string oldcwd;
    mv::playcontext context;

    void SetUp() override;
    void TearDown() override;

    // Writes the level set (text form) as the game's data file and loads it
    // with its solutions from the save directory.
    void loadset(const std::string& source);
    // levelflags of the level at index as the saved solution file has them.
    int savedlevelflags(int index);
    // Queues key events; they are pushed while the loop waits.
    void script(const std::vector<keystep>& steps);
    // Key presses of the script not yet pushed (a release left over after
    // the loop has moved on does not count).
    std::size_t pending() const;
    // What the screen showed, in order, since the test began.
    const std::vector<screenchange>& screens() const;
    // The kinds of screens shown, in order, as names.
    std::string screenlist() const;
    int classifyscreen() const;
    // The virtual clock.
    static unsigned now();
    // From now on every drawn frame takes ms of the virtual clock.
    static void setframecost(unsigned ms);
    // What the input layer finds plugged in (JOYSTICK_*; none at start).
    static void setjoystick(int kind);
    // Frames drawn of the game view (showframe set) since the test began.
    static int framesdrawn();
};
