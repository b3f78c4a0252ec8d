/*
 * Checks how raw level records become a game state: the tiles of both map layers, the optional
 * fields, and the exact warnings and errors reported on the way. Records come from the level-set
 * compiler where it can write them, and from record() byte by byte where it would not. Most tests
 * pass them to decode(), which runs expandleveldata() on a fresh state and hands back the result,
 * the state and the captured reports. The ending picture and the levels of a set file take their
 * own way in, through getenddisplaysetup() and the set reader. Positions throughout are y * 32 + x
 * on a map of 32 by 32 cells.
 */
#include "encoding.h"
#include "levelset_text.h"
#include "series.h"
#include "testdir.h"
#include "testlevels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <vector>

namespace {

using bytes = std::vector<uint8_t>;

// The left side is taken by value, so a chain of + builds up a copy and leaves named operands such
// as a shared layer unchanged.
bytes operator+(bytes a, const bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Writes the code out n times as single bytes, without run markers, so 1024 cells take 1024 bytes
// here where fulllayer() needs 15.
bytes repeat(int n, uint8_t b) { return bytes(size_t(n), b); }

// Words are stored low byte first: 0x1234 becomes 34 12. Bits above the sixteenth are lost.
void putword(bytes& out, int w)
{
    out.push_back(uint8_t(w & 0xFF));
    out.push_back(uint8_t(w >> 8));
}

// A raw level record: header, both layers with their lengths, the optional
// fields with their length (declared F when given, else the true one).
bytes record(const bytes& upper, const bytes& lower, const bytes& fields = {},
             int chips = 0, int detail = 0, int declaredf = -1, int number = 1)
{
    // The fixed part puts the number at offset 0, the chips at 4, the map detail at 6 and the
    // upper layer's length at 8, with its bytes from 10 on. Tests that patch or cut a finished
    // record rely on these offsets.
    bytes out;
    putword(out, number);
    putword(out, 0);
    putword(out, chips);
    putword(out, detail);
    putword(out, int(upper.size()));
    out = out + upper;
    putword(out, int(lower.size()));
    out = out + lower;
    // A negative value asks for the true length, which leaves 0 free to be declared as a wrong
    // one.
    putword(out, declaredf < 0 ? int(fields.size()) : declaredf);
    return out + fields;
}

// 1024 cells of one file code.
bytes fulllayer(uint8_t code)
{
    // A run is the marker FF, a count and a code, and its one-byte count reaches at most 255. Four
    // runs of 255 give 1020 cells and the last run adds the remaining 4.
    return {0xFF, 0xFF, code, 0xFF, 0xFF, code, 0xFF, 0xFF, code, 0xFF, 0xFF, code, 0xFF, 4, code};
}

// A type byte, a length byte and the content. The length is cut to eight bits, so the content has
// to stay within 255 bytes for the field to be true to its size.
bytes field(int type, const bytes& content)
{
    return bytes{uint8_t(type), uint8_t(content.size())} + content;
}

// The parts point at each other: state->setup is the setup member, and setup.leveldata points into
// data. Copying or moving the struct would leave those pointers at the old object, so decode()
// builds it on the heap and passes it around by pointer.
struct Decoded {
    int result;
    std::string reports; // report lines without their [module:line] origin
    std::unique_ptr<mv::gamestate> state;
    mv::levelsetup setup;
    bytes data;
};

// Decodes a copy of the bytes kept in the result, so that the level data lives as long as the
// state that refers to it. Standard error is captured around the decoder call alone.
std::unique_ptr<Decoded> decode(const bytes& data)
{
    auto d = std::make_unique<Decoded>();
    d->state = std::make_unique<mv::gamestate>();
    *d->state = mv::gamestate{};
    d->data = data;
    d->setup = mv::levelsetup{};
    // The reports name the level by the setup's number, so it is taken from the record's first
    // word. A record too short to have one gets 0, which is the number expected in the "no data"
    // error.
    d->setup.number = data.size() >= 2 ? data[0] | data[1] << 8 : 0;
    d->setup.levelsize = int(data.size());
    d->setup.leveldata = d->data.empty() ? nullptr : d->data.data();
    d->state->setup = &d->setup;
    testing::internal::CaptureStderr();
    d->result = mv::expandleveldata(d->state.get());
    // The origin holds a source line number that shifts with edits to the decoder. "warning:
    // [encoding:88] level 1: ..." is compared as "warning: level 1: ...".
    d->reports = std::regex_replace(testing::internal::GetCapturedStderr(),
                                    std::regex("\\[encoding:[0-9]+\\] "), "");
    return d;
}

// Well-formed levels come from the level-set compiler; this is the record
// of the set's level with the given number, as the set's reader keeps it.
bytes compiledlevel(const std::string& leveltext, int number = 1)
{
    // The number has to match the text's own level line. The default goes with "level 1"; a test
    // that writes "level 3" passes 3 as well.
    return testlevels::textlevel("ruleset ms\n" + leveltext, number).record();
}

// A level whose layers are exactly these coded bytes.
bytes levelwithlayers(const bytes& upper, const bytes& lower)
{
    auto hex = [](const bytes& b) {
        std::string out;
        // Two hex digits, a space and the closing zero fill these four bytes exactly.
        char buf[4];
        for (uint8_t v : b) {
            std::snprintf(buf, sizeof buf, "%02X ", v);
            out += buf;
        }
        return out;
    };
    return compiledlevel("level 1\nchips 0\npassword ABCD\ncreatures none\nupperbytes " + hex(upper)
                         + "\nlowerbytes " + hex(lower) + "\n");
}

int topid(const Decoded& d, int pos) { return d.state->map[pos].top.id; }
int bottomid(const Decoded& d, int pos) { return d.state->map[pos].bottom.id; }

// Number of cells in [from, to) whose top (or bottom) tile is id.
int countcells(const Decoded& d, bool top, int id, int from = 0, int to = mv::MAPSIZE)
{
    // The range is half open, so neighbouring checks such as [0, 255) and [255, MAPSIZE) cover the
    // map without counting a cell twice.
    int n = 0;
    for (int pos = from; pos < to; ++pos)
        n += (top ? topid(d, pos) : bottomid(d, pos)) == id;
    return n;
}

std::unique_ptr<mv::gamestate> newstate()
{
    auto state = std::make_unique<mv::gamestate>();
    *state = mv::gamestate{};
    return state;
}

// The ending picture, row by row: E exit, X picture tile, L the hero facing south.
const char* const endpicture[9] = {
    "EXXXEXXEX", "XXEEEXXEX", "XXEEEXXXX", "EXXXEXXEX", "EEEELEEEE",
    "XXXXEXXXE", "EXXEEXXEX", "EXXEEXXXE", "XXXXEXXEE",
};

// Lists the coordinates of the cells that differ from the ending picture. An empty string is a
// full match, and a failed comparison prints which cells are wrong. Cells outside the 9 by 9
// corner have to be Empty in both layers.
std::string describemap(const mv::gamestate& state)
{
    std::string out;
    for (int pos = 0; pos < mv::MAPSIZE; ++pos) {
        int x = pos % 32, y = pos / 32;
        const auto& sq = state.map[pos];
        int wanttop = mv::Empty, wantbottom = mv::Empty;
        if (x < 9 && y < 9) {
            char ch = endpicture[y][x];
            // The remaining letter, L, is the hero; adding 2 to the tile's base id turns him
            // south.
            wanttop = ch == 'E' ? mv::Exit : ch == 'X' ? mv::ImageTile_3A : mv::Lumo + 2;
        }
        // The hero in the middle of the picture, at (4, 4), stands on an exit, the one lower tile
        // that is not Empty.
        if (pos == 4 * 32 + 4)
            wantbottom = mv::Exit;
        if (sq.top.id != wanttop || sq.bottom.id != wantbottom || sq.top.state
            || sq.bottom.state)
            out += "(" + std::to_string(x) + " " + std::to_string(y) + ") ";
    }
    return out;
}

} // namespace

TEST(EndDisplay, DecodesPictureTheSameTwice)
{
    // The second round decodes over the first, after the ending reset its number.
    auto state = newstate();
    for (int round = 0; round < 2; ++round) {
        // The picture has an exit in this cell, so the wall shows up in describemap() if a round
        // fails to write the map anew.
        state->map[0].top.id = mv::Wall;
        testing::internal::CaptureStderr();
        EXPECT_EQ(mv::getenddisplaysetup(state.get()), 1);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "round " << round;
        EXPECT_EQ(describemap(*state), "") << "round " << round;
        ASSERT_NE(state->setup, nullptr);
        // The setup is left with number 0, and UnusableRecords shows a level of that number being
        // refused. The second round therefore has to get past what the first one left behind.
        EXPECT_EQ(state->setup->number, 0);
        EXPECT_EQ(state->setup->levelsize, 139);
        EXPECT_STREQ(mv::leveltitle(state->setup), "CONGRATULATIONS!");
        EXPECT_EQ(state->chipsneeded, 0);
        EXPECT_EQ(state->runflags, 0);
    }
}

TEST(Decoder, TileCodeTable)
{
    // Every code once, in order, in the upper layer; the rest of it is Empty.
    bytes codes;
    // Code c lands in cell c, so the position is also the index into the table below. None of
    // these codes is FF, so each is read as a single tile and not as a run marker.
    for (int c = 0; c < 0x70; ++c)
        codes.push_back(uint8_t(c));
    // The 112 codes leave 912 cells to fill: three runs of 255 make 765, and the last run has 0xFF
    // - 0x70 + 4 = 147.
    auto d = decode(levelwithlayers(codes + bytes{0xFF, 0xFF, 0x00, 0xFF, 0xFF, 0x00, 0xFF, 0xFF, 0x00,
                                         0xFF, 0xFF - 0x70 + 4, 0x00},
                           fulllayer(0x00)));
    ASSERT_EQ(d->result, 1);
    EXPECT_EQ(d->reports, "");
    using namespace mv;
    // Indexed by file code. Different codes may stand for the same tile: InvisibleWall is code 5
    // and also 0x36 to 0x38. For creatures, four codes in a row are the base id plus 0 to 3.
    const int expected[0x70] = {
        Empty, Wall, ICZiza, Water, Fire, InvisibleWall, Wall_North, Wall_West, Wall_South,
        Wall_East, Block_Static, Dirt, Ice, ForceFloor_South, Block, Block + 1, Block + 2,
        Block + 3, ForceFloor_North, ForceFloor_East, ForceFloor_West, Exit, Door_Blue,
        Door_Red, Door_Green, Door_Yellow, IceCorner_NorthWest, IceCorner_NorthEast,
        IceCorner_SouthEast, IceCorner_SouthWest, BlueWall_Fake, BlueWall_Real, ImageTile_3D,
        Thief, Socket, GreenButton, RedButton, ToggleWall_Closed, ToggleWall_Open,
        BrownButton, BlueButton, Teleport, Bomb, BearTrap, AppearingWall, Gravel, PopupWall,
        HintButton, Wall_SouthEast, CloneMachine, ForceFloor_Random, Lumo_Drowned,
        Lumo_Burned, ImageTile_39, InvisibleWall, InvisibleWall, InvisibleWall, ImageTile_3A,
        ImageTile_3B, ImageTile_3C, Lumo_Swimming, Lumo_Swimming + 1, Lumo_Swimming + 2,
        Lumo_Swimming + 3, Bug, Bug + 1, Bug + 2, Bug + 3, Fireball, Fireball + 1,
        Fireball + 2, Fireball + 3, Ball, Ball + 1, Ball + 2, Ball + 3, Tank, Tank + 1,
        Tank + 2, Tank + 3, Glider, Glider + 1, Glider + 2, Glider + 3, Teeth, Teeth + 1,
        Teeth + 2, Teeth + 3, Walker, Walker + 1, Walker + 2, Walker + 3, Blob, Blob + 1,
        Blob + 2, Blob + 3, Paramecium, Paramecium + 1, Paramecium + 2, Paramecium + 3,
        Key_Blue, Key_Red, Key_Green, Key_Yellow, Boots_Water, Boots_Fire, Boots_Ice,
        Boots_Force, Lumo, Lumo + 1, Lumo + 2, Lumo + 3,
    };
    for (int c = 0; c < 0x70; ++c)
        EXPECT_EQ(topid(*d, c), expected[c]) << "code " << c;
    EXPECT_EQ(countcells(*d, true, Empty, 0x70), mv::MAPSIZE - 0x70);
    EXPECT_EQ(countcells(*d, false, Empty), mv::MAPSIZE);
    EXPECT_EQ(d->state->runflags & mv::SF_UNKNOWNTILES, 0);
}

TEST(Decoder, Layers)
{
    using namespace mv;
    const bytes empty = fulllayer(0x00);
    // Four runs of 255 fill cells 0 to 1019, so whatever follows decides the last four cells.
    const bytes almostfull = {0xFF, 0xFF, 0x00, 0xFF, 0xFF, 0x00, 0xFF, 0xFF, 0x00, 0xFF, 0xFF, 0x00};
    struct Case {
        const char* name;
        bytes upper, lower;
        std::string reports;
        // Looks at the cells a case is about; the result, the reports and the clear tile states
        // are checked for all cases in the loop below.
        std::function<void(const Decoded&)> check;
    } cases[] = {
        {"a run of 0 then 1024 single bytes", bytes{0xFF, 0x00, 0x00} + repeat(1024, 0x01), empty,
         "",
         [](const Decoded& d) { EXPECT_EQ(countcells(d, true, Wall), MAPSIZE); }},
        {"one run of 255 walls", {0xFF, 0xFF, 0x01}, empty,
         "warning: level 1: 769 missing bytes in upper map layer\n",
         [](const Decoded& d) {
             // Cells the layer's bytes never reach are Nothing, not Empty, and the warning counts
             // them: 1024 - 255 = 769.
             EXPECT_EQ(countcells(d, true, Wall, 0, 255), 255);
             EXPECT_EQ(countcells(d, true, Nothing, 255), MAPSIZE - 255);
         }},
        {"last run reaches past cell 1023", almostfull + bytes{0xFF, 0x08, 0x01}, empty, "",
         [](const Decoded& d) {
             // The run of 8 starts at cell 1020, so four walls are written and the other four are
             // dropped. A run that overshoots the map brings no warning.
             EXPECT_EQ(countcells(d, true, Wall), 4);
             EXPECT_EQ(countcells(d, true, Wall, 1020), 4);
         }},
        {"one byte after the run that fills the map", almostfull + bytes{0xFF, 0x08, 0x01, 0x02},
         empty, "warning: level 1: 1 extra bytes in upper map layer\n",
         [](const Decoded& d) {
             // The overshoot of the run is not counted as extra. The single byte 02 behind it is,
             // and it is not placed on the map.
             EXPECT_EQ(countcells(d, true, Wall, 1020), 4);
             EXPECT_EQ(countcells(d, true, ICZiza), 0);
         }},
        {"extra bytes and missing bytes of the lower layer", empty,
         fulllayer(0x0B) + bytes{0x01, 0x02, 0x03},
         "warning: level 1: 3 extra bytes in lower map layer\n",
         [](const Decoded& d) { EXPECT_EQ(countcells(d, false, Dirt), MAPSIZE); }},
        {"empty lower layer", empty, {},
         "warning: level 1: 1024 missing bytes in lower map layer\n",
         [](const Decoded& d) { EXPECT_EQ(countcells(d, false, Nothing), MAPSIZE); }},
        {"unknown codes in both layers",
         bytes{0x70, 0xFE, 0x6F} + bytes{0xFF, 0xFF, 0x00, 0xFF, 0xFF, 0x00, 0xFF, 0xFF, 0x00,
                                         0xFF, 0xFF, 0x00, 0xFF, 0x01, 0x00},
         bytes{0xFF, 0x02, 0x70} + repeat(1022, 0x00), "",
         [](const Decoded& d) {
             // 0x70 is the first code past the known ones and 0x6F the last known. Unknown codes
             // become walls and set a flag on the level, without a report, whether they come as a
             // single byte or in a run.
             EXPECT_EQ(topid(d, 0), Wall);
             EXPECT_EQ(topid(d, 1), Wall);
             EXPECT_EQ(topid(d, 2), Lumo + 3);
             EXPECT_EQ(bottomid(d, 0), Wall);
             EXPECT_EQ(bottomid(d, 1), Wall);
             EXPECT_EQ(bottomid(d, 2), Empty);
             EXPECT_EQ(d.state->runflags, SF_UNKNOWNTILES);
         }},
        // The code is mapped before the count is looked at.
        {"an unknown code in a run of 0 still marks the level", bytes{0xFF, 0x00, 0x70} + empty,
         empty, "",
         [](const Decoded& d) {
             // No wall is written, as the count is 0, yet the flag is set.
             EXPECT_EQ(countcells(d, true, Empty), MAPSIZE);
             EXPECT_EQ(d.state->runflags, SF_UNKNOWNTILES);
         }},
        {"a run of count 0 writes nothing", bytes{0xFF, 0x00, 0x01} + empty, empty, "",
         [](const Decoded& d) { EXPECT_EQ(countcells(d, true, Empty), MAPSIZE); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto d = decode(levelwithlayers(c.upper, c.lower));
        EXPECT_EQ(d->result, 1);
        EXPECT_EQ(d->reports, c.reports);
        c.check(*d);
        for (const auto& sq : d->state->map)
            ASSERT_TRUE(sq.top.state == 0 && sq.bottom.state == 0);
    }
}

// The count and tile of a marker in a layer's last bytes come from the
// length word after it: 05 00 for the upper layer (five Empty), and for the
// lower layer its own last byte FF and the F word's low byte 00.
TEST(Decoder, RunMarkerInALayersLastBytes)
{
    using namespace mv;
    // The upper layer gives 255 walls and then, from the borrowed 05 00, five Empty cells: 260
    // filled, 764 missing. The lower layer gives 255 Dirt and a run of 255 Empty: 510 filled, 514
    // missing. Borrowing does not use up the length word, since the lower layer is still read with
    // its right length.
    auto d = decode(record({0xFF, 0xFF, 0x01, 0xFF}, {0xFF, 0xFF, 0x0B, 0xFF, 0xFF}));
    EXPECT_EQ(d->result, 1);
    EXPECT_EQ(d->reports, "warning: level 1: 764 missing bytes in upper map layer\n"
                          "warning: level 1: 514 missing bytes in lower map layer\n");
    EXPECT_EQ(countcells(*d, true, Wall, 0, 255), 255);
    EXPECT_EQ(countcells(*d, true, Empty, 255, 260), 5);
    EXPECT_EQ(countcells(*d, true, Nothing, 260), MAPSIZE - 260);
    EXPECT_EQ(countcells(*d, false, Dirt, 0, 255), 255);
    EXPECT_EQ(countcells(*d, false, Empty, 255, 510), 255);
    EXPECT_EQ(countcells(*d, false, Nothing, 510), MAPSIZE - 510);
}

TEST(Decoder, UnusableRecords)
{
    const bytes empty = fulllayer(0x00);
    const bytes good = record(empty, empty);
    // Takes the record by value, so each case patches its own copy of the good one.
    auto withword = [](bytes r, size_t at, int w) {
        r[at] = uint8_t(w & 0xFF);
        r[at + 1] = uint8_t(w >> 8);
        return r;
    };
    // Where the lower layer's length word starts: ten bytes up to the end of the upper length,
    // then the 15 bytes of the layer, which makes 25.
    const size_t l2at = 10 + empty.size();
    struct Case {
        const char* name;
        // The cuts sit right at a limit. Nine bytes end inside the upper length word at offset 8.
        // Adding 3 to the lower length goes one byte past the record, as the two bytes of the F
        // word follow the layer. Removing three bytes takes that word and the layer's last byte.
        // Detail 256 has a low byte of 0, so the whole word has to be looked at.
        bytes data;
        int number;
    } cases[] = {
        {"no data", {}, 0},
        {"nine bytes", bytes(good.begin(), good.begin() + 9), 1},
        {"level number 0", compiledlevel("level 0\n", 0), 0},
        {"map detail 2", compiledlevel("level 1\ndetail 2\n"), 1},
        {"map detail 256", record(empty, empty, {}, 0, 256), 1},
        {"upper layer runs past the record", withword(good, 8, 0x7FFF), 1},
        {"upper layer leaves one byte of the next length",
         bytes(good.begin(), good.begin() + long(l2at) + 1), 1},
        {"lower layer runs past the record", withword(good, l2at, int(empty.size()) + 3), 1},
        {"lower layer one byte too long", bytes(good.begin(), good.end() - 3), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto d = decode(c.data);
        EXPECT_EQ(d->result, 0);
        // The same error line stands for all of these; the number in it is the setup's, and
        // nothing tells which check failed.
        EXPECT_EQ(d->reports, "error: level " + std::to_string(c.number) + ": invalid data\n");
    }
}

TEST(Decoder, RecordsThatEndEarlyStillLoad)
{
    const bytes empty = fulllayer(0x00);
    bytes nofword = record(empty, empty);
    // Takes off the F word, the last two bytes, as the record has no fields behind it.
    nofword.resize(nofword.size() - 2);
    bytes halffword = record(empty, empty);
    halffword.pop_back();
    // Run markers whose count or tile would lie past the record's end.
    bytes markerlast = record(empty, {0xFF, 0xFF, 0x01, 0xFF});
    // Without the F word the marker FF is the record's very last byte, so there is no count to
    // borrow as in RunMarkerInALayersLastBytes. The marker writes nothing, and 1024 - 255 = 769
    // cells are missing.
    markerlast.resize(markerlast.size() - 2);
    bytes markercount = record(empty, {0xFF, 0xFF, 0x01, 0xFF, 0x05});
    // Here the count 5 is still inside the record but the tile is not, and again the run writes
    // nothing.
    markercount.resize(markercount.size() - 2);
    struct Case {
        const char* name;
        bytes data;
        std::string reports;
        // Walls expected among the first 255 lower cells: what came before a broken marker is
        // kept.
        int lowerwalls;
    } cases[] = {
        {"no F word", nofword, "warning: level 1: inconsistent metadata\n", 0},
        {"one byte of the F word", halffword, "warning: level 1: inconsistent metadata\n", 0},
        {"a run marker in the record's last byte", markerlast,
         "warning: level 1: 769 missing bytes in lower map layer\n"
         "warning: level 1: inconsistent metadata\n",
         255},
        {"a run marker and its count at the record's end", markercount,
         "warning: level 1: 769 missing bytes in lower map layer\n"
         "warning: level 1: inconsistent metadata\n",
         255},
        {"only the lengths", record({}, {}),
         "warning: level 1: 1024 missing bytes in upper map layer\n"
         "warning: level 1: 1024 missing bytes in lower map layer\n",
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto d = decode(c.data);
        EXPECT_EQ(d->result, 1);
        EXPECT_EQ(d->reports, c.reports);
        EXPECT_EQ(countcells(*d, false, mv::Wall, 0, 255), c.lowerwalls);
        EXPECT_EQ(d->state->trapcount + d->state->clonercount + d->state->crlistcount, 0);
    }
}

TEST(Decoder, CompiledLevel)
{
    using namespace mv;
    // The level has no chips line and no creatures line, so the needed count and the creature list
    // checked below are worked out from the map by the compiler. The lower map's first row is
    // blank, which puts its ice in row 1.
    auto d = decode(compiledlevel("level 3\n"
                                  "map\n"
                                  "#######\n"
                                  "#@ c E#\n"
                                  "# O- t#\n"
                                  "#######\n"
                                  "end\n"
                                  "lower\n"
                                  "\n"
                                  "  =\n"
                                  "end\n"
                                  "legend t Tank_East\n"
                                  "traps 3,2->1,1\n"
                                  "hint Push the block.\n",
                                  3));
    ASSERT_EQ(d->result, 1);
    EXPECT_EQ(d->reports, "");
    EXPECT_EQ(topid(*d, 0), Wall);
    EXPECT_EQ(topid(*d, 32 + 1), Lumo + 2);
    EXPECT_EQ(topid(*d, 32 + 2), Empty);
    EXPECT_EQ(topid(*d, 32 + 3), ICZiza);
    EXPECT_EQ(topid(*d, 32 + 5), Exit);
    EXPECT_EQ(topid(*d, 64 + 2), Block_Static);
    EXPECT_EQ(topid(*d, 64 + 3), BrownButton);
    EXPECT_EQ(topid(*d, 64 + 5), Tank + 3);
    EXPECT_EQ(topid(*d, 7), Empty);
    EXPECT_EQ(bottomid(*d, 32 + 2), Ice);
    // One cell of the lower layer, the ice under (2, 1), is something other than Empty.
    EXPECT_EQ(countcells(*d, false, Empty), MAPSIZE - 1);
    EXPECT_EQ(d->state->chipsneeded, 1);
    ASSERT_EQ(d->state->trapcount, 1);
    // A trap entry leads from its button to the trap: the button at (3, 2) is 67 and the target
    // (1, 1) is 33.
    EXPECT_EQ(d->state->traps[0].from, 2 * 32 + 3);
    EXPECT_EQ(d->state->traps[0].to, 32 + 1);
    ASSERT_EQ(d->state->crlistcount, 1);
    // The tank at (5, 2), position 69, is the single entry; the hero is not listed.
    EXPECT_EQ(d->state->crlist[0], 2 * 32 + 5);
    EXPECT_STREQ(d->state->hintmessage, "Push the block.");
    EXPECT_EQ(d->state->runflags, 0);
}

TEST(Decoder, OptionalFields)
{
    using namespace mv;
    const int nopos = NOPOS;
    struct Case {
        const char* name;
        std::string directives;
        std::string reports;
        std::function<void(const gamestate&)> check;
    } cases[] = {
        {"field 4 of 25 bytes",
         "field 4 28 00 03 00 05 00 06 00 00 00 01 00 02 00 1F 00 1F 00 00 00 09 09 09 09 09\n",
         "warning: level 1: ignoring 5 extra bytes at end of field 4\n",
         [=](const gamestate& s) {
             // Entries of field 4 take ten bytes, so 25 bytes hold two and leave 5. An x of 0x28
             // is 40, beyond the 32 columns, and has no position. The entry stays in the list all
             // the same, with its other end (5, 6) = 197.
             ASSERT_EQ(s.trapcount, 2);
             EXPECT_EQ(s.traps[0].from, nopos); // button x 40
             EXPECT_EQ(s.traps[0].to, 6 * 32 + 5);
             EXPECT_EQ(s.traps[1].from, 2 * 32 + 1);
             EXPECT_EQ(s.traps[1].to, 1023);
         }},
        // Bytes 1, 3, 5 and 7 of an entry are not high bytes of the coordinates.
        {"field 5 of 17 bytes", "field 5 00 07 00 07 1F 07 20 07 03 00 C8 00 04 00 05 00 01\n",
         "warning: level 1: ignoring 1 extra bytes at end of field 5\n",
         [=](const gamestate& s) {
             // Entries take eight bytes here, with the coordinates in bytes 0, 2, 4 and 6. If the
             // 07 bytes counted, the first button would not be at 0. Its target has y 0x20 = 32,
             // one row too far, and so has no position.
             ASSERT_EQ(s.clonercount, 2);
             EXPECT_EQ(s.cloners[0].from, 0);
             EXPECT_EQ(s.cloners[0].to, nopos);
             EXPECT_EQ(s.cloners[1].from, nopos);
             EXPECT_EQ(s.cloners[1].to, 5 * 32 + 4);
         }},
        {"clone machines", "clones 1,2->3,4 31,31->0,0\n", "",
         [](const gamestate& s) {
             ASSERT_EQ(s.clonercount, 2);
             EXPECT_EQ(s.cloners[0].from, 2 * 32 + 1);
             EXPECT_EQ(s.cloners[0].to, 4 * 32 + 3);
             EXPECT_EQ(s.cloners[1].from, 1023);
             EXPECT_EQ(s.cloners[1].to, 0);
         }},
        {"field 10 of 7 bytes", "field 10 03 04 20 00 1F 1F 07\n",
         "warning: level 1: ignoring extra byte at end of field 10\n",
         [=](const gamestate& s) {
             // Field 10 holds plain x, y byte pairs: (3, 4) is 131, x 0x20 is outside the map, and
             // (31, 31) is 1023. The seventh byte has no partner and is left out.
             ASSERT_EQ(s.crlistcount, 3);
             EXPECT_EQ(s.crlist[0], 4 * 32 + 3);
             EXPECT_EQ(s.crlist[1], nopos);
             EXPECT_EQ(s.crlist[2], 1023);
         }},
        {"y above 31 has no position", "creatures 0,32 31,255\ntraps 1,40->2,2\n", "",
         [=](const gamestate& s) {
             // Creatures without a position keep their place in the list, so the order of those
             // after them does not shift.
             ASSERT_EQ(s.crlistcount, 2);
             EXPECT_EQ(s.crlist[0], nopos);
             EXPECT_EQ(s.crlist[1], nopos);
             ASSERT_EQ(s.trapcount, 1);
             EXPECT_EQ(s.traps[0].from, nopos);
             EXPECT_EQ(s.traps[0].to, 2 * 32 + 2);
         }},
        {"field 2 of 1 byte", "field 2 09\n", "warning: level 1: ignoring field 2 data of size 1\n",
         [](const gamestate& s) { EXPECT_EQ(s.chipsneeded, 7); }},
        {"field 2 replaces the chips count", "field 2 34 12 99\n", "",
         [](const gamestate& s) { EXPECT_EQ(s.chipsneeded, 0x1234); }},
        {"hint of 254 characters", "hint " + std::string(254, 'h') + "\n", "",
         [](const gamestate& s) {
             EXPECT_EQ(std::string(s.hintmessage), std::string(254, 'h'));
         }},
        {"hint of 255 bytes without a zero", "field 7 " + std::string(510, 'A') + "\n", "",
         [](const gamestate& s) {
             // 510 hex digits are 255 bytes of AA, the most a field's length byte can state. All
             // are kept and a closing zero is set behind them, so the message needs room for 256
             // characters.
             EXPECT_EQ(std::string(s.hintmessage), std::string(255, '\xAA'));
         }},
        {"fields this decoder leaves to the level set",
         "time 10\ntitle T\nfield 1 05 00\nfield 8 41 42 43 44\n", "",
         [](const gamestate& s) {
             EXPECT_EQ(s.chipsneeded, 7);
             EXPECT_STREQ(s.hintmessage, "");
         }},
        {"unrecognized fields", "field 0\nfield 9 01 02 03\nfield 255 01\n",
         "warning: level 1: ignoring unrecognized field 0 (0 bytes)\n"
         "warning: level 1: ignoring unrecognized field 9 (3 bytes)\n"
         "warning: level 1: ignoring unrecognized field 255 (1 bytes)\n",
         [](const gamestate&) {}},
        {"a later field replaces an earlier one",
         "traps 1,1->2,2 3,3->4,4\ntraps\n"
         "creatures 1,1 2,2 3,3\ncreatures 4,0\nhint abc\nhint d\n",
         "",
         [](const gamestate& s) {
             // A later list takes the place of the first one and is not added to it: three
             // creatures give way to one at (4, 0). The second traps line is empty, which leaves
             // no traps.
             ASSERT_EQ(s.crlistcount, 1);
             EXPECT_EQ(s.crlist[0], 4);
             EXPECT_STREQ(s.hintmessage, "d");
             EXPECT_EQ(s.trapcount, 0);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with 7 chips, which lets the checks tell an untouched count from one
        // that field 2 has replaced.
        auto d = decode(compiledlevel("level 1\nchips 7\npassword ABCD\n" + c.directives));
        EXPECT_EQ(d->result, 1);
        EXPECT_EQ(d->reports, c.reports);
        c.check(*d->state);
    }
}

// Fields in the record's last bytes that the compiler would not write.
TEST(Decoder, FieldsAtTheRecordsEnd)
{
    using namespace mv;
    const bytes empty = fulllayer(0x00);
    struct Case {
        const char* name;
        bytes fields;
        std::string reports;
        // Shows how much of a cut field was used: of a declared 8 bytes, four are there and make
        // two creatures; of a declared 200, three are there and make one, with a byte left over.
        int crlistcount;
    } cases[] = {
        // An empty field in the last two bytes has no content start before
        // the record's end, so it is not read at all.
        {"empty field in the last two bytes", field(10, {5, 0}) + field(9, {}), "", 1},
        {"a field that runs past the record is cut", bytes{10, 8, 1, 0, 2, 0}, "", 2},
        {"a field cut to an odd length", bytes{10, 200, 1, 2, 3},
         "warning: level 1: ignoring extra byte at end of field 10\n", 1},
        {"unrecognized field cut at the record's end", bytes{9, 200, 1, 2, 3},
         "warning: level 1: ignoring unrecognized field 9 (3 bytes)\n", 0},
        {"a type byte alone", field(10, {5, 0}) + bytes{10}, "", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The F word gives the real number of field bytes, so a field's own wrong length does not
        // bring the "inconsistent metadata" warning.
        auto d = decode(record(empty, empty, c.fields));
        EXPECT_EQ(d->result, 1);
        EXPECT_EQ(d->reports, c.reports);
        EXPECT_EQ(d->state->crlistcount, c.crlistcount);
    }
}

TEST(Decoder, InconsistentFieldLength)
{
    const bytes empty = fulllayer(0x00);
    // Ten bytes in all: two of content and four of content, each behind a type and a length byte.
    // The lengths declared below are 9, 11, 0 and 65535.
    const bytes fields = field(10, {1, 0}) + field(10, {1, 0, 2, 0});
    for (int declared : {int(fields.size()) - 1, int(fields.size()) + 1, 0, 0xFFFF}) {
        SCOPED_TRACE(declared);
        auto d = decode(record(empty, empty, fields, 0, 0, declared));
        EXPECT_EQ(d->result, 1);
        // A wrong length is reported once, whether it is too small or too large, and the level
        // still loads.
        EXPECT_EQ(d->reports, "warning: level 1: inconsistent metadata\n");
        // The fields are read to the record's real end all the same.
        EXPECT_EQ(d->state->crlistcount, 2);
    }
}

TEST(Decoder, StartsFromAClearState)
{
    const bytes empty = fulllayer(0x00);
    auto d = decode(record(empty, empty, field(7, {'x'}) + field(10, {1, 1})));
    ASSERT_EQ(d->result, 1);
    // Decoding a record with no fields, and an unusable one, over that state.
    mv::gamestate& s = *d->state;
    // The record has no traps or clone machines, so their counts are planted by hand for the next
    // decoding to clear.
    s.trapcount = 3;
    s.clonercount = 4;
    d->data = record(bytes{0xFF, 0x05, 0x01}, {});
    // The new bytes may lie elsewhere in memory, so both the size and the pointer in the setup
    // have to be set again before decoding.
    d->setup.levelsize = int(d->data.size());
    d->setup.leveldata = d->data.data();
    testing::internal::CaptureStderr();
    EXPECT_EQ(mv::expandleveldata(&s), 1);
    // The warnings about missing cells are expected here; the capture keeps them out of the test's
    // output and they are not compared.
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(countcells(*d, true, mv::Wall), 5);
    EXPECT_EQ(countcells(*d, true, mv::Nothing), mv::MAPSIZE - 5);
    EXPECT_EQ(countcells(*d, false, mv::Nothing), mv::MAPSIZE);
    EXPECT_STREQ(s.hintmessage, "");
    EXPECT_EQ(s.trapcount + s.clonercount + s.crlistcount, 0);

    s.crlistcount = 9;
    // Changes the low byte of the map detail in place, which makes the record unusable while its
    // size and address stay the same.
    d->data[6] = 5; // map detail 5
    testing::internal::CaptureStderr();
    EXPECT_EQ(mv::expandleveldata(&s), 0);
    testing::internal::GetCapturedStderr();
    // The lists and the map are cleared even when the record is refused, so a failed decoding
    // leaves nothing of the level before it.
    EXPECT_EQ(s.crlistcount, 0);
    EXPECT_EQ(countcells(*d, true, mv::Nothing), mv::MAPSIZE);
}

// From the data file to the map: the set reader keeps each record as it is,
// and a slot the file never filled cannot be started.
TEST(Decoder, LevelsOfASetFile)
{
    using namespace mv;
    bytes file;
    std::string error;
    // The count line promises three levels but two follow, so the third slot exists in the set
    // with nothing in it. Level numbers 7 and 9 differ from the slots 0 and 1 they are kept in.
    ASSERT_EQ(compilelevelset("count 3\n"
                              "level 7\nchips 2\nmap\n#E\nend\nhint Two chips.\n"
                              "level 9\nmap\n@ b\nend\ncreatures 31,0\n",
                              "fixture", file, error),
              1)
        << error;
    testdir dir;
    testlevels::loadedset set(dir.write("set.dat", file), 0, "set.dat");
    ASSERT_EQ(set.result, 1);
    gameseries& series = set.series;
    ASSERT_EQ(series.count, 3);

    auto state = std::make_unique<gamestate>();
    *state = gamestate{};
    struct Want {
        int result;
        std::string reports;
    } want[3] = {{1, ""}, {1, ""}, {0, "error: level 0: invalid data\n"}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // One state serves all three levels in turn. The second has no hint, so its empty message
        // shows that the first level's hint is gone.
        state->setup = &series.levels[i];
        testing::internal::CaptureStderr();
        EXPECT_EQ(expandleveldata(state.get()), want[i].result);
        EXPECT_EQ(std::regex_replace(testing::internal::GetCapturedStderr(),
                                     std::regex("\\[encoding:[0-9]+\\] "), ""),
                  want[i].reports);
        if (i == 0) {
            EXPECT_EQ(state->map[0].top.id, Wall);
            EXPECT_EQ(state->map[1].top.id, Exit);
            EXPECT_EQ(state->chipsneeded, 2);
            EXPECT_STREQ(state->hintmessage, "Two chips.");
        } else if (i == 1) {
            EXPECT_EQ(state->map[0].top.id, Lumo + 2);
            EXPECT_EQ(state->map[2].top.id, Key_Blue);
            EXPECT_STREQ(state->hintmessage, "");
            ASSERT_EQ(state->crlistcount, 1);
            // The creatures line is taken as written: position 31 is listed although the map text
            // puts nothing there.
            EXPECT_EQ(state->crlist[0], 31);
        }
    }
}
