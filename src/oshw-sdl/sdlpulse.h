// The PulseAudio output: MikMod's software mixer feeding a PulseAudio
// stream. It is our own so that a server that goes away mid-game is noticed
// (with one warning) and the game goes on without sound.
#pragma once

#include <mikmod.h>

namespace mv {

// The output driver, for MikMod's driver list. Its update mixes `frames`
// frames of 16-bit stereo and writes them to the server.
MDRIVER* pulsedriver(unsigned frames);

} // namespace mv
