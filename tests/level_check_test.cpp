// The level checker: one small level per finding, and closed levels whose
// exits lie behind doors, a socket, water, fire and teleports it must see
// through without a finding.
#include "levelcheck.h"
#include "levelset_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The expected lists fix the wording, order and number of findings at once. If the checker fails
// outright the test is marked failed, but it runs on with whatever findings there are.
std::vector<std::string> check(const std::vector<uint8_t>& data)
{
    std::vector<mv::levelfinding> findings;
    std::string error;
    EXPECT_TRUE(mv::checklevelset(data, findings, error)) << error;
    std::vector<std::string> lines;
    for (const auto& f : findings)
        lines.push_back(mv::formatfinding(f));
    return lines;
}

// Takes a level's body only; the "level 1" line is put in front here, so the findings of the
// tables below name level 1.
std::vector<std::string> check(const std::string& level)
{
    std::vector<uint8_t> data;
    std::string error;
    EXPECT_TRUE(mv::compilelevelset("level 1\n" + level, "t", data, error)) << error;
    return check(data);
}

using lines = std::vector<std::string>;

TEST(LevelCheck, OneLevelPerFinding)
{
    // Positions are column and row from 0: the E of "#@cHE#" in row 1 is at (4,1). With chips 2
    // and one c on that map, the count is reported before the exit. An open level is reported at a
    // cell of the map's edge, not at the hole: the gap at (2,2) in "## ##" gives (5,0), just right
    // of the drawn top wall.
    struct Case {
        const char* name;
        std::string level;
        lines expected;
    } cases[] = {
        {"closed", "map\n#####\n#@ E#\n#####\nend\n", {}},
        {"closed behind keys, boots, a socket and teleports",
         "map\n"
         "############\n"
         "#@b#r#w#f#T#\n"
         "# cB R ~ F #\n"
         "############\n"
         "#T c H E#\n"
         "#########\n"
         "end\n",
         {}},
        {"water filled by a block", "map\n#######\n#@O~ E#\n#######\nend\n", {}},
        {"a hole in the wall",
         "map\n#####\n#@ E#\n## ##\nend\n",
         {"level 1 (5,0): the hero can reach the map's edge: the level is not closed"}},
        {"a level that fills the map to its edge", "map\n@ E\nend\n",
         {"level 1 (0,0): the hero can reach the map's edge: the level is not closed"}},
        {"an exit behind a wall", "map\n######\n#@#E #\n######\nend\n",
         {"level 1 (3,1): the hero cannot reach this exit"}},
        {"an exit behind fire without boots", "map\n######\n#@ FE#\n######\nend\n",
         {"level 1 (4,1): the hero cannot reach this exit"}},
        {"an exit behind a door without its key", "map\n######\n#@ RE#\n######\nend\n",
         {"level 1 (4,1): the hero cannot reach this exit"}},
        {"an exit behind a socket the zizas cannot open", "chips 2\nmap\n######\n#@cHE#\n######\nend\n",
         {"level 1: needs 2 IC zizas but the map holds 1",
          "level 1 (4,1): the hero cannot reach this exit"}},
        {"an exit behind a thin wall the hero cannot leave by", // entered from the west, closed to the east
         "legend | Wall_East\nmap\n######\n#@|E #\n######\nend\n",
         {"level 1 (3,1): the hero cannot reach this exit"}},
        {"no exit", "map\n####\n#@ #\n####\nend\n", {"level 1: no exit on the map"}},
        {"the hero on a hint", "map\n#####\n#@ E#\n#####\nend\nlower\n\n ?\nend\n",
         {"level 1 (1,1): the hero starts on a hint button"}},
        {"a hint one step away", "map\n#####\n#@?E#\n#####\nend\n", {}},
        {"too few zizas", "chips 3\nmap\n######\n#@c E#\n######\nend\n",
         {"level 1: needs 3 IC zizas but the map holds 1"}},
        {"a code that is no tile", "legend Z 0x80\nmap\n#####\n#@ E#\n##Z##\nend\n",
         {"level 1 (2,2): code 0x80 is no tile (it shows as a wall)"}},
        {"no hero", "map\n####\n# E#\n####\nend\n", {"level 1: no hero on the map"}},
        {"a layer short of the map", "upperbytes 6e 15\n",
         {"level 1: a map layer does not fill the map exactly",
          "level 1 (0,0): the hero can reach the map's edge: the level is not closed"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(check(c.level), c.expected) << c.name;
}

// A gap in the east wall at (4,2), stopped (or not) by the tile drawn there
// or next to it; the hero at (1,1) walks to it along row 2.
TEST(LevelCheck, IceCornersAndToggleWallsCloseAGapOnlyWhenTheRulesSay)
{
    // The digits go clockwise from north-west, and a corner is closed on the two sides it is named
    // after: 1 and 4 on the west, 2 and 3 on the east.
    const std::string legend = "legend 1 IceCorner_NorthWest\nlegend 2 IceCorner_NorthEast\n"
                               "legend 3 IceCorner_SouthEast\nlegend 4 IceCorner_SouthWest\n"
                               "legend [ ToggleWall_Closed\nlegend ] ToggleWall_Open\n"
                               "legend ! GreenButton\n";
    // With "#@  #" over "#E 4 " the hero goes east to (3,1), steps south onto the corner at (3,2)
    // and leaves east through (4,2). The text closes its map with end, so a case can add a lower
    // layer: there two blank lines pass over rows 0 and 1, and "!" lands at (2,2), under the
    // block.
    auto gap = [&](const char* row2, const char* row1 = "#@ E#") {
        return legend + "map\n#####\n" + row1 + "\n" + row2 + "\n#####\nend\n";
    };
    const lines open{"level 1 (5,0): the hero can reach the map's edge: the level is not closed"};
    // A closed toggle wall stops the gap only if the map has no green button, not even one under a
    // block; an open one leaves the gap open with no button at all.
    struct Case {
        const char* name;
        std::string level;
        lines expected;
    } cases[] = {
        {"a corner walled on the west, entered from the west", gap("#  1 "), {}},
        {"a corner walled on the west, in the gap", gap("#   4"), {}},
        {"a corner walled on the east, left to the east", gap("#   2"), {}},
        {"a corner walled on the east, left to the east, south side", gap("#   3"), {}},
        {"a corner walled south and west, entered from the north and left to the east",
         gap("#E 4 ", "#@  #"), open},
        {"a closed toggle wall and no green button", gap("#   ["), {}},
        {"a closed toggle wall and a green button", gap("#   [", "#@!E#"), open},
        {"a closed toggle wall and a green button under a block",
         gap("# O [") + "lower\n\n\n  !\nend\n", open},
        {"an open toggle wall and no green button", gap("#   ]"), open},
    };
    for (const Case& c : cases)
        EXPECT_EQ(check(c.level), c.expected) << c.name;
}

// Under the Lynx rules the lower layer may hold a tile only beneath a
// monster, a block or the hero, and the map only one hero: the game refuses
// any other level as unplayable.
TEST(LevelCheck, LevelsTheLynxRulesRefuseAreFound)
{
    // The hero is at (1,1), floor at (2,1) and the block at (3,1). In the lower layers added
    // below, the blank first line is row 0, so " b -" puts the key under the hero and the button
    // under the block.
    const std::string room = "map\n######\n#@ OE#\n######\nend\n";
    // Being covered is not enough: a block or a bug in the lower layer is a finding even under a
    // block or the hero.
    struct Case {
        const char* name;
        std::string level;
        lines expected;
    } cases[] = {
        {"a key under the hero, a button under a block", room + "lower\n\n b -\nend\n", {}},
        {"a ziza under floor", room + "lower\n\n  c\nend\n",
         {"level 1 (2,1): code 0x02 lies under no monster, block or hero (the Lynx rules refuse the level)"}},
        {"a block under a block", room + "lower\n\n   O\nend\n",
         {"level 1 (3,1): code 0x0A lies under no monster, block or hero (the Lynx rules refuse the level)"}},
        {"a bug under the hero", "legend U Bug_East\n" + room + "lower\n\n U\nend\n",
         {"level 1 (1,1): code 0x43 lies under no monster, block or hero (the Lynx rules refuse the level)"}},
        {"two heroes", "map\n######\n#@ @E#\n######\nend\n",
         {"level 1 (3,1): a second hero (the Lynx rules refuse the level)"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(check(c.level), c.expected) << c.name;
}

TEST(LevelCheck, EveryLevelIsCheckedUnderItsOwnNumber)
{
    std::vector<uint8_t> data;
    std::string error;
    // Compiled directly, because the text helper would put its own level 1 in front. Level 4 is
    // closed and has its exit, so it adds nothing; the finding must carry the file's number 9 and
    // not the level's place, 2.
    ASSERT_TRUE(mv::compilelevelset("level 4\nmap\n#####\n#@ E#\n#####\nend\n"
                                    "level 9\nmap\n####\n#@ #\n####\nend\n",
                                    "t", data, error))
        << error;
    EXPECT_EQ(check(data), lines{"level 9: no exit on the map"});
}

TEST(LevelCheck, DamagedDataFiles)
{
    std::vector<uint8_t> data;
    std::string error;
    // Must stop here on failure: the iterator arithmetic below needs a file of at least nine
    // bytes.
    ASSERT_TRUE(mv::compilelevelset("level 2\nmap\n#####\n#@ E#\n#####\nend\n", "t", data, error));
    // Three bytes short, the record still gives its number, so the finding can name level 2.
    std::vector<uint8_t> cut(data.begin(), data.end() - 3);
    EXPECT_EQ(check(cut), lines{"level 2: the level record is damaged"});
    std::vector<uint8_t> more = data;
    more[4] = 2; // the header claims a second level
    EXPECT_EQ(check(more), lines{"the file ends after 1 of 2 level records"});
    // So little of the first record is left that the finding counts the record from 1 instead of
    // naming level 2.
    std::vector<uint8_t> headeronly(data.begin(), data.begin() + 9);
    EXPECT_EQ(check(headeronly), lines{"level record 1 is damaged"});

    // Damage inside a data file is a finding and the check still returns true; bytes not
    // recognised as a data file make it return false with an error.
    std::vector<mv::levelfinding> findings;
    EXPECT_FALSE(mv::checklevelset({0x00, 0x01, 0x02}, findings, error));
    EXPECT_EQ(error, "not a valid data file");
}

} // namespace
