// Lynx ruleset speed: ticks of a typical level and of a worst case with the
// creature list near its limit, played through the same driver path as the
// game. Instruction counts per tick come from callgrind (see the README's
// developer notes).
#include "benchlevel.h"
#include "lxlogic.h"
#include "play.h"

#include <benchmark/benchmark.h>

namespace {

// No level can fill the list by itself (one creature a cell, and moves
// clear animations away), so the worst case stacks copies of the level's
// blobs onto their cells until the list holds this many entries.
constexpr int WORSTENTRIES = 2000;

void padwithblobs()
{
    using namespace mv::lynx;
    mv::creature* list = creatures();
    int count = int(priv->lastcreature - list) + 1;
    int source = 1;
    while (count < WORSTENTRIES) {
        while (list[source].id != mv::Blob)
            source = source + 1 < count ? source + 1 : 1;
        list[count++] = list[source++];
    }
    list[count] = mv::creature{};
    list[count].pos = -1;
    priv->lastcreature = &list[count - 1];
}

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
            padwithblobs();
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
