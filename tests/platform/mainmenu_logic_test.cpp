// What the main menu and the level pack list decide: selections that stop
// at their ends, the lines they show, and the level play starts at.
#include "menulogic.h"
#include "state.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <vector>

namespace {

TEST(MainMenu, SelectionStopsAtFirstAndLastItem)
{
    const struct {
        int from, command, to;
    } cases[] = {
        {mv::MENU_PLAY, mv::NORTH, mv::MENU_PLAY},
        {mv::MENU_QUIT, mv::SOUTH, mv::MENU_QUIT},
        {mv::MENU_PLAY, mv::SOUTH, mv::MENU_SELECTPACK},
        {mv::MENU_QUIT, mv::NORTH, mv::MENU_MUSIC},
        {mv::MENU_MUSIC, mv::WEST, mv::MENU_MUSIC},
        {mv::MENU_MUSIC, mv::CMD_PROCEED, mv::MENU_MUSIC},
    };
    for (const auto& c : cases)
        EXPECT_EQ(mv::menuanswer(mv::mainmenucommands, mv::MENU_ITEMS, c.from, c.command).selection,
                  c.to)
            << c.from << " " << c.command;
}

TEST(MainMenu, CurrentSetLineIsCutAtSixtyCharacters)
{
    EXPECT_EQ(mv::currentsetline("lumos-ms.dac"), "Current levelset: lumos-ms.dac");
    std::string fits(41, 'a'); // 18 + 41 = 59 characters
    EXPECT_EQ(mv::currentsetline(fits.c_str()), "Current levelset: " + fits);
    std::string reaches(42, 'b'); // exactly 60
    EXPECT_EQ(mv::currentsetline(reaches.c_str()), "Current levelset: " + reaches + "...");
    std::string longer(100, 'c');
    EXPECT_EQ(mv::currentsetline(longer.c_str()), "Current levelset: " + std::string(42, 'c') + "...");
}

std::vector<mv::gameseries> sets(const std::vector<std::string>& names)
{
    std::vector<mv::gameseries> list(names.size());
    for (size_t i = 0; i < names.size(); ++i) {
        std::memset(&list[i], 0, sizeof list[i]);
        std::snprintf(list[i].name, sizeof list[i].name, "%s", names[i].c_str());
    }
    return list;
}

std::vector<std::string> window(const std::vector<mv::gameseries>& list, int selection)
{
    std::string lines[9];
    mv::serieswindow(list.data(), int(list.size()), selection, lines);
    return std::vector<std::string>(lines, lines + 9);
}

TEST(LevelPackList, SelectedSetIsAlwaysOnTheFifthLine)
{
    auto three = sets({"alpha.dat", "beta-lynx.dac", "gamma-ms.dac"});
    EXPECT_EQ(window(three, 0), (std::vector<std::string>{" ", " ", " ", " ", "alpha.dat",
                                                           "beta-lynx.dac", "gamma-ms.dac", " ",
                                                           " "}));
    EXPECT_EQ(window(three, 2), (std::vector<std::string>{" ", " ", "alpha.dat", "beta-lynx.dac",
                                                           "gamma-ms.dac", " ", " ", " ", " "}));
    auto odd = sets({"", std::string(30, 'n')});
    EXPECT_EQ(window(odd, 1), (std::vector<std::string>{" ", " ", " ", " ", std::string(25, 'n'),
                                                         " ", " ", " ", " "}));
}

TEST(LevelPackList, MovesStopAtTheEndsAndJumpNine)
{
    const struct {
        int from, count, command, to, delay;
    } cases[] = {
        {0, 3, mv::NORTH, 0, 0},         {0, 3, mv::SOUTH, 1, 150},
        {2, 3, mv::SOUTH, 2, 0},         {2, 3, mv::NORTH, 1, 150},
        {12, 20, mv::WEST, 3, 150},      {5, 20, mv::CMD_PREV_10, 0, 150},
        {5, 20, mv::EAST, 14, 150},      {15, 20, mv::CMD_NEXT_10, 19, 150},
        {0, 1, mv::EAST, 0, 150},        {4, 20, mv::CMD_NONE, 4, 0},
    };
    for (const auto& c : cases) {
        mv::menustep step = mv::menuanswer(mv::seriesmenucommands, c.count, c.from, c.command);
        EXPECT_EQ(step.selection, c.to) << c.from << " " << c.command;
        EXPECT_EQ(step.delay, c.delay) << c.from << " " << c.command;
    }
}

TEST(MainMenu, PlayStartsAtTheFirstUnsolvedLevel)
{
    const struct {
        std::vector<bool> solved;
        int start;
    } cases[] = {
        {{true, true, false, true}, 2},
        {{false, true}, 0},
        {{true, true, true}, 0}, // all solved: the first level
        {{}, 0},
    };
    for (const auto& c : cases) {
        mv::playcontext context;
        std::vector<mv::levelsetup> levels(c.solved.size());
        for (size_t i = 0; i < levels.size(); ++i)
            levels[i].besttime = c.solved[i] ? 100 : INT_MAX;
        context.levelset.levels = levels.data();
        context.levelset.count = int(levels.size());
        EXPECT_EQ(mv::firstunsolved(&context), c.start);
    }
}

} // namespace
