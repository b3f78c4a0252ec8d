// The browser build's stand-in for the PulseAudio output: a page has no
// sound server to talk to; its audio is MikMod's SDL output, tried first.
// Should that fail, this entry plays into MikMod's silent output, which
// keeps the game's music and effects running unheard.
#include "sdlpulse.h"

namespace mv {

MDRIVER* pulsedriver(unsigned) { return &drv_nos; }

} // namespace mv
