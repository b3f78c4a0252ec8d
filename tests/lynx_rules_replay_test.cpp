// Lynx replays of the rules: each expected line and probe is worked out by
// hand, tick by tick. Scripts give the input only at the ticks where the
// hero takes it.
#include "lynx_replay.h"
#include "testlevels.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using lynxreplay::replaycase;
using lynxreplay::until;

const std::vector<replaycase>& cases()
{
    static const std::vector<replaycase> table = {
        // Pedantic: the hero reaches the exit at tick 3 and is hidden, but
        // he still is the hero (a Lumo). The tank steps off the top edge at
        // tick 8: that kills him, restarting the countdown at 13, so the
        // level ends 12 ticks later, still completed. Normally the tank is
        // refused and the countdown from tick 4 runs out at tick 16.
        {"pedantic_offmap_step_after_exit",
         "legend A Tank_North\n"
         "map\n"
         "#### #\n"
         "#@E# #\n"
         "####A#\n"
         "######\n"
         "end\n",
         "0:E",
         {},
         true,
         "level 1 completed tick 20 time 8",
         {{7, "list", "40>0 (2 1) dead, 48^0 (4 0)"},
          {8, "list", "7E>0 (2 1), 7E^0 (4 0)"},
          {8, "sounds", "1"}}},
        {"offmap_step_after_exit_normal",
         "legend A Tank_North\n"
         "map\n"
         "#### #\n"
         "#@E# #\n"
         "####A#\n"
         "######\n"
         "end\n",
         "0:E",
         {},
         false,
         "level 1 completed tick 16 time 4",
         {{8, "list", "40>0 (2 1) dead, 48^0 (4 0)"}}},
        // Monster kinds at rest choose in their own order: the bug tries
        // left first and the paramecium right, though ahead is open; the
        // glider, blocked ahead, turns left, the fireball right.
        {"first_choice_by_kind",
         "legend u Bug_North\n"
         "legend l Glider_North\n"
         "legend h Fireball_North\n"
         "legend p Paramecium_North\n"
         "map\n"
         "#################\n"
         "## ########### ##\n"
         "# u # l # h # p #\n"
         "#################\n"
         "###\n"
         "#@#\n"
         "###\n"
         "end\n",
         "",
         until(0),
         false,
         "level 1 unfinished tick 0 time 0",
         {{0, "list", "40v0 (1 5), 50<6 (5 2), 54>6 (11 2), 68>6 (15 2), 64<6 (1 2)"}}},
        // A ball refuses fire and turns back; a fireball walks into it.
        {"fire_only_for_fireballs",
         "legend a Ball_West\n"
         "legend h Fireball_West\n"
         "map\n"
         "######\n"
         "#Fa  #\n"
         "######\n"
         "#Fh  #\n"
         "######\n"
         "#@####\n"
         "######\n"
         "end\n",
         "",
         until(3),
         false,
         "level 1 unfinished tick 3 time 3",
         {{0, "list", "40v0 (1 5), 54<6 (1 3), 4C>6 (3 1)"},
          {3, "list", "40v0 (1 5), 54<0 (1 3), 4C>0 (3 1)"}}},
        // Both enter water at tick 0; at tick 3 the ball splashes and the
        // glider goes on.
        {"glider_crosses_water",
         "legend l Glider_East\n"
         "legend a Ball_East\n"
         "map\n"
         "######\n"
         "#l~  #\n"
         "######\n"
         "#a~  #\n"
         "######\n"
         "#@####\n"
         "######\n"
         "end\n",
         "",
         until(4),
         false,
         "level 1 unfinished tick 4 time 4",
         {{3, "list", "40v0 (1 5), 7C>0 (2 3), 50>0 (2 1)"},
          {3, "sounds", "20000"},
          {4, "list", "40v0 (1 5), 7C>0 (2 3), 50>6 (3 1)"}}},
        // A tank destroys the blue key it stops on, leaves the red one, and
        // may not enter the yellow one.
        {"monster_and_keys",
         "legend A Tank_East\n"
         "map\n"
         "######\n"
         "#Abry#\n"
         "######\n"
         "#@####\n"
         "######\n"
         "end\n",
         "",
         until(8),
         false,
         "level 1 unfinished tick 8 time 8",
         {{3, "floor 2 1", "01"},
          {7, "floor 3 1", "2E"},
          {8, "list", "40v0 (1 3), 48>0 (3 1)"}}},
        // The first ball hits the bomb at tick 3 (a bomb explosion, the
        // floor emptied). The second, refused at tick 0 (it turns east
        // toward the wall), follows, and at tick 5 its choice ends the
        // explosion in the cell it enters.
        {"monster_choice_clears_animation",
         "legend a Ball_West\n"
         "legend q Ball_West\n"
         "map\n"
         "########\n"
         "#@# *aq#\n"
         "########\n"
         "end\n",
         "",
         until(5),
         false,
         "level 1 unfinished tick 5 time 5",
         {{0, "list", "40v0 (1 1), 4C<6 (4 1), 4C>0 (6 1)"},
          {1, "list", "40v0 (1 1), 4C<4 (4 1), 4C<6 (5 1)"},
          {3, "list", "40v0 (1 1), 7D<0 (4 1), 4C<2 (5 1)"},
          {3, "floor 4 1", "01"},
          {3, "sounds", "10000"},
          {5, "list", "40v0 (1 1), 7D<0 (4 1) dead, 4C<6 (4 1)"}}},
        {"hero_bombed",
         "map\n"
         "####\n"
         "#@*#\n"
         "####\n"
         "end\n",
         "0:E",
         {},
         false,
         "level 1 lost tick 15 time 3",
         {{3, "list", "7D>0 (2 1)"}, {3, "floor 2 1", "01"}, {3, "sounds", "10000"}}},
        // The hero steps into a tank that rests against a wall: both
        // explode, he on the cell he came from.
        {"hero_into_resting_monster",
         "legend A Tank_East\n"
         "map\n"
         "####\n"
         "#@A#\n"
         "####\n"
         "end\n",
         "0:E",
         {},
         false,
         "level 1 lost tick 12 time 0",
         {{0, "list", "7E>0 (1 1), 7E>0 (2 1)"}, {0, "sounds", "1"}}},
        // Pushed east by two force floors, the block enters the resting
        // hero's cell at tick 3 (blocks ignore him): both explode, the
        // block back on the cell its step began from.
        {"block_slides_into_hero",
         "map\n"
         "#####\n"
         "#O>@#\n"
         "#####\n"
         "end\n"
         "lower\n"
         "\n"
         " >\n"
         "end\n",
         "",
         {},
         false,
         "level 1 lost tick 15 time 3",
         {{2, "list", "40v0 (3 1), 44>0 (2 1)"}, {3, "list", "7Ev0 (3 1), 7E>0 (2 1)"}}},
        // A red key opens a red door and is used up; the green key opens
        // both green doors and stays.
        {"keys_and_doors",
         "map\n"
         "#########\n"
         "#@rRgGGE#\n"
         "#########\n"
         "end\n",
         "0:E 4:E 8:E 12:E 16:E 20:E",
         {},
         false,
         "level 1 completed tick 36 time 24",
         {{3, "keys", "1 0 0 0"},
          {3, "sounds", "80"},
          {7, "keys", "0 0 0 0"},
          {7, "floor 3 1", "01"},
          {7, "sounds", "400"},
          {15, "keys", "0 0 0 1"},
          {19, "keys", "0 0 0 1"},
          {19, "floor 6 1", "01"}}},
        {"door_without_key",
         "map\n"
         "#####\n"
         "#@RE#\n"
         "#####\n"
         "end\n",
         "0:E",
         until(1),
         false,
         "level 1 unfinished tick 1 time 1",
         {{0, "list", "70>0 (1 1)"}, {0, "sounds", "20"}, {1, "list", "40>0 (1 1)"}}},
        {"chip_then_socket",
         "map\n"
         "######\n"
         "#@cHE#\n"
         "######\n"
         "end\n",
         "0:E 4:E 8:E",
         {},
         false,
         "level 1 completed tick 24 time 12",
         {{3, "sounds", "40"},
          {3, "floor 2 1", "01"},
          {7, "sounds", "800"},
          {7, "floor 3 1", "01"}}},
        {"socket_needs_chips",
         "map\n"
         "#####\n"
         "#@Hc#\n"
         "#####\n"
         "end\n",
         "0:E",
         until(0),
         false,
         "level 1 unfinished tick 0 time 0",
         {{0, "list", "70>0 (1 1)"}, {0, "sounds", "20"}}},
        // Fire boots: the walking sound starts with the step into the fire
        // and lasts while he stands there; the next step clears it.
        {"fire_boots",
         "map\n"
         "######\n"
         "#@fFE#\n"
         "######\n"
         "end\n",
         "0:E 4:E 8:E",
         {},
         false,
         "level 1 completed tick 24 time 12",
         {{3, "sounds", "80"},
          {4, "sounds", "2000000"},
          {7, "sounds", "2000000"},
          {8, "sounds", "0"}}},
        {"thief_takes_boots",
         "map\n"
         "#######\n"
         "#@f$FE#\n"
         "#######\n"
         "end\n",
         "0:E 4:E 8:E",
         {},
         false,
         "level 1 lost tick 23 time 11",
         {{7, "sounds", "100"}, {11, "list", "7E>0 (4 1)"}, {11, "sounds", "1"}}},
        // Ice boots: normal speed on ice, no forced slide, the ice-walking
        // sound.
        {"ice_boots",
         "map\n"
         "######\n"
         "#@k=E#\n"
         "######\n"
         "end\n",
         "0:E 4:E 8:E",
         {},
         false,
         "level 1 completed tick 24 time 12",
         {{4, "list", "40>6 (3 1)"}, {4, "sounds", "800000"}, {7, "list", "40>0 (3 1)"}}},
        // Bumping an appearing wall in a real move makes it a wall.
        {"appearing_wall_bumped",
         "legend A AppearingWall\n"
         "map\n"
         "####\n"
         "#@A#\n"
         "####\n"
         "end\n",
         "0:E",
         until(0),
         false,
         "level 1 unfinished tick 0 time 0",
         {{0, "list", "70>0 (1 1)"}, {0, "floor 2 1", "19"}, {0, "sounds", "20"}}},
        // Facing south, north-east tests east during the choice (refused,
        // the wall stays unseen) and goes north.
        {"appearing_wall_on_choice",
         "legend A AppearingWall\n"
         "map\n"
         "####\n"
         "# ##\n"
         "#@A#\n"
         "####\n"
         "end\n",
         "0:NE",
         until(0),
         false,
         "level 1 unfinished tick 0 time 0",
         {{0, "list", "40^6 (1 1)"}, {0, "floor 2 2", "20"}, {0, "moves", "0:9"}}},
        // A fake blue wall vanishes under the hero; a real one turns into
        // a wall when he bumps it.
        {"blue_walls",
         "legend j BlueWall_Fake\n"
         "legend J BlueWall_Real\n"
         "map\n"
         "#####\n"
         "#@jJ#\n"
         "#####\n"
         "end\n",
         "0:E 4:E",
         until(4),
         false,
         "level 1 unfinished tick 4 time 4",
         {{3, "floor 2 1", "01"},
          {3, "sounds", "2000"},
          {4, "floor 3 1", "19"},
          {4, "list", "70>0 (2 1)"},
          {4, "sounds", "20"}}},
        // A popup wall rises behind the hero; he may still leave it.
        {"popup_wall",
         "legend P PopupWall\n"
         "map\n"
         "#####\n"
         "#@P #\n"
         "#####\n"
         "end\n",
         "0:E 4:E 8:W",
         until(8),
         false,
         "level 1 unfinished tick 8 time 8",
         {{3, "floor 2 1", "19"},
          {3, "sounds", "4000"},
          {4, "list", "40>6 (3 1)"},
          {8, "list", "70<0 (3 1)"}}},
        // A pushed block crosses gravel and destroys the blue key it stops
        // on; the hero keeps his pushing image until he decides again.
        {"block_over_gravel_and_key",
         "map\n"
         "#######\n"
         "#@O:b #\n"
         "#######\n"
         "end\n",
         "0:E 4:E 8:E",
         until(8),
         false,
         "level 1 unfinished tick 8 time 8",
         {{3, "list", "70>0 (2 1), 44>0 (3 1)"},
          {7, "list", "70>0 (3 1), 44>0 (4 1)"},
          {7, "floor 4 1", "01"},
          {8, "list", "70>6 (4 1), 44>6 (5 1)"}}},
        // On plain ice a ball that meets a wall turns back.
        {"ball_bounces_on_ice",
         "legend a Ball_East\n"
         "map\n"
         "#####\n"
         "#a=##\n"
         "#####\n"
         "#@###\n"
         "#####\n"
         "end\n",
         "",
         until(3),
         false,
         "level 1 unfinished tick 3 time 3",
         {{0, "list", "40v0 (1 3), 4C>4 (2 1)"},
          {1, "list", "40v0 (1 3), 4C>0 (2 1)"},
          {2, "list", "40v0 (1 3), 4C<0 (2 1)"},
          {3, "list", "40v0 (1 3), 4C<6 (1 1)"}}},
        // A south-east ice corner turns a ball arriving eastward north; back
        // from the wall it arrives southward and is turned west.
        {"ice_corner_turns",
         "legend a Ball_East\n"
         "legend K IceCorner_SouthEast\n"
         "map\n"
         "#####\n"
         "## ##\n"
         "#aK##\n"
         "#####\n"
         "#@###\n"
         "#####\n"
         "end\n",
         "",
         until(8),
         false,
         "level 1 unfinished tick 8 time 8",
         {{1, "list", "40v0 (1 4), 4C^0 (2 2)"},
          {2, "list", "40v0 (1 4), 4C^6 (2 1)"},
          {6, "list", "40v0 (1 4), 4Cv4 (2 2)"},
          {7, "list", "40v0 (1 4), 4C<0 (2 2)"},
          {8, "list", "40v0 (1 4), 4C<6 (1 2)"}}},
        // The machine's ball faces a wall: the copy made at tick 3 is
        // hidden again and no sound is made.
        {"clone_cannot_leave",
         "legend a Ball_East\n"
         "map\n"
         "######\n"
         "#@+###\n"
         "######\n"
         "##a###\n"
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
         until(3),
         false,
         "level 1 unfinished tick 3 time 3",
         {{3, "list", "40>0 (2 1), 4C>0 (2 3), 4C>0 (2 3) dead"}, {3, "sounds", "0"}}},
        {"clone_empty_machine",
         "map\n"
         "######\n"
         "#@+###\n"
         "######\n"
         "##&###\n"
         "######\n"
         "end\n"
         "clones 2,1->2,3\n",
         "0:E",
         until(3),
         false,
         "level 1 unfinished tick 3 time 3",
         {{3, "list", "40>0 (2 1)"}, {3, "sounds", "0"}}},
        // The blocked sound comes once per bump: not again while the input
        // is held, again after a tick without it.
        {"bump_sound_once",
         "map\n"
         "###\n"
         "#@#\n"
         "###\n"
         "end\n",
         "0:E 1:E 3:E",
         until(3),
         false,
         "level 1 unfinished tick 3 time 3",
         {{0, "sounds", "20"},
          {1, "sounds", "0"},
          {1, "list", "70>0 (1 1)"},
          {3, "sounds", "20"}}},
        // The blue button is pressed at tick 4, just after the tank began
        // a step: the reversal at tick 5 finds it in mid-move and is lost.
        {"tank_reverse_lost_in_mid_move",
         "legend A Tank_West\n"
         "legend u BlueButton\n"
         "map\n"
         "########\n"
         "#@u#####\n"
         "########\n"
         "#     A#\n"
         "########\n"
         "end\n",
         "1:E",
         until(8),
         false,
         "level 1 unfinished tick 8 time 8",
         {{4, "list", "40>0 (2 1), 48<6 (4 3)"},
          {4, "sounds", "1000"},
          {5, "list", "40>0 (2 1), 48<4 (4 3)"},
          {8, "list", "40>0 (2 1), 48<6 (3 3)"}}},
        // Two blocks on random force floors at tick 1: the direction turns
        // once for each (north to east, then to south) as the list is walked
        // from its end.
        {"random_floor_turns_per_creature",
         "map\n"
         "#######\n"
         "#@#####\n"
         "#     #\n"
         "# O O #\n"
         "#     #\n"
         "#######\n"
         "end\n"
         "lower\n"
         "\n"
         "\n"
         "\n"
         "  % %\n"
         "end\n",
         "",
         until(1),
         false,
         "level 1 unfinished tick 1 time 1",
         {{0, "list", "40v0 (1 1), 44^0 (2 3), 44^0 (4 3)"},
          {1, "list", "40v0 (1 1), 44v6 (2 4), 44>6 (5 3)"}}},
        // Walked onto a force floor, the hero is pushed at tick 2 (his input
        // then is taken and ignored); being pushed earns the token, so at
        // tick 4 he may step off sideways.
        {"slide_token",
         "map\n"
         "#####\n"
         "#####\n"
         "##^ #\n"
         "##^##\n"
         "##@##\n"
         "#####\n"
         "end\n",
         "0:N 2:E 4:E",
         until(4),
         false,
         "level 1 unfinished tick 4 time 4",
         {{2, "list", "40^4 (2 2)"}, {4, "list", "40>6 (3 2)"}, {4, "moves", "0:1 4:8"}}},
        // Input given while the hero is in mid-move stays for him when it
        // is kept until he is at rest.
        {"input_waits_for_rest",
         "map\n"
         "####\n"
         "#@ #\n"
         "## #\n"
         "####\n"
         "end\n",
         "0:E 1:S 2:K 3:K 4:K",
         until(4),
         false,
         "level 1 unfinished tick 4 time 4",
         {{4, "list", "40v6 (2 2)"}, {4, "moves", "0:8 4:4"}}},
        // An animation lasts 12 ticks when it starts at an odd stepping +
        // tick, 11 at an even one; the hero's splash is entry 0 and the
        // last entry, so the list empties.
        {"splash_length_stepping_0",
         "map\n"
         "####\n"
         "#@~#\n"
         "####\n"
         "end\n",
         "0:E",
         {},
         false,
         "level 1 lost tick 15 time 3",
         {{14, "list", "7C>0 (2 1)"}, {15, "count", "0"}}},
        {"splash_length_stepping_1",
         "map\n"
         "####\n"
         "#@~#\n"
         "####\n"
         "end\n",
         "0:E",
         until(-1, 1),
         false,
         "level 1 lost tick 15 time 3",
         {{13, "list", "7C>0 (2 1)"}, {14, "count", "0"}}},
        // The hero in a bear trap: the entry sound, then his steps are
        // refused.
        {"hero_in_bear_trap",
         "map\n"
         "#####\n"
         "#@x #\n"
         "#####\n"
         "end\n",
         "0:E 4:E",
         until(4),
         false,
         "level 1 unfinished tick 4 time 4",
         {{3, "sounds", "8000"}, {4, "list", "70>0 (2 1)"}, {4, "sounds", "20"}}},
        // The hero stands on the brown button. A creature entering the trap
        // already counts as in it (its position is the trap), so from tick
        // 4 each opening moves the tank once more: it arrives at tick 5, is
        // refused on its own turn at tick 6 and let out by the button.
        {"trap_held_open",
         "legend A Tank_East\n"
         "map\n"
         "#######\n"
         "#@-####\n"
         "#######\n"
         "#A x  #\n"
         "#######\n"
         "end\n"
         "traps 2,1->3,3\n",
         "0:E",
         until(6),
         false,
         "level 1 unfinished tick 6 time 6",
         {{3, "sounds", "1000"},
          {4, "list", "40>0 (2 1), 48>4 (3 3)"},
          {5, "list", "40>0 (2 1), 48>0 (3 3)"},
          {5, "sounds", "8000"},
          {6, "list", "40>0 (2 1), 48>6 (4 3)"}}},
        // Sliding on ice, the hero has no choice at tick 2, so nothing readied
        // the block: his real move pushes it at once, and both go.
        {"hero_slides_into_block",
         "map\n"
         "######\n"
         "#@=O #\n"
         "######\n"
         "end\n",
         "0:E",
         until(2),
         false,
         "level 1 unfinished tick 2 time 2",
         {{1, "list", "40>0 (2 1), 44^0 (3 1)"},
          {2, "list", "70>6 (3 1), 44>6 (4 1)"},
          {2, "sounds", "40000"}}},
        // Pushed off a force floor onto ice, the hero keeps the token the
        // push gave him; ice does not take it, so on the next force floor
        // he may step off sideways at once.
        {"slide_token_kept_on_ice",
         "map\n"
         "#####\n"
         "#####\n"
         "##^ #\n"
         "##=##\n"
         "##^##\n"
         "##@##\n"
         "#####\n"
         "end\n",
         "0:N 6:E",
         until(6),
         false,
         "level 1 unfinished tick 6 time 6",
         {{2, "list", "40^4 (2 3)"},
          {4, "list", "40^4 (2 2)"},
          {6, "list", "40>6 (3 2)"},
          {6, "moves", "0:1 6:8"}}},
        // Pedantic: the hero readies the block at the east edge (the choice
        // only tests); its own real step off the map then kills him at tick
        // 0. Normally the block is refused and only turns to face the push.
        {"pedantic_block_pushed_off_map",
         "map\n"
         "################################\n"
         "#" + std::string(29, ' ') + "@O\n"
         "################################\n"
         "end\n",
         "0:E",
         {},
         true,
         "level 1 lost tick 12 time 0",
         {{0, "list", "7Ev0 (30 1), 7E>0 (31 1)"}, {0, "sounds", "1"}}},
        {"block_pushed_off_map_normal",
         "map\n"
         "################################\n"
         "#" + std::string(29, ' ') + "@O\n"
         "################################\n"
         "end\n",
         "0:E",
         until(0),
         false,
         "level 1 unfinished tick 0 time 0",
         {{0, "list", "70>0 (30 1), 44>0 (31 1)"}, {0, "sounds", "20"}}},
        // Teeth stop deciding once the hero is hidden in the exit: at tick 8
        // (a deciding tick for stepping 0) this one stays put.
        {"teeth_idle_after_exit",
         "legend t Teeth_East\n"
         "map\n"
         "#######\n"
         "#t  @E#\n"
         "#######\n"
         "end\n",
         "0:E",
         {},
         false,
         "level 1 completed tick 16 time 4",
         {{3, "list", "40>0 (5 1) dead, 60>0 (2 1)"}, {8, "list", "40>0 (5 1) dead, 60>0 (2 1)"}}},
        // Teeth blocked both ways toward the hero fall back to the first
        // candidate (south, the distances being equal) and face it.
        {"teeth_fallback",
         "legend t Teeth_West\n"
         "map\n"
         "#####\n"
         "#t###\n"
         "#####\n"
         "#  @#\n"
         "#####\n"
         "end\n",
         "",
         until(0),
         false,
         "level 1 unfinished tick 0 time 0",
         {{0, "list", "40v0 (3 3), 60v0 (1 1)"}}},
        // A ball comes out of the other teleport at tick 3 and is pushed on
        // at tick 4.
        {"monster_teleports",
         "legend a Ball_East\n"
         "map\n"
         "#####\n"
         "#aT##\n"
         "#####\n"
         "##T #\n"
         "#####\n"
         "#@###\n"
         "#####\n"
         "end\n",
         "",
         until(4),
         false,
         "level 1 unfinished tick 4 time 4",
         {{3, "list", "40v0 (1 5), 4C>0 (2 3)"}, {4, "list", "40v0 (1 5), 4C>6 (3 3)"}}},
        // Facing south, south-east tests both parts with the pushing flag,
        // so each readies the block in its way: he goes south, and both
        // blocks move, the east one too.
        {"diagonal_readies_both_blocks",
         "map\n"
         "######\n"
         "######\n"
         "##@O #\n"
         "##O###\n"
         "## ###\n"
         "######\n"
         "end\n",
         "0:SE",
         until(0),
         false,
         "level 1 unfinished tick 0 time 0",
         {{0, "list", "70v6 (2 3), 44>6 (4 2), 44v6 (2 4)"}, {0, "moves", "0:12"}}},
        // A 1 second limit. Reaching the exit at tick 19, the hero is safe:
        // tick 20 starts the exit's countdown, though the timeout sound
        // still comes every tick from then on. Arriving at tick 20 is too
        // late: he is removed at the start of that tick, in mid-step on the
        // exit.
        {"exit_just_in_time",
         "time 1\n"
         "map\n"
         "########\n"
         "#@    E#\n"
         "########\n"
         "end\n",
         "0:E 4:E 8:E 12:E 16:E",
         until(40),
         false,
         "level 1 completed tick 32 time 20",
         {{19, "sounds", "2"}, {20, "sounds", "4"}, {21, "sounds", "4"}}},
        {"exit_one_tick_late",
         "time 1\n"
         "map\n"
         "########\n"
         "#@    E#\n"
         "########\n"
         "end\n",
         "1:E 5:E 9:E 13:E 17:E",
         until(40),
         false,
         "level 1 lost tick 32 time 20",
         {{19, "list", "40>2 (6 1)"}, {20, "list", "7E>2 (6 1)"}, {20, "sounds", "4"}}},
        // A blue button toggles a tank's reversal: the ball and the hero
        // both press one at tick 3, so the tank goes on west at tick 4.
        {"blue_button_twice_cancels",
         "legend a Ball_East\n"
         "legend A Tank_West\n"
         "legend u BlueButton\n"
         "map\n"
         "########\n"
         "#@u#####\n"
         "########\n"
         "#au#####\n"
         "########\n"
         "#     A#\n"
         "########\n"
         "end\n",
         "0:E",
         until(4),
         false,
         "level 1 unfinished tick 4 time 4",
         {{3, "list", "40>0 (2 1), 4C>0 (2 3), 48<0 (5 5)"},
          {3, "sounds", "1000"},
          {4, "list", "40>0 (2 1), 4C<6 (1 3), 48<6 (4 5)"}}},
        // Three teleports at tick 3: the teeth (deciding first at tick 3 with
        // stepping 5) is entering the first, the hero arrives on the second
        // and the ball on the third. The ball searches first: the second
        // refuses it (gravel ahead), the first is taken, and coming back to
        // its own it clears the taken mark of the first, though the teeth is
        // there. So the hero, searching next, comes out of the first.
        {"teleport_search_clears_passed_mark",
         "legend t Teeth_South\n"
         "legend a Ball_East\n"
         "map\n"
         "######\n"
         "######\n"
         "##t###\n"
         "##T ##\n"
         "######\n"
         "#@T:##\n"
         "######\n"
         "#aT ##\n"
         "######\n"
         "end\n",
         "0:E",
         until(4, 5),
         false,
         "level 1 unfinished tick 4 time 4",
         {{3, "list", "40>0 (2 3), 60v6 (2 3), 4C>0 (2 7)"},
          {3, "sounds", "200"},
          {4, "list", "40>6 (3 3), 60v4 (2 3), 4C>6 (3 7)"}}},
        // Standing still ends the floor sounds: the fire-walking sound lasts
        // until tick 8, when the hero takes no step.
        {"floor_sound_stops_when_still",
         "map\n"
         "#####\n"
         "#@fF#\n"
         "#####\n"
         "end\n",
         "0:E 4:E",
         until(8),
         false,
         "level 1 unfinished tick 8 time 8",
         {{7, "sounds", "2000000"}, {8, "sounds", "0"}}},
        // The blob enters the hero's target at tick 0 just before him (one
        // eighth gone): both explode, the blob where it was heading, since
        // its step is no longer fresh.
        {"hero_into_cell_a_blob_entered",
         "legend o Blob_North\n"
         "map\n"
         "#####\n"
         "#@ ##\n"
         "##o##\n"
         "#####\n"
         "end\n",
         "0:E",
         {},
         false,
         "level 1 lost tick 12 time 0",
         {{0, "list", "7E>0 (1 1), 7E^7 (2 1)"}}},
        // The ball on the brown button walks into the hero at tick 0; its
        // explosion is put back on the button and, as a list entry at rest
        // there, opens the trap at tick 1.
        {"explosion_holds_trap_open",
         "legend a Ball_West\n"
         "legend A Tank_East\n"
         "map\n"
         "#####\n"
         "#@a##\n"
         "#####\n"
         "##A #\n"
         "#####\n"
         "end\n"
         "lower\n"
         "\n"
         "  -\n"
         "\n"
         "  x\n"
         "end\n"
         "traps 2,1->2,3\n",
         "",
         {},
         false,
         "level 1 lost tick 12 time 0",
         {{0, "list", "7Ev0 (1 1), 7E<0 (2 1), 48>0 (2 3)"},
          {1, "list", "7Ev0 (1 1), 7E<0 (2 1), 48>6 (3 3)"}}},
        // The hero sliding into an ice corner is turned by it like anyone;
        // with ice boots he is not, and nothing pushes him on.
        {"hero_turned_by_ice_corner",
         "legend K IceCorner_SouthEast\n"
         "map\n"
         "#####\n"
         "## ##\n"
         "#@K##\n"
         "#####\n"
         "end\n",
         "0:E",
         until(2),
         false,
         "level 1 unfinished tick 2 time 2",
         {{1, "list", "40^0 (2 2)"}, {2, "list", "40^6 (2 1)"}}},
        {"hero_with_ice_boots_not_turned",
         "legend K IceCorner_SouthEast\n"
         "map\n"
         "#####\n"
         "## ##\n"
         "#@kK#\n"
         "#####\n"
         "end\n",
         "0:E 4:E",
         until(8),
         false,
         "level 1 unfinished tick 8 time 8",
         {{7, "list", "40>0 (3 2)"}, {8, "list", "40>0 (3 2)"}}},
        // At tick 3 the hero pushes north into the cell a block is sliding
        // into: a block in mid-move cannot be pushed and does not turn, so
        // it slides on east.
        {"moving_block_not_turned_by_push",
         "map\n"
         "#######\n"
         "#O====#\n"
         "###@###\n"
         "#######\n"
         "end\n"
         "lower\n"
         "\n"
         " >\n"
         "end\n",
         "3:N",
         until(5),
         false,
         "level 1 unfinished tick 5 time 5",
         {{3, "list", "70^0 (3 2), 44>4 (3 1)"},
          {3, "sounds", "20"},
          {4, "list", "40^0 (3 2), 44>0 (3 1)"},
          {5, "list", "40^0 (3 2), 44>4 (4 1)"}}},
        // A pushed block ends the bomb explosion in the cell it enters; the
        // explosion was the last entry, so the list shrinks.
        {"block_clears_animation",
         "legend a Ball_West\n"
         "map\n"
         "######\n"
         "#@O*a#\n"
         "######\n"
         "end\n",
         "4:E",
         until(4),
         false,
         "level 1 unfinished tick 4 time 4",
         {{3, "list", "40v0 (1 1), 44^0 (2 1), 7D<0 (3 1)"},
          {4, "list", "70>6 (2 1), 44>6 (3 1)"}}},
        // A walled-in walker draws one random turn a tick and faces it. Its
        // generator's first byte stays 0 for 8 draws, then fills with ones;
        // from the 16th draw on its bit 1 is set and the extra decrement
        // stops: facings N N S W S E at ticks 13 to 18, E N at 22 and 23.
        {"walker_generator_long_run",
         "legend w Walker_North\n"
         "map\n"
         "#####\n"
         "#@###\n"
         "#####\n"
         "##w##\n"
         "#####\n"
         "end\n",
         "",
         until(23),
         false,
         "level 1 unfinished tick 23 time 23",
         {{0, "list", "40v0 (1 1), 58>0 (2 3)"},
          {13, "list", "40v0 (1 1), 58^0 (2 3)"},
          {14, "list", "40v0 (1 1), 58^0 (2 3)"},
          {15, "list", "40v0 (1 1), 58v0 (2 3)"},
          {16, "list", "40v0 (1 1), 58<0 (2 3)"},
          {17, "list", "40v0 (1 1), 58v0 (2 3)"},
          {18, "list", "40v0 (1 1), 58>0 (2 3)"},
          {22, "list", "40v0 (1 1), 58>0 (2 3)"},
          {23, "list", "40v0 (1 1), 58^0 (2 3)"}}},
        // Floor sounds of a step in progress: skating on ice, turning on an
        // ice corner, sliding on a force floor, and walking one with force
        // boots.
        {"sound_skating",
         "map\n"
         "#####\n"
         "#@=E#\n"
         "#####\n"
         "end\n",
         "0:E",
         until(0),
         false,
         "level 1 unfinished tick 0 time 0",
         {{0, "sounds", "80000"}}},
        {"sound_skating_turn",
         "legend K IceCorner_SouthEast\n"
         "map\n"
         "#####\n"
         "## ##\n"
         "#@K##\n"
         "#####\n"
         "end\n",
         "0:E",
         until(2),
         false,
         "level 1 unfinished tick 2 time 2",
         {{0, "sounds", "100000"}, {2, "sounds", "0"}}},
        {"sound_sliding",
         "map\n"
         "#####\n"
         "#@>E#\n"
         "#####\n"
         "end\n",
         "0:E",
         until(0),
         false,
         "level 1 unfinished tick 0 time 0",
         {{0, "sounds", "200000"}}},
        {"sound_slide_walking",
         "map\n"
         "######\n"
         "#@s>E#\n"
         "######\n"
         "end\n",
         "0:E 4:E",
         until(4),
         false,
         "level 1 unfinished tick 4 time 4",
         {{4, "sounds", "400000"}}},
        // The block-moving sound lasts while the pushed block moves and
        // stops at the start of the tick after it comes to rest.
        {"block_sound_stops_at_rest",
         "map\n"
         "#####\n"
         "#@O #\n"
         "#####\n"
         "end\n",
         "0:E",
         until(4),
         false,
         "level 1 unfinished tick 4 time 4",
         {{3, "sounds", "40000"}, {4, "sounds", "0"}}},
        // A pushed block that splashes takes its sound with it.
        {"block_sound_stops_in_water",
         "map\n"
         "######\n"
         "#@O~E#\n"
         "######\n"
         "end\n",
         "0:E",
         until(3),
         false,
         "level 1 unfinished tick 3 time 3",
         {{2, "sounds", "40000"}, {3, "sounds", "20000"}}},
        // The clock ticks from 300 ticks before the limit, every 20 ticks:
        // not at tick 0 (320 left), at tick 20.
        {"tick_sound_from_300_left",
         "time 16\n"
         "map\n"
         "###\n"
         "#@#\n"
         "###\n"
         "end\n",
         "",
         until(20),
         false,
         "level 1 unfinished tick 20 time 20",
         {{0, "sounds", "0"}, {19, "sounds", "0"}, {20, "sounds", "8"}}},
        // The hero in a bear trap is let out like any creature. The tank
        // reaches the button at tick 3 while he is still entering the trap:
        // that opening only carries his step on. At tick 4 the tank, at rest
        // on the button, releases him the way he faces (east), not the way
        // he has just chosen (south), and his own turn then moves him on.
        {"hero_released_from_trap",
         "legend A Tank_East\n"
         "map\n"
         "#####\n"
         "#@x #\n"
         "#####\n"
         "#A-##\n"
         "#####\n"
         "end\n"
         "traps 2,3->2,1\n",
         "0:E 4:S",
         until(4),
         false,
         "level 1 unfinished tick 4 time 4",
         {{2, "list", "40>2 (2 1), 48>2 (2 3)"},
          {3, "list", "40>0 (2 1), 48>0 (2 3)"},
          {3, "sounds", "9000"},
          {4, "list", "40>4 (3 1), 48>0 (2 3)"},
          {4, "moves", "0:8 4:4"}}},
        // Steps off the west and south edges are refused outside pedantic
        // mode.
        {"edges_west_and_south",
         "map\n" + std::string(31, '\n') + "@#\nend\n",
         "0:W 1:S",
         until(1),
         false,
         "level 1 unfinished tick 1 time 1",
         {{0, "list", "70<0 (0 31)"}, {1, "list", "70v0 (0 31)"}}},
        // Water boots: he wades across with the wading sound.
        {"water_boots",
         "map\n"
         "######\n"
         "#@w~E#\n"
         "######\n"
         "end\n",
         "0:E 4:E 8:E",
         {},
         false,
         "level 1 completed tick 24 time 12",
         {{4, "sounds", "1000000"}, {7, "list", "40>0 (3 1)"}}},
        // Two green button presses in one tick cancel: the toggle wall is
        // still closed at tick 4.
        {"green_button_twice_cancels",
         "legend a Ball_East\n"
         "legend n GreenButton\n"
         "legend T ToggleWall_Closed\n"
         "map\n"
         "########\n"
         "#@n#####\n"
         "########\n"
         "#an#####\n"
         "########\n"
         "#T######\n"
         "########\n"
         "end\n",
         "0:E",
         until(4),
         false,
         "level 1 unfinished tick 4 time 4",
         {{3, "floor 1 5", "24"}, {3, "sounds", "1000"}, {4, "floor 1 5", "24"}}},
        // A ball walled in on the only teleport fails every exit each tick
        // and marks its cell taken again, so the ball coming up from the
        // south is refused at tick 4 and turns back.
        {"monster_stuck_on_teleport",
         "legend a Ball_West\n"
         "legend q Ball_North\n"
         "map\n"
         "###\n"
         "#a#\n"
         "# #\n"
         "#q#\n"
         "###\n"
         "#@#\n"
         "###\n"
         "end\n"
         "lower\n"
         "\n"
         " T\n"
         "end\n",
         "",
         until(4),
         false,
         "level 1 unfinished tick 4 time 4",
         {{0, "list", "40v0 (1 5), 4C^6 (1 2), 4C>0 (1 1)"},
          {1, "list", "40v0 (1 5), 4C^4 (1 2), 4C<0 (1 1)"},
          {4, "list", "40v0 (1 5), 4Cv6 (1 3), 4C>0 (1 1)"}}},
    };
    return table;
}

// The view follows the hero in eighths of a cell, trailing behind the cell
// he is entering by the eighths still to go: E, S, W and N round a square.
TEST(LynxRulesView, TrailsBehindTheStepInProgress)
{
    testlevels::textlevel level("ruleset lynx\nlevel 1\nmap\n####\n#@ #\n#  #\n####\nend\n");
    ASSERT_TRUE(level);
    std::vector<mv::scriptmove> moves = {
        {0, mv::EAST}, {4, mv::SOUTH}, {8, mv::WEST}, {12, mv::NORTH}};
    std::map<int, std::pair<int, int>> view;
    mv::runlevel(level.setup, mv::Ruleset_Lynx, until(15), moves,
                 [&](const mv::gamestate& s) { view[s.currenttime] = {s.viewx, s.viewy}; });
    std::map<int, std::pair<int, int>> want = {
        {0, {10, 8}},  {2, {14, 8}},  {3, {16, 8}},  {4, {16, 10}},
        {8, {14, 16}}, {12, {8, 14}}, {14, {8, 10}}, {15, {8, 8}}};
    for (const auto& [tick, xy] : want)
        EXPECT_EQ(view[tick], xy) << "after tick " << tick;
}

LYNX_REPLAY_SUITE(Levels, LynxRules, cases());

} // namespace
