// Small test levels drawn as grids of two-character cells, turned into the
// raw level records the decoder reads. Cells beyond the drawn rows and
// columns are walls (top layer) and floor (bottom layer).
//
//   ..  floor         ##  wall          iw  invisible wall   cc  IC ziza
//   xx  exit          ~~  water         ff  fire             dd  dirt
//   gr  gravel        ii  ice           i1 i2 i3 i4  ice corners NW NE SE SW
//   f^ f< fv f> f?    force floors N W S E, random
//   w^ w< wv w> w+    thin walls N W S E, south-east
//   []  block         bm  bomb          bt  bear trap        tp  teleport
//   th  thief         so  socket        hi  hint button      cm  clone machine
//   bb gb rb br       blue, green, red, brown buttons
//   t. t#             toggle wall open, closed
//   aw  appearing wall   b? b#  blue wall fake, real   pw  popup wall
//   dr db dy dg  doors   kr kb ky kg  keys   bi bo bx bw  boots ice force fire water
//   creatures: a letter and a direction (^ < v >)
//     @ hero  S swimming hero  K block  T tank  B ball  G glider  F fireball
//     W walker  O blob  D teeth  U bug  P paramecium
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct gridwire {
    int bx, by, tx, ty; // button and target cell
};

struct gridlevel {
    std::vector<std::string> top;
    std::vector<std::string> bottom;
    int number = 1;
    int timelimit = 0;
    int chips = 0;
    std::vector<gridwire> traps;
    std::vector<gridwire> cloners;
    // Listed creature cells as {x, y}; empty: every monster in the top
    // layer, row by row (not the hero, not blocks).
    std::vector<std::pair<int, int>> creatures;
    bool nocreatures = false; // list none at all
};

// The raw level record (header, layers, optional fields).
std::vector<uint8_t> buildlevelrecord(const gridlevel& level);
// A whole data file of the given ruleset code (0x0002 MS, 0x0102 Lynx).
std::vector<uint8_t> builddatafile(const std::vector<gridlevel>& levels, int rulesetcode = 0x0002);
