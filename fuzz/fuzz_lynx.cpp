// Plays arbitrary level records under the Lynx rules, in both modes and
// with arbitrary input, for a hundred ticks: no crash, no failed
// internal check, no access outside the map or the creature list. The
// first bytes choose the run: byte 0 pedantic mode (bit 0), stepping (bits
// 1-3) and the initial slide direction (bits 4-5); byte 1 the number n of
// input bytes that follow (each the hero's direction set at one tick, 0-15);
// the rest is the level record.
#include "play.h"
#include "run.h"

#include "quietstderr.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    quietstderr::init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    int options = data[0];
    size_t n = data[1];
    if (2 + n > size)
        return 0;
    std::vector<mv::scriptmove> moves;
    for (size_t i = 0; i < n; ++i)
        moves.push_back({int(i) * 2, data[2 + i] & 15});
    size_t recordsize = size - 2 - n;
    std::unique_ptr<uint8_t[]> record(new uint8_t[recordsize ? recordsize : 1]);
    std::memcpy(record.get(), data + 2 + n, recordsize);

    mv::levelsetup level{};
    level.number = recordsize >= 2 ? record[0] | record[1] << 8 : 0;
    level.timelimit = recordsize >= 4 ? record[2] | record[3] << 8 : 0;
    level.besttime = 0x7FFFFFFF;
    level.levelsize = int(recordsize);
    level.leveldata = record.get();

    mv::runsettings settings;
    settings.stepping = (options >> 1) & 7;
    settings.initrndslidedir = 1 << ((options >> 4) & 3);
    settings.lasttick = 100;
    mv::pedanticmode = options & 1;
    {
        quietstderr::muted quiet;
        mv::runlevel(&level, mv::Ruleset_Lynx, settings, moves);
    }
    mv::pedanticmode = 0;
    return 0;
}
