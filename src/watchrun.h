// Watching a level's stored solution in the game: the run plays back tick
// for tick through the driver, as live play does, with the "REPLAY" mark
// in the panel, and ends on the score screen without storing anything.
#pragma once

#include "playloop.h"

namespace mv {

// Plays back the stored solution of the current level, with its own seed,
// stepping and slide direction. While it plays: the pause key or the
// confirming button (Backspace, Space, Return; 8) pauses and goes on, east
// (Right; the pad's right) steps one tick while paused and, held while it
// plays, runs four times faster; the in-game menu key (Q; SELECT) leaves.
// A run that does not reach its stored end stops with a notice, and a
// record that cannot be read gives one. Always returns 1: the next call
// shows the level select screen.
int watchbestrun(playcontext* context);

} // namespace mv
