// Small Lynx levels for tests: a picture of the top-left corner of the map
// (the rest is wall), turned into a raw level record and played headless.
#pragma once

#include "run.h"
#include "state.h"

#include <climits>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace lynxtest {

// The level file's own tile codes.
enum : int {
    C_Empty = 0x00, C_Wall = 0x01, C_Ziza = 0x02, C_Water = 0x03, C_Fire = 0x04,
    C_Invisible = 0x05, C_WallNorth = 0x06, C_WallWest = 0x07, C_Block = 0x0A, C_Dirt = 0x0B,
    C_Ice = 0x0C, C_ForceS = 0x0D, C_ForceN = 0x12, C_ForceE = 0x13, C_ForceW = 0x14,
    C_Exit = 0x15, C_DoorBlue = 0x16, C_DoorRed = 0x17, C_DoorGreen = 0x18, C_DoorYellow = 0x19,
    C_IceNW = 0x1A, C_IceNE = 0x1B, C_IceSE = 0x1C, C_IceSW = 0x1D, C_BlueFake = 0x1E,
    C_BlueReal = 0x1F, C_Thief = 0x21, C_Socket = 0x22, C_Green = 0x23, C_Red = 0x24,
    C_ToggleClosed = 0x25, C_ToggleOpen = 0x26, C_Brown = 0x27, C_BlueButton = 0x28,
    C_Teleport = 0x29, C_Bomb = 0x2A, C_Trap = 0x2B, C_Appearing = 0x2C, C_Gravel = 0x2D,
    C_Popup = 0x2E, C_Hint = 0x2F, C_Cloner = 0x31, C_ForceRandom = 0x32, C_Burned = 0x34,
    C_Bug = 0x40, C_Fireball = 0x44, C_Ball = 0x48, C_Tank = 0x4C, C_Glider = 0x50,
    C_Teeth = 0x54, C_Walker = 0x58, C_Blob = 0x5C, C_Paramecium = 0x60,
    C_KeyBlue = 0x64, C_KeyRed = 0x65, C_KeyGreen = 0x66, C_KeyYellow = 0x67,
    C_BootsWater = 0x68, C_BootsFire = 0x69, C_BootsIce = 0x6A, C_BootsForce = 0x6B,
    C_Lumo = 0x6C,
};
// Direction index of a creature code: add to the group's first code.
constexpr int D_N = 0, D_W = 1, D_S = 2, D_E = 3;

// Characters every picture understands; a test adds its own creatures.
inline std::map<char, int> defaultlegend()
{
    return {
        {'.', C_Empty}, {'#', C_Wall}, {'c', C_Ziza}, {'~', C_Water}, {'F', C_Fire},
        {'B', C_Block}, {'d', C_Dirt}, {'_', C_Ice}, {'v', C_ForceS}, {'^', C_ForceN},
        {'>', C_ForceE}, {'<', C_ForceW}, {'?', C_ForceRandom}, {'E', C_Exit},
        {'R', C_DoorRed}, {'U', C_DoorBlue}, {'G', C_DoorGreen}, {'Y', C_DoorYellow},
        {'1', C_IceNW}, {'2', C_IceNE}, {'3', C_IceSE}, {'4', C_IceSW}, {'f', C_BlueFake},
        {'w', C_BlueReal}, {'k', C_Thief}, {'H', C_Socket}, {'g', C_Green}, {'r', C_Red},
        {'T', C_ToggleClosed}, {'t', C_ToggleOpen}, {'n', C_Brown}, {'u', C_BlueButton},
        {'O', C_Teleport}, {'*', C_Bomb}, {'x', C_Trap}, {'a', C_Appearing}, {'l', C_Gravel},
        {'p', C_Popup}, {'h', C_Hint}, {'C', C_Cloner}, {'K', C_KeyRed}, {'J', C_KeyBlue},
        {'@', C_Lumo + D_S},
    };
}

struct wire {
    int fromx, fromy, tox, toy;
};

struct testlevel {
    std::vector<std::string> top = {};    // rows from y = 0; cells beyond are wall
    std::vector<std::string> bottom = {}; // same shape, or empty for all floor
    std::map<char, int> legend = {};      // added to the default legend
    int timelimit = 0;
    int chips = 0;
    std::vector<wire> traps = {};
    std::vector<wire> cloners = {};
};

// The raw record of a level (level number 1) and a levelsetup holding it.
struct builtlevel {
    std::vector<uint8_t> data;
    mv::levelsetup setup{};
};

inline void put16(std::vector<uint8_t>& v, int n)
{
    v.push_back(uint8_t(n & 0xFF));
    v.push_back(uint8_t((n >> 8) & 0xFF));
}

inline std::vector<uint8_t> layer(const std::vector<std::string>& rows, const std::map<char, int>& legend,
                                  int fill)
{
    std::vector<uint8_t> cells(1024, uint8_t(fill));
    for (size_t y = 0; y < rows.size() && y < 32; ++y)
        for (size_t x = 0; x < rows[y].size() && x < 32; ++x) {
            auto it = legend.find(rows[y][x]);
            cells[y * 32 + x] = uint8_t(it == legend.end() ? C_Wall : it->second);
        }
    return cells;
}

inline void build(const testlevel& lv, builtlevel& out)
{
    std::map<char, int> legend = defaultlegend();
    for (auto& [k, v] : lv.legend)
        legend[k] = v;
    std::vector<uint8_t> top = layer(lv.top, legend, C_Wall);
    std::vector<uint8_t> bottom = lv.bottom.empty() ? std::vector<uint8_t>(1024, C_Empty)
                                                    : layer(lv.bottom, legend, C_Empty);
    std::vector<uint8_t>& d = out.data;
    d.clear();
    put16(d, 1);
    put16(d, lv.timelimit);
    put16(d, lv.chips);
    put16(d, 0);
    put16(d, int(top.size()));
    d.insert(d.end(), top.begin(), top.end());
    put16(d, int(bottom.size()));
    d.insert(d.end(), bottom.begin(), bottom.end());
    std::vector<uint8_t> fields;
    if (!lv.traps.empty()) {
        fields.push_back(4);
        fields.push_back(uint8_t(lv.traps.size() * 10));
        for (const wire& w : lv.traps)
            for (int b : {w.fromx, 0, w.fromy, 0, w.tox, 0, w.toy, 0, 0, 0})
                fields.push_back(uint8_t(b));
    }
    if (!lv.cloners.empty()) {
        fields.push_back(5);
        fields.push_back(uint8_t(lv.cloners.size() * 8));
        for (const wire& w : lv.cloners)
            for (int b : {w.fromx, 0, w.fromy, 0, w.tox, 0, w.toy, 0})
                fields.push_back(uint8_t(b));
    }
    put16(d, int(fields.size()));
    d.insert(d.end(), fields.begin(), fields.end());
    out.setup = mv::levelsetup{};
    out.setup.number = 1;
    out.setup.timelimit = lv.timelimit;
    out.setup.besttime = INT_MAX;
    out.setup.levelsize = int(d.size());
    out.setup.leveldata = d.data();
}

// A held direction: the command at every tick from first to last.
inline void hold(std::vector<mv::scriptmove>& moves, int dir, int first, int last)
{
    for (int t = first; t <= last; ++t)
        moves.push_back({t, dir});
}

} // namespace lynxtest
