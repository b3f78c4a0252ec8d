// Must not compile as a front-end or engine source: the SDL implementation's
// headers are its own, even those without an SDL type.
#include "sdlout.h"

int probe() { return mv::displayscale(); }
