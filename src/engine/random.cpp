/*
 * Steps a linear congruential sequence of 31-bit values kept in lastvalue. The prng records share
 * it: a draw continues from lastvalue, not from the record's own latest.
 */
#include "random.h"

#include <ctime>
#include <utility>

namespace mv {

// Negative means not seeded yet.
static int32_t lastvalue = INT32_MIN;

int32_t nextvalue(int32_t v)
{
    // Unsigned arithmetic wraps where signed overflow would be undefined. The mask keeps results
    // non-negative; 0 gives 12345.
    uint32_t u = uint32_t(v) * 1103515245u + 12345u;
    return int32_t(u & 0x7FFFFFFFu);
}

void nextrandom(prng* gen)
{
    lastvalue = nextvalue(lastvalue);
    gen->latest = lastvalue;
}

void resetprng(prng* gen)
{
    // The clock seeds the sequence once; later runs start where the previous draws ended.
    if (lastvalue < 0) {
        int32_t v = int32_t(uint32_t(std::time(nullptr)));
        for (int i = 0; i < 4; ++i)
            v = nextvalue(v);
        lastvalue = v;
    }
    gen->seed = gen->latest = lastvalue;
}

int random4(prng* gen)
{
    nextrandom(gen);
    // The top two of 31 bits, so 0 to 3.
    return gen->latest >> 29;
}

// One draw serves the whole shuffle; the exact swaps matter to replays.
void randomp3(prng* gen, int a[3])
{
    nextrandom(gen);
    uint32_t v = uint32_t(gen->latest);
    // The first index is 0 or 1, the second 0 to 2: 0x40000000 turns 1, 2, 3 into 3, 2, 1.
    std::swap(a[v >> 30], a[1]);
    std::swap(a[(3ull * (v & 0x3FFFFFFFu)) >> 30], a[2]);
}

void randomp4(prng* gen, int a[4])
{
    nextrandom(gen);
    uint32_t v = uint32_t(gen->latest);
    // The three indexes use separate bits of the draw: bit 30, the low 28, then bits 28 and 29.
    std::swap(a[v >> 30], a[1]);
    std::swap(a[(3ull * (v & 0x0FFFFFFFu)) >> 28], a[2]);
    std::swap(a[(v >> 28) & 3], a[3]);
}

void setprngvalue(int32_t value) { lastvalue = value; }
int32_t getprngvalue() { return lastvalue; }

} // namespace mv
