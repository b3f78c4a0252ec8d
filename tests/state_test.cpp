/*
 * Checks the direction arithmetic, identifier ranges, packed move values, field types, growing
 * move list and inventory lookup that state.h declares. The direction, range and move tests
 * compare results with literal numbers, so a renumbered constant fails here even when the helpers
 * still agree with each other. The list test walks one list through growth, emptying, destruction
 * and reuse, and its steps depend on that order. The last two tests cover possession() for
 * identifiers that have a counter and for identifiers that end the program.
 */
#include "state.h"

#include <gtest/gtest.h>

#include <memory>
#include <type_traits>

using namespace mv;

TEST(Directions, TurnsAndReverse)
{
    // Directions are bit masks, and a diagonal turns one bit at a time: NORTH | WEST turned left
    // gives WEST | SOUTH. NIL has no bits to turn and stays NIL.
    struct Case {
        int dir, reverse, leftturn, rightturn;
    } cases[] = {
        {NIL, NIL, NIL, NIL},
        {NORTH, SOUTH, WEST, EAST},
        {WEST, EAST, SOUTH, NORTH},
        {SOUTH, NORTH, EAST, WEST},
        {EAST, WEST, NORTH, SOUTH},
        {NORTH | WEST, SOUTH | EAST, WEST | SOUTH, NORTH | EAST},
        {SOUTH | EAST, NORTH | WEST, NORTH | EAST, WEST | SOUTH},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(back(c.dir), c.reverse) << c.dir;
        EXPECT_EQ(left(c.dir), c.leftturn) << c.dir;
        EXPECT_EQ(right(c.dir), c.rightturn) << c.dir;
    }
}

TEST(Directions, IndexDeltaAndCharacters)
{
    // The index is the position of the direction's bit, so the masks 1, 2, 4 and 8 give 0 to 3,
    // running anticlockwise from north.
    const int dirs[4] = {NORTH, WEST, SOUTH, EAST};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(diridx(dirs[i]), i);
        EXPECT_EQ(idxdir(i), dirs[i]);
        // A creature identifier's low bits are the same index.
        EXPECT_EQ(creaturedirid(Tank + i), i);
        EXPECT_EQ(creatureid(Tank + i), Tank);
    }
    // Offsets into a map 32 cells wide, indexed by the mask itself: north (1) is -32 and east (8)
    // is +1. Combined masks such as 3 hold 0, so a diagonal step can't be looked up here.
    const int deltas[9] = {0, -32, -1, 0, 32, 0, 0, 0, 1};
    for (int d = 0; d <= 8; ++d)
        EXPECT_EQ(delta[d], deltas[d]) << d;
    // Two bits are not enough to make a diagonal: the opposite pairs 5 (north and south) and 10
    // (west and east) must be refused.
    for (int d = 0; d <= 15; ++d)
        EXPECT_EQ(isdiagonal(d), d == 3 || d == 6 || d == 9 || d == 12) << d;
    // The escaped question marks keep the compiler from reading a trigraph. The '?' entries fill
    // the masks that are not a single direction.
    EXPECT_STREQ(dirchars, "-^<?v\?\?\?>");
    EXPECT_EQ(dirchars[NORTH], '^');
    EXPECT_EQ(dirchars[WEST], '<');
    EXPECT_EQ(dirchars[SOUTH], 'v');
    EXPECT_EQ(dirchars[EAST], '>');
}

TEST(GameModel, CreatureAndAnimationRanges)
{
    EXPECT_FALSE(iscreature(ImageTile_3D));
    EXPECT_TRUE(iscreature(Lumo));
    EXPECT_TRUE(iscreature(Lumo_Pushing + 3));
    EXPECT_TRUE(iscreature(0x7B));
    EXPECT_FALSE(iscreature(Splash));
    EXPECT_TRUE(isanimation(Splash));
    EXPECT_TRUE(isanimation(Explosion));
    EXPECT_FALSE(isanimation(0x7B));
}

TEST(GameModel, MoveValues)
{
    // Mouse offsets run from -9 to 9 on both axes and are numbered row by row, 19 to a row, from
    // 16: (0, 0) gives 16 + 9 * 19 + 9 = 196. Starting at 16 keeps them apart from the direction
    // masks 0 to 15.
    EXPECT_EQ(relativemove(0, 0), 196);
    EXPECT_EQ(relativemove(MOUSERANGEMIN, MOUSERANGEMIN), 16);
    EXPECT_EQ(relativemove(MOUSERANGEMAX, MOUSERANGEMAX), 376);
    EXPECT_EQ(relativemove(1, 0), 197);
    EXPECT_EQ(relativemove(0, 1), 215);
    EXPECT_EQ(absolutemove(1023), 1535);
    // Tick in bits 0-22, move in bits 23-31.
    uint32_t m = makemove(0x7FFFFF, 376);
    // 376 has its ninth bit set, which lands in bit 31, so the shift must be unsigned here and
    // movedir() must not extend a sign when it unpacks the value.
    EXPECT_EQ(m, (376u << 23) | 0x7FFFFFu);
    EXPECT_EQ(movetick(m), 0x7FFFFF);
    EXPECT_EQ(movedir(m), 376);
    EXPECT_EQ(movedir(makemove(5, EAST)), EAST);
}

TEST(GameModel, FieldWidths)
{
    gamestate s{};
    // The inner parentheses keep the comma between the template arguments from splitting the
    // macro's argument.
    EXPECT_TRUE((std::is_same_v<decltype(s.chipsneeded), int16_t>));
    EXPECT_TRUE((std::is_same_v<decltype(s.stepping), int8_t>));
    EXPECT_TRUE((std::is_same_v<decltype(s.initrndslidedir), uint8_t>));
    EXPECT_TRUE((std::is_same_v<decltype(s.soundeffects), uint32_t>));
    EXPECT_TRUE((std::is_same_v<decltype(s.traps[0].from), int16_t>));
    EXPECT_TRUE((std::is_same_v<decltype(creature::moving), int8_t>));
    EXPECT_TRUE((std::is_same_v<decltype(creature::frame), int8_t>));
    EXPECT_TRUE((std::is_same_v<decltype(creature::pos), int16_t>));
    EXPECT_EQ(sizeof s.map, 1024 * 4u);
    EXPECT_EQ(sizeof s.hintmessage, 256u);
    EXPECT_EQ(SND_FIREWALKING, 25);
    // Bits 0 to SND_SPLASH inclusive are set, hence the shift by one more than the last number.
    EXPECT_EQ(SND_ONESHOT_MASK, (1u << (SND_SPLASH + 1)) - 1);
}

TEST(MoveList, GrowsByDoublingAndKeepsEntries)
{
    // Zeroed first because initmovelist() keeps storage that a list already has, so it must not
    // meet stray values.
    movelist list{};
    initmovelist(&list);
    EXPECT_EQ(list.allocated, 16);
    EXPECT_EQ(list.count, 0);
    // Forty entries outgrow 16 and then 32, which forces two enlargements; the ticks read back
    // afterwards show that both carried the old entries over.
    for (int i = 0; i < 40; ++i)
        addtomovelist(&list, makemove(i, NORTH));
    EXPECT_EQ(list.count, 40);
    EXPECT_EQ(list.allocated, 64);
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(movetick(list.list[i]), i);
    // Emptying keeps the storage.
    initmovelist(&list);
    EXPECT_EQ(list.count, 0);
    EXPECT_EQ(list.allocated, 64);
    destroymovelist(&list);
    EXPECT_EQ(list.list, nullptr);
    EXPECT_EQ(list.allocated, 0);
    // A destroyed list can be used again.
    addtomovelist(&list, makemove(1, WEST));
    EXPECT_EQ(list.count, 1);
    EXPECT_EQ(list.allocated, 16);
    destroymovelist(&list);
}

TEST(Possession, SharedCounters)
{
    auto state = std::make_unique<gamestate>();
    // Addresses are compared, not values: the counters are all zero in a fresh state, so equal
    // values would not show which one was returned.
    struct Case {
        int id;
        uint16_t* counter;
    } cases[] = {
        {Key_Red, &state->keys[0]},           {Door_Red, &state->keys[0]},
        {Key_Blue, &state->keys[1]},          {Door_Blue, &state->keys[1]},
        {Key_Yellow, &state->keys[2]},        {Door_Yellow, &state->keys[2]},
        {Key_Green, &state->keys[3]},         {Door_Green, &state->keys[3]},
        {Boots_Ice, &state->boots[0]},        {Ice, &state->boots[0]},
        {IceCorner_NorthWest, &state->boots[0]}, {IceCorner_NorthEast, &state->boots[0]},
        {IceCorner_SouthWest, &state->boots[0]}, {IceCorner_SouthEast, &state->boots[0]},
        {Boots_Force, &state->boots[1]},      {ForceFloor_North, &state->boots[1]},
        {ForceFloor_West, &state->boots[1]},  {ForceFloor_South, &state->boots[1]},
        {ForceFloor_East, &state->boots[1]},  {ForceFloor_Random, &state->boots[1]},
        {Boots_Fire, &state->boots[2]},       {Fire, &state->boots[2]},
        {Boots_Water, &state->boots[3]},      {Water, &state->boots[3]},
    };
    for (const auto& c : cases)
        EXPECT_EQ(possession(state.get(), c.id), c.counter) << c.id;
}

TEST(Possession, OtherObjectIsAnInternalError)
{
    static gamestate state;
    // The call runs in a child process, because it ends the program with status 1. The pattern
    // leaves the reporting line number open.
    EXPECT_EXIT(possession(&state, Empty), testing::ExitedWithCode(1),
                "warning: \\[state:[0-9]+\\] Invalid object 1 handed to possession\\(\\)\n"
                "FATAL: \\[state:[0-9]+\\] internal error: failed sanity check "
                "\\(!\"possession\\(\\) called with an invalid object\"\\)\n");
    // Passing true as the third argument adds an empty line between the warning and the fatal
    // message.
    EXPECT_EXIT(possession(&state, Wall, true), testing::ExitedWithCode(1),
                "Invalid object 25 handed to possession\\(\\)\n\n"
                "FATAL: .*possession\\(\\) called with an invalid object");
}
