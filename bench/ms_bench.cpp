// MS ruleset speed: ticks of a typical level and of a worst case, played
// through the same driver path as the game. Instruction counts per tick come
// from callgrind (see the README's developer notes).
#include "levelset_text.h"
#include "mslogic.h"
#include "play.h"

#include <benchmark/benchmark.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Level 1 of a bench level file, compiled and kept for repeated starts.
struct benchlevel {
    std::vector<uint8_t> record;
    mv::levelsetup level{};

    explicit benchlevel(const char* name)
    {
        std::string path = std::string(MORVANE_SOURCE_DIR) + "/bench/levels/" + name;
        std::ifstream in(path);
        std::ostringstream text;
        text << in.rdbuf();
        std::vector<uint8_t> data;
        std::string error;
        if (!mv::compilelevelset(text.str(), path, data, error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            std::exit(1);
        }
        std::size_t n = data[6] | (data[7] << 8);
        record.assign(data.begin() + 8, data.begin() + 8 + long(n));
        level.number = 1;
        level.besttime = INT_MAX;
        level.levelsize = int(record.size());
        level.leveldata = record.data();
    }

    void start() { mv::initgamestate(&level, mv::Ruleset_MS); }
};

// One benchmark iteration is one tick. The level is first played for
// warmup ticks so that clone-fed levels are measured full.
void playticks(benchmark::State& state, const char* name, int warmup)
{
    benchlevel bl(name);
    bl.start();
    int tick = 0;
    auto step = [&] {
        int r = mv::doturnat(mv::CMD_NONE, tick++);
        if (r || tick > 20000) {
            mv::endgamestate();
            bl.start();
            tick = 0;
        }
    };
    for (int i = 0; i < warmup; ++i)
        step();
    for (auto _ : state)
        step();
    state.counters["creatures"] = mv::ms::creaturecount;
    state.counters["slipping"] = mv::ms::slipcount;
    state.SetItemsProcessed(state.iterations());
    mv::endgamestate();
}

void MsTypicalTick(benchmark::State& state) { playticks(state, "ms-typical.txt", 0); }
void MsWorstTick(benchmark::State& state) { playticks(state, "ms-worst.txt", 2000); }

BENCHMARK(MsTypicalTick);
BENCHMARK(MsWorstTick);

} // namespace
