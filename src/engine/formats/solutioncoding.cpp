// The compact coding of a solution record: a 16-byte header, then every
// recorded move in the shortest of five forms.
#include "solution.h"

#include "err.h"

#include <cstdlib>
#include <cstring>

namespace {
constexpr const char* errmodule = "solution";

using mv::EAST;
using mv::NORTH;
using mv::SOUTH;
using mv::WEST;

// Direction index <-> direction bit set; indexes 0-3 are the orthogonal ones.
constexpr uint8_t idxdir8[8] = {NORTH,        WEST,         SOUTH,        EAST,
                                NORTH | WEST, WEST | SOUTH, NORTH | EAST, SOUTH | EAST};
// -1 for the codes below 16 that are not one of the eight directions.
constexpr int8_t diridx8[16] = {-1, 0, 1, 4, 2, -1, 5, -1, 3, 6, -1, -1, 7, -1, -1, -1};

constexpr int SOLUTION_HEADERSIZE = 16;
constexpr int MAXBYTESPERMOVE = 5;

// The index of a move code that forms B and C can carry, or -1.
int directionindex(int code) { return code < 16 ? diridx8[code] : -1; }
bool isorthogonal(int code)
{
    return code == NORTH || code == WEST || code == SOUTH || code == EAST;
}

// Deltas are taken modulo 2^23, the width of a recorded tick, so every move
// list the driver can hold codes and decodes to itself.
uint32_t movedelta(int tick, int prevtick)
{
    return uint32_t(tick - prevtick - 1) & mv::MOVE_TICKMASK;
}

void put16(uint8_t* p, uint32_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}

void put32(uint8_t* p, uint32_t v)
{
    put16(p, v);
    put16(p + 2, v >> 16);
}

uint32_t get32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// Codes the moves from index i on; returns how many moves it consumed and
// advances *out past the bytes written.
int codemoves(const mv::movelist& moves, int i, int prevtick, uint8_t** out)
{
    uint8_t* p = *out;
    uint32_t m = moves.list[i];
    int code = mv::movedir(m);
    uint32_t delta = movedelta(mv::movetick(m), prevtick);
    int index = directionindex(code);

    // Form A: three orthogonal steps, each 4 ticks after the one before.
    if (i + 2 < moves.count && isorthogonal(code) && delta == 3) {
        uint32_t m1 = moves.list[i + 1], m2 = moves.list[i + 2];
        if (isorthogonal(mv::movedir(m1)) && isorthogonal(mv::movedir(m2)) &&
            movedelta(mv::movetick(m1), mv::movetick(m)) == 3 &&
            movedelta(mv::movetick(m2), mv::movetick(m1)) == 3) {
            *p++ = uint8_t(diridx8[code] << 2 | diridx8[mv::movedir(m1)] << 4 |
                           diridx8[mv::movedir(m2)] << 6);
            *out = p;
            return 3;
        }
    }
    if (index >= 0 && delta < 8) { // form B
        *p++ = uint8_t(1 | index << 2 | delta << 5);
    } else if (index >= 0 && delta < 2048) { // form C
        *p++ = uint8_t(2 | index << 2 | (delta & 7) << 5);
        *p++ = uint8_t(delta >> 3);
    } else if (isorthogonal(code)) { // form D
        *p++ = uint8_t(3 | index << 2 | (delta & 7) << 5);
        *p++ = uint8_t(delta >> 3);
        *p++ = uint8_t(delta >> 11);
        *p++ = uint8_t(delta >> 19);
    } else { // form E: any code 0-511 with any delta
        int extra = delta <= 3 ? 0 : delta < 1024 ? 1 : delta < 262144 ? 2 : 3;
        *p++ = uint8_t(3 | extra << 2 | 0x10 | (code & 7) << 5);
        *p++ = uint8_t((code >> 3 & 0x3F) | (delta & 3) << 6);
        for (int k = 0; k < extra; ++k)
            *p++ = uint8_t(delta >> (2 + 8 * k));
    }
    *out = p;
    return 1;
}

} // namespace

namespace mv {

int contractsolution(const expandedsolution* info, levelsetup* level)
{
    std::free(level->solutiondata);
    level->solutiondata = nullptr;
    level->solutionsize = 0;
    if (info->moves.count <= 0)
        return 1;

    size_t size = SOLUTION_HEADERSIZE + size_t(info->moves.count) * MAXBYTESPERMOVE;
    uint8_t* data = static_cast<uint8_t*>(std::malloc(size));
    if (!data) {
        ERRMSG(nullptr, "failed to record level %d solution: out of memory", level->number);
        return 0;
    }

    put16(data, uint32_t(level->number));
    // A password shorter than four characters is padded with zero bytes.
    std::memset(data + 2, 0, 4);
    std::memcpy(data + 2, levelpassword(level), strnlen(levelpassword(level), 4));
    data[6] = info->flags;
    // A slide direction that is not one of the eight codes as north, and the
    // stepping phase keeps its low three bits: the record has room for no more.
    int slideindex = directionindex(info->rndslidedir & 15);
    data[7] = uint8_t((slideindex < 0 ? 0 : slideindex) | (info->stepping & 7) << 3);
    put32(data + 8, info->rndseed);
    put32(data + 12, uint32_t(level->besttime));

    uint8_t* p = data + SOLUTION_HEADERSIZE;
    int prevtick = -1;
    for (int i = 0; i < info->moves.count;) {
        int used = codemoves(info->moves, i, prevtick, &p);
        i += used;
        prevtick = movetick(info->moves.list[i - 1]);
    }

    size_t used = size_t(p - data);
    if (void* shrunk = std::realloc(data, used))
        data = static_cast<uint8_t*>(shrunk);
    level->solutiondata = data;
    level->solutionsize = int(used);
    return 1;
}

int expandsolution(expandedsolution* info, const levelsetup* level)
{
    initmovelist(&info->moves);
    const uint8_t* data = level->solutiondata;
    int size = level->solutionsize;
    if (!data || size <= SOLUTION_HEADERSIZE)
        return 0;

    info->flags = data[6];
    info->rndslidedir = idxdir8[data[7] & 7];
    info->stepping = int8_t(data[7] >> 3 & 7);
    info->rndseed = get32(data + 8);

    int prevtick = -1;
    auto add = [&](uint32_t delta, int code) {
        prevtick = int((uint32_t(prevtick + 1) + delta) & MOVE_TICKMASK);
        addtomovelist(&info->moves, makemove(prevtick, code));
    };
    // Each form names its length in its first byte; a move cut off by the
    // record's end makes the record invalid, the moves before it stay.
    for (int pos = SOLUTION_HEADERSIZE; pos < size;) {
        const uint8_t* p = data + pos;
        int left = size - pos;
        switch (p[0] & 3) {
        case 0: // form A
            add(3, idxdir8[p[0] >> 2 & 3]);
            add(3, idxdir8[p[0] >> 4 & 3]);
            add(3, idxdir8[p[0] >> 6 & 3]);
            pos += 1;
            break;
        case 1: // form B
            add(p[0] >> 5, idxdir8[p[0] >> 2 & 7]);
            pos += 1;
            break;
        case 2: // form C
            if (left < 2)
                return 0;
            add(uint32_t(p[0] >> 5) | uint32_t(p[1]) << 3, idxdir8[p[0] >> 2 & 7]);
            pos += 2;
            break;
        default:
            if (!(p[0] & 0x10)) { // form D
                if (left < 4)
                    return 0;
                add(uint32_t(p[0] >> 5) | uint32_t(p[1]) << 3 | uint32_t(p[2]) << 11 |
                        uint32_t(p[3]) << 19,
                    idxdir8[p[0] >> 2 & 3]);
                pos += 4;
            } else { // form E
                int extra = p[0] >> 2 & 3;
                if (left < 2 + extra)
                    return 0;
                int code = p[0] >> 5 | (p[1] & 0x3F) << 3;
                uint32_t delta = p[1] >> 6;
                for (int k = 0; k < extra; ++k)
                    delta |= uint32_t(p[2 + k]) << (2 + 8 * k);
                add(delta, code);
                pos += 2 + extra;
            }
            break;
        }
    }
    return 1;
}

} // namespace mv
