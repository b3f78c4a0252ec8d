#include "encoding.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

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

std::string describemap(const mv::gamestate& state)
{
    std::string out;
    for (int pos = 0; pos < mv::MAPSIZE; ++pos) {
        int x = pos % 32, y = pos / 32;
        const auto& sq = state.map[pos];
        int wanttop = mv::Empty, wantbottom = mv::Empty;
        if (x < 9 && y < 9) {
            char ch = endpicture[y][x];
            wanttop = ch == 'E' ? mv::Exit : ch == 'X' ? mv::ImageTile_3A : mv::Lumo + 2;
        }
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
        state->map[0].top.id = mv::Wall;
        testing::internal::CaptureStderr();
        EXPECT_EQ(mv::getenddisplaysetup(state.get()), 1);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "round " << round;
        EXPECT_EQ(describemap(*state), "") << "round " << round;
        ASSERT_NE(state->setup, nullptr);
        EXPECT_EQ(state->setup->number, 0);
        EXPECT_EQ(state->setup->levelsize, 139);
        EXPECT_STREQ(state->setup->title, "CONGRATULATIONS!");
        EXPECT_EQ(state->chipsneeded, 0);
        EXPECT_EQ(state->runflags, 0);
    }
}
