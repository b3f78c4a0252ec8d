#include "levelcheck.h"

#include "levelset_common.h"
#include "levelset_text.h"

#include <array>
#include <cstdio>

namespace mv {
namespace {
using namespace lstext;

// File tile codes the checker needs by name.
enum : uint8_t {
    T_WALL = 0x01,
    T_ZIZA = 0x02,
    T_WATER = 0x03,
    T_FIRE = 0x04,
    T_INVISIBLEWALL = 0x05,
    T_WALLNORTH = 0x06,
    T_WALLWEST = 0x07,
    T_WALLSOUTH = 0x08,
    T_WALLEAST = 0x09,
    T_BLOCK = 0x0A,
    T_EXIT = 0x15,
    T_DOORBLUE = 0x16, // red, green, yellow follow
    T_ICENORTHWEST = 0x1A,
    T_ICENORTHEAST = 0x1B,
    T_ICESOUTHEAST = 0x1C,
    T_ICESOUTHWEST = 0x1D,
    T_REALBLUEWALL = 0x1F,
    T_SOCKET = 0x22,
    T_GREENBUTTON = 0x23,
    T_TOGGLECLOSED = 0x25,
    T_TELEPORT = 0x29,
    T_APPEARINGWALL = 0x2C,
    T_HINT = 0x2F,
    T_WALLSOUTHEAST = 0x30,
    T_CLONEMACHINE = 0x31,
    T_KEYBLUE = 0x64, // red, green, yellow follow
    T_WATERBOOTS = 0x68,
    T_FIREBOOTS = 0x69,
    FIRSTNONTILE = 0x70,
};

enum { NORTH, WEST, SOUTH, EAST };
constexpr int dx[4] = {0, -1, 0, 1}, dy[4] = {-1, 0, 1, 0};

bool isblock(int code) { return code == T_BLOCK || (code >= 0x0E && code <= 0x11); }
bool ishero(int code) { return (code >= 0x6C && code <= 0x6F) || (code >= 0x3C && code <= 0x3F); }

// Codes nothing ever takes away: the hero never stands there.
bool issolid(int code)
{
    return code == T_WALL || code == T_INVISIBLEWALL || (code >= 0x36 && code <= 0x38) ||
           code == T_REALBLUEWALL || code == T_APPEARINGWALL || code == T_CLONEMACHINE ||
           code >= FIRSTNONTILE;
}

// Whether a thin wall or an ice corner on this cell closes its side dir: an
// ice corner's two walled sides can be neither entered nor left by.
bool closesside(int code, int dir)
{
    switch (code) {
    case T_ICENORTHWEST: return dir == NORTH || dir == WEST;
    case T_ICENORTHEAST: return dir == NORTH || dir == EAST;
    case T_ICESOUTHEAST: return dir == SOUTH || dir == EAST;
    case T_ICESOUTHWEST: return dir == SOUTH || dir == WEST;
    case T_WALLNORTH: return dir == NORTH;
    case T_WALLWEST: return dir == WEST;
    case T_WALLSOUTH: return dir == SOUTH;
    case T_WALLEAST: return dir == EAST;
    case T_WALLSOUTHEAST: return dir == SOUTH || dir == EAST;
    default: return false;
    }
}

struct level {
    int number = 0;
    unsigned chipsneeded = 0;
    std::array<uint8_t, MAPCELLS> top{}, bottom{};
};

// The tile the hero meets in a cell: what lies under a monster, a block or
// a hero is there for him once they have moved on.
int floorof(const level& lv, int cell)
{
    int t = lv.top[cell];
    if (ismonstercode(t) || isblock(t) || ishero(t))
        return lv.bottom[cell];
    return t;
}

// What the hero has collected within his reach so far.
struct means {
    bool keys[4] = {}, waterboots = false, fireboots = false;
    unsigned zizas = 0;
    bool operator==(const means&) const = default;
};

// Everything the hero might reach from start, as generously as the static
// rules of either ruleset allow: doors open once a key of their colour is
// reachable, the socket once enough zizas are, water once boots or any
// block (to fill it) are there, fire only with fire boots, a closed toggle
// wall when the map has a green button anywhere (a block or a monster may
// press it); monsters, timing and one-way floors are left out, and every
// teleport leads to every other. Thin walls and ice corners close their
// walled sides both ways.
std::array<bool, MAPCELLS> reach(const level& lv, int start)
{
    bool anyblock = false, anygreenbutton = false;
    for (int c = 0; c < MAPCELLS; ++c) {
        anyblock = anyblock || isblock(lv.top[c]) || isblock(lv.bottom[c]) ||
                   lv.top[c] == T_CLONEMACHINE;
        // anything on the map may press it: the hero, a block, a monster
        anygreenbutton = anygreenbutton || floorof(lv, c) == T_GREENBUTTON;
    }
    means have;
    std::array<bool, MAPCELLS> seen{};
    for (;;) {
        seen.fill(false);
        std::vector<int> todo{start};
        seen[start] = true;
        auto enter = [&](int cell) {
            if (!seen[cell]) {
                seen[cell] = true;
                todo.push_back(cell);
            }
        };
        auto open = [&](int code) {
            if (issolid(code))
                return false;
            if (code >= T_DOORBLUE && code < T_DOORBLUE + 4)
                return have.keys[code - T_DOORBLUE];
            if (code == T_WATER)
                return have.waterboots || anyblock;
            if (code == T_FIRE)
                return have.fireboots;
            if (code == T_TOGGLECLOSED)
                return anygreenbutton; // without a button it never opens
            if (code == T_SOCKET)
                return have.zizas >= lv.chipsneeded;
            return true;
        };
        while (!todo.empty()) {
            int cell = todo.back();
            todo.pop_back();
            int here = floorof(lv, cell);
            if (here == T_EXIT && cell != start)
                continue; // the level ends there
            if (here == T_TELEPORT)
                for (int c = 0; c < MAPCELLS; ++c)
                    if (floorof(lv, c) == T_TELEPORT)
                        enter(c);
            int x = cell % MAPWIDTH, y = cell / MAPWIDTH;
            for (int d = 0; d < 4; ++d) {
                int nx = x + dx[d], ny = y + dy[d];
                if (nx < 0 || ny < 0 || nx >= MAPWIDTH || ny >= MAPWIDTH)
                    continue;
                int next = ny * MAPWIDTH + nx;
                int there = floorof(lv, next);
                if (closesside(here, d) || closesside(there, (d + 2) % 4) || !open(there))
                    continue;
                enter(next);
            }
        }
        means now;
        for (int c = 0; c < MAPCELLS; ++c) {
            if (!seen[c])
                continue;
            for (int t : {lv.top[c], lv.bottom[c]}) {
                if (t >= T_KEYBLUE && t < T_KEYBLUE + 4)
                    now.keys[t - T_KEYBLUE] = true;
                now.waterboots = now.waterboots || t == T_WATERBOOTS;
                now.fireboots = now.fireboots || t == T_FIREBOOTS;
                now.zizas += t == T_ZIZA;
            }
        }
        if (now == have)
            return seen;
        have = now;
    }
}

void checklevel(const level& lv, std::vector<levelfinding>& out)
{
    auto find = [&](int cell, std::string what) {
        out.push_back({lv.number, cell < 0 ? -1 : cell % MAPWIDTH, cell < 0 ? -1 : cell / MAPWIDTH,
                       std::move(what)});
    };
    unsigned zizas = 0;
    int hero = -1, walkers = 0;
    for (int c = 0; c < MAPCELLS; ++c) {
        for (int t : {lv.top[c], lv.bottom[c]}) {
            zizas += t == T_ZIZA;
            if (t >= FIRSTNONTILE) {
                char buf[64];
                std::snprintf(buf, sizeof buf, "code 0x%02X is no tile (it shows as a wall)", t);
                find(c, buf);
            }
        }
        if (hero < 0 && ishero(lv.top[c]))
            hero = c;
        // only the walking hero's codes count: a swimming one is another kind
        if (lv.top[c] >= 0x6C && lv.top[c] <= 0x6F && ++walkers == 2)
            find(c, "a second hero (the Lynx rules refuse the level)");
        int under = lv.bottom[c];
        bool carrier = ismonstercode(lv.top[c]) || isblock(lv.top[c]) || ishero(lv.top[c]);
        if (under != 0 && (!carrier || ismonstercode(under) || isblock(under) || ishero(under))) {
            char buf[96];
            std::snprintf(buf, sizeof buf,
                          "code 0x%02X lies under no monster, block or hero (the Lynx rules "
                          "refuse the level)",
                          under);
            find(c, buf);
        }
    }
    if (zizas < lv.chipsneeded)
        find(-1, "needs " + std::to_string(lv.chipsneeded) + " IC zizas but the map holds " +
                     std::to_string(zizas));
    if (hero < 0) {
        find(-1, "no hero on the map");
        return;
    }
    if (lv.bottom[hero] == T_HINT)
        find(hero, "the hero starts on a hint button");
    std::array<bool, MAPCELLS> seen = reach(lv, hero);
    for (int c = 0; c < MAPCELLS; ++c) {
        int x = c % MAPWIDTH, y = c / MAPWIDTH;
        if (seen[c] && (x == 0 || y == 0 || x == MAPWIDTH - 1 || y == MAPWIDTH - 1)) {
            find(c, "the hero can reach the map's edge: the level is not closed");
            break;
        }
    }
    bool anyexit = false;
    for (int c = 0; c < MAPCELLS; ++c) {
        if (floorof(lv, c) != T_EXIT)
            continue;
        anyexit = true;
        if (!seen[c])
            find(c, "the hero cannot reach this exit");
    }
    if (!anyexit)
        find(-1, "no exit on the map");
}

// One level record (after its length word) into its two layers; false when
// the record is too short for what its lengths claim.
bool readrecord(const uint8_t* rec, size_t n, level& lv, std::vector<levelfinding>& out)
{
    if (n < 2)
        return false;
    lv.number = int(getword(rec));
    if (n < 10)
        return false;
    lv.chipsneeded = getword(rec + 4);
    size_t len1 = getword(rec + 8);
    if (10 + len1 + 2 > n)
        return false;
    size_t len2 = getword(rec + 10 + len1);
    if (12 + len1 + len2 > n)
        return false;
    bool clean = decodelayer(rec + 10, len1, lv.top.data());
    clean = decodelayer(rec + 12 + len1, len2, lv.bottom.data()) && clean;
    if (!clean)
        out.push_back({lv.number, -1, -1, "a map layer does not fill the map exactly"});
    return true;
}

} // namespace

std::string formatfinding(const levelfinding& f)
{
    if (f.level < 0)
        return f.what;
    std::string where = "level " + std::to_string(f.level);
    if (f.x >= 0)
        where += " (" + std::to_string(f.x) + "," + std::to_string(f.y) + ")";
    return where + ": " + f.what;
}

int checklevelset(const std::vector<uint8_t>& data, std::vector<levelfinding>& findings,
                  std::string& error)
{
    if (data.size() < 6 || getword(data.data()) != 0xAAAC) {
        error = "not a valid data file";
        return 0;
    }
    unsigned count = getword(data.data() + 4);
    size_t pos = 6;
    for (unsigned i = 0; i < count; ++i) {
        if (pos + 2 > data.size()) {
            findings.push_back({-1, -1, -1,
                                "the file ends after " + std::to_string(i) + " of " +
                                    std::to_string(count) + " level records"});
            break;
        }
        size_t n = getword(data.data() + pos);
        const uint8_t* rec = data.data() + pos + 2;
        bool whole = pos + 2 + n <= data.size();
        level lv;
        if (!whole)
            n = data.size() - pos - 2;
        if (!readrecord(rec, n, lv, findings) || !whole) {
            if (n < 2) // not even its number
                findings.push_back({-1, -1, -1, "level record " + std::to_string(i + 1) + " is damaged"});
            else
                findings.push_back({lv.number, -1, -1, "the level record is damaged"});
            break;
        }
        checklevel(lv, findings);
        pos += 2 + n;
    }
    return 1;
}

int checklevelsetfile(const std::string& path, std::vector<levelfinding>& findings,
                      std::string& error)
{
    std::string bytes;
    if (!readfile(path, bytes, error))
        return 0;
    std::vector<uint8_t> data(bytes.begin(), bytes.end());
    bool isdata = data.size() >= 2 && getword(data.data()) == 0xAAAC;
    if (!isdata) {
        data.clear();
        if (!compilelevelset(bytes, path, data, error))
            return 0;
    }
    if (!checklevelset(data, findings, error)) {
        error = path + ": " + error;
        return 0;
    }
    if (getword(data.data() + 4) == 0) {
        error = path + ": holds no levels";
        return 0;
    }
    return 1;
}

} // namespace mv
