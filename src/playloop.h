// The level play loop: the level select screen, one run of a level with its
// in-game menu and pause, the screen after a run, and the ending after the
// last level. The main menu calls runcurrentlevel() until it returns 0.
#pragma once

#include "menulogic.h"
#include "playcontext.h"

#include <string>

namespace mv {

// A menu that polls the input, pausing on the timer's clock and waiting
// idle between polls that bring nothing: the main menu, the level pack list
// and the in-game menu. It still needs its show.
menu polledmenu(std::span<const menucommand> commands, int items);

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
