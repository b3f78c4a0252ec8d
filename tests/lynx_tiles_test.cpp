// Lynx replays: what floors and objects do to the hero, to monsters and to
// blocks. Same table form as the other Lynx replays; each step of the hero
// takes four ticks (arrival at the fourth), so with "0:E 4:E ..." he
// arrives at ticks 3, 7, 11 ...; an exit reached at tick T ends the level
// at T + 13 with the time standing at T + 1.
#include "lynx_replay.h"


#include <gtest/gtest.h>

namespace {

using lynxreplay::replaycase;
using lynxreplay::until;

const std::vector<replaycase>& cases()
{
    static const std::vector<replaycase> table = {
        // Red key at 3, red door at 7 (the key is used), green key at 11,
        // green door at 15 (the key is kept), exit at 19.
        {"keys_and_doors",
         "map\n########\n#@rRgGE#\n########\nend\n",
         "0:E 4:E 8:E 12:E 16:E", {}, false, "level 1 completed tick 32 time 20",
         {{3, "keys", "1 0 0 0"}, {7, "keys", "0 0 0 0"}, {7, "sounds", "400"},
          {11, "keys", "0 0 0 1"}, {15, "keys", "0 0 0 1"}, {15, "floor 5 1", "01"}}},
        // Without the key the door refuses him.
        {"door_without_key",
         "map\n#####\n#@RE#\n#####\nend\n",
         "0:E", until(1), false, "level 1 unfinished tick 1 time 1",
         {{0, "list", "70>0 (1 1)"}, {0, "sounds", "20"}}},
        // One chip needed: the socket opens once it is taken.
        {"chip_and_socket",
         "map\n######\n#@cHE#\n######\nend\n",
         "0:E 4:E 8:E 12:E", {}, false, "level 1 completed tick 24 time 12",
         {{2, "chips", "1"}, {3, "chips", "0"}, {3, "sounds", "40"}, {7, "floor 3 1", "01"},
          {7, "sounds", "800"}}},
        {"socket_shut_while_chips_needed",
         "map\n######\n#@Hc #\n######\nend\n",
         "0:E", until(1), false, "level 1 unfinished tick 1 time 1", {{0, "list", "70>0 (1 1)"}}},
        // Fire burns him on arrival; no floor sound on the way in.
        {"fire_burns",
         "map\n####\n#@F#\n####\nend\n",
         "0:E", {}, false, "level 1 lost tick 15 time 3",
         {{1, "sounds", "0"}, {3, "list", "7E>0 (2 1)"}, {3, "sounds", "1"}}},
        // With fire boots he walks through, the fire-walking sound on.
        {"fire_boots",
         "map\n######\n#@fFE#\n######\nend\n",
         "0:E 4:E 8:E", {}, false, "level 1 completed tick 24 time 12",
         {{3, "boots", "0 0 1 0"}, {3, "sounds", "80"}, {5, "sounds", "2000000"}}},
        // A bomb: the hero becomes a bomb explosion, the bomb is gone.
        {"bomb",
         "map\n####\n#@*#\n####\nend\n",
         "0:E", {}, false, "level 1 lost tick 15 time 3",
         {{3, "list", "7D>0 (2 1)"}, {3, "floor 2 1", "01"}, {3, "sounds", "10000"}}},
        // The thief takes every pair of boots.
        {"thief",
         "map\n######\n#@s$E#\n######\nend\n",
         "0:E 4:E 8:E", {}, false, "level 1 completed tick 24 time 12",
         {{3, "boots", "0 1 0 0"}, {7, "boots", "0 0 0 0"}, {7, "sounds", "100"}}},
        // A popup wall closes behind him.
        {"popup_wall",
         "legend p PopupWall\nmap\n#####\n#@pE#\n#####\nend\n",
         "0:E 4:E", {}, false, "level 1 completed tick 20 time 8",
         {{3, "floor 2 1", "19"}, {3, "sounds", "4000"}}},
        // Bumping an appearing wall makes it a wall; so does a real blue
        // wall. A fake blue wall lets him in and vanishes.
        {"appearing_wall",
         "legend a AppearingWall\nmap\n####\n#@a#\n####\nend\n",
         "0:E", until(1), false, "level 1 unfinished tick 1 time 1",
         {{0, "floor 2 1", "19"}, {0, "list", "70>0 (1 1)"}}},
        {"blue_wall_real",
         "legend z BlueWall_Real\nmap\n####\n#@z#\n####\nend\n",
         "0:E", until(1), false, "level 1 unfinished tick 1 time 1", {{0, "floor 2 1", "19"}}},
        {"blue_wall_fake",
         "legend z BlueWall_Fake\nmap\n#####\n#@zE#\n#####\nend\n",
         "0:E 4:E", {}, false, "level 1 completed tick 20 time 8",
         {{3, "floor 2 1", "01"}, {3, "sounds", "2000"}}},
        // Monsters may not enter gravel. The ball, boxed in, flips between
        // east and west each tick; at tick 4 (facing east) the hero steps
        // into it from the gravel and both explode, he on the cell his step
        // began from.
        {"gravel_and_hero_into_resting_monster",
         "legend o Ball_West\nmap\n#####\n#@:o#\n#####\nend\n",
         "0:E 4:E", {}, false, "level 1 lost tick 16 time 4",
         {{3, "list", "40>0 (2 1), 4C<0 (3 1)"}, {4, "list", "7E>0 (2 1), 7E>0 (3 1)"}}},
        // A ball sliding on ice turns at a south-east corner (east becomes
        // north), bounces off the wall north of it (back south, which the
        // corner turns west) and slides back.
        {"ball_bounces_in_ice_corner",
         "legend o Ball_East\nlegend 3 IceCorner_SouthEast\nmap\n#####\n#o=3#\n#####\n#@###\n#####\nend\n",
         "", until(5), false, "level 1 unfinished tick 5 time 5",
         {{1, "list", "40v0 (1 3), 4C>0 (2 1)"}, {3, "list", "40v0 (1 3), 4C^0 (3 1)"},
          {4, "list", "40v0 (1 3), 4C<0 (3 1)"}, {5, "list", "40v0 (1 3), 4C<4 (2 1)"}}},
        // A glider crosses water; a tank may not enter fire, a fireball may.
        // (The glider, first in reading order, sits where the hero was.)
        {"glider_water_tank_fire_fireball",
         "legend g Glider_East\nlegend t Tank_East\nlegend o Fireball_East\n"
         "map\n######\n#g~ ##\n######\n#tF ##\n######\n#oF ##\n######\n#@####\n######\nend\n",
         "", until(3), false, "level 1 unfinished tick 3 time 3",
         {{0, "list", "40v0 (1 7), 48>0 (1 3), 54>6 (2 5), 50>6 (2 1)"},
          {3, "list", "40v0 (1 7), 48>0 (1 3), 54>0 (2 5), 50>0 (2 1)"}}},
        // A monster destroys a blue key it arrives on; a red key stays.
        {"monster_destroys_blue_key",
         "legend o Ball_East\nmap\n#####\n#ob #\n#####\n#or #\n#####\n#@###\n#####\nend\n",
         "", until(3), false, "level 1 unfinished tick 3 time 3",
         {{3, "floor 2 1", "01"}, {3, "floor 2 3", "2E"}}},
        // A tank that walks into a bear trap stays there.
        {"trap_holds_monster",
         "legend t Tank_East\nmap\n######\n#tx  #\n######\n#@####\n######\nend\n",
         "", until(10), false, "level 1 unfinished tick 10 time 10",
         {{3, "sounds", "8000"}, {10, "list", "40v0 (1 3), 48>0 (2 1)"}}},
        // A ball on a clone machine facing a wall cannot leave: the copy is
        // hidden again and no sound is made.
        {"clone_that_cannot_leave",
         "legend o Ball_East\nmap\n####\n#@+#\n####\n##o#\n####\nend\nlower\n\n\n\n  &\nend\n"
         "clones 2,1->2,3\n",
         "0:E", until(3), false, "level 1 unfinished tick 3 time 3",
         {{3, "list", "40>0 (2 1), 4C>0 (2 3), 4C>0 (2 3) dead"}, {3, "sounds", "0"}}},
        // One direction serves every random force floor and turns once per
        // creature pushed: at tick 1 the block at (2 2) (last in the list,
        // having taken the hero's place) is pushed east, the next one south.
        {"random_floor_turns_per_creature",
         "map\n########\n#      #\n# O  O #\n#      #\n########\n#@######\n########\nend\n"
         "lower\n\n\n  %  %\nend\n",
         "", until(1), false, "level 1 unfinished tick 1 time 1",
         {{1, "list", "40v0 (1 5), 44v6 (5 3), 44>6 (3 2)"}}},
        // A block sliding on ice ignores the hero and runs him over; its
        // explosion stands where its step began.
        {"sliding_block_runs_over_hero",
         "legend B Block_West\nmap\n######\n#@=B##\n######\nend\nlower\n\n   =\nend\n",
         "", {}, false, "level 1 lost tick 15 time 3",
         {{2, "list", "40v0 (1 1), 44<0 (2 1)"}, {3, "list", "7Ev0 (1 1), 7E<0 (2 1)"}}},
        // A block may not be pushed into a cell a monster holds.
        {"block_against_monster",
         "legend t Tank_North\nmap\n#####\n#@Ot#\n#####\nend\n",
         "0:E", until(1), false, "level 1 unfinished tick 1 time 1",
         {{0, "list", "70>0 (1 1), 44>0 (2 1), 48^0 (3 1)"}, {0, "sounds", "20"}}},
        // A red button with nothing on its clone machine does nothing.
        {"empty_clone_machine",
         "map\n####\n#@+#\n####\n##&#\n####\nend\nclones 2,1->2,3\n",
         "0:E", until(3), false, "level 1 unfinished tick 3 time 3",
         {{3, "list", "40>0 (2 1)"}, {3, "sounds", "0"}}},
        // With ice boots he walks over ice at normal speed, unforced.
        {"ice_boots",
         "map\n#######\n#@k==E#\n#######\nend\n",
         "0:E 4:E 8:E 12:E", {}, false, "level 1 completed tick 28 time 16",
         {{7, "list", "40>0 (3 1)"}, {9, "sounds", "800000"}}},
    };
    return table;
}

class LynxTiles : public testing::TestWithParam<replaycase> {};

TEST_P(LynxTiles, EndsAsTheRulesSay)
{
    EXPECT_NO_FATAL_FAILURE(lynxreplay::playreplay(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Levels, LynxTiles, testing::ValuesIn(cases()), lynxreplay::casename);

} // namespace
