// Lynx replays of the movement and tick rules; each expected line and probe
// is worked out by hand, tick by tick.
#include "lynx_replay.h"

#include <gtest/gtest.h>

namespace {

using lynxreplay::replaycase;
using lynxreplay::until;

const std::vector<replaycase>& cases()
{
    static const std::vector<replaycase> table = {
        // The tank reaches the red button at tick 3. The ball, copied into a
        // new entry 3, leaves the machine straight into the hero: both
        // explode, the ball on the machine (its step had just begun), and
        // as the source died the copy is hidden again with no switch sound.
        {"clone_source_dies_leaving",
         "legend A Tank_East\n"
         "legend a Ball_East\n"
         "map\n"
         "#####\n"
         "#A+##\n"
         "#####\n"
         "#a@##\n"
         "#####\n"
         "end\n"
         "lower\n"
         "\n"
         "\n"
         "\n"
         " &\n"
         "end\n"
         "clones 2,1->1,3\n",
         "",
         {},
         false,
         "level 1 lost tick 15 time 3",
         {{2, "list", "40v0 (2 3), 4C>0 (1 3), 48>2 (2 1)"},
          {3, "list", "7Ev0 (2 3), 7E>0 (1 3), 48>0 (2 1), 4C>0 (1 3) dead"},
          {3, "sounds", "1"}}},
        // Hero as far below as to the right: the vertical way comes first.
        {"teeth_tie_goes_vertical",
         "legend t Teeth_East\n"
         "map\n"
         "#####\n"
         "#t  #\n"
         "#   #\n"
         "#  @#\n"
         "#####\n"
         "end\n",
         "",
         until(0),
         false,
         "level 1 unfinished tick 0 time 0",
         {{0, "list", "40v0 (3 3), 60v6 (1 2)"}}},
        // The hero slides onto the ice and, forced on into the wall at tick
        // 2, is refused: the bump sounds, he shows pushing, and he turns
        // back, so at tick 3 the ice carries him west, at walking speed as
        // the floor he enters is plain.
        {"hero_bounces_off_wall_on_ice",
         "map\n"
         "####\n"
         "#@=#\n"
         "####\n"
         "end\n",
         "0:E",
         until(6),
         false,
         "level 1 unfinished tick 6 time 6",
         {{1, "list", "40>0 (2 1)"},
          {2, "list", "70<0 (2 1)"},
          {2, "sounds", "80020"},
          {3, "list", "40<6 (1 1)"},
          {3, "sounds", "0"},
          {6, "list", "40<0 (1 1)"}}},
        // A block never counts as leaving the hero's target. At tick 1 the
        // hero's push east fails against the wall (the block only turns),
        // but the ice still sends the block south, as it was facing when
        // the floor was read; the hero walks into the cell it left and
        // lives.
        {"block_leaving_hero_target_is_harmless",
         "legend B Block_South\n"
         "map\n"
         "####\n"
         "#@B#\n"
         "## #\n"
         "####\n"
         "end\n"
         "lower\n"
         "\n"
         "  =\n"
         "end\n",
         "1:E",
         until(2),
         false,
         "level 1 unfinished tick 2 time 2",
         {{0, "list", "40v0 (1 1), 44v0 (2 1)"},
          {1, "list", "40>4 (2 1), 44v6 (2 2)"},
          {2, "list", "40>0 (2 1), 44v4 (2 2)"}}},
        // The tank (entry 2) reaches the brown button at tick 3 and releases
        // the ball (entry 1) out of turn; the movement pass then comes down
        // to the ball and carries its step on again, so it goes two steps
        // of speed in that tick.
        {"released_before_its_turn_moves_twice",
         "legend a Ball_East\n"
         "legend A Tank_East\n"
         "map\n"
         "#####\n"
         "#@###\n"
         "#####\n"
         "#a  #\n"
         "#####\n"
         "#A-##\n"
         "#####\n"
         "end\n"
         "lower\n"
         "\n"
         "\n"
         "\n"
         " x\n"
         "end\n"
         "traps 2,5->1,3\n",
         "",
         until(5),
         false,
         "level 1 unfinished tick 5 time 5",
         {{0, "list", "40v0 (1 1), 4C>0 (1 3), 48>6 (2 5)"},
          {3, "list", "40v0 (1 1), 4C>4 (2 3), 48>0 (2 5)"},
          {3, "sounds", "1000"},
          {4, "list", "40v0 (1 1), 4C>2 (2 3), 48>0 (2 5)"},
          {5, "list", "40v0 (1 1), 4C>0 (2 3), 48>0 (2 5)"}}},
    };
    return table;
}

LYNX_REPLAY_SUITE(Levels, LynxMovementRules, cases());

} // namespace
