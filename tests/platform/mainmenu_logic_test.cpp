// What the menus decide: when the menu routine draws, pauses and waits
// idle, selections that stop at their ends, the lines the menus show, and
// the level play starts at.
#include "menulogic.h"
#include "state.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Each row gives a selection, a command and the selection that must come back. NORTH at MENU_PLAY
// and SOUTH at MENU_QUIT are refused, not wrapped round, and WEST or CMD_PROCEED leaves the
// selection where it was. The pause that goes with each answer is not checked here but in the
// traces of the menu routine.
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
        EXPECT_EQ(
            mv::menuanswer(mv::mainmenucommands, mv::MENU_ITEMS, c.from, c.command).selection, c.to)
            << c.from << " " << c.command;
}

// The limit counts the 18 characters of "Current levelset: " too, and the dots come on top of it,
// so a shortened line is 63 characters long.
TEST(MainMenu, CurrentSetLineIsCutAtSixtyCharacters)
{
    EXPECT_EQ(mv::currentsetline("lumos-ms.dac"), "Current levelset: lumos-ms.dac");
    std::string fits(41, 'a'); // 18 + 41 = 59 characters
    EXPECT_EQ(mv::currentsetline(fits.c_str()), "Current levelset: " + fits);
    // The boundary case: all 42 characters of the name are still shown, yet the dots are added,
    // because a line that reaches 60 already counts as too long.
    std::string reaches(42, 'b'); // exactly 60
    EXPECT_EQ(mv::currentsetline(reaches.c_str()), "Current levelset: " + reaches + "...");
    std::string longer(100, 'c');
    EXPECT_EQ(mv::currentsetline(longer.c_str()), "Current levelset: " + std::string(42, 'c') + "...");
}

// Builds a list in which only the names matter.
std::vector<mv::gameseries> sets(const std::vector<std::string>& names)
{
    std::vector<mv::gameseries> list(names.size());
    for (size_t i = 0; i < names.size(); ++i) {
        // Everything but the name stays zero, so no result can depend on leftover memory.
        std::memset(&list[i], 0, sizeof list[i]);
        // snprintf cuts a name that is too long for the field and still ends it with a null.
        std::snprintf(list[i].name, sizeof list[i].name, "%s", names[i].c_str());
    }
    return list;
}

// Returns the nine lines as a vector, so that a test can compare the whole window at once.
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

// A jump is cut short at the ends: WEST takes 12 to 3, but CMD_PREV_10 takes 5 only to 0. A
// refused single step has delay 0, while a jump keeps its 150 even in a list of one set, where
// nothing can move.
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

// The calls the menu routine makes for polled commands, as words: "draw N"
// when the menu is shown with selection N changed, "pause MS", "idle", and
// how it ended, or "..." when the commands ran out first.
std::string menutrace(std::span<const mv::menucommand> commands, int items, int start,
                      std::vector<int> polls)
{
    std::string trace;
    auto word = [&](const std::string& w) { trace += (trace.empty() ? "" : ", ") + w; };
    std::size_t next = 0;
    mv::menu m;
    m.commands = commands;
    m.items = items;
    // Running out of commands throws, which is the way out of a menu that was neither confirmed
    // nor cancelled; without it the routine would go on polling.
    m.poll = [&] {
        if (next == polls.size())
            throw std::out_of_range("no more commands");
        return polls[next++];
    };
    // A call with changed false leaves no word, so the trace tells real redraws from mere repeats.
    m.show = [&](int selection, bool changed) {
        if (changed)
            word("draw " + std::to_string(selection));
    };
    m.pause = [&](int ms) { word("pause " + std::to_string(ms)); };
    m.idle = [&] { word("idle"); };
    // None of the expected traces holds this word, so a bell rung in any case makes it fail.
    m.bell = [&] { word("bell"); };
    try {
        mv::menuresult r = mv::runmenu(m, start);
        word(std::string(r.action == mv::MENU_CONFIRM  ? "confirm "
                         : r.action == mv::MENU_CANCEL ? "cancel "
                                                       : "other ") +
             std::to_string(r.selection));
    } catch (const std::out_of_range&) {
        // The words gathered before the throw are kept, so an unfinished run can still be
        // compared.
        word("...");
    }
    return trace;
}

// A menu is drawn when it opens and when its selection moves, never on a
// poll that moved nothing; an empty poll or a refused step waits idle, and
// a move keeps its pause even where it stops at an end.
TEST(MenuRoutine, DrawsOnAMoveAndPausesOrIdlesAfterEachPoll)
{
    using mv::CMD_NONE, mv::CMD_PROCEED, mv::CMD_QUIT_LEVEL, mv::CMD_NEXT_10, mv::NORTH,
        mv::SOUTH, mv::WEST;
    // The two command tables differ in ways these traces pin down. In the main menu a refused step
    // and CMD_PROCEED both pause 200, and CMD_QUIT_LEVEL only idles. In the list a refused single
    // step idles, CMD_PROCEED confirms without a pause, and CMD_QUIT_LEVEL cancels.
    const struct {
        const char* name;
        bool main; // the main menu, else the level pack list of 20 sets
        int start;
        std::vector<int> polls;
        const char* trace;
    } cases[] = {
        {"menu down and choose", true, 0, {SOUTH, SOUTH, CMD_PROCEED},
         "draw 0, pause 200, draw 1, pause 200, draw 2, pause 200, confirm 2"},
        {"menu stops at its ends", true, 0, {NORTH, SOUTH, SOUTH, SOUTH, SOUTH, CMD_PROCEED},
         "draw 0, pause 200, pause 200, draw 1, pause 200, draw 2, pause 200, draw 3, pause 200, "
         "pause 200, confirm 3"},
        {"SELECT and other keys do nothing in the menu", true, 1,
         {CMD_QUIT_LEVEL, CMD_NONE, 'q', WEST, CMD_PROCEED},
         "draw 1, idle, idle, idle, idle, pause 200, confirm 1"},
        {"list down and choose", false, 0, {SOUTH, SOUTH, CMD_PROCEED},
         "draw 0, pause 150, draw 1, pause 150, draw 2, confirm 2"},
        {"list step past the last is idle, a jump pauses", false, 19,
         {SOUTH, CMD_NEXT_10, CMD_QUIT_LEVEL}, "draw 19, idle, pause 150, cancel 19"},
        {"list step before the first is idle, a jump stops at it", false, 4,
         {NORTH, NORTH, NORTH, NORTH, NORTH, WEST, CMD_NONE, CMD_PROCEED},
         "draw 4, pause 150, draw 3, pause 150, draw 2, pause 150, draw 1, pause 150, draw 0, "
         "idle, pause 150, idle, confirm 0"},
        {"a list that never ends", false, 0, {CMD_NONE}, "draw 0, idle, ..."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(menutrace(c.main ? mv::mainmenucommands : mv::seriesmenucommands,
                            c.main ? mv::MENU_ITEMS : 20, c.start, c.polls),
                  c.trace)
            << c.name;
}

// A level counts as unsolved while its besttime is INT_MAX. The first row becomes 100, 100,
// INT_MAX, 100, so play starts at index 2; an empty set gives 0, like one that is all solved.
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
        // The context only borrows this array through data(), so the vector must outlive the call
        // and must not be resized after that.
        std::vector<mv::levelsetup> levels(c.solved.size());
        for (size_t i = 0; i < levels.size(); ++i)
            levels[i].besttime = c.solved[i] ? 100 : INT_MAX;
        context.levelset.levels = levels.data();
        context.levelset.count = int(levels.size());
        EXPECT_EQ(mv::firstunsolved(&context), c.start);
    }
}

} // namespace
