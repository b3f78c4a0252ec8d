/*
 * Pins the random number generator to exact values: the step from one value to the next, the draws
 * made through a prng, and the shuffles built on a draw. The tests share one hidden state, the
 * program-wide value, which a draw both reads and replaces, while a prng records the seed its run
 * began with and the latest value drawn. A test therefore sets the program-wide value first, then
 * draws, then compares results, and the fixture puts it back to unseeded afterwards.
 */
#include "random.h"

#include <gtest/gtest.h>

#include <array>
#include <ctime>

namespace {

// Each test sets the program-wide value it needs and leaves it unseeded.
struct Prng : testing::Test {
    // The value -1 means unseeded: the next resetprng would take its seed from the clock, so no
    // test inherits the sequence of the one before.
    void TearDown() override { mv::setprngvalue(-1); }
};

// Computes the value k draws after v without touching the program-wide value, so a test can
// predict a sequence while another prng runs it. With k = 0 it returns v itself.
int32_t iterate(int32_t v, int k)
{
    while (k-- > 0)
        v = mv::nextvalue(v);
    return v;
}

} // namespace

TEST_F(Prng, Recurrence)
{
    EXPECT_EQ(mv::nextvalue(0), 12345);
    EXPECT_EQ(mv::nextvalue(12345), 1406932606);
    // 2 * 1103515245 + 12345 = 2207042835 has bit 31 set; it is masked off.
    EXPECT_EQ(mv::nextvalue(2), 59559187);
    // The largest 31-bit value is a valid input too, and its successor again lies within 31 bits.
    EXPECT_EQ(mv::nextvalue(2147483647), 1043980748);
}

TEST_F(Prng, ValueAfterDraws)
{
    struct Case {
        int32_t seed;
        int draws;
        int32_t latest;
    } cases[] = {
        {0, 1, 12345},
        {0, 2, 1406932606},
        {0, 10, 551188310},
        {1, 1, 1103527590},
        {1, 100, 1738083805},
        {12345, 3, 1449466924},
        {2147483647, 1000, 1316967959},
        {1234567890, 7, 218072853},
        {987654321, 65536, 477456561},
    };
    for (const auto& c : cases) {
        // Set before resetprng, which copies this value into both seed and latest. The draws then
        // move latest and the program-wide value together and leave seed alone: from 0, two draws
        // give 12345 and then 1406932606, with seed still 0.
        mv::setprngvalue(c.seed);
        mv::prng gen{};
        mv::resetprng(&gen);
        EXPECT_EQ(gen.seed, c.seed);
        EXPECT_EQ(gen.latest, c.seed);
        for (int i = 0; i < c.draws; ++i)
            mv::nextrandom(&gen);
        EXPECT_EQ(gen.latest, c.latest) << c.seed << " after " << c.draws;
        EXPECT_EQ(gen.seed, c.seed);
        EXPECT_EQ(mv::getprngvalue(), c.latest);
    }
}

TEST_F(Prng, Random4TakesTopTwoBits)
{
    struct Case {
        int32_t before;
        int result;
    } cases[] = {
        {0, 0},          // draws 12345
        {12345, 2},      // draws 1406932606 = 0x53DC167E
        {2147483647, 1}, // draws 1043980748 = 0x3E39E1CC
        {2, 0},          // draws 59559187
    };
    // The generator is left zeroed and not reset, which shows that a draw starts from the
    // program-wide value: with 12345 set, latest becomes 1406932606, not the 12345 that would
    // follow from 0. The result is the 31-bit value shifted right by 29.
    for (const auto& c : cases) {
        mv::setprngvalue(c.before);
        mv::prng gen{};
        EXPECT_EQ(mv::random4(&gen), c.result) << c.before;
        EXPECT_EQ(gen.latest, mv::nextvalue(c.before));
    }
}

TEST_F(Prng, RunsContinueTheProgramWideSequence)
{
    mv::setprngvalue(777);
    mv::prng first{}, second{};
    mv::resetprng(&first);
    mv::resetprng(&second); // no draws in between: the same seed
    EXPECT_EQ(first.seed, 777);
    EXPECT_EQ(second.seed, 777);
    mv::random4(&second);
    mv::random4(&second);
    mv::prng third{};
    mv::resetprng(&third);
    // Both draws were made through second, yet third starts two steps past 777, since runs have no
    // sequence of their own.
    EXPECT_EQ(third.seed, iterate(777, 2));
}

TEST_F(Prng, FirstUseSeedsFromTheClock)
{
    mv::setprngvalue(-1);
    int32_t before = int32_t(std::time(nullptr));
    mv::prng gen{};
    mv::resetprng(&gen);
    int32_t after = int32_t(std::time(nullptr));
    bool matched = false;
    // The clock may pass to the next second between the two readings, so each second from before
    // to after is tried. The seed is the time advanced by four steps, not the time itself.
    for (int32_t t = before; t <= after; ++t)
        matched = matched || gen.seed == iterate(t, 4);
    EXPECT_TRUE(matched) << gen.seed;
    EXPECT_EQ(gen.latest, gen.seed);
    EXPECT_EQ(mv::getprngvalue(), gen.seed);
}

// Each case sets the program-wide value so that the draw is exactly v; the
// values sit on both sides of every boundary of the swaps' index arithmetic.
TEST_F(Prng, ThreeElementShuffle)
{
    struct Case {
        int32_t before;
        int32_t v;
        std::array<int, 3> result;
    } cases[] = {
        {2088216195, 0x00000000, {30, 10, 20}},
        {1826904076, 0x15555555, {30, 10, 20}},
        {1537098609, 0x15555556, {20, 30, 10}},
        {1565591957, 0x2AAAAAAA, {20, 30, 10}},
        {1275786490, 0x2AAAAAAB, {20, 10, 30}},
        {1304279838, 0x3FFFFFFF, {20, 10, 30}},
        {1014474371, 0x40000000, {30, 20, 10}},
        {753162252, 0x55555555, {30, 20, 10}},
        {463356785, 0x55555556, {10, 30, 20}},
        {491850133, 0x6AAAAAAA, {10, 30, 20}},
        {202044666, 0x6AAAAAAB, {10, 20, 30}},
        {230538014, 0x7FFFFFFF, {10, 20, 30}},
    };
    // The rows come in pairs, the lowest and highest draw of six equal ranges, one for each order
    // of three elements. Bit 30 picks the first swap and the low 30 bits, cut in thirds, the
    // second: 0x15555555 is the last value of the first third and 0x15555556 the first of the
    // next.
    for (const auto& c : cases) {
        mv::setprngvalue(c.before);
        mv::prng gen{};
        std::array<int, 3> a{10, 20, 30};
        mv::randomp3(&gen, a.data());
        EXPECT_EQ(gen.latest, c.v);
        EXPECT_EQ(a, c.result) << std::hex << c.v;
    }
    // {1, 2, 3} with v = 0: swap a[0] with a[1], then a[0] with a[2].
    mv::setprngvalue(2088216195);
    mv::prng gen{};
    int b[3] = {1, 2, 3};
    mv::randomp3(&gen, b);
    EXPECT_EQ(b[0], 3);
    EXPECT_EQ(b[1], 1);
    EXPECT_EQ(b[2], 2);
}

TEST_F(Prng, FourElementShuffle)
{
    struct Case {
        int32_t before;
        int32_t v;
        std::array<int, 4> result;
    } cases[] = {
        {484726796, 0x05555555, {40, 10, 20, 30}},
        {1537098609, 0x15555556, {20, 40, 10, 30}},
        {1021597708, 0x25555555, {30, 10, 40, 20}},
        {2073969521, 0x35555556, {20, 30, 10, 40}},
        {1558468620, 0x45555555, {40, 20, 10, 30}},
        {463356785, 0x55555556, {10, 40, 20, 30}},
        {2095339532, 0x65555555, {30, 20, 40, 10}},
        {1000227697, 0x75555556, {10, 30, 20, 40}},
        {1551345283, 0x60000000, {30, 20, 40, 10}},
        {491850133, 0x6AAAAAAA, {10, 30, 40, 20}},
        {202044666, 0x6AAAAAAB, {10, 20, 40, 30}},
        {1035844382, 0x6FFFFFFF, {10, 20, 40, 30}},
    };
    // The rows fit three swaps fed by separate bits: bit 30 picks a[0] or a[1] to swap with a[1],
    // the low 28 bits in thirds pick the partner of a[2], and bits 28 and 29 that of a[3]. For
    // 0x25555555 these are 0, 0 and 2: {20, 10, 30, 40}, {30, 10, 20, 40}, {30, 10, 40, 20}.
    for (const auto& c : cases) {
        mv::setprngvalue(c.before);
        mv::prng gen{};
        std::array<int, 4> a{10, 20, 30, 40};
        mv::randomp4(&gen, a.data());
        EXPECT_EQ(gen.latest, c.v);
        EXPECT_EQ(a, c.result) << std::hex << c.v;
        EXPECT_EQ(mv::getprngvalue(), c.v); // one draw per shuffle
    }
}
