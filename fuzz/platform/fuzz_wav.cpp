// Arbitrary bytes as a sound effect's WAV file, loaded the way the game
// loads its effects (a one-shot and a looping one) into MikMod running on
// its no-sound output, played for a few updates, loaded again over the
// first load as a level start does, and freed.
#include "../quietstderr.h"
#include "sdlsfx.h"
#include "sdltimer.h"
#include "seams.h"
#include "state.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Every reading of the clock lets a whole output buffer's time pass, so
// every update mixes.
unsigned fastclocknow = 0;
unsigned fastnow() { return fastclocknow += 400; }
void fastsleep(unsigned ms) { fastclocknow += ms; }
constexpr mv::timerclock fastclock = {fastnow, fastsleep};

int memfile = -1;
std::string path;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    quietstderr::init();
    memfile = memfd_create("fuzz.wav", 0);
    if (memfile < 0)
        return 1;
    path = "/proc/self/fd/" + std::to_string(memfile);
    setenv("MORVANE_AUDIO", "none", 1);
    mv::seams().clock = fastclock;
    quietstderr::muted quiet;
    mv::_sdlsfxinitialize(0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (ftruncate(memfile, 0) != 0 || pwrite(memfile, data, size, 0) != ssize_t(size))
        return 0;
    quietstderr::muted quiet;
    for (int round = 0; round < 2; ++round) {
        mv::loadsfxfromfile(mv::SND_BOMB, path.c_str());
        mv::loadsfxfromfile(mv::SND_SLIDING, path.c_str());
        for (int tick = 0; tick < 3; ++tick) {
            mv::playsoundeffects(1u << mv::SND_BOMB | 1u << mv::SND_SLIDING);
            mv::_updatesound();
        }
        mv::playsoundeffects(0);
    }
    mv::freesfx(mv::SND_BOMB);
    mv::freesfx(mv::SND_SLIDING);
    return 0;
}
