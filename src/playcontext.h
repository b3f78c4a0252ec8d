// The state of level play between the calls of runcurrentlevel: the loaded
// level set, where play stands in it, and what the next call shows.
#pragma once

#include "series.h"

namespace mv {

// Owned by the main menu, which sets the flags before level play starts
// and again when it returns.
struct playcontext {
    gameseries levelset{}; // the loaded level set
    int current = 0;       // index in levelset.levels of the current level
    int mode = 0;          // 0: show the level select screen; 1: play
    int outcome = 0;       // last run: >0 completed, <0 lost, 0 none
    int showending = 0;    // the last level was just completed
    int saveerror = 0;     // the last run's save failed: its errno (-1 none known)
    // The next call shows the level select screen before playing; 0 after
    // a lost run or "RESTART LEVEL", which play again at once.
    int displaylevelselect = 1;
    // The player chose "QUIT TO MAIN MENU".
    int quittomainmenu = 0;
};

} // namespace mv
