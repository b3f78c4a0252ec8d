// The game state driver: owns the one game state and the active ruleset,
// and is the only way a level is started, advanced, ended and recorded.
#pragma once

#include "state.h"

namespace mv {

// Lynx pedantic mode (off until asked for) and the speed factor.
extern int pedanticmode;
extern int mudsucking;

void setpedanticmode();
int setmudsuckingfactor(int n);

// The one game state of the program.
gamestate* getgamestate();
// The active ruleset's logic record, or null when none is active.
logicinterface* getlogic();

// Makes ruleset the active one (Ruleset_None deactivates); 1 or 0.
int setrulesetbehavior(int ruleset);
// Prepares the game state for one run of level under ruleset; the ruleset's
// initgame result, or 0 when the level cannot be decoded.
int initgamestate(levelsetup* level, int ruleset);
// One tick of play at the given tick number (the live game passes the
// timer's count): 0 go on, >0 completed, <0 lost.
int doturnat(int command, int tick);
// One tick of live play, at the timer's tick count.
int doturn(int command);
// Plays the tick's sounds and, if showframe, draws the game view; 1.
int drawscreen(int showframe, int showhint);
// Clears the tick's sound requests and stops every sound effect.
int quitgamestate();
// Ends the run: stops every sound effect, and the ruleset releases its
// per-level storage.
void endgamestate();
// Puts the picture shown after a set's last level into the game state.
void setenddisplay();
// Stores the run just completed as its level's solution when it is better;
// the seconds that were left on the clock, or 0 when nothing was stored.
int replacesolution();
// Stores the moves of the run in the game state as level's solution, with
// elapsed as its time and levelflags as its flags; 1, or 0 when it does not
// fit, and the level keeps its old time and flags.
int storerun(levelsetup* level, int elapsed, int levelflags);
// Deactivates the ruleset and frees the recorded moves.
void shutdowngamestate();
int setstepping(int stepping, int display);
// Whether the level has a stored solution.
int hassolution(const levelsetup* level);
// The best time as the game shows it: the seconds left on the clock when the
// stored solution ended, a level without a time limit counting 999; INT_MAX
// when the level has no solution.
int besttimeshown(const levelsetup* level);
// The clock as the game shows it: whole seconds left, never below 0;
// INT_MAX for a level without a time limit.
int timeleftshown(const gamestate* state);

// The play modes that switch timer, key repeat and sound.
enum {
    PLAYMODE_START = 0,
    PLAYMODE_STOP = 1,
    PLAYMODE_PAUSE = 2,
    PLAYMODE_PAUSE_HIDDEN = 3,
    PLAYMODE_RESUME = 4,
};
void setgameplaymode(int mode);

// The last tick whose move a recorded move can hold.
constexpr int MAXRECORDABLETICK = 8388606;

} // namespace mv
