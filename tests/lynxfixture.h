// Small Lynx levels for tests that look inside the ruleset: a picture of the
// top-left corner of the map (the rest is wall) with a legend of the level
// file's tile codes, compiled through the level-set text form.
#pragma once

#include "run.h"
#include "testlevels.h"

#include <gtest/gtest.h>
#include "state.h"

#include <cstdio>
#include <map>
#include <memory>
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

// A built level (level number 1), held with its set.
struct builtlevel {
    std::unique_ptr<testlevels::textlevel> loaded;
    mv::levelsetup* setup = nullptr;
};

// Writes the level in the level-set text form, every symbol given by its
// code and the picture padded with wall to the full map, and loads it.
inline void build(const testlevel& lv, builtlevel& out)
{
    std::map<char, int> legend = defaultlegend();
    for (auto& [k, v] : lv.legend)
        legend[k] = v;
    std::string src = "ruleset lynx\nlevel 1\ntime " + std::to_string(lv.timelimit) + "\nchips " +
                      std::to_string(lv.chips) + "\n";
    for (auto& [k, v] : legend) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "legend %c 0x%02X\n", k, v);
        src += buf;
    }
    auto drawing = [](const std::vector<std::string>& rows, char fill) {
        std::string d;
        for (size_t y = 0; y < 32; ++y) {
            std::string row = y < rows.size() ? rows[y].substr(0, 32) : "";
            row.resize(32, fill);
            d += row + "\n";
        }
        return d;
    };
    src += "map\n" + drawing(lv.top, '#') + "end\n";
    if (!lv.bottom.empty())
        src += "lower\n" + drawing(lv.bottom, '.') + "end\n";
    auto wires = [](const char* key, const std::vector<wire>& ws) {
        std::string line = key;
        for (const wire& w : ws)
            line += " " + std::to_string(w.fromx) + "," + std::to_string(w.fromy) + "->" +
                    std::to_string(w.tox) + "," + std::to_string(w.toy);
        return line + "\n";
    };
    if (!lv.traps.empty())
        src += wires("traps", lv.traps);
    if (!lv.cloners.empty())
        src += wires("clones", lv.cloners);

    // Levels are built inside death tests too, whose standard error is
    // captured already.
    out.loaded = std::make_unique<testlevels::textlevel>(src, 1, false);
    out.setup = out.loaded->setup;
}

} // namespace lynxtest
