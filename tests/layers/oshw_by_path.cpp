// Compiles (the header is reached by its path from src/ and has no SDL
// type), so only scripts/check-layers can refuse it.
#include "oshw-sdl/sdlout.h"

int probe() { return mv::displayscale(); }
