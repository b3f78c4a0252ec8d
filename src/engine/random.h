// The game's own pseudo-random generator. Every run of a level draws from
// one program-wide sequence; a run's values follow from its seed alone.
#pragma once

#include <cstdint>

namespace mv {

struct prng {
    int32_t seed;   // the value the run's generator started from
    int32_t latest; // the last value produced
};

int32_t nextvalue(int32_t v);
void nextrandom(prng* gen);
void resetprng(prng* gen);
int random4(prng* gen);
void randomp3(prng* gen, int a[3]);
void randomp4(prng* gen, int a[4]);

// Sets the program-wide sequence value, for tools and tests that need a
// run to start from a known seed (the game itself seeds from the clock on
// first use). A negative value makes the next resetprng() seed afresh.
void setprngvalue(int32_t value);
int32_t getprngvalue();

} // namespace mv
