// Lynx replays: moves and their pace, floors, collisions, blocks, buttons,
// teleports, diagonal input and the monsters' choices. Scripts give the
// input only at the ticks where the hero takes it (a held direction repeats
// it every tick, which changes nothing while he is in mid-move).
#include "lynx_replay.h"

#include <gtest/gtest.h>

namespace {

using lynxreplay::replaycase;
using lynxreplay::until;

const std::vector<replaycase>& cases()
{
    static const std::vector<replaycase> table = {
        // Four ticks a cell: the step begins at tick 0 (6 eighths left after
        // it) and ends at tick 3; the second from tick 4 to 7 onto the exit.
        // The countdown starts at tick 8 and runs out 12 ticks later; the
        // elapsed time stands at 8 throughout.
        {"walk_to_exit",
         "map\n"
         "#####\n"
         "#@ E#\n"
         "#####\n"
         "end\n",
         "0:E 4:E",
         {},
         false,
         "level 1 completed tick 20 time 8",
         {{0, "list", "40>6 (2 1)"},
          {3, "list", "40>0 (2 1)"},
          {7, "list", "40>0 (3 1) dead"},
          {7, "sounds", "2"}}},
        // Ice: two ticks (arrival at tick 1), then the forced slide onto the
        // exit at normal speed from tick 2 to 5.
        {"ice_two_ticks",
         "map\n"
         "#####\n"
         "#@=E#\n"
         "#####\n"
         "end\n",
         "0:E",
         {},
         false,
         "level 1 completed tick 18 time 6",
         {{0, "list", "40>4 (2 1)"}, {2, "list", "40>6 (3 1)"}}},
        {"force_floor_two_ticks",
         "map\n"
         "#####\n"
         "#@>E#\n"
         "#####\n"
         "end\n",
         "0:E",
         {},
         false,
         "level 1 completed tick 18 time 6",
         {{0, "list", "40>4 (2 1)"}, {2, "list", "40>6 (3 1)"}}},
        // A hero placed on ice is not pushed at tick 0; at tick 1 the ice
        // carries him south (he faces south at start), then he walks on.
        {"no_forced_move_on_tick_0",
         "map\n"
         "###\n"
         "#@#\n"
         "# #\n"
         "#E#\n"
         "###\n"
         "end\n"
         "lower\n"
         "\n"
         " =\n"
         "end\n",
         "5:S",
         {},
         false,
         "level 1 completed tick 21 time 9",
         {{0, "list", "40v0 (1 1)"}, {1, "list", "40v6 (1 2)"}}},
        // Drowning: the splash stands where he arrived; 13 ticks from the
        // death tick, the time standing at 3.
        {"death_countdown",
         "map\n"
         "####\n"
         "#@~#\n"
         "####\n"
         "end\n",
         "0:E",
         {},
         false,
         "level 1 lost tick 15 time 3",
         {{3, "list", "7C>0 (2 1)"}, {3, "sounds", "20000"}, {14, "list", "7C>0 (2 1)"},
          {15, "list", ""}}},
        // A ball steps into the resting hero at tick 4: both explode, the
        // ball on the cell it came from (its step had just begun).
        {"monster_into_resting_hero",
         "legend b Ball_West\n"
         "map\n"
         "#####\n"
         "#@ b#\n"
         "#####\n"
         "end\n",
         "",
         {},
         false,
         "level 1 lost tick 16 time 4",
         {{3, "list", "40v0 (1 1), 4C<0 (2 1)"},
          {4, "list", "7Ev0 (1 1), 7E<0 (2 1)"},
          {4, "sounds", "1"},
          {14, "list", "7Ev0 (1 1), 7E<0 (2 1)"},
          {15, "list", ""}}},
        // Explosions last 11 ticks when they begin on an even tick + stepping
        // (above: gone at tick 15), 12 on an odd one: with stepping 1 the
        // same collision still shows at tick 15.
        {"explosion_length_by_parity",
         "legend b Ball_West\n"
         "map\n"
         "#####\n"
         "#@ b#\n"
         "#####\n"
         "end\n",
         "",
         until(-1, 1),
         false,
         "level 1 lost tick 16 time 4",
         {{4, "list", "7Ev0 (1 1), 7E<0 (2 1)"}, {15, "list", "7Ev0 (1 1), 7E<0 (2 1)"}}},
        // The ball begins to leave the cell the hero steps into in the same
        // tick: both explode, the ball on that cell.
        {"hero_into_leaving_monster",
         "legend b Ball_South\n"
         "map\n"
         "#####\n"
         "#@b #\n"
         "## ##\n"
         "#####\n"
         "end\n",
         "0:E",
         {},
         false,
         "level 1 lost tick 12 time 0",
         {{0, "list", "7E>0 (1 1), 7Ev0 (2 1)"}}},
        // One tick later the ball no longer counts: the hero follows it.
        {"hero_follows_monster",
         "legend b Ball_South\n"
         "map\n"
         "#####\n"
         "#@bE#\n"
         "## ##\n"
         "## ##\n"
         "## ##\n"
         "## ##\n"
         "#####\n"
         "end\n",
         "1:E 5:E",
         {},
         false,
         "level 1 completed tick 21 time 9",
         {{1, "list", "40>6 (2 1), 4Cv4 (2 2)"}}},
        // The pushed block moves first and at once; the hero wears the
        // pushing image until he decides again at tick 4. A block leaving
        // the hero's target never counts as a collision.
        {"block_pushed",
         "map\n"
         "#####\n"
         "#@O #\n"
         "#####\n"
         "end\n",
         "0:E",
         until(10),
         false,
         "level 1 unfinished tick 10 time 10",
         {{0, "list", "70>6 (2 1), 44>6 (3 1)"},
          {3, "list", "70>0 (2 1), 44>0 (3 1)"},
          {4, "list", "40>0 (2 1), 44>0 (3 1)"},
          {0, "sounds", "40000"}}},
        // A block against a wall turns to face the push and stays; the hero
        // bumps once.
        {"block_blocked",
         "map\n"
         "####\n"
         "#@O#\n"
         "####\n"
         "end\n",
         "0:E",
         until(2),
         false,
         "level 1 unfinished tick 2 time 2",
         {{0, "list", "70>0 (1 1), 44>0 (2 1)"}, {0, "sounds", "20"}}},
        // Pushed onto ice, the block slides on by itself, two ticks a cell.
        {"block_slides_on_ice",
         "map\n"
         "#######\n"
         "#@O== #\n"
         "#######\n"
         "end\n",
         "0:E",
         until(8),
         false,
         "level 1 unfinished tick 8 time 8",
         {{1, "list", "70>4 (2 1), 44>0 (3 1)"},
          {2, "list", "70>2 (2 1), 44>4 (4 1)"},
          {4, "list", "40>0 (2 1), 44>6 (5 1)"},
          {7, "list", "40>0 (2 1), 44>0 (5 1)"}}},
        // Into water: dirt and a splash, whose cell the hero cannot enter
        // until it ends at tick 15; dirt at tick 18, the exit at tick 22.
        {"block_into_water",
         "map\n"
         "######\n"
         "#@O~E#\n"
         "######\n"
         "end\n",
         "0:E 4:E 5:E 6:E 7:E 8:E 9:E 10:E 11:E 12:E 13:E 14:E 15:E 19:E",
         {},
         false,
         "level 1 completed tick 35 time 23",
         {{3, "list", "70>0 (2 1), 7C>0 (3 1)"},
          {3, "floor 3 1", "0D"},
          {14, "list", "70>0 (2 1), 7C>0 (3 1)"},
          {15, "list", "40>6 (3 1)"},
          {18, "floor 3 1", "01"}}},
        // The hero presses the blue button at tick 3. The tank in the
        // corridor turns at tick 4 and goes back; the one on a clone machine
        // and the one on ice (bouncing between walls, its facing flipping
        // every tick) are not reversed.
        {"tank_reversed_by_blue_button",
         "legend A Tank_West\n"
         "legend B Tank_East\n"
         "legend D Tank_North\n"
         "legend u BlueButton\n"
         "map\n"
         "########\n"
         "#@u#####\n"
         "########\n"
         "#     A#\n"
         "########\n"
         "######B#\n"
         "########\n"
         "######D#\n"
         "########\n"
         "end\n"
         "lower\n"
         "\n"
         "\n"
         "\n"
         "\n"
         "\n"
         "      &\n"
         "\n"
         "      =\n"
         "end\n",
         "0:E",
         until(6),
         false,
         "level 1 unfinished tick 6 time 6",
         {{3, "list", "40>0 (2 1), 48<0 (5 3), 48>0 (6 5), 48^0 (6 7)"},
          {3, "sounds", "1000"},
          {4, "list", "40>0 (2 1), 48>6 (6 3), 48>0 (6 5), 48v0 (6 7)"}}},
        // The ball reaches the green button at tick 3, before the hero
        // moves: the closed wall already lets him in, though the map
        // switches only at tick 4.
        {"toggle_wall_pending",
         "legend T ToggleWall_Closed\n"
         "legend b Ball_West\n"
         "legend g GreenButton\n"
         "map\n"
         "######\n"
         "#@TE##\n"
         "######\n"
         "#  gb#\n"
         "######\n"
         "end\n",
         "0:E 1:E 2:E 3:E 7:E",
         {},
         false,
         "level 1 completed tick 23 time 11",
         {{2, "list", "70>0 (1 1), 4C<2 (3 3)"},
          {3, "list", "40>6 (2 1), 4C<0 (3 3)"},
          {3, "floor 2 1", "24"},
          {4, "floor 2 1", "23"}}},
        // Into a teleport at tick 3, out of the other one facing the same
        // way, and pushed on at tick 4.
        {"teleport",
         "map\n"
         "######\n"
         "#@T###\n"
         "######\n"
         "###T #\n"
         "######\n"
         "end\n",
         "0:E",
         until(8),
         false,
         "level 1 unfinished tick 8 time 8",
         {{3, "list", "40>0 (3 3)"}, {3, "sounds", "200"}, {4, "list", "40>6 (4 3)"}}},
        // Backwards in reading order the first teleport found is blocked
        // (wall east of it); the next one serves.
        {"teleport_blocked_exit",
         "map\n"
         "######\n"
         "#@T###\n"
         "######\n"
         "###T #\n"
         "######\n"
         "###T##\n"
         "######\n"
         "end\n",
         "0:E",
         until(8),
         false,
         "level 1 unfinished tick 8 time 8",
         {{3, "list", "40>0 (3 3)"}, {4, "list", "40>6 (4 3)"}}},
        // The only teleport has a wall ahead: the hero is stuck. A step he
        // begins never advances. With a 2 second limit he is removed at the
        // start of tick 40, put back on the cell his step began from.
        {"stuck_on_teleport",
         "time 2\n"
         "map\n"
         "#####\n"
         "#@T##\n"
         "## ##\n"
         "#####\n"
         "end\n",
         "0:E 4:S",
         until(60),
         false,
         "level 1 lost tick 52 time 40",
         {{3, "list", "40>0 (2 1)"},
          {3, "sounds", "0"},
          {10, "list", "40v8 (2 2)"},
          {39, "list", "40v8 (2 2)"},
          {40, "list", "7Ev0 (2 1)"}}},
        // Time limit of 1 second: tick sounds at 0 (20 ticks left) and the
        // hero removed at the start of tick 20 with the timeout sound.
        {"time_limit",
         "time 1\n"
         "map\n"
         "###\n"
         "#@#\n"
         "###\n"
         "end\n",
         "",
         until(40),
         false,
         "level 1 lost tick 32 time 20",
         {{0, "sounds", "8"},
          {1, "sounds", "0"},
          {19, "list", "40v0 (1 1)"},
          {20, "list", "7Ev0 (1 1)"},
          {20, "sounds", "4"}}},
        // The clock ticks every 20 ticks once 300 or fewer are left (20
        // seconds: from tick 100 on, not at 80).
        {"tick_sound_in_the_last_15_seconds",
         "time 20\nmap\n###\n#@#\n###\nend\n",
         "",
         until(101),
         false,
         "level 1 unfinished tick 101 time 101",
         {{80, "sounds", "0"}, {100, "sounds", "8"}, {101, "sounds", "0"}}},
        // Input given while he is in mid-move is not taken; kept by the
        // driver (K) it is taken once he is at rest.
        {"input_kept_until_at_rest",
         "map\n#####\n#   #\n#@  #\n#####\nend\n",
         "0:E 1:N 2:K 3:K 4:K",
         until(4),
         false,
         "level 1 unfinished tick 4 time 4",
         {{4, "list", "40^6 (2 1)"}, {4, "moves", "0:8 4:1"}}},
        // Diagonals. Facing south (neither part), the horizontal part wins
        // when it is open, else the vertical one; the diagonal is recorded.
        {"diagonal_neither_part_open",
         "map\n"
         "#####\n"
         "#   #\n"
         "# @ #\n"
         "#####\n"
         "end\n",
         "0:NW",
         until(1),
         false,
         "level 1 unfinished tick 1 time 1",
         {{0, "list", "40<6 (1 2)"}, {0, "moves", "0:3"}}},
        {"diagonal_neither_part_blocked",
         "map\n"
         "#####\n"
         "#   #\n"
         "##@ #\n"
         "#####\n"
         "end\n",
         "0:NW",
         until(1),
         false,
         "level 1 unfinished tick 1 time 1",
         {{0, "list", "40^6 (2 1)"}}},
        // Facing west: he keeps west unless west is refused and north open.
        {"diagonal_keeps_facing",
         "map\n"
         "######\n"
         "#    #\n"
         "#  @ #\n"
         "######\n"
         "end\n",
         "0:W 4:NW",
         until(5),
         false,
         "level 1 unfinished tick 5 time 5",
         {{4, "list", "40<6 (1 2)"}, {4, "moves", "0:2 4:3"}}},
        {"diagonal_turns_when_blocked",
         "map\n"
         "######\n"
         "#    #\n"
         "## @ #\n"
         "######\n"
         "end\n",
         "0:W 4:NW",
         until(5),
         false,
         "level 1 unfinished tick 5 time 5",
         {{4, "list", "40^6 (2 1)"}}},
        {"diagonal_both_blocked",
         "map\n"
         "######\n"
         "###  #\n"
         "## @ #\n"
         "######\n"
         "end\n",
         "0:W 4:NW",
         until(5),
         false,
         "level 1 unfinished tick 5 time 5",
         {{4, "list", "70<0 (2 2)"}, {4, "moves", "0:2 4:3"}}},
        // An absolute target is no move under these rules and is not
        // brought nearer first: 1535 (31, 31) sets all four direction bits
        // and the hero stays; brought within eight cells of (1, 1) it would
        // be (9, 9), 809, north-east bits, and he would walk east.
        {"absolute_target_taken_as_given",
         "map\n"
         "#####\n"
         "#@  #\n"
         "#   #\n"
         "#####\n"
         "end\n",
         "0:1535",
         until(4),
         false,
         "level 1 unfinished tick 4 time 4",
         {{4, "list", "40v0 (1 1)"}}},
        // Walker blocked ahead: its generator (both bytes 0) gives 1 right
        // turn (east, open), then 3 (north, refused: it keeps north), then
        // 3 again (west).
        {"walker_turns",
         "legend w Walker_North\n"
         "map\n"
         "#####\n"
         "#####\n"
         "# w #\n"
         "#####\n"
         "#@###\n"
         "#####\n"
         "end\n",
         "",
         until(6),
         false,
         "level 1 unfinished tick 6 time 6",
         {{0, "list", "40v0 (1 4), 58>6 (3 2)"},
          {4, "list", "40v0 (1 4), 58^0 (3 2)"},
          {5, "list", "40v0 (1 4), 58<6 (2 2)"}}},
        // Blob with seed 0: draws 0, 2, 1 give north, south, east; eight
        // ticks a cell.
        {"blob_draws",
         "legend b Blob_North\n"
         "map\n"
         "#####\n"
         "#   #\n"
         "# b #\n"
         "#   #\n"
         "#####\n"
         "#@###\n"
         "#####\n"
         "end\n",
         "",
         until(17),
         false,
         "level 1 unfinished tick 17 time 17",
         {{0, "list", "40v0 (1 5), 5C^7 (2 1)"},
          {7, "list", "40v0 (1 5), 5C^0 (2 1)"},
          {8, "list", "40v0 (1 5), 5Cv7 (2 2)"},
          {16, "list", "40v0 (1 5), 5C>7 (3 2)"}}},
        {"blob_on_ice",
         "legend b Blob_North\n"
         "map\n"
         "#####\n"
         "# = #\n"
         "# b #\n"
         "#   #\n"
         "#####\n"
         "#@###\n"
         "#####\n"
         "end\n",
         "",
         until(4),
         false,
         "level 1 unfinished tick 4 time 4",
         {{0, "list", "40v0 (1 5), 5C^6 (2 1)"}, {3, "list", "40v0 (1 5), 5C^0 (2 1)"}}},
        // Teeth decide only while bit 2 of stepping + tick is clear.
        {"teeth_stepping_0",
         "legend t Teeth_East\n"
         "map\n"
         "########\n"
         "#t    @#\n"
         "########\n"
         "end\n",
         "",
         until(8),
         false,
         "level 1 unfinished tick 8 time 8",
         {{3, "list", "40v0 (6 1), 60>0 (2 1)"},
          {7, "list", "40v0 (6 1), 60>0 (2 1)"},
          {8, "list", "40v0 (6 1), 60>6 (3 1)"}}},
        {"teeth_stepping_4",
         "legend t Teeth_East\n"
         "map\n"
         "########\n"
         "#t    @#\n"
         "########\n"
         "end\n",
         "",
         until(8, 4),
         false,
         "level 1 unfinished tick 8 time 8",
         {{3, "list", "40v0 (6 1), 60>0 (1 1)"},
          {4, "list", "40v0 (6 1), 60>6 (2 1)"},
          {8, "list", "40v0 (6 1), 60>0 (2 1)"}}},
        {"teeth_stepping_2",
         "legend t Teeth_East\n"
         "map\n"
         "########\n"
         "#t    @#\n"
         "########\n"
         "end\n",
         "",
         until(8, 2),
         false,
         "level 1 unfinished tick 8 time 8",
         {{5, "list", "40v0 (6 1), 60>0 (2 1)"}, {6, "list", "40v0 (6 1), 60>6 (3 1)"}}},
        // The hero arrives on the brown button at tick 3, after the trapped
        // tank was refused; the trap then lets it out at once.
        {"brown_button_release",
         "legend A Tank_East\n"
         "map\n"
         "######\n"
         "#@-###\n"
         "######\n"
         "##A  #\n"
         "######\n"
         "end\n"
         "lower\n"
         "\n"
         "\n"
         "\n"
         "  x\n"
         "end\n"
         "traps 2,1->2,3\n",
         "0:E",
         until(4),
         false,
         "level 1 unfinished tick 4 time 4",
         {{2, "list", "40>2 (2 1), 48>0 (2 3)"},
          {3, "list", "40>0 (2 1), 48>6 (3 3)"},
          {3, "sounds", "1000"}}},
        // The hint shows once the hero stands still on the button.
        {"hint_when_at_rest",
         "map\n"
         "####\n"
         "#@?#\n"
         "####\n"
         "end\n",
         "0:E",
         until(3),
         false,
         "level 1 unfinished tick 3 time 3",
         {{2, "runflags", "0"}, {3, "runflags", "8"}}},
        // A random force floor turns clockwise before it pushes: from the
        // initial north it pushes east, from south it pushes west.
        {"random_slide_from_north",
         "map\n"
         "#####\n"
         "# % #\n"
         "# @ #\n"
         "#####\n"
         "end\n",
         "0:N",
         until(2),
         false,
         "level 1 unfinished tick 2 time 2",
         {{1, "list", "40^0 (2 1)"}, {2, "list", "40>6 (3 1)"}}},
        {"random_slide_from_south",
         "map\n"
         "#####\n"
         "# % #\n"
         "# @ #\n"
         "#####\n"
         "end\n",
         "0:N",
         until(2, 0, 0, mv::SOUTH),
         false,
         "level 1 unfinished tick 2 time 2",
         {{2, "list", "40<6 (1 1)"}}},
        // Walking against a force floor is refused; across it is not.
        {"force_floor_against",
         "map\n"
         "#####\n"
         "# ^ #\n"
         "# @ #\n"
         "#####\n"
         "end\n"
         "lower\n"
         "\n"
         "\n"
         "  v\n"
         "end\n",
         "0:N",
         until(1),
         false,
         "level 1 unfinished tick 1 time 1",
         {{0, "list", "70^0 (2 2)"}}},
        {"force_floor_across",
         "map\n"
         "#####\n"
         "# ^ #\n"
         "# @ #\n"
         "#####\n"
         "end\n"
         "lower\n"
         "\n"
         "\n"
         "  v\n"
         "end\n",
         "0:E",
         until(1),
         false,
         "level 1 unfinished tick 1 time 1",
         {{0, "list", "40>6 (3 2)"}}},
        // Pushed along a force floor he gains the slide token: one cell on
        // (tick 4) he may step off sideways; at tick 2, still forced, his
        // input is not taken (nor recorded).
        {"slide_token_lets_him_step_off",
         "map\n######\n#@>>>#\n### ##\n######\nend\n",
         "0:E 2:S 4:S",
         until(4),
         false,
         "level 1 unfinished tick 4 time 4",
         {{2, "list", "40>4 (3 1)"}, {4, "list", "40v6 (3 2)"}, {4, "moves", "0:8 4:4"}}},
        // The hero with force boots walks over force floors at normal speed.
        {"force_boots",
         "legend b Boots_Force\n"
         "map\n"
         "######\n"
         "#@b>E#\n"
         "######\n"
         "end\n",
         "0:E 4:E 8:E",
         {},
         false,
         "level 1 completed tick 24 time 12",
         {{7, "list", "40>0 (3 1)"}}},
        // Ice corners, every corner both ways: clockwise the north-east turns
        // the hero from east to south, the south-east from south to west, the
        // south-west from west to north, the north-west from north to east;
        // two ticks a cell on ice, four onto the exit at tick 40.
        {"ice_spiral_clockwise",
         "legend 1 IceCorner_SouthWest\n"
         "legend 2 IceCorner_SouthEast\n"
         "legend 3 IceCorner_NorthEast\n"
         "legend 9 IceCorner_NorthWest\n"
         "map\n"
         "##########\n"
         "#        #\n"
         "# @====3 #\n"
         "#  9==E= #\n"
         "#  =   = #\n"
         "#  =   = #\n"
         "#  1===2 #\n"
         "#        #\n"
         "##########\n"
         "end\n",
         "0:E",
         {},
         false,
         "level 1 completed tick 52 time 40",
         {}},
        // The mirror image: west to south, south to east, east to north,
        // north to west.
        {"ice_spiral_anticlockwise",
         "legend 1 IceCorner_SouthWest\n"
         "legend 2 IceCorner_SouthEast\n"
         "legend 3 IceCorner_NorthEast\n"
         "legend 9 IceCorner_NorthWest\n"
         "map\n"
         "##########\n"
         "#        #\n"
         "# 9====@ #\n"
         "# =E==3  #\n"
         "# =   =  #\n"
         "# =   =  #\n"
         "# 1===2  #\n"
         "#        #\n"
         "##########\n"
         "end\n",
         "0:W",
         {},
         false,
         "level 1 completed tick 52 time 40",
         {}},
        // Tanks facing the hero's column behind tiles only the hero may
        // enter: dirt, a hint button, a green key, a popup wall, force boots,
        // a yellow door. He sets off at 40; a tank let through would be
        // standing in his column by then.
        {"monsters_refused_by_hero_tiles",
         "legend t Tank_West\n"
         "legend p PopupWall\n"
         "map\n"
         "#####\n"
         "#@dt#\n"
         "# ###\n"
         "# ?t#\n"
         "# ###\n"
         "# gt#\n"
         "# ###\n"
         "# pt#\n"
         "# ###\n"
         "# st#\n"
         "# ###\n"
         "# Yt#\n"
         "# ###\n"
         "#E###\n"
         "#####\n"
         "end\n",
         "40:S 44:S 48:S 52:S 56:S 60:S 64:S 68:S 72:S 76:S 80:S 84:S",
         {},
         false,
         "level 1 completed tick 100 time 88",
         {}},
        // Steps east the hero may not take: into an invisible wall, a clone
        // machine, an ice corner walled on the east. Taking one would leave
        // him off the column that leads to the exit.
        {"hero_refused_by_walls",
         "legend 1 IceCorner_SouthWest\n"
         "map\n"
         "#####\n"
         "#@i##\n"
         "# ###\n"
         "# &##\n"
         "# ###\n"
         "# 1##\n"
         "# ###\n"
         "#E###\n"
         "#####\n"
         "end\n",
         "0:E 4:S 8:S 12:E 16:S 20:S 24:E 28:S 32:S",
         {},
         false,
         "level 1 completed tick 48 time 36",
         {}},
        // Steps the hero may not take across a wall: north into an ice corner
        // walled on the south, south into a cell walled on the north. He
        // goes round to the exit instead.
        {"hero_refused_across_thin_and_corner_walls",
         "legend 3 IceCorner_SouthEast\n"
         "legend L Wall_North\n"
         "map\n"
         "####\n"
         "#3 #\n"
         "#@ #\n"
         "#LE#\n"
         "####\n"
         "end\n",
         "0:N 4:S 8:E 12:S",
         {},
         false,
         "level 1 completed tick 28 time 16",
         {}},
        // A red door keeps out a pushed block (the hero stays put) and a tank
        // (which would meet him in the cell below).
        {"red_door_for_the_hero_only",
         "legend t Tank_West\n"
         "map\n"
         "######\n"
         "#@OR##\n"
         "# Rt##\n"
         "#E####\n"
         "######\n"
         "end\n",
         "0:E 4:S 8:S",
         {},
         false,
         "level 1 completed tick 24 time 12",
         {}},
    };
    return table;
}

LYNX_REPLAY_SUITE(Levels, LynxReplay, cases());

} // namespace
