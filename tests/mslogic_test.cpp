// MS ruleset internals that no replay can reach directly: the record pool,
// block lookup, the floor under things, button presses and the wiring.
#include "mslogic.h"
#include "play.h"
#include "testlevels.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Starts level 1 of source under MS and keeps its set alive.
struct startedlevel {
    testlevels::textlevel level;
    explicit startedlevel(const std::string& source) : level("ruleset ms\nlevel 1\n" + source)
    {
        EXPECT_EQ(mv::initgamestate(level.setup, mv::Ruleset_MS), 1);
    }
    ~startedlevel() { mv::endgamestate(); }
};

int at(int x, int y) { return y * mv::CXGRID + x; }

TEST(MsPool, ChunksOf255AreReusedAfterReset)
{
    startedlevel s("map\n@\nend\n");
    mv::ms::resetcreaturepool();
    std::vector<mv::creature*> first;
    for (int i = 0; i < 256; ++i)
        first.push_back(mv::ms::allocatecreature());
    for (int i = 1; i < 255; ++i)
        EXPECT_EQ(first[i], first[i - 1] + 1) << i;
    EXPECT_NE(first[255], first[254] + 1); // the 256th comes from a second chunk
    EXPECT_EQ(first[255]->pos, -1);
    EXPECT_EQ(first[255]->id, 0);

    first[0]->id = mv::Tank; // dirty a record: a reused one must come back clean
    mv::ms::resetcreaturepool();
    for (int i = 0; i < 256; ++i) {
        mv::creature* cr = mv::ms::allocatecreature();
        EXPECT_EQ(cr, first[i]) << i; // same chunks, same order
        EXPECT_EQ(cr->id, 0);
        EXPECT_EQ(cr->pos, -1);
    }
}

TEST(MsLookupBlock, MakesOneRecordPerBlockWithTrapAndDirection)
{
    startedlevel s("legend k Block_East\nmap\n@O k O\nend\nlower\n\n\nend\ntraps 5,1->1,0\n");
    // (1,0) is a block; put it in a wired trap: released whatever the button.
    mv::gamestate* st = mv::getgamestate();
    st->map[at(1, 0)].bottom.id = mv::BearTrap;
    mv::creature* b = mv::ms::lookupblock(at(1, 0));
    EXPECT_EQ(b->id, mv::Block);
    EXPECT_EQ(b->dir, mv::NIL);
    EXPECT_EQ(b->pos, at(1, 0));
    EXPECT_TRUE(b->state & mv::ms::CS_RELEASED);
    EXPECT_EQ(mv::ms::lookupblock(at(1, 0)), b); // found again, not made twice

    mv::creature* k = mv::ms::lookupblock(at(3, 0));
    EXPECT_EQ(k->dir, mv::EAST); // a directed block tile gives its direction
    EXPECT_FALSE(k->state & mv::ms::CS_RELEASED);
    // A trap that no wiring names releases nothing.
    st->map[at(5, 0)].bottom.id = mv::BearTrap;
    EXPECT_FALSE(mv::ms::lookupblock(at(5, 0))->state & mv::ms::CS_RELEASED);
    EXPECT_EQ(mv::ms::blockcount, 3);
}

TEST(MsFloorAt, KeysBootsAndCreaturesDoNotHideTheFloor)
{
    startedlevel s("legend t Tank_North\nmap\n@yrt=k\nend\nlower\n =@ y\nend\ncreatures none\n");
    const struct {
        int x;
        int floor;
    } cases[] = {
        {1, mv::Ice},         // a key over ice
        {2, mv::Empty},       // a key over the hero: both layers hide the floor
        {3, mv::Empty},       // a tank over a key
        {4, mv::Ice},         // plain ice
        {5, mv::Empty},       // boots over floor
    };
    for (const auto& c : cases)
        EXPECT_EQ(mv::ms::floorat(at(c.x, 0)), c.floor) << c.x;
}

TEST(MsSlipList, UpdateDropsOnlyStoppedEntries)
{
    startedlevel s("map\n@OO\nend\n");
    mv::creature* a = mv::ms::lookupblock(at(1, 0));
    mv::creature* b = mv::ms::lookupblock(at(2, 0));
    a->state |= mv::ms::CS_SLIPPING;
    b->state |= mv::ms::CS_SLIPPING;
    mv::ms::setslipdir(a, mv::EAST, false);
    mv::ms::setslipdir(b, mv::WEST, false);
    mv::ms::updatesliplist();
    EXPECT_EQ(mv::ms::slipcount(), 2);
    a->state &= ~mv::ms::CS_SLIPPING;
    mv::ms::updatesliplist();
    ASSERT_EQ(mv::ms::slipcount(), 1);
    EXPECT_EQ(mv::ms::slipat(0).cr, b);
    EXPECT_EQ(mv::ms::getslipdir(b), mv::WEST);
    EXPECT_EQ(mv::ms::getslipdir(a), mv::NIL);
}

// The list against a plain vector under the turn's own pattern: walking it
// by index while entries anywhere are removed and others appended, with
// list updates between walks; enough entries that holes pile up.
TEST(MsSlipList, WalkWithRemovalsKeepsOrderAndIndices)
{
    startedlevel s("map\n@\nend\n");
    std::vector<mv::creature*> pool;
    for (int i = 0; i < 300; ++i) {
        mv::creature* cr = mv::ms::allocatecreature();
        cr->id = mv::Walker;
        cr->pos = int16_t(i);
        pool.push_back(cr);
    }
    std::vector<mv::creature*> model;
    uint32_t seed = 12345;
    auto next = [&](uint32_t n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % n;
    };
    auto add = [&](mv::creature* cr) {
        cr->state |= mv::ms::CS_SLIPPING;
        mv::ms::setslipdir(cr, mv::EAST, false);
        if (std::find(model.begin(), model.end(), cr) == model.end())
            model.push_back(cr);
    };
    auto same = [&](const char* when, int round) {
        ASSERT_EQ(mv::ms::slipcount(), int(model.size())) << when << " " << round;
        for (size_t k = 0; k < model.size(); ++k)
            ASSERT_EQ(mv::ms::slipat(int(k)).cr, model[k]) << when << " " << round << " " << k;
    };
    for (int round = 0; round < 40; ++round) {
        for (int k = 0; k < 60; ++k)
            add(pool[next(300)]);
        same("added", round);
        for (size_t i = 0; i < model.size(); ++i) {
            ASSERT_EQ(mv::ms::slipat(int(i)).cr, model[i]) << round << " " << i;
            if (next(3) == 0) { // anywhere, the walked entry included
                size_t victim = next(uint32_t(model.size()));
                mv::ms::endfloormovement(model[victim]);
                model.erase(model.begin() + long(victim));
                if (victim <= i && i > 0)
                    --i;
            }
            if (next(4) == 0)
                add(pool[next(300)]);
        }
        same("walked", round);
        for (mv::creature* cr : model)
            if (next(5) == 0)
                cr->state &= ~mv::ms::CS_SLIPPING;
        std::erase_if(model, [](mv::creature* cr) { return !(cr->state & mv::ms::CS_SLIPPING); });
        mv::ms::updatesliplist();
        same("updated", round);
        for (size_t k = 0; k < model.size(); ++k)
            ASSERT_EQ(mv::ms::slipindex(model[k]), int(k));
    }
}

TEST(MsEnding, DeathWinsOverCompletion)
{
    startedlevel s("map\n@\nend\n");
    mv::ms::priv().lumostatus = mv::LUMO_BURNED;
    mv::ms::priv().completed = 1;
    mv::getgamestate()->soundeffects = 0;
    EXPECT_EQ(mv::ms::checkforending(), -1);
    EXPECT_EQ(mv::getgamestate()->soundeffects, 1u << mv::SND_LUMODEATH);
}

} // namespace

namespace {

// Plays ticks 0..last of a started level with the given commands.
int playto(int last, std::initializer_list<std::pair<int, int>> commands = {})
{
    int r = 0;
    for (int t = 0; t <= last && !r; ++t) {
        int cmd = mv::CMD_NONE;
        for (auto [tick, move] : commands)
            if (tick == t)
                cmd = move;
        r = mv::doturnat(cmd, t);
    }
    return r;
}

// A teleported hero whose exit teleport gets covered by a block while the
// search tests it lands on the block: the block becomes a mutant drawn as
// the hero. Here the push out of the exit teleport fires a clone machine
// whose block drops onto that teleport and cannot leave it again.
TEST(MsTeleport, HeroLandingOnABlockMakesAMutant)
{
    startedlevel s("legend k Block_South\nmap\n#####\n###k##\n###TO+#\n#@T####\n#######\nend\n"
                   "lower\n\n   &\nend\nclones 5,2->3,1\n");
    EXPECT_EQ(playto(0, {{0, mv::EAST}}), 0);
    const int p = at(3, 2);
    mv::gamestate* st = mv::getgamestate();
    mv::creature* h = mv::ms::hero();
    EXPECT_EQ(h->pos, p);
    EXPECT_EQ(h->dir, mv::NORTH);
    EXPECT_EQ(st->map[p].top.id, mv::Lumo);    // the hero, facing north
    EXPECT_EQ(st->map[p].bottom.id, mv::Lumo); // the mutant, drawn as the hero
    mv::creature* b = mv::ms::lookupblock(p);
    EXPECT_TRUE(b->state & mv::ms::CS_MUTANT);
    EXPECT_EQ(st->map[at(5, 2)].top.id, mv::Block_Static); // the pushed block on the button
    EXPECT_TRUE(st->soundeffects & (1u << mv::SND_TELEPORT));
}

// A clone machine makes one clone and waits until it has left; a monster
// other than the pattern in front of it refuses the clone.
TEST(MsCloneMachine, WaitsForTheCloneToLeaveAndRefusesABlockedOne)
{
    startedlevel s("legend t Tank_East\nlegend g Glider_North\nmap\n@t \n g\n+\nend\n"
                   "lower\n &\n &\nend\nclones 0,2->1,0 0,2->1,1\ncreatures none\n");
    mv::gamestate* st = mv::getgamestate();
    EXPECT_EQ(mv::ms::creaturecount, 1); // the hero; patterns on machines get no record
    mv::ms::activatecloner(at(0, 2));
    ASSERT_EQ(mv::ms::creaturecount, 2);
    mv::creature* clone = mv::ms::creatures[1];
    EXPECT_EQ(clone->id, mv::Tank);
    EXPECT_EQ(clone->dir, mv::EAST);
    EXPECT_EQ(clone->pos, at(1, 0));
    EXPECT_TRUE(clone->state & mv::ms::CS_CLONING);
    EXPECT_TRUE(st->map[at(1, 0)].bottom.state & mv::ms::TS_CLONEWAITING);
    mv::ms::activatecloner(at(0, 2));
    EXPECT_EQ(mv::ms::creaturecount, 2); // still waiting
    EXPECT_EQ(mv::ms::advancecreature(clone, mv::EAST), 1);
    EXPECT_EQ(st->map[at(1, 0)].top.id, mv::Tank + 3); // the pattern stays
    EXPECT_FALSE(st->map[at(1, 0)].bottom.state & mv::ms::TS_CLONEWAITING);
    // The new clone in front of the machine is the same kind and direction:
    // it counts as free, so the machine clones again.
    mv::ms::activatecloner(at(0, 2));
    EXPECT_EQ(mv::ms::creaturecount, 3);

    // With the first wiring disabled the button fires the glider's machine,
    // whose way north is blocked by the tank pattern, another creature: the
    // clone is refused.
    st->cloners[0].from = -1;
    mv::ms::activatecloner(at(0, 2));
    EXPECT_EQ(mv::ms::creaturecount, 3);
    EXPECT_FALSE(st->map[at(1, 1)].bottom.state & mv::ms::TS_CLONEWAITING);
}

// Each button acts once on what it is wired to, whether the hero steps onto
// it or pushes a block onto it (that press waits for his step, then acts);
// all but the green one sound the switch.
struct buttoncase {
    const char* name;
    const char* legends;
    char button;        // the button's map symbol, at (2, 0)
    const char* target; // row 2 of the map, what the button is wired to
    const char* rest;   // the lower layer and the wiring
    bool sounds;
    bool (*acted)(mv::gamestate* st);
};

mv::creature* firstmonster() { return mv::ms::creatures[1]; }

const buttoncase buttoncases[] = {
    {"BlueTurnsTanks", "legend u BlueButton\nlegend t Tank_East\n", 'u', "t", "", true,
     [](mv::gamestate*) { return firstmonster()->dir == mv::WEST; }},
    {"GreenTogglesWalls", "legend n GreenButton\nlegend C ToggleWall_Closed\n", 'n', "C", "",
     false, [](mv::gamestate* st) { return st->map[at(0, 2)].top.id == mv::ToggleWall_Open; }},
    {"RedClones", "legend t Tank_East\n", '+', "t", "lower\n\n\n&\nend\nclones 2,0->0,2\n", true,
     [](mv::gamestate*) { return mv::ms::creaturecount == 2; }},
    {"BrownOpensTraps", "legend t Tank_East\n", '-', "t", "lower\n\n\nx\nend\ntraps 2,0->0,2\n",
     true, [](mv::gamestate*) { return bool(firstmonster()->state & mv::ms::CS_RELEASED); }},
};

TEST(MsButtons, EachActsWithItsSoundWhenSteppedOnOrPushedOnto)
{
    for (const buttoncase& c : buttoncases) {
        for (const char* herorow : {" @", "@O"}) {
            SCOPED_TRACE(std::string(c.name) + " with \"" + herorow + "\"");
            startedlevel s(std::string(c.legends) + "map\n" + herorow + c.button + "\n\n" +
                           c.target + "\nend\n" + c.rest);
            mv::gamestate* st = mv::getgamestate();
            ASSERT_FALSE(c.acted(st));
            st->soundeffects = 0;
            EXPECT_EQ(mv::ms::advancecreature(mv::ms::hero(), mv::EAST), 1);
            EXPECT_TRUE(c.acted(st));
            EXPECT_EQ(bool(st->soundeffects & (1u << mv::SND_SWITCH)), c.sounds);
            EXPECT_FALSE(st->map[at(2, 0)].bottom.state & mv::ms::TS_BUTTONPENDING);
            EXPECT_FALSE(mv::ms::buttonspending);
        }
    }
}

// A press left pending on a tile that is no button only warns.
TEST(MsButtons, PendingPressOnANonButtonWarns)
{
    startedlevel s("map\n@\nend\n");
    mv::gamestate* st = mv::getgamestate();
    st->map[at(5, 5)].top.state |= mv::ms::TS_BUTTONPENDING;
    mv::ms::buttonspending = true;
    testing::internal::CaptureStderr();
    EXPECT_EQ(mv::ms::advancecreature(mv::ms::hero(), mv::EAST), 1);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("Fooey! Tile 01 is not a button!"), std::string::npos) << err;
    EXPECT_FALSE(st->map[at(5, 5)].top.state & mv::ms::TS_BUTTONPENDING);
}

// A button acts through the first wire that leads from it, even a cut one.
TEST(MsWiring, OnlyTheFirstWireFromAButtonActs)
{
    startedlevel s("legend t Tank_East\nmap\n-\nt t\nend\nlower\n\nx x\nend\n"
                   "traps 0,0->0,1 0,0->2,1\n");
    mv::gamestate* st = mv::getgamestate();
    ASSERT_EQ(mv::ms::creaturecount, 3);
    mv::creature* first = mv::ms::creatures[1];
    mv::creature* second = mv::ms::creatures[2];
    ASSERT_EQ(first->pos, at(0, 1));
    mv::ms::springtrap(at(0, 0));
    EXPECT_TRUE(first->state & mv::ms::CS_RELEASED);
    EXPECT_FALSE(second->state & mv::ms::CS_RELEASED);

    first->state &= ~mv::ms::CS_RELEASED;
    st->traps[0].to = -1;
    mv::ms::springtrap(at(0, 0));
    EXPECT_FALSE(first->state & mv::ms::CS_RELEASED);
    EXPECT_FALSE(second->state & mv::ms::CS_RELEASED);
}

TEST(MsWalls, BumpingMakesAppearingAndRealBlueWallsSolid)
{
    startedlevel s("legend a AppearingWall\nlegend b BlueWall_Real\nmap\n a\n@b\nend\n");
    mv::gamestate* st = mv::getgamestate();
    EXPECT_EQ(playto(0, {{0, mv::EAST}}), 0);
    EXPECT_EQ(st->map[at(1, 1)].top.id, mv::Wall);
    EXPECT_EQ(mv::ms::hero()->pos, at(0, 1)); // the bump was refused
    mv::ms::hero()->pos = at(0, 0);
    EXPECT_EQ(st->map[at(1, 0)].top.id, mv::AppearingWall); // not bumped yet
    EXPECT_EQ(mv::ms::canmakemove(mv::ms::hero(), mv::EAST, mv::ms::CAN_KEEPWALLS), 0);
    EXPECT_EQ(st->map[at(1, 0)].top.id, mv::AppearingWall); // the teleport search keeps it
    EXPECT_EQ(mv::ms::canmakemove(mv::ms::hero(), mv::EAST, 0), 0);
    EXPECT_EQ(st->map[at(1, 0)].top.id, mv::Wall);
}

// The last 15 seconds tick on every whole second; the run is lost at the limit.
TEST(MsTime, TickSoundsInTheLastFifteenSeconds)
{
    startedlevel s("time 10\nmap\n@\nend\n");
    std::vector<int> ticks;
    int r = 0, t = 0;
    for (; !r; ++t) {
        r = mv::doturnat(mv::CMD_NONE, t);
        if (mv::getgamestate()->soundeffects & (1u << mv::SND_TICK))
            ticks.push_back(t);
    }
    std::vector<int> expected;
    for (int k = 0; k < 200; k += 20)
        expected.push_back(k);
    EXPECT_EQ(ticks, expected);
    EXPECT_EQ(r, -1);
    EXPECT_EQ(t - 1, 200);
    EXPECT_TRUE(mv::getgamestate()->soundeffects & (1u << mv::SND_LUMODEATHBYTIME));
}

TEST(MsCommands, CheatsMarkTheRunAndTheMarkCommandWarns)
{
    startedlevel s("map\n@R E\nend\n");
    testing::internal::CaptureStderr();
    EXPECT_EQ(playto(9, {{0, mv::CMD_DEBUG_1}, {1, mv::CMD_CHEAT_KEY_RED}, {4, mv::EAST},
                         {8, mv::EAST}}),
              0);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("] Mark "), std::string::npos) << err;
    EXPECT_NE(err.find(" (0).\n"), std::string::npos) << err;
    mv::gamestate* st = mv::getgamestate();
    EXPECT_TRUE(st->runflags & mv::SF_CHEATED);
    EXPECT_EQ(st->keys[0], 0); // the cheated key opened the red door
    EXPECT_EQ(mv::ms::hero()->pos, at(2, 0));
}

} // namespace

namespace {

// A tank turned by a blue button is drawn a quarter turn on until the next
// 4-tick period starts; then it shows its real direction, even while ice
// carries it and it chooses no move of its own.
TEST(MsTanks, TurnedSlidingTankShowsItsDirectionFromThePeriodOn)
{
    startedlevel s("legend b BlueButton\nlegend t Tank_East\nmap\n@b\nt=========\nend\n");
    mv::gamestate* st = mv::getgamestate();
    ASSERT_EQ(mv::ms::creaturecount, 2);
    mv::creature* tank = mv::ms::creatures[1];
    // Tick 4 the tank steps onto the ice and the hero onto the button; by
    // tick 6 the ice has given the tank back its eastward direction.
    EXPECT_EQ(playto(6, {{4, mv::EAST}}), 0);
    EXPECT_TRUE(tank->state & mv::ms::CS_SLIPPING);
    EXPECT_TRUE(tank->state & mv::ms::CS_TURNING);
    EXPECT_EQ(tank->dir, mv::EAST);
    EXPECT_EQ(st->map[tank->pos].top.id, mv::Tank + mv::diridx(mv::SOUTH));
    EXPECT_EQ(mv::doturnat(mv::CMD_NONE, 7), 0);
    EXPECT_EQ(mv::doturnat(mv::CMD_NONE, 8), 0);
    EXPECT_TRUE(tank->state & mv::ms::CS_SLIPPING);
    EXPECT_FALSE(tank->state & (mv::ms::CS_TURNING | mv::ms::CS_HASMOVED));
    EXPECT_EQ(st->map[tank->pos].top.id, mv::Tank + mv::diridx(mv::EAST));
}

} // namespace
