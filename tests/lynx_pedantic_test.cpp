// Lynx replays: cloning and the list's limits, and each difference that
// pedantic mode makes, beside the same level played normally.
#include "lynx_replay.h"

#include <gtest/gtest.h>

namespace {

using lynxreplay::replaycase;
using lynxreplay::until;

// 255 red keys by cheating, then a step onto the key.
std::string cheatkeys()
{
    std::string s;
    for (int t = 0; t <= 254; ++t)
        s += std::to_string(t) + ":" + std::to_string(mv::CMD_CHEAT_KEY_RED) + " ";
    return s + "255:E";
}

const std::vector<replaycase>& cases()
{
    static const std::vector<replaycase> table = {
        // Cloning: the copy stays on the machine in a new last entry, the
        // source moves out.
        {"cloning",
         "legend b Ball_East\n"
         "map\n"
         "######\n"
         "#@+###\n"
         "######\n"
         "##b  #\n"
         "######\n"
         "end\n"
         "lower\n"
         "\n"
         "\n"
         "\n"
         "  &\n"
         "end\n"
         "clones 2,1->2,3\n",
         "0:E",
         until(4),
         false,
         "level 1 unfinished tick 4 time 4",
         {{3, "list", "40>0 (2 1), 4C>6 (3 3), 4C>0 (2 3)"}, {3, "sounds", "1000"}}},
        // The tank drowns at tick 3; its splash ends at tick 15 and leaves a
        // hidden entry 1, which the clone made at tick 16 takes.
        {"cloning_reuses_hidden_slot",
         "legend T Tank_East\n"
         "legend b Ball_East\n"
         "map\n"
         "########\n"
         "#@+##T~#\n"
         "########\n"
         "##b  ###\n"
         "########\n"
         "end\n"
         "lower\n"
         "\n"
         "\n"
         "\n"
         "  &\n"
         "end\n"
         "clones 2,1->2,3\n",
         "13:E",
         until(17),
         false,
         "level 1 unfinished tick 17 time 17",
         {{14, "list", "40>4 (2 1), 7C>0 (6 1), 4C>0 (2 3)"},
          {15, "list", "40>2 (2 1), 7C>0 (6 1) dead, 4C>0 (2 3)"},
          {16, "list", "40>0 (2 1), 4C>0 (2 3), 4C>6 (3 3)"}}},
        // 128 entries: the clone is entry 128 normally; pedantic mode makes
        // none (silently), and the ball still leaves the machine.
        {"cloning_129th_normal",
         "legend b Ball_East\n"
         "map\n"
         "######\n"
         "#@+###\n"
         "######\n"
         "##b  #\n"
         "######\n"
         "######\n"
         "#OOOOOOOOOOOOOOOOOOOOOOOOOOOOOO#\n"
         "#OOOOOOOOOOOOOOOOOOOOOOOOOOOOOO#\n"
         "#OOOOOOOOOOOOOOOOOOOOOOOOOOOOOO#\n"
         "#OOOOOOOOOOOOOOOOOOOOOOOOOOOOOO#\n"
         "#OOOOOO#########################\n"
         "end\n"
         "lower\n"
         "\n"
         "\n"
         "\n"
         "  &\n"
         "end\n"
         "clones 2,1->2,3\n",
         "0:E",
         until(3),
         false,
         "level 1 unfinished tick 3 time 3",
         {{2, "count", "128"},
          {3, "count", "129"},
          {3, "at 2 3", "4C>0 (2 3)"},
          {3, "sounds", "1000"}}},
        {"pedantic_cloning_limit",
         "legend b Ball_East\n"
         "map\n"
         "######\n"
         "#@+###\n"
         "######\n"
         "##b  #\n"
         "######\n"
         "######\n"
         "#OOOOOOOOOOOOOOOOOOOOOOOOOOOOOO#\n"
         "#OOOOOOOOOOOOOOOOOOOOOOOOOOOOOO#\n"
         "#OOOOOOOOOOOOOOOOOOOOOOOOOOOOOO#\n"
         "#OOOOOOOOOOOOOOOOOOOOOOOOOOOOOO#\n"
         "#OOOOOO#########################\n"
         "end\n"
         "lower\n"
         "\n"
         "\n"
         "\n"
         "  &\n"
         "end\n"
         "clones 2,1->2,3\n",
         "0:E",
         until(3),
         true,
         "level 1 unfinished tick 3 time 3",
         {{3, "count", "128"},
          {3, "at 2 3", ""},
          {3, "at 3 3", "4C>6 (3 3)"},
          {3, "sounds", "1000"}}},
        // Pedantic: a tank facing off the top edge is allowed to try, and
        // the step kills the hero at tick 0. Normally it just stays.
        {"offmap_step_normal",
         "legend A Tank_North\n"
         "map\n"
         "###A###\n"
         "#@ E###\n"
         "#######\n"
         "end\n",
         "0:E 4:E",
         {},
         false,
         "level 1 completed tick 20 time 8",
         {}},
        {"pedantic_offmap_step_kills",
         "legend A Tank_North\n"
         "map\n"
         "###A###\n"
         "#@ E###\n"
         "#######\n"
         "end\n",
         "0:E",
         {},
         true,
         "level 1 lost tick 12 time 0",
         {{0, "list", "7Ev0 (1 1), 7E^0 (3 0)"}}},
        // The hero stepping off the edge is refused normally and dies in
        // pedantic mode; so does a block he pushes off it, which the block
        // (moving before him) does at once.
        {"hero_offmap_normal", "map\n#@#\n#E#\n###\nend\n", "0:N 1:S", {}, false,
         "level 1 completed tick 17 time 5", {{0, "list", "70^0 (1 0)"}}},
        {"pedantic_hero_offmap_dies", "map\n#@#\n#E#\n###\nend\n", "0:N 1:S", {}, true,
         "level 1 lost tick 12 time 0", {{0, "list", "7E^0 (1 0)"}}},
        {"block_offmap_normal", "map\n#O#\n#@#\n###\nend\n", "0:N", until(1), false,
         "level 1 unfinished tick 1 time 1", {{0, "list", "70^0 (1 1), 44^0 (1 0)"}}},
        {"pedantic_block_offmap_kills", "map\n#O#\n#@#\n###\nend\n", "0:N", {}, true,
         "level 1 lost tick 12 time 0", {{0, "list", "7Ev0 (1 1), 7E^0 (1 0)"}}},
        // Pedantic: unknown tiles, pictures of the dead hero and thin west
        // or north walls make a level unplayable.
        {"unknown_tile_normal",
         "legend Z 0x70\n"
         "map\n"
         "#####\n"
         "#@ E#\n"
         "##Z##\n"
         "end\n",
         "0:E 4:E",
         {},
         false,
         "level 1 completed tick 20 time 8",
         {}},
        {"pedantic_unknown_tile",
         "legend Z 0x70\n"
         "map\n"
         "#####\n"
         "#@ E#\n"
         "##Z##\n"
         "end\n",
         "",
         {},
         true,
         "level 1 unplayable tick -1 time -1",
         {}},
        {"burned_picture_is_wall",
         "legend % Lumo_Burned\n"
         "map\n"
         "#####\n"
         "#@%E#\n"
         "#####\n"
         "end\n",
         "0:E",
         until(1),
         false,
         "level 1 unfinished tick 1 time 1",
         {{0, "list", "70>0 (1 1)"}, {0, "floor 2 1", "19"}}},
        {"pedantic_burned_picture",
         "legend % Lumo_Burned\n"
         "map\n"
         "#####\n"
         "#@%E#\n"
         "#####\n"
         "end\n",
         "",
         {},
         true,
         "level 1 unplayable tick -1 time -1",
         {}},
        {"wall_west_normal",
         "legend W Wall_West\n"
         "map\n"
         "#####\n"
         "#@ E#\n"
         "##W##\n"
         "end\n",
         "0:E 4:E",
         {},
         false,
         "level 1 completed tick 20 time 8",
         {}},
        {"pedantic_wall_west",
         "legend W Wall_West\n"
         "map\n"
         "#####\n"
         "#@ E#\n"
         "##W##\n"
         "end\n",
         "",
         {},
         true,
         "level 1 unplayable tick -1 time -1",
         {}},
        {"pedantic_wall_north",
         "legend W Wall_North\n"
         "map\n"
         "#####\n"
         "#@ E#\n"
         "##W##\n"
         "end\n",
         "",
         {},
         true,
         "level 1 unplayable tick -1 time -1",
         {}},
        // Trap found by wiring (the lower one) or, pedantic, by reading
        // order from the button (the upper one).
        {"trap_by_wiring",
         "legend A Tank_East\n"
         "map\n"
         "#######\n"
         "#@-####\n"
         "####A #\n"
         "##A  ##\n"
         "#######\n"
         "end\n"
         "lower\n"
         "\n"
         "\n"
         "    x\n"
         "  x\n"
         "end\n"
         "traps 2,1->2,3\n",
         "0:E",
         until(3),
         false,
         "level 1 unfinished tick 3 time 3",
         {{3, "list", "40>0 (2 1), 48>0 (4 2), 48>6 (3 3)"}}},
        {"pedantic_trap_by_reading_order",
         "legend A Tank_East\n"
         "map\n"
         "#######\n"
         "#@-####\n"
         "####A #\n"
         "##A  ##\n"
         "#######\n"
         "end\n"
         "lower\n"
         "\n"
         "\n"
         "    x\n"
         "  x\n"
         "end\n"
         "traps 2,1->2,3\n",
         "0:E",
         until(3),
         true,
         "level 1 unfinished tick 3 time 3",
         {{3, "list", "40>0 (2 1), 48>6 (5 2), 48>0 (2 3)"}}},
        {"cloner_by_wiring",
         "legend b Ball_East\n"
         "map\n"
         "#######\n"
         "#@+####\n"
         "####b #\n"
         "##b  ##\n"
         "#######\n"
         "end\n"
         "lower\n"
         "\n"
         "\n"
         "    &\n"
         "  &\n"
         "end\n"
         "clones 2,1->2,3\n",
         "0:E",
         until(3),
         false,
         "level 1 unfinished tick 3 time 3",
         {{3, "list", "40>0 (2 1), 4C>0 (4 2), 4C>6 (3 3), 4C>0 (2 3)"}}},
        {"pedantic_cloner_by_reading_order",
         "legend b Ball_East\n"
         "map\n"
         "#######\n"
         "#@+####\n"
         "####b #\n"
         "##b  ##\n"
         "#######\n"
         "end\n"
         "lower\n"
         "\n"
         "\n"
         "    &\n"
         "  &\n"
         "end\n"
         "clones 2,1->2,3\n",
         "0:E",
         until(3),
         true,
         "level 1 unfinished tick 3 time 3",
         {{3, "list", "40>0 (2 1), 4C>6 (5 2), 4C>0 (2 3), 4C>0 (4 2)"}}},
        // 255 red keys by cheating, then one more picked up at tick 258: a
        // 16-bit count normally, wrapping to 0 in pedantic mode.
        {"key_count_normal",
         "map\n"
         "#####\n"
         "#@r #\n"
         "#####\n"
         "end\n",
         cheatkeys(),
         until(258),
         false,
         "level 1 unfinished tick 258 time 258",
         {{254, "keys", "255 0 0 0"}, {258, "keys", "256 0 0 0"}}},
        {"pedantic_key_count_wraps",
         "map\n"
         "#####\n"
         "#@r #\n"
         "#####\n"
         "end\n",
         cheatkeys(),
         until(258),
         true,
         "level 1 unfinished tick 258 time 258",
         {{254, "keys", "255 0 0 0"}, {258, "keys", "0 0 0 0"}}},
    };
    return table;
}

LYNX_REPLAY_SUITE(Levels, LynxPedantic, cases());

} // namespace
