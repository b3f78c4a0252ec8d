// MS ruleset internals that no replay can reach directly: the record pool,
// block lookup and the floor under things.
#include "levelset_text.h"
#include "mslogic.h"
#include "play.h"
#include "replay_support.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// Starts level 1 of source under MS and keeps its record alive.
struct startedlevel {
    std::vector<uint8_t> record;
    mv::levelsetup level{};
    explicit startedlevel(const std::string& source)
    {
        std::vector<uint8_t> data;
        std::string error;
        EXPECT_TRUE(mv::compilelevelset("ruleset ms\nlevel 1\n" + source, "fixture", data, error))
            << error;
        record = levelrecords(data).at(0);
        level.number = 1;
        level.besttime = INT_MAX;
        level.levelsize = int(record.size());
        level.leveldata = record.data();
        EXPECT_EQ(mv::initgamestate(&level, mv::Ruleset_MS), 1);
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
    EXPECT_EQ(mv::ms::slipcount, 2);
    a->state &= ~mv::ms::CS_SLIPPING;
    mv::ms::updatesliplist();
    ASSERT_EQ(mv::ms::slipcount, 1);
    EXPECT_EQ(mv::ms::slips[0].cr, b);
    EXPECT_EQ(mv::ms::getslipdir(b), mv::WEST);
    EXPECT_EQ(mv::ms::getslipdir(a), mv::NIL);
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
