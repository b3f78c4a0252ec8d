// Plays arbitrary levels under the MS rules: the first 32 bytes are the
// commands of ticks 0-31 (repeated for later ticks), the rest is the level
// record. Whatever the map holds, the rules must neither crash, nor reach
// one of their impossible states (a fatal report ends the process, which
// the fuzzer counts as a failure), nor touch memory outside the game state.
#include "play.h"
#include "run.h"

#include "quietstderr.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {
constexpr size_t COMMANDS = 32;
constexpr int TICKS = 400;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    quietstderr::init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < COMMANDS + 2)
        return 0;
    std::vector<mv::scriptmove> moves;
    for (int t = 0; t < TICKS; ++t) {
        uint8_t b = data[t % COMMANDS];
        // Mostly directions (diagonals and opposite pairs included), some
        // relative mouse targets and absolute ones anywhere on the map.
        int move = b < 0xC0 ? b & 15 : b < 0xE0 ? mv::relativemove(b % 19 - 9, (b / 19) % 19 - 9)
                                                : mv::absolutemove((b * 37) % mv::MAPSIZE);
        if (move)
            moves.push_back({t, move});
    }
    size_t n = size - COMMANDS;
    std::unique_ptr<uint8_t[]> record(new uint8_t[n]);
    std::memcpy(record.get(), data + COMMANDS, n);
    mv::levelsetup level{};
    level.number = record[0] | record[1] << 8;
    level.timelimit = n >= 4 ? record[2] | record[3] << 8 : 0;
    level.besttime = 0x7FFFFFFF;
    level.levelsize = int(n);
    level.leveldata = record.get();

    mv::runsettings settings;
    settings.seed = data[0] | data[1] << 8;
    settings.stepping = data[2] & 7;
    settings.lasttick = TICKS - 1;
    mv::runoutcome out;
    {
        quietstderr::muted quiet;
        out = mv::runlevel(&level, mv::Ruleset_MS, settings, moves);
    }
    if (out.result < mv::RUN_COMPLETED || out.result > mv::RUN_UNFINISHED)
        std::abort();
    return 0;
}
