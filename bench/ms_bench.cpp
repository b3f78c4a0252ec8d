// MS ruleset speed: ticks of a typical level and of a worst case, played
// through the same driver path as the game. Instruction counts per tick come
// from callgrind (see the README's developer notes).
#include "benchlevel.h"
#include "mslogic.h"
#include "play.h"

#include <benchmark/benchmark.h>

namespace {

// One benchmark iteration is one tick. The level is first played for
// warmup ticks so that clone-fed levels are measured full.
void playticks(benchmark::State& state, const char* name, int warmup)
{
    benchlevel bl(name);
    auto start = [&] { mv::initgamestate(&bl.level, mv::Ruleset_MS); };
    start();
    int tick = 0;
    auto step = [&] {
        int r = mv::doturnat(mv::CMD_NONE, tick++);
        if (r || tick > 20000) {
            mv::endgamestate();
            start();
            tick = 0;
        }
    };
    for (int i = 0; i < warmup; ++i)
        step();
    for (auto _ : state)
        step();
    state.counters["creatures"] = mv::ms::creaturecount;
    state.counters["slipping"] = mv::ms::slipcount();
    state.SetItemsProcessed(state.iterations());
    mv::endgamestate();
}

void MsTypicalTick(benchmark::State& state) { playticks(state, "ms-typical.txt", 0); }
void MsWorstTick(benchmark::State& state) { playticks(state, "ms-worst.txt", 2000); }

BENCHMARK(MsTypicalTick);
BENCHMARK(MsWorstTick);

} // namespace
