// Lynx ruleset speed: ticks of a typical level and of a worst case with the
// creature list near its limit, played through the same driver path as the
// game. Instruction counts per tick come from callgrind (see the README's
// developer notes).
#include "benchlevel.h"
#include "lynxworst.h"
#include "lxlogic.h"
#include "play.h"

#include <benchmark/benchmark.h>

namespace {

int entries()
{
    return int(mv::lynx::priv->lastcreature - mv::lynx::creatures()) + 1;
}

// One benchmark iteration is one tick; the level restarts when it ends.
void playticks(benchmark::State& state, const char* name, bool worst)
{
    benchlevel bl(name);
    auto start = [&] {
        mv::initgamestate(&bl.level, mv::Ruleset_Lynx);
        if (worst)
            padlynxwithblobs();
    };
    start();
    int tick = 0;
    long total = 0;
    for (auto _ : state) {
        int r = mv::doturnat(mv::CMD_NONE, tick++);
        total += entries();
        if (r || tick > 2000) {
            mv::endgamestate();
            start();
            tick = 0;
        }
    }
    state.counters["entries"] = double(total) / double(state.iterations());
    state.SetItemsProcessed(state.iterations());
    mv::endgamestate();
}

void LynxTypicalTick(benchmark::State& state) { playticks(state, "lynx-typical.txt", false); }
void LynxWorstTick(benchmark::State& state) { playticks(state, "lynx-worst.txt", true); }

BENCHMARK(LynxTypicalTick);
BENCHMARK(LynxWorstTick);

} // namespace
