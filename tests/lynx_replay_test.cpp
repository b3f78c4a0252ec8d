// Replays of small Lynx levels, one per behaviour. Each case gives a level,
// a move script and the outcome line, plus probes of the state after given
// ticks. The expected values were worked out by hand from the rules; the
// comments give the reasoning.
#include "lynxfixture.h"

#include "play.h"
#include "run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <sstream>

using namespace lynxtest;
using mv::scriptmove;

namespace {

// Creature codes with a direction.
constexpr int tankW = C_Tank + D_W, tankE = C_Tank + D_E, tankN = C_Tank + D_N;
constexpr int ballW = C_Ball + D_W, ballS = C_Ball + D_S, ballE = C_Ball + D_E;

struct probe {
    int tick;
    std::string what; // "list", "at X Y", "floor X Y", "sounds", "runflags", "keys", "moves", "count"
    std::string expected;
};

struct replaycase {
    const char* name;
    testlevel level;
    std::vector<scriptmove> moves;
    mv::runsettings settings;
    bool pedantic;
    std::string line;
    std::vector<probe> probes;
};

std::string entry(const mv::creature& cr)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%02X%c%d (%d %d)%s", cr.id, cr.dir <= 8 ? mv::dirchars[cr.dir] : '?',
                  cr.moving, cr.pos % 32, cr.pos / 32, cr.hidden ? " dead" : "");
    return buf;
}

std::string describe(const mv::gamestate& s, const std::string& what)
{
    std::ostringstream out;
    std::istringstream in(what);
    std::string kind;
    in >> kind;
    if (kind == "list" || kind == "at" || kind == "count") {
        int x = -1, y = -1;
        in >> x >> y;
        int n = 0;
        for (const mv::creature* cr = s.creatures; cr->id; ++cr, ++n) {
            if (kind == "count" || (kind == "at" && cr->pos != y * 32 + x))
                continue;
            if (out.tellp() > 0)
                out << ", ";
            out << entry(*cr);
        }
        if (kind == "count")
            out << n;
    } else if (kind == "floor") {
        int x, y;
        in >> x >> y;
        char buf[8];
        std::snprintf(buf, sizeof buf, "%02X", s.map[y * 32 + x].top.id);
        out << buf;
    } else if (kind == "sounds") {
        out << std::hex << std::uppercase << s.soundeffects;
    } else if (kind == "runflags") {
        out << std::hex << std::uppercase << s.runflags;
    } else if (kind == "keys") {
        out << s.keys[0] << ' ' << s.keys[1] << ' ' << s.keys[2] << ' ' << s.keys[3];
    } else if (kind == "moves") {
        for (int i = 0; i < s.moves.count; ++i)
            out << (i ? " " : "") << mv::movetick(s.moves.list[i]) << ':' << mv::movedir(s.moves.list[i]);
    }
    return out.str();
}

std::string outcomeline(const mv::runoutcome& o)
{
    if (o.result == mv::RUN_UNPLAYABLE)
        return "unplayable";
    return std::string(mv::runresultname(o.result)) + " at tick " + std::to_string(o.finaltick) + ", time "
           + std::to_string(o.elapsed);
}

std::vector<scriptmove> held(int dir, int first, int last)
{
    std::vector<scriptmove> m;
    hold(m, dir, first, last);
    return m;
}

std::vector<scriptmove> script(std::initializer_list<scriptmove> moves) { return moves; }

mv::runsettings until(int lasttick, int stepping = 0, int seed = 0, int slide = mv::NORTH)
{
    mv::runsettings s;
    s.lasttick = lasttick;
    s.stepping = stepping;
    s.seed = seed;
    s.initrndslidedir = slide;
    return s;
}

std::vector<std::string> rows(std::initializer_list<const char*> r) { return {r.begin(), r.end()}; }

const int N = mv::NORTH, W = mv::WEST, S = mv::SOUTH, E = mv::EAST;

// The key-wrap case: 255 red keys by cheating, then one picked up.
std::vector<scriptmove> cheatkeys()
{
    std::vector<scriptmove> m;
    hold(m, mv::CMD_CHEAT_KEY_RED, 0, 254);
    hold(m, E, 255, 255);
    return m;
}

// 126 blocks in rows 6 to 10, so that the hero, a ball on a clone machine
// and the blocks make 128 list entries.
testlevel crowdedcloner()
{
    testlevel lv;
    lv.top = rows({"######", "#@r###", "######", "##b..#", "######", "######"});
    lv.bottom = rows({"......", "......", "......", "..C...", "......", "......"});
    for (int y = 6; y <= 10; ++y) {
        std::string row(32, '#');
        int count = y < 10 ? 30 : 6;
        for (int x = 1; x <= count; ++x)
            row[x] = 'B';
        lv.top.push_back(row);
        lv.bottom.push_back(std::string(32, '.'));
    }
    lv.legend = {{'b', ballE}};
    lv.cloners = {{2, 1, 2, 3}};
    return lv;
}

const std::vector<replaycase>& cases()
{
    static const std::vector<replaycase> table = {
        // Four ticks a cell: the step begins at tick 0 (6 eighths left after
        // it) and ends at tick 3; the second from tick 4 to 7 onto the exit.
        // The countdown starts at tick 8 and runs out 12 ticks later; the
        // elapsed time stands at 8 throughout.
        {"walk_to_exit", {rows({"#####", "#@.E#", "#####"})}, held(E, 0, 7), {}, false,
         "completed at tick 20, time 8",
         {{0, "list", "40>6 (2 1)"}, {3, "list", "40>0 (2 1)"}, {7, "list", "40>0 (3 1) dead"},
          {7, "sounds", "2"}}},
        // Ice: two ticks (arrival at tick 1), then the forced slide onto the
        // exit at normal speed from tick 2 to 5.
        {"ice_two_ticks", {rows({"#####", "#@_E#", "#####"})}, script({{0, E}}), {}, false,
         "completed at tick 18, time 6", {{0, "list", "40>4 (2 1)"}, {2, "list", "40>6 (3 1)"}}},
        {"force_floor_two_ticks", {rows({"#####", "#@>E#", "#####"})}, script({{0, E}}), {}, false,
         "completed at tick 18, time 6", {{0, "list", "40>4 (2 1)"}, {2, "list", "40>6 (3 1)"}}},
        // A hero placed on ice is not pushed at tick 0; at tick 1 the ice
        // carries him south (he faces south at start), then he walks on.
        {"no_forced_move_on_tick_0",
         {rows({"###", "#@#", "#.#", "#E#", "###"}), rows({"...", "._.", "...", "...", "..."})},
         held(S, 5, 8), {}, false, "completed at tick 21, time 9",
         {{0, "list", "40v0 (1 1)"}, {1, "list", "40v6 (1 2)"}}},
        // Drowning: the splash stands where he arrived; 13 ticks from the
        // death tick, the time standing at 3.
        {"death_countdown", {rows({"####", "#@~#", "####"})}, script({{0, E}}), {}, false,
         "lost at tick 15, time 3", {{3, "list", "7C>0 (2 1)"}, {3, "sounds", "20000"}}},
        // A ball steps into the resting hero at tick 4: both explode, the
        // ball on the cell it came from (its step had just begun).
        {"monster_into_resting_hero", {rows({"#####", "#@.b#", "#####"}), {}, {{'b', ballW}}}, {}, {},
         false, "lost at tick 16, time 4",
         {{3, "list", "40v0 (1 1), 4C<0 (2 1)"}, {4, "list", "7Ev0 (1 1), 7E<0 (2 1)"}, {4, "sounds", "1"}}},
        // The ball begins to leave the cell the hero steps into in the same
        // tick: both explode, the ball on that cell.
        {"hero_into_leaving_monster", {rows({"#####", "#@b.#", "##.##", "#####"}), {}, {{'b', ballS}}},
         script({{0, E}}), {}, false, "lost at tick 12, time 0", {{0, "list", "7E>0 (1 1), 7Ev0 (2 1)"}}},
        // One tick later the ball no longer counts: the hero follows it.
        {"hero_follows_monster",
         {rows({"#####", "#@bE#", "##.##", "##.##", "##.##", "##.##", "#####"}), {}, {{'b', ballS}}},
         held(E, 1, 8), {}, false, "completed at tick 21, time 9", {{1, "list", "40>6 (2 1), 4Cv4 (2 2)"}}},
        // The pushed block moves first and at once; the hero wears the
        // pushing image until he decides again at tick 4. A block leaving
        // the hero's target never counts as a collision.
        {"block_pushed", {rows({"#####", "#@B.#", "#####"})}, script({{0, E}}), until(10), false,
         "unfinished at tick 10, time 10",
         {{0, "list", "70>6 (2 1), 44>6 (3 1)"}, {3, "list", "70>0 (2 1), 44>0 (3 1)"},
          {4, "list", "40>0 (2 1), 44>0 (3 1)"}, {0, "sounds", "40000"}}},
        // A block against a wall turns to face the push and stays; the hero
        // bumps once.
        {"block_blocked", {rows({"####", "#@B#", "####"})}, script({{0, E}}), until(2), false,
         "unfinished at tick 2, time 2", {{0, "list", "70>0 (1 1), 44>0 (2 1)"}, {0, "sounds", "20"}}},
        // Pushed onto ice, the block slides on by itself, two ticks a cell.
        {"block_slides_on_ice", {rows({"#######", "#@B__.#", "#######"})}, script({{0, E}}), until(8), false,
         "unfinished at tick 8, time 8",
         {{1, "list", "70>4 (2 1), 44>0 (3 1)"}, {2, "list", "70>2 (2 1), 44>4 (4 1)"},
          {4, "list", "40>0 (2 1), 44>6 (5 1)"}, {7, "list", "40>0 (2 1), 44>0 (5 1)"}}},
        // Into water: dirt and a splash, whose cell the hero cannot enter
        // until it ends at tick 15; dirt at tick 18, the exit at tick 22.
        {"block_into_water", {rows({"######", "#@B~E#", "######"})}, held(E, 0, 40), {}, false,
         "completed at tick 35, time 23",
         {{3, "list", "70>0 (2 1), 7C>0 (3 1)"}, {3, "floor 3 1", "0D"}, {14, "list", "70>0 (2 1), 7C>0 (3 1)"},
          {15, "list", "40>6 (3 1)"}, {18, "floor 3 1", "01"}}},
        // The hero presses the blue button at tick 3. The tank in the
        // corridor turns at tick 4 and goes back; the one on a clone machine
        // and the one on ice (bouncing between walls, its facing flipping
        // every tick) are not reversed.
        {"tank_reversed_by_blue_button",
         {rows({"########", "#@u#####", "########", "#.....A#", "########", "######B#", "########",
                "######D#", "########"}),
          rows({"........", "........", "........", "........", "........", "......C.", "........",
                "......_.", "........"}),
          {{'A', tankW}, {'B', tankE}, {'D', tankN}}},
         script({{0, E}}), until(6), false, "unfinished at tick 6, time 6",
         {{3, "list", "40>0 (2 1), 48<0 (5 3), 48>0 (6 5), 48^0 (6 7)"}, {3, "sounds", "1000"},
          {4, "list", "40>0 (2 1), 48>6 (6 3), 48>0 (6 5), 48v0 (6 7)"}}},
        // The ball reaches the green button at tick 3, before the hero
        // moves: the closed wall already lets him in, though the map
        // switches only at tick 4.
        {"toggle_wall_pending", {rows({"######", "#@TE##", "######", "#..gb#", "######"}), {}, {{'b', ballW}}},
         held(E, 0, 20), {}, false, "completed at tick 23, time 11",
         {{2, "list", "70>0 (1 1), 4C<2 (3 3)"}, {3, "list", "40>6 (2 1), 4C<0 (3 3)"}, {3, "floor 2 1", "24"},
          {4, "floor 2 1", "23"}}},
        // Into a teleport at tick 3, out of the other one facing the same
        // way, and pushed on at tick 4.
        {"teleport", {rows({"######", "#@O###", "######", "###O.#", "######"})}, script({{0, E}}), until(8),
         false, "unfinished at tick 8, time 8",
         {{3, "list", "40>0 (3 3)"}, {3, "sounds", "200"}, {4, "list", "40>6 (4 3)"}}},
        // Backwards in reading order the first teleport found is blocked
        // (wall east of it); the next one serves.
        {"teleport_blocked_exit", {rows({"######", "#@O###", "######", "###O.#", "######", "###O##", "######"})},
         script({{0, E}}), until(8), false, "unfinished at tick 8, time 8",
         {{3, "list", "40>0 (3 3)"}, {4, "list", "40>6 (4 3)"}}},
        // The only teleport has a wall ahead: the hero is stuck. A step he
        // begins never advances. With a 2 second limit he is removed at the
        // start of tick 40, put back on the cell his step began from.
        {"stuck_on_teleport", {rows({"#####", "#@O##", "##.##", "#####"}), {}, {}, 2}, [] {
             auto m = script({{0, E}});
             hold(m, S, 4, 10);
             return m;
         }(),
         until(60), false, "lost at tick 52, time 40",
         {{3, "list", "40>0 (2 1)"}, {3, "sounds", "0"}, {10, "list", "40v8 (2 2)"},
          {39, "list", "40v8 (2 2)"}, {40, "list", "7Ev0 (2 1)"}}},
        // Time limit of 1 second: tick sounds at 0 (20 ticks left) and the
        // hero removed at the start of tick 20 with the timeout sound.
        {"time_limit", {rows({"###", "#@#", "###"}), {}, {}, 1}, {}, until(40), false, "lost at tick 32, time 20",
         {{0, "sounds", "8"}, {1, "sounds", "0"}, {19, "list", "40v0 (1 1)"}, {20, "list", "7Ev0 (1 1)"},
          {20, "sounds", "4"}}},
        // Diagonals. Facing south (neither part), the horizontal part wins
        // when it is open, else the vertical one; the diagonal is recorded.
        {"diagonal_neither_part_open", {rows({"#####", "#...#", "#.@.#", "#####"})}, script({{0, N | W}}),
         until(1), false, "unfinished at tick 1, time 1", {{0, "list", "40<6 (1 2)"}, {0, "moves", "0:3"}}},
        {"diagonal_neither_part_blocked", {rows({"#####", "#...#", "##@.#", "#####"})}, script({{0, N | W}}),
         until(1), false, "unfinished at tick 1, time 1", {{0, "list", "40^6 (2 1)"}}},
        // Facing west: he keeps west unless west is refused and north open.
        {"diagonal_keeps_facing", {rows({"######", "#....#", "#..@.#", "######"})},
         script({{0, W}, {4, N | W}}), until(5), false, "unfinished at tick 5, time 5",
         {{4, "list", "40<6 (1 2)"}, {4, "moves", "0:2 4:3"}}},
        {"diagonal_turns_when_blocked", {rows({"######", "#....#", "##.@.#", "######"})},
         script({{0, W}, {4, N | W}}), until(5), false, "unfinished at tick 5, time 5",
         {{4, "list", "40^6 (2 1)"}}},
        {"diagonal_both_blocked", {rows({"######", "###..#", "##.@.#", "######"})}, script({{0, W}, {4, N | W}}),
         until(5), false, "unfinished at tick 5, time 5", {{4, "list", "70<0 (2 2)"}, {4, "moves", "0:2 4:3"}}},
        // Walker blocked ahead: its generator (both bytes 0) gives 1 right
        // turn (east, open), then 3 (north, refused: it keeps north), then
        // 3 again (west).
        {"walker_turns", {rows({"#####", "#####", "#.w.#", "#####", "#@###", "#####"}), {}, {{'w', C_Walker + D_N}}},
         {}, until(6), false, "unfinished at tick 6, time 6",
         {{0, "list", "40v0 (1 4), 58>6 (3 2)"}, {4, "list", "40v0 (1 4), 58^0 (3 2)"},
          {5, "list", "40v0 (1 4), 58<6 (2 2)"}}},
        // Blob with seed 0: draws 0, 2, 1 give north, south, east; eight
        // ticks a cell.
        {"blob_draws", {rows({"#####", "#...#", "#.b.#", "#...#", "#####", "#@###", "#####"}), {}, {{'b', C_Blob}}},
         {}, until(17), false, "unfinished at tick 17, time 17",
         {{0, "list", "40v0 (1 5), 5C^7 (2 1)"}, {7, "list", "40v0 (1 5), 5C^0 (2 1)"},
          {8, "list", "40v0 (1 5), 5Cv7 (2 2)"}, {16, "list", "40v0 (1 5), 5C>7 (3 2)"}}},
        {"blob_on_ice", {rows({"#####", "#._.#", "#.b.#", "#...#", "#####", "#@###", "#####"}), {}, {{'b', C_Blob}}},
         {}, until(4), false, "unfinished at tick 4, time 4",
         {{0, "list", "40v0 (1 5), 5C^6 (2 1)"}, {3, "list", "40v0 (1 5), 5C^0 (2 1)"}}},
        // Teeth decide only while bit 2 of stepping + tick is clear.
        {"teeth_stepping_0", {rows({"########", "#t....@#", "########"}), {}, {{'t', C_Teeth + D_E}}}, {}, until(8),
         false, "unfinished at tick 8, time 8",
         {{3, "list", "40v0 (6 1), 60>0 (2 1)"}, {7, "list", "40v0 (6 1), 60>0 (2 1)"},
          {8, "list", "40v0 (6 1), 60>6 (3 1)"}}},
        {"teeth_stepping_4", {rows({"########", "#t....@#", "########"}), {}, {{'t', C_Teeth + D_E}}}, {},
         until(8, 4), false, "unfinished at tick 8, time 8",
         {{3, "list", "40v0 (6 1), 60>0 (1 1)"}, {4, "list", "40v0 (6 1), 60>6 (2 1)"},
          {8, "list", "40v0 (6 1), 60>0 (2 1)"}}},
        {"teeth_stepping_2", {rows({"########", "#t....@#", "########"}), {}, {{'t', C_Teeth + D_E}}}, {},
         until(8, 2), false, "unfinished at tick 8, time 8",
         {{5, "list", "40v0 (6 1), 60>0 (2 1)"}, {6, "list", "40v0 (6 1), 60>6 (3 1)"}}},
        // The hero arrives on the brown button at tick 3, after the trapped
        // tank was refused; the trap then lets it out at once.
        {"brown_button_release",
         {rows({"######", "#@n###", "######", "##A..#", "######"}),
          rows({"......", "......", "......", "..x...", "......"}),
          {{'A', tankE}}, 0, 0, {{2, 1, 2, 3}}},
         script({{0, E}}), until(4), false, "unfinished at tick 4, time 4",
         {{2, "list", "40>2 (2 1), 48>0 (2 3)"}, {3, "list", "40>0 (2 1), 48>6 (3 3)"}, {3, "sounds", "1000"}}},
        // Cloning: the copy stays on the machine in a new last entry, the
        // source moves out.
        {"cloning",
         {rows({"######", "#@r###", "######", "##b..#", "######"}),
          rows({"......", "......", "......", "..C...", "......"}),
          {{'b', ballE}}, 0, 0, {}, {{2, 1, 2, 3}}},
         script({{0, E}}), until(4), false, "unfinished at tick 4, time 4",
         {{3, "list", "40>0 (2 1), 4C>6 (3 3), 4C>0 (2 3)"}, {3, "sounds", "1000"}}},
        // The tank drowns at tick 3; its splash ends at tick 15 and leaves a
        // hidden entry 1, which the clone made at tick 16 takes.
        {"cloning_reuses_hidden_slot",
         {rows({"########", "#@r##T~#", "########", "##b..###", "########"}),
          rows({"........", "........", "........", "..C.....", "........"}),
          {{'b', ballE}, {'T', tankE}}, 0, 0, {}, {{2, 1, 2, 3}}},
         held(E, 13, 16), until(17), false, "unfinished at tick 17, time 17",
         {{14, "list", "40>4 (2 1), 7C>0 (6 1), 4C>0 (2 3)"}, {15, "list", "40>2 (2 1), 7C>0 (6 1) dead, 4C>0 (2 3)"},
          {16, "list", "40>0 (2 1), 4C>0 (2 3), 4C>6 (3 3)"}}},
        // 128 entries: the clone is entry 128 normally; pedantic mode makes
        // none (silently), and the ball still leaves the machine.
        {"cloning_129th_normal", crowdedcloner(), script({{0, E}}), until(3), false, "unfinished at tick 3, time 3",
         {{2, "count", "128"}, {3, "count", "129"}, {3, "at 2 3", "4C>0 (2 3)"}, {3, "sounds", "1000"}}},
        {"pedantic_cloning_limit", crowdedcloner(), script({{0, E}}), until(3), true, "unfinished at tick 3, time 3",
         {{3, "count", "128"}, {3, "at 2 3", ""}, {3, "at 3 3", "4C>6 (3 3)"}, {3, "sounds", "1000"}}},
        // Pedantic: a tank facing off the top edge is allowed to try, and
        // the step kills the hero at tick 0. Normally it just stays.
        {"offmap_step_normal", {rows({"###A###", "#@.E###", "#######"}), {}, {{'A', tankN}}}, held(E, 0, 7), {}, false,
         "completed at tick 20, time 8", {}},
        {"pedantic_offmap_step_kills", {rows({"###A###", "#@.E###", "#######"}), {}, {{'A', tankN}}}, held(E, 0, 7), {},
         true, "lost at tick 12, time 0", {{0, "list", "7Ev0 (1 1), 7E^0 (3 0)"}}},
        // Pedantic: unknown tiles, pictures of the dead hero and thin west
        // or north walls make a level unplayable.
        {"unknown_tile_normal", {rows({"#####", "#@.E#", "##Z##"}), {}, {{'Z', 0x70}}}, held(E, 0, 7), {}, false,
         "completed at tick 20, time 8", {}},
        {"pedantic_unknown_tile", {rows({"#####", "#@.E#", "##Z##"}), {}, {{'Z', 0x70}}}, {}, {}, true, "unplayable", {}},
        {"burned_picture_is_wall", {rows({"#####", "#@%E#", "#####"}), {}, {{'%', C_Burned}}}, script({{0, E}}), until(1),
         false, "unfinished at tick 1, time 1", {{0, "list", "70>0 (1 1)"}, {0, "floor 2 1", "19"}}},
        {"pedantic_burned_picture", {rows({"#####", "#@%E#", "#####"}), {}, {{'%', C_Burned}}}, {}, {}, true,
         "unplayable", {}},
        {"wall_west_normal", {rows({"#####", "#@.E#", "##W##"}), {}, {{'W', C_WallWest}}}, held(E, 0, 7), {}, false,
         "completed at tick 20, time 8", {}},
        {"pedantic_wall_west", {rows({"#####", "#@.E#", "##W##"}), {}, {{'W', C_WallWest}}}, {}, {}, true,
         "unplayable", {}},
        {"pedantic_wall_north", {rows({"#####", "#@.E#", "##W##"}), {}, {{'W', C_WallNorth}}}, {}, {}, true,
         "unplayable", {}},
        // Trap found by wiring (the lower one) or, pedantic, by reading
        // order from the button (the upper one).
        {"trap_by_wiring",
         {rows({"#######", "#@n####", "####A.#", "##A..##", "#######"}),
          rows({".......", ".......", "....x..", "..x....", "......."}),
          {{'A', tankE}}, 0, 0, {{2, 1, 2, 3}}},
         script({{0, E}}), until(3), false, "unfinished at tick 3, time 3",
         {{3, "list", "40>0 (2 1), 48>0 (4 2), 48>6 (3 3)"}}},
        {"pedantic_trap_by_reading_order",
         {rows({"#######", "#@n####", "####A.#", "##A..##", "#######"}),
          rows({".......", ".......", "....x..", "..x....", "......."}),
          {{'A', tankE}}, 0, 0, {{2, 1, 2, 3}}},
         script({{0, E}}), until(3), true, "unfinished at tick 3, time 3",
         {{3, "list", "40>0 (2 1), 48>6 (5 2), 48>0 (2 3)"}}},
        {"cloner_by_wiring",
         {rows({"#######", "#@r####", "####b.#", "##b..##", "#######"}),
          rows({".......", ".......", "....C..", "..C....", "......."}),
          {{'b', ballE}}, 0, 0, {}, {{2, 1, 2, 3}}},
         script({{0, E}}), until(3), false, "unfinished at tick 3, time 3",
         {{3, "list", "40>0 (2 1), 4C>0 (4 2), 4C>6 (3 3), 4C>0 (2 3)"}}},
        {"pedantic_cloner_by_reading_order",
         {rows({"#######", "#@r####", "####b.#", "##b..##", "#######"}),
          rows({".......", ".......", "....C..", "..C....", "......."}),
          {{'b', ballE}}, 0, 0, {}, {{2, 1, 2, 3}}},
         script({{0, E}}), until(3), true, "unfinished at tick 3, time 3",
         {{3, "list", "40>0 (2 1), 4C>6 (5 2), 4C>0 (2 3), 4C>0 (4 2)"}}},
        // The hint shows once the hero stands still on the button.
        {"hint_when_at_rest", {rows({"####", "#@h#", "####"})}, script({{0, E}}), until(3), false,
         "unfinished at tick 3, time 3", {{2, "runflags", "0"}, {3, "runflags", "8"}}},
        // A random force floor turns clockwise before it pushes: from the
        // initial north it pushes east, from south it pushes west.
        {"random_slide_from_north", {rows({"#####", "#.?.#", "#.@.#", "#####"})}, script({{0, N}}), until(2, 0, 0, N),
         false, "unfinished at tick 2, time 2", {{1, "list", "40^0 (2 1)"}, {2, "list", "40>6 (3 1)"}}},
        {"random_slide_from_south", {rows({"#####", "#.?.#", "#.@.#", "#####"})}, script({{0, N}}), until(2, 0, 0, S),
         false, "unfinished at tick 2, time 2", {{2, "list", "40<6 (1 1)"}}},
        // Walking against a force floor is refused; across it is not.
        {"force_floor_against", {rows({"#####", "#.^.#", "#.@.#", "#####"}), rows({".....", ".....", "..v..", "....."})},
         script({{0, N}}), until(1), false, "unfinished at tick 1, time 1", {{0, "list", "70^0 (2 2)"}}},
        {"force_floor_across", {rows({"#####", "#.^.#", "#.@.#", "#####"}), rows({".....", ".....", "..v..", "....."})},
         script({{0, E}}), until(1), false, "unfinished at tick 1, time 1", {{0, "list", "40>6 (3 2)"}}},
        // The hero with force boots walks over force floors at normal speed.
        {"force_boots", {rows({"######", "#@b>E#", "######"}), {}, {{'b', C_BootsForce}}}, held(E, 0, 20), {}, false,
         "completed at tick 24, time 12", {{7, "list", "40>0 (3 1)"}}},
        // 255 red keys by cheating, then one more picked up at tick 258: a
        // 16-bit count normally, wrapping to 0 in pedantic mode.
        {"key_count_normal", {rows({"#####", "#@K.#", "#####"})}, cheatkeys(), until(258), false,
         "unfinished at tick 258, time 258", {{254, "keys", "255 0 0 0"}, {258, "keys", "256 0 0 0"}}},
        {"pedantic_key_count_wraps", {rows({"#####", "#@K.#", "#####"})}, cheatkeys(), until(258), true,
         "unfinished at tick 258, time 258", {{254, "keys", "255 0 0 0"}, {258, "keys", "0 0 0 0"}}},
    };
    return table;
}

void PrintTo(const replaycase& c, std::ostream* os) { *os << c.name; }

class LynxReplay : public testing::TestWithParam<replaycase> {
protected:
    void TearDown() override { mv::pedanticmode = 0; }
};

TEST_P(LynxReplay, Outcome)
{
    const replaycase& c = GetParam();
    builtlevel level;
    build(c.level, level);
    std::vector<scriptmove> moves = c.moves;
    std::stable_sort(moves.begin(), moves.end(), [](auto& a, auto& b) { return a.tick < b.tick; });
    mv::pedanticmode = c.pedantic ? 1 : 0;
    std::map<int, std::vector<std::string>> seen;
    auto observer = [&](const mv::gamestate& s) {
        for (const probe& p : c.probes)
            if (p.tick == s.currenttime)
                seen[s.currenttime].push_back(p.what + " = " + describe(s, p.what));
    };
    testing::internal::CaptureStderr();
    mv::runoutcome out = mv::runlevel(&level.setup, mv::Ruleset_Lynx, c.settings, moves, observer);
    std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(outcomeline(out), c.line);
    for (const probe& p : c.probes) {
        std::string want = p.what + " = " + p.expected;
        auto& got = seen[p.tick];
        EXPECT_NE(std::find(got.begin(), got.end(), want), got.end())
            << "after tick " << p.tick << ": expected " << want << ", saw "
            << (got.empty() ? std::string("nothing") : [&] {
                   std::string all;
                   for (auto& g : got)
                       all += "[" + g + "] ";
                   return all;
               }());
    }
    if (c.line != "unplayable") {
        EXPECT_EQ(errors, "") << "a playable level reports nothing";
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, LynxReplay, testing::ValuesIn(cases()),
                         [](const testing::TestParamInfo<replaycase>& info) { return std::string(info.param.name); });

} // namespace
