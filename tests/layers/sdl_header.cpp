// Must not compile as a front-end or engine source: SDL is the platform's.
#include <SDL.h>

int probe() { return SDL_WasInit(0); }
