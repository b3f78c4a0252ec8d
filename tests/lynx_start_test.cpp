// Lynx level start, its warnings, the debug commands and the limits of the
// creature list, through the driver and, where a test must build a state
// no level can reach, the ruleset's private interface.
#include "lynxfixture.h"

#include "lxlogic.h"
#include "play.h"
#include "run.h"

#include <gtest/gtest.h>

#include <string>

using namespace lynxtest;

namespace {

std::vector<std::string> rows(std::initializer_list<const char*> r) { return {r.begin(), r.end()}; }

struct started {
    builtlevel level;
    int result = -1;
    std::string errors;
};

// Decodes and starts the level; the game state then holds it.
void start(const testlevel& lv, started& s)
{
    build(lv, s.level);
    testing::internal::CaptureStderr();
    s.result = mv::initgamestate(s.level.setup, mv::Ruleset_Lynx);
    s.errors = testing::internal::GetCapturedStderr();
}

std::string liststring(const mv::gamestate* st)
{
    std::string out;
    for (const mv::creature* cr = st->creatures; cr->id; ++cr) {
        char buf[48];
        std::snprintf(buf, sizeof buf, "%s%02X%c(%d %d)%s", out.empty() ? "" : " ", cr->id, mv::dirchars[cr->dir],
                      cr->pos % 32, cr->pos / 32, cr->hidden ? "h" : "");
        out += buf;
    }
    return out;
}

class LynxStart : public testing::Test {
protected:
    void TearDown() override
    {
        mv::endgamestate();
        mv::pedanticmode = 0;
    }
};

TEST_F(LynxStart, ListOrderHeroFirstThenReadingOrderWithTheFirstInTheHerosPlace)
{
    started s;
    // Ball at (1 1), hero facing east at (2 1), tank (3 1), block (1 2).
    start({rows({"#####", "#bLt#", "#B..#", "#####"}), {}, {{'b', C_Ball + D_W}, {'L', C_Lumo + D_E}, {'t', C_Tank + D_N}}},
          s);
    EXPECT_EQ(s.result, 1);
    EXPECT_EQ(s.errors, "");
    mv::gamestate* st = mv::getgamestate();
    // The hero faces south whatever his tile says; Block_Static is a block
    // facing north.
    EXPECT_EQ(liststring(st), "40v(2 1) 4C<(1 1) 48^(3 1) 44^(1 2)");
    // Monsters and blocks mark their cells; the hero never does.
    EXPECT_EQ(st->map[33].top.state, mv::lynx::FS_OCCUPIED);
    EXPECT_EQ(st->map[34].top.state, 0);
    EXPECT_EQ(st->map[65].top.state, mv::lynx::FS_OCCUPIED);
    // The terminator follows the last entry.
    EXPECT_EQ(st->creatures[4].id, 0);
    EXPECT_EQ(st->creatures[4].pos, -1);
    EXPECT_EQ(mv::lynx::priv->lastcreature, &st->creatures[3]);
    EXPECT_EQ(mv::lynx::priv->herotarget, -1);
}

TEST_F(LynxStart, CreatureOnAKeyKeepsItAsItsFloor)
{
    started s;
    start({rows({"####", "#@b#", "####"}), rows({"....", "..K.", "...."}), {{'b', C_Ball + D_W}}}, s);
    EXPECT_EQ(s.result, 1);
    EXPECT_EQ(s.errors, "");
    EXPECT_EQ(mv::getgamestate()->map[34].top.id, mv::Key_Red);
    EXPECT_EQ(mv::getgamestate()->map[34].bottom.id, mv::Empty);
}

struct badlevel {
    const char* name;
    testlevel level;
    bool pedantic;
    std::vector<std::string> warnings; // each must appear, in this order
    std::string list;                  // the list after the start, "" to skip
};

class LynxUnplayable : public testing::TestWithParam<badlevel> {
protected:
    void TearDown() override
    {
        mv::endgamestate();
        mv::pedanticmode = 0;
    }
};

void PrintTo(const badlevel& b, std::ostream* os) { *os << b.name; }

TEST_P(LynxUnplayable, WarnsAndRefuses)
{
    const badlevel& b = GetParam();
    mv::pedanticmode = b.pedantic;
    started s;
    start(b.level, s);
    EXPECT_EQ(s.result, 0);
    EXPECT_TRUE(mv::getgamestate()->runflags & mv::SF_UNPLAYABLE);
    size_t at = 0;
    for (const std::string& w : b.warnings) {
        size_t found = s.errors.find(w, at);
        EXPECT_NE(found, std::string::npos) << "missing: " << w << "\nin: " << s.errors;
        if (found != std::string::npos)
            at = found + w.size();
    }
    if (b.warnings.empty()) {
        EXPECT_EQ(s.errors, "");
    }
    if (!b.list.empty()) {
        EXPECT_EQ(liststring(mv::getgamestate()), b.list);
    }
}

const badlevel badlevels[] = {
    // The later hero goes to entry 0; the earlier one stays a creature in
    // the ball's old place.
    {"two_heroes", {rows({"#####", "#@b@#", "#####"}), {}, {{'b', C_Ball + D_E}}}, false,
     {"warning: [lxlogic:", "] level 1: multiple Lumos on the map!\n"}, "40v(3 1) 4C>(2 1) 40v(1 1)"},
    // A hidden hero at (0 0) is appended and swapped to entry 0.
    {"no_hero", {rows({"####", "#b.#", "####"}), {}, {{'b', C_Ball + D_E}}}, false,
     {"level 1: Lumo isn't on the map!\n"}, "40v(0 0)h 4C>(1 1)"},
    // A key under a plain wall is buried; a key under a creature is not.
    {"buried_key", {rows({"#####", "#@#.#", "#####"}), rows({".....", "..K..", "....."})}, false,
     {"level 1: invalid \"buried\" tile at (2 1)\n"}, ""},
    {"buried_under_floor", {rows({"#####", "#@..#", "#####"}), rows({".....", "...c.", "....."})}, false,
     {"level 1: invalid \"buried\" tile at (3 1)\n"}, ""},
    // Pedantic mode refuses levels the historical machine could not show;
    // these report nothing.
    {"pedantic_wall_north", {rows({"#####", "#@.E#", "##N##"}), {}, {{'N', C_WallNorth}}}, true, {}, ""},
    {"pedantic_drowned_picture_under_a_creature",
     {rows({"#####", "#@b.#", "#####"}), rows({".....", "..%..", "....."}), {{'b', C_Ball + D_E}, {'%', 0x33}}},
     true, {}, ""},
};

INSTANTIATE_TEST_SUITE_P(Levels, LynxUnplayable, testing::ValuesIn(badlevels),
                         [](const testing::TestParamInfo<badlevel>& info) { return std::string(info.param.name); });

TEST_F(LynxStart, WiringChecksWarnAndDisableWhatCannotWork)
{
    started s;
    testlevel lv{rows({"########", "#@n.x.r#", "#..C.n.#", "########"})};
    lv.traps = {{2, 1, 4, 1}, {2, 1, 3, 2}, {3, 1, 4, 1}, {40, 1, 4, 1}};
    lv.cloners = {{6, 1, 3, 2}, {6, 1, 4, 1}, {5, 2, 3, 2}, {6, 1, 3, 40}};
    start(lv, s);
    EXPECT_EQ(s.result, 1) << "wiring problems only warn";
    const char* expected[] = {
        "Level 1: disabling miswired beartrap button at (3 2)\n",
        "Level 1: invalid beartrap wiring: no button at (3 1)\n",
        "Level 1: ignoring off-map beartrap wiring\n",
        "Level 1: disabling miswired cloner button at (4 1)\n",
        "Level 1: invalid cloner wiring: no button at (5 2)\n",
        "Level 1: ignoring off-map cloner wiring\n",
    };
    size_t at = 0;
    for (const char* w : expected) {
        size_t found = s.errors.find(w, at);
        ASSERT_NE(found, std::string::npos) << "missing: " << w << "\nin: " << s.errors;
        at = found;
    }
    mv::gamestate* st = mv::getgamestate();
    EXPECT_EQ(st->traps[0].from, 34) << "a good wire stays";
    EXPECT_EQ(st->traps[1].from, -1);
    EXPECT_EQ(st->traps[2].from, 35) << "a wire from a floor that is no button stays";
    EXPECT_EQ(st->traps[3].from, -1);
    EXPECT_EQ(st->cloners[0].from, 38);
    EXPECT_EQ(st->cloners[1].from, -1);
    EXPECT_EQ(st->cloners[2].from, 69);
    EXPECT_EQ(st->cloners[3].from, -1);
}

TEST_F(LynxStart, SlideDirectionAndSteppingCarryToTheNextLevel)
{
    // Tick 0 stores the run's own values; two random force floors under
    // the hero's path turn the direction on.
    builtlevel level;
    build({rows({"#####", "#@??#", "#####"})}, level);
    mv::runsettings settings;
    settings.initrndslidedir = mv::WEST;
    settings.stepping = 5;
    settings.lasttick = 2;
    mv::runlevel(level.setup, mv::Ruleset_Lynx, settings, {{0, mv::EAST}});
    // At tick 2 the floor at (2 1) pushed once: west turned to north.
    started s;
    start({rows({"####", "#@.#", "####"})}, s);
    EXPECT_EQ(mv::getgamestate()->initrndslidedir, mv::NORTH);
    EXPECT_EQ(mv::getgamestate()->stepping, 5);
}

TEST_F(LynxStart, MarkWarnsAndCheatsTaintTheRun)
{
    started s;
    start({rows({"####", "#@.#", "####"})}, s);
    mv::gamestate* st = mv::getgamestate();
    testing::internal::CaptureStderr();
    mv::doturnat(mv::CMD_DEBUG_1, 0);
    mv::doturnat(mv::CMD_DEBUG_1, 1);
    std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("] Mark 1 (0).\n"), std::string::npos) << errors;
    EXPECT_NE(errors.find("] Mark 2 (1).\n"), std::string::npos) << errors;
    EXPECT_FALSE(st->runflags & mv::SF_CHEATED);
    EXPECT_EQ(st->recordmove, 0);

    mv::doturnat(mv::CMD_CHEAT_BOOTS_WATER, 2);
    EXPECT_EQ(st->boots[3], 1);
    EXPECT_TRUE(st->runflags & mv::SF_CHEATED);
    mv::doturnat(mv::CMD_CHEAT_EAST, 3);
    mv::doturnat(mv::CMD_CHEAT_EAST, 4);
    EXPECT_EQ(st->viewx, (1 + 2) * 8);
    mv::doturnat(mv::CMD_CHEAT_HOME, 5);
    EXPECT_EQ(st->viewx, 1 * 8);
    // Chips needed never go below zero by cheating.
    mv::doturnat(mv::CMD_CHEAT_ZIZA, 6);
    EXPECT_EQ(st->chipsneeded, 0);
}

TEST_F(LynxStart, DumpWritesMapAndListThenExits)
{
    // Row 1: a ziza, the hero's cell (state 0), the tank's (occupied).
    EXPECT_EXIT(
        {
            builtlevel level;
            build({rows({"#####", "#c@t#", "#####"}), {}, {{'t', C_Tank + D_N}}}, level);
            mv::initgamestate(level.setup, mv::Ruleset_Lynx);
            mv::doturnat(mv::CMD_NONE, 0);
            mv::doturnat(mv::CMD_DEBUG_2, 1);
        },
        testing::ExitedWithCode(0),
        "^19 19 19 19 19 19 [^\n]*\n19 2D 01 01\\*19 [^\n]*\n(19 [^\n]*\n){30}\n40v0 \\(2 1\\)\n48\\^0 \\(3 1\\)\n"
        "00-0 \\(-1 0\\)\n$");
}

// A list no level can fill by itself: 2046 entries standing on one walled
// cell, so that the terminator sits at index 2047 and the list is full.
TEST_F(LynxStart, FullListWarnsAndTheSourceStillLeaves)
{
    started s;
    testlevel lv{rows({"######", "#@r###", "######", "##b..#", "######"}),
                 rows({"......", "......", "......", "..C...", "......"}),
                 {{'b', C_Ball + D_E}}};
    lv.cloners = {{2, 1, 2, 3}};
    start(lv, s);
    ASSERT_EQ(s.result, 1);
    mv::gamestate* st = mv::getgamestate();
    mv::creature* list = st->creatures;
    for (int i = 2; i < mv::lynx::MAX_CREATURES - 1; ++i) {
        list[i] = mv::creature{};
        list[i].pos = 31 * 32 + 31;
        list[i].id = mv::Lumo_Swimming; // a kind that never moves by itself
        list[i].dir = mv::NORTH;
    }
    list[mv::lynx::MAX_CREATURES - 1] = mv::creature{};
    list[mv::lynx::MAX_CREATURES - 1].pos = -1;
    mv::lynx::priv->lastcreature = &list[mv::lynx::MAX_CREATURES - 2];

    testing::internal::CaptureStderr();
    for (int t = 0; t <= 3; ++t)
        mv::doturnat(t == 0 ? int(mv::EAST) : int(mv::CMD_NONE), t);
    std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("] Ran out of room in the creatures array!\n"), std::string::npos) << errors;
    EXPECT_EQ(list[1].pos, 3 * 32 + 3) << "the ball left the machine";
    EXPECT_EQ(list[1].moving, 6);
    EXPECT_TRUE(st->soundeffects & (1u << mv::SND_SWITCH));
    EXPECT_EQ(mv::lynx::priv->lastcreature, &list[mv::lynx::MAX_CREATURES - 2]) << "the list did not grow";
    EXPECT_EQ(list[mv::lynx::MAX_CREATURES - 1].id, 0);
}

} // namespace

namespace {

// The diagnostics read the map four cells at a time; a bad cell anywhere
// in a group, the last cell of the map included, must still be reported.
TEST_F(LynxStart, DiagnosticsReportBadFloorsAndCreaturesAndChangeNothing)
{
    started s;
    start({rows({"####", "#@.#", "####"})}, s);
    ASSERT_EQ(s.result, 1);
    mv::gamestate* st = mv::getgamestate();
    st->map[5].top.state |= 0x80;
    st->map[1023].top.id = 0x45;
    st->map[34].top.id = 0x7E;
    st->creatures[0].moving = 9;
    testing::internal::CaptureStderr();
    mv::doturnat(mv::CMD_NONE, 0);
    std::string errors = testing::internal::GetCapturedStderr();
    const char* expected[] = {
        "] 0: Undefined floor state 80 at (5 0)\n",
        "] 0: Undefined floor 126 at (2 1)\n",
        "] 0: Undefined floor 69 at (31 31)\n",
        "] 0: Creature 0:64 has a moving time of 9\n",
    };
    size_t at = 0;
    for (const char* w : expected) {
        size_t found = errors.find(w, at);
        ASSERT_NE(found, std::string::npos) << "missing: " << w << "\nin: " << errors;
        at = found;
    }
    EXPECT_EQ(st->map[5].top.state, 0x80) << "reported, not repaired";

    // Later ticks report what is still bad, and only that.
    st->map[34].top.id = mv::Empty;
    testing::internal::CaptureStderr();
    mv::doturnat(mv::CMD_NONE, 1);
    errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("] 1: Undefined floor state 80 at (5 0)\n"), std::string::npos) << errors;
    EXPECT_NE(errors.find("] 1: Undefined floor 69 at (31 31)\n"), std::string::npos) << errors;
    EXPECT_EQ(errors.find("(2 1)"), std::string::npos) << errors;
}

} // namespace

namespace {

// Four tanks facing walls stand still; entries 1 to 4 in reading order.
const testlevel fourtanks{rows({"#######", "#@tttt#", "#######"}), {}, {{'t', C_Tank + D_N}}};

// Ending an animation at a cell ends the first live one there in list
// order, however the animations came and went.
TEST_F(LynxStart, EndingAnAnimationTakesTheFirstLiveOneInListOrder)
{
    started s;
    start(fourtanks, s);
    ASSERT_EQ(s.result, 1);
    mv::creature* list = mv::getgamestate()->creatures;
    mv::doturnat(mv::CMD_NONE, 0);
    int cell = list[1].pos;
    list[3].pos = int16_t(cell);
    mv::lynx::removecreature(&list[3], mv::Explosion);
    mv::lynx::removecreature(&list[1], mv::Explosion);
    ASSERT_EQ(mv::lynx::stopanimationat(cell), 1);
    EXPECT_TRUE(list[1].hidden) << "the lower entry goes first";
    EXPECT_FALSE(list[3].hidden);
    ASSERT_EQ(mv::lynx::stopanimationat(cell), 1);
    EXPECT_TRUE(list[3].hidden);
    EXPECT_EQ(mv::lynx::stopanimationat(cell), 0);

    // One that ran out by itself is gone too: the next one at its cell ends.
    cell = list[2].pos;
    mv::lynx::removecreature(&list[2], mv::Explosion);
    for (int t = 1; t <= 12; ++t)
        mv::doturnat(mv::CMD_NONE, t);
    ASSERT_TRUE(list[2].hidden);
    list[4].pos = int16_t(cell);
    mv::lynx::removecreature(&list[4], mv::Explosion);
    ASSERT_EQ(mv::lynx::stopanimationat(cell), 1);
    EXPECT_TRUE(list[4].hidden);
}

// An animation put into the list before the first tick counts as one from
// then on: it is the first in list order at its cell, so it ends first.
TEST_F(LynxStart, AnimationWrittenBeforeTheFirstTickEndsFirst)
{
    for (int k = 1; k <= 3; ++k) {
        started s;
        start(fourtanks, s);
        ASSERT_EQ(s.result, 1);
        mv::creature* list = mv::getgamestate()->creatures;
        int cell = list[4].pos;
        list[k].pos = int16_t(cell);
        list[k].id = mv::Explosion;
        list[k].frame = 11;
        mv::doturnat(mv::CMD_NONE, 0);
        mv::lynx::removecreature(&list[4], mv::Explosion);
        ASSERT_EQ(mv::lynx::stopanimationat(cell), 1);
        EXPECT_TRUE(list[k].hidden) << k;
        EXPECT_FALSE(list[4].hidden) << k;
        mv::endgamestate();
    }
}

// The creature on a cell is the first live one there in list order,
// wherever it sits among groups of entries standing elsewhere; a hidden
// entry, an animation and the hero (when left out) do not count.
TEST_F(LynxStart, LookupFindsTheFirstLiveCreatureOnTheCell)
{
    started s;
    start(fourtanks, s);
    ASSERT_EQ(s.result, 1);
    mv::creature* list = mv::getgamestate()->creatures;
    const int cell = 20 * 32 + 20, elsewhere = 21 * 32 + 21;
    for (int size = 1; size <= 11; ++size) {
        for (int at = 0; at < size; ++at) {
            for (int decoy = -1; decoy < at; ++decoy) {
                for (int i = 0; i <= size; ++i) {
                    list[i] = mv::creature{};
                    list[i].id = i == 0 ? mv::Lumo : mv::Tank;
                    list[i].dir = mv::NORTH;
                    list[i].pos = int16_t(i == at || i == decoy || i == size - 1 ? cell : elsewhere);
                    if (i == decoy) {
                        list[i].hidden = uint8_t(i % 2);
                        list[i].id = uint8_t(i % 2 ? mv::Tank : mv::Explosion);
                    }
                }
                list[size] = mv::creature{};
                list[size].pos = -1;
                mv::lynx::priv->lastcreature = &list[size - 1];
                mv::creature* nohero = at > 0 ? &list[at] : size > 1 ? &list[size - 1] : nullptr;
                EXPECT_EQ(mv::lynx::lookupcreature(cell, true), &list[at]) << size << at << decoy;
                EXPECT_EQ(mv::lynx::lookupcreature(cell, false), nohero) << size << at << decoy;
                EXPECT_EQ(mv::lynx::lookupcreature(cell + 1, true), nullptr) << size << at;
            }
        }
    }
}

// A clone takes the lowest hidden entry, even one hidden after an earlier
// clone found none and went to the end of the list.
TEST_F(LynxStart, CloneTakesAnEntryHiddenSinceTheLastClone)
{
    started s;
    testlevel lv{rows({"######", "#.@r##", "######", "##b..#", "######"}),
                 rows({"......", "......", "......", "..C...", "......"}),
                 {{'b', C_Ball + D_E}}};
    lv.cloners = {{3, 1, 2, 3}};
    start(lv, s);
    ASSERT_EQ(s.result, 1);
    mv::creature* list = mv::getgamestate()->creatures;
    int t = 0;
    auto play = [&](int cmd, int ticks) {
        for (int i = 0; i < ticks; ++i)
            mv::doturnat(i == 0 ? cmd : int(mv::CMD_NONE), t++);
    };
    play(mv::EAST, 6);
    ASSERT_EQ(mv::lynx::priv->lastcreature, &list[2]) << "the first clone went to the end";
    mv::lynx::removecreature(&list[1], mv::Explosion);
    play(mv::CMD_NONE, 14);
    ASSERT_TRUE(list[1].hidden);
    play(mv::WEST, 6);
    play(mv::EAST, 6);
    EXPECT_EQ(mv::lynx::priv->lastcreature, &list[2]) << "the list grew";
    EXPECT_FALSE(list[1].hidden);
    EXPECT_EQ(list[1].id, mv::Ball);
}

} // namespace

namespace {

TEST(LynxInternal, PossessionOfAFloorWithoutCountIsFatal)
{
    EXPECT_EXIT(
        {
            builtlevel level;
            build({rows({"####", "#@.#", "####"})}, level);
            mv::initgamestate(level.setup, mv::Ruleset_Lynx);
            mv::lynx::possessionof(mv::Empty);
        },
        testing::ExitedWithCode(1),
        "warning: \\[lxlogic:[0-9]+\\] Invalid object 1 handed to possession\\(\\)\n\n"
        "FATAL: \\[lxlogic:[0-9]+\\] internal error: failed sanity check "
        "\\(!\"possession\\(\\) called with an invalid object\"\\)\nPlease report this error to ");
}

} // namespace
