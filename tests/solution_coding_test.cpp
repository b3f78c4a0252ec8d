/*
 * Checks that move lists survive being packed into solution records, and that the packing gives
 * exact bytes. The helpers pair a level setup, which owns the packed record, with an expanded
 * solution, which owns the move list; contractsolution writes from the second to the first and
 * expandsolution goes back. Moves are pairs of a tick and a code, and the coder works on deltas,
 * the ticks skipped between a move and the one before. The tests go from fixed bytes to the
 * header, the empty list, random round trips and records cut short.
 */
#include "solution.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
using Moves = std::vector<std::pair<int, int>>; // (tick, code)

// Owns the record through setup.solutiondata, which contractsolution sets; free in the destructor
// also accepts the null of a level that was never given one.
struct Level {
    mv::leveltext text{};
    mv::levelsetup setup{};
    Level(int number, const char* password, int besttime)
    {
        std::snprintf(text.password, sizeof text.password, "%s", password);
        setup.number = number;
        setup.besttime = besttime;
        setup.text = &text;
    }
    Level(const Level&) = delete; // the level points at its own text
    ~Level() { std::free(setup.solutiondata); }
    Bytes record() const
    {
        return Bytes(setup.solutiondata, setup.solutiondata + setup.solutionsize);
    }
};

struct Solution {
    mv::expandedsolution info{};
    explicit Solution(const Moves& moves, uint32_t seed = 0, uint8_t slide = mv::NORTH,
                      int8_t stepping = 0)
    {
        // The list has to be initialised before the first move is added, and the destructor gives
        // its storage back.
        mv::initmovelist(&info.moves);
        for (auto [tick, code] : moves)
            mv::addtomovelist(&info.moves, mv::makemove(tick, code));
        info.rndseed = seed;
        info.rndslidedir = slide;
        info.stepping = stepping;
    }
    Solution() { mv::initmovelist(&info.moves); }
    ~Solution() { mv::destroymovelist(&info.moves); }
    Moves moves() const
    {
        Moves out;
        for (int i = 0; i < info.moves.count; ++i)
            out.emplace_back(mv::movetick(info.moves.list[i]), mv::movedir(info.moves.list[i]));
        return out;
    }
};

// The coded moves of a record, without its 16-byte header.
Bytes codedmoves(const Moves& moves)
{
    Level level(1, "ABCD", 100);
    Solution solution(moves);
    EXPECT_EQ(mv::contractsolution(&solution.info, &level.setup), 1);
    Bytes record = level.record();
    EXPECT_GE(record.size(), 16u);
    return Bytes(record.begin() + 16, record.end());
}

constexpr int NW = mv::NORTH | mv::WEST;

} // namespace

// A delta is the tick less the previous tick less 1, with -1 standing before the first move: N@3,
// W@7 and S@11 each have delta 3, and S@3000 after S@0 has 2999. Three orthogonal moves of delta 3
// share one byte in form A. Form B holds deltas to 7, C to 2047, D the longer ones of orthogonal
// moves, and E takes the rest, adding a delta byte as the delta passes 3, 1023 and 262143.
TEST(MoveCoding, FormsAsExactBytes)
{
    using namespace mv;
    struct Case {
        const char* name;
        Moves moves;
        Bytes expected;
    } cases[] = {
        {"form A: N@3 W@7 S@11", {{3, NORTH}, {7, WEST}, {11, SOUTH}}, {0x90}},
        {"form B: first move E@5", {{5, EAST}}, {0xAD}},
        {"form B diagonal NE@1", {{1, NORTH | EAST}}, {0x39}},
        {"no form A for two moves", {{3, NORTH}, {7, WEST}}, {0x61, 0x65}},
        {"no form A when the first delta is not 3",
         {{4, NORTH}, {8, WEST}, {12, SOUTH}},
         {0x81, 0x65, 0x69}},
        {"no form A through a diagonal", {{3, NORTH}, {7, NW}, {11, SOUTH}}, {0x61, 0x71, 0x69}},
        {"form A then B", {{3, EAST}, {7, EAST}, {11, EAST}, {12, NORTH}}, {0xFC, 0x01}},
        {"no form A when the last delta is not 3",
         {{3, NORTH}, {7, WEST}, {12, SOUTH}},
         {0x61, 0x65, 0x89}},
        {"form B at delta 7", {{7, EAST}}, {0xED}},
        {"form C at delta 8", {{8, EAST}}, {0x0E, 0x01}},
        {"form C diagonal at delta 2047", {{2047, NW}}, {0xF2, 0xFF}},
        {"form E diagonal at delta 2048", {{2048, NW}}, {0x7B, 0x00, 0x00, 0x02}},
        {"form C: E@100", {{100, EAST}}, {0x8E, 0x0C}},
        {"form C at delta 2047", {{2047, WEST}}, {0xE6, 0xFF}},
        {"form D at delta 2048", {{2048, WEST}}, {0x07, 0x00, 0x01, 0x00}},
        {"form D: S@3000 after S@0", {{0, SOUTH}, {3000, SOUTH}}, {0x09, 0xEB, 0x76, 0x01, 0x00}},
        {"form E, two delta bytes: NW@3000 after S@0",
         {{0, SOUTH}, {3000, NW}},
         {0x09, 0x7B, 0xC0, 0xED, 0x02}},
        {"form E: code 16, delta 2", {{2, 16}}, {0x13, 0x82}},
        {"form E, delta 3 needs no delta byte", {{3, 16}}, {0x13, 0xC2}},
        {"form E, delta 4 needs one", {{4, 16}}, {0x17, 0x02, 0x01}},
        {"form E, one delta byte: code 196 delta 500", {{500, 196}}, {0x97, 0x18, 0x7D}},
        {"form E, delta 1023 needs one", {{1023, 16}}, {0x17, 0xC2, 0xFF}},
        {"form E, delta 1024 needs two", {{1024, 16}}, {0x1B, 0x02, 0x00, 0x01}},
        {"form E, delta 262143 needs two", {{262143, 16}}, {0x1B, 0xC2, 0xFF, 0xFF}},
        {"form E, delta 262144 needs three", {{262144, 16}}, {0x1F, 0x02, 0x00, 0x00, 0x01}},
        {"form E, the largest code", {{0, 511}}, {0xF3, 0x3F}},
        {"form E, three delta bytes: code 20 delta 300000",
         {{300000, 20}},
         {0x9F, 0x02, 0xF8, 0x24, 0x01}},
        {"form E for a code below 16 that is no direction", {{0, 5}}, {0xB3, 0x00}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(codedmoves(c.moves), c.expected) << c.name;
}

TEST(MoveCoding, RecordHeader)
{
    Level level(3, "WXYZ", 400);
    Solution solution({{5, mv::EAST}}, 0x12345678, mv::EAST, 5);
    solution.info.flags = 0;
    ASSERT_EQ(mv::contractsolution(&solution.info, &level.setup), 1);
    // Numbers are stored with the low byte first: the time 400 is 0x190 and appears as 90 01 00
    // 00. The last byte is E@5 in form B, right after the 16 header bytes.
    Bytes expected = {0x03, 0x00, 'W',  'X',  'Y',  'Z',  0x00, 0x2B, 0x78,
                      0x56, 0x34, 0x12, 0x90, 0x01, 0x00, 0x00, 0xAD};
    EXPECT_EQ(level.record(), expected);

    Solution back;
    ASSERT_EQ(mv::expandsolution(&back.info, &level.setup), 1);
    EXPECT_EQ(back.info.rndseed, 0x12345678u);
    EXPECT_EQ(back.info.rndslidedir, mv::EAST);
    EXPECT_EQ(back.info.stepping, 5);
    EXPECT_EQ(back.info.flags, 0);
    EXPECT_EQ(back.moves(), (Moves{{5, mv::EAST}}));
}

TEST(MoveCoding, EmptyMoveListLeavesNoRecord)
{
    Level level(1, "ABCD", 10);
    // A real record comes first, so that contracting the empty list has something to remove. That
    // still returns 1: having no moves is a success that leaves no data.
    Solution first({{5, mv::EAST}});
    ASSERT_EQ(mv::contractsolution(&first.info, &level.setup), 1);
    ASSERT_GT(level.setup.solutionsize, 0);
    Solution empty;
    EXPECT_EQ(mv::contractsolution(&empty.info, &level.setup), 1);
    EXPECT_EQ(level.setup.solutionsize, 0);
    EXPECT_EQ(level.setup.solutiondata, nullptr);
}

// Random move lists over every code and a spread of deltas that reaches
// each form: decoding gives the same list back, and coding it again gives
// the same bytes.
TEST(MoveCoding, EncodeDecodeEncodeIsAFixedPoint)
{
    // The fixed seed makes a failing round come back on the next run.
    std::mt19937 rng(20261221);
    const int orthogonal[4] = {mv::NORTH, mv::WEST, mv::SOUTH, mv::EAST};
    const int direction[8] = {1, 2, 4, 8, 3, 6, 9, 12};
    for (int round = 0; round < 300; ++round) {
        Moves moves;
        int tick = -1;
        int n = 1 + int(rng() % 60);
        for (int i = 0; i < n; ++i) {
            // Four in ten deltas are set to 3, to give the runs that form A needs; the others stay
            // below 8, 3000 or 300000, which brings in the longer forms.
            uint32_t kind = rng() % 10;
            int delta = kind < 4   ? 3
                        : kind < 7 ? int(rng() % 8)
                        : kind < 8 ? int(rng() % 3000)
                                   : int(rng() % 300000);
            // Ends the list early rather than let a tick outgrow the bits a move has for it.
            if (tick + 1 + delta > int(mv::MOVE_TICKMASK))
                break;
            tick += 1 + delta;
            uint32_t which = rng() % 10;
            int code = which < 5   ? orthogonal[rng() % 4]
                       : which < 8 ? direction[rng() % 8]
                                   : int(rng() % 512);
            moves.emplace_back(tick, code);
        }
        Level level(int(rng() % 1000), "PASS", int(rng() % 100000));
        Solution solution(moves, uint32_t(rng()), uint8_t(direction[rng() % 8]),
                          int8_t(rng() % 8));
        ASSERT_EQ(mv::contractsolution(&solution.info, &level.setup), 1);
        Bytes first = level.record();

        Solution back;
        ASSERT_EQ(mv::expandsolution(&back.info, &level.setup), 1);
        ASSERT_EQ(back.moves(), moves) << "round " << round;
        EXPECT_EQ(back.info.rndseed, solution.info.rndseed);
        EXPECT_EQ(back.info.rndslidedir, solution.info.rndslidedir);
        EXPECT_EQ(back.info.stepping, solution.info.stepping);

        // Contracting into the same level keeps number, password and time, so the whole record can
        // be compared, header included.
        ASSERT_EQ(mv::contractsolution(&back.info, &level.setup), 1);
        EXPECT_EQ(level.record(), first) << "round " << round;
    }
}

TEST(MoveCoding, DecoderRefusesCutMovesAndKeepsThoseBefore)
{
    Level level(1, "ABCD", 10);
    Solution solution({{5, mv::EAST}, {3000, mv::SOUTH}});
    ASSERT_EQ(mv::contractsolution(&solution.info, &level.setup), 1);
    // E@5 takes 1 byte and S@3000, with delta 2994, takes 4 in form D. Sizes 20 to 18 therefore
    // cut the second move and leave the first whole; 17 would end exactly between the two moves.
    ASSERT_EQ(level.setup.solutionsize, 16 + 1 + 4);
    for (int size : {20, 19, 18}) {
        level.setup.solutionsize = size;
        Solution back;
        EXPECT_EQ(mv::expandsolution(&back.info, &level.setup), 0) << size;
        EXPECT_EQ(back.moves(), (Moves{{5, mv::EAST}})) << size;
    }
    // 16 is a header with no move behind it, and 6 and 0 are less than a header; all three are
    // refused with nothing decoded.
    for (int size : {16, 6, 0}) {
        level.setup.solutionsize = size;
        Solution back;
        EXPECT_EQ(mv::expandsolution(&back.info, &level.setup), 0) << size;
        EXPECT_EQ(back.info.moves.count, 0) << size;
    }
}
