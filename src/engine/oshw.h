// What the engine needs from the platform layer, in engine types only.
// The platform installs its hooks at start-up; headless programs (tools,
// tests, benchmarks, fuzzers) install none, and every call is then a no-op.
#pragma once

#include <cstdint>

namespace mv {

struct gamestate;

// Music is mixed only when this hook runs, so slow file work calls it.
using soundupdatefn = void (*)();
void setsoundupdatehook(soundupdatefn hook);
void callsoundupdatehook();

// The live game's clock, sound and display, as the game state driver uses
// them. A member left null does nothing; without a clock, a turn is taken
// at the tick after the last one.
struct playhooks {
    int (*tickcount)() = nullptr;               // ticks since the timer's reset
    void (*settimer)(int action) = nullptr;     // <0 reset, 0 stop, >0 start
    int (*setkeyboardrepeat)(int enable) = nullptr;
    void (*playsoundeffects)(uint32_t bits) = nullptr; // this tick's requests
    void (*setsoundeffects)(int action) = nullptr; // -1 stop all, 0 pause, 1 resume
    // One frame of the game view; times in seconds, INT_MAX for none.
    int (*displaygame)(const gamestate* state, int timeleft, int besttime, int showhint) = nullptr;
};
void setplayhooks(const playhooks& hooks);
const playhooks& getplayhooks();

// The resource layer (res.h) decides which files to load; reading images and
// samples needs the platform, so it goes through these hooks. The sound
// module's start-up fills in the sample and audio members; the platform's
// resource start-up (sdlres.h) the tile set and the fonts. A hook left empty
// loads nothing (returns 0) and frees nothing, as in every headless program.
struct resourcehooks {
    int (*loadtileset)(const char* filename, int complain) = nullptr;
    void (*freetileset)() = nullptr;
    int (*loadsfx)(int index, const char* filename) = nullptr;
    void (*freesfx)(int index) = nullptr;
    int (*setaudiosystem)(int on) = nullptr;
    void (*freefonts)() = nullptr;
};
extern resourcehooks reshooks;

} // namespace mv
