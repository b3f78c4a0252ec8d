// The level play loop: the level select screen, one run of a level with its
// in-game menu and pause, the screen after a run, and the ending after the
// last level. The main menu calls runcurrentlevel() until it returns 0.
#pragma once

#include "series.h"

#include <string>

namespace mv {

// The state of level play between calls, owned by the main menu.
struct playcontext {
    gameseries levelset{}; // the loaded level set
    int current = 0;       // index in levelset.levels of the current level
    int mode = 0;          // 0: show the level select screen; 1: play
    int outcome = 0;       // last run: >0 completed, <0 lost, 0 none
    int showending = 0;    // the last level was just completed
    int saveerror = 0;     // the last run's save failed: its errno (-1 none known)
};

// Module state the main menu sets before level play starts: 1 at start,
// the next call shows the level select screen before playing.
extern int displaylevelselect;
// Set when the player chose "QUIT TO MAIN MENU"; 0 at start.
extern int quittomainmenu;

// One step of level play: 1 to be called again, 0 to return to the main menu.
int runcurrentlevel(playcontext* context);
// The screen after a run ("OOPS" or the score screen); 1.
int endinput(playcontext* context, int newbesttime);
// Moves to the level offset levels away, clamped to the set; 1 if the
// current level changed.
int changecurrentgame(playcontext* context, int offset);
// Whether the level at index ends the set (the last one, or the set's
// configured last level).
int islastinseries(const playcontext* context, int index);
// Whether the level at index has a stored solution.
int issolved(const playcontext* context, int index);
// The score screen's line for a save that failed with `error` (the
// playcontext's saveerror), naming its cause when one is known.
std::string savenotice(int error);
// Marks the level at index as reached and saves the solution file when it
// was not reached before.
void passwordseen(playcontext* context, int index);

} // namespace mv
