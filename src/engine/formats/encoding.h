// Turns a level's raw record into the playing field of the game state.
#pragma once

#include "state.h"

namespace mv {

// Decodes state->setup's record into state; 1 (also after warnings) or 0.
int expandleveldata(gamestate* state);
// Points state->setup at the built-in ending picture and decodes it.
int getenddisplaysetup(gamestate* state);

} // namespace mv
