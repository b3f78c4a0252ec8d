/*
 * Turns polled commands into menu steps, and works out the texts and starting levels the menus
 * need. runmenu loops: it shows, polls, asks menuanswer for the effect, pauses or idles, and
 * returns once an action ends the menu. menuanswer finds the command in the menu's table and
 * leaves the range check to moved. Drawing, input and waiting come in through the menu's
 * callbacks.
 */
#include "menulogic.h"

#include "gamedirs.h"
#include "play.h"
#include "playloop.h"
#include "state.h"

#include <cstring>

namespace mv {

namespace {

// Where a move from selection goes, or -1 when it is refused.
int moved(const menucommand& c, int items, int selection)
{
    int to = selection + c.step;
    if (to >= 0 && to < items)
        return to;
    // The second % lifts a negative remainder: -1 of 4 items gives -1 + 4 = 3.
    if (c.end == MENU_WRAPS && items > 0)
        return (to % items + items) % items;
    if (c.end == MENU_BLOCKED)
        return -1;
    // Clamps: with 20 items, +9 from 15 gives 24 and lands on 19.
    return to < 0 || items < 1 ? 0 : items - 1;
}

constexpr menucommand mainmenutable[] = {
    {SOUTH, MENU_MOVE, +1, MENU_STOPS, 200},
    {NORTH, MENU_MOVE, -1, MENU_STOPS, 200},
    {CMD_PROCEED, MENU_CONFIRM, 0, MENU_STOPS, 200},
};

constexpr menucommand seriesmenutable[] = {
    {SOUTH, MENU_MOVE, +1, MENU_BLOCKED, 150},
    {NORTH, MENU_MOVE, -1, MENU_BLOCKED, 150},
    {WEST, MENU_MOVE, -9, MENU_STOPS, 150},
    {CMD_PREV_10, MENU_MOVE, -9, MENU_STOPS, 150},
    {EAST, MENU_MOVE, +9, MENU_STOPS, 150},
    {CMD_NEXT_10, MENU_MOVE, +9, MENU_STOPS, 150},
    {CMD_QUIT_LEVEL, MENU_CANCEL},
    {CMD_PROCEED, MENU_CONFIRM},
};

} // namespace

const std::span<const menucommand> mainmenucommands = mainmenutable;
const std::span<const menucommand> seriesmenucommands = seriesmenutable;

menustep menuanswer(std::span<const menucommand> commands, int items, int selection, int command)
{
    for (const menucommand& c : commands) {
        if (c.command != command)
            continue;
        if (c.action != MENU_MOVE && c.action != MENU_GO)
            return {c.action, selection, c.delay};
        int to = moved(c, items, selection);
        // A refused move drops to MENU_NOTHING with no delay, so runmenu idles instead of pausing.
        if (to < 0)
            break;
        return {c.action, to, c.delay};
    }
    return {MENU_NOTHING, selection, 0};
}

menuresult runmenu(const menu& m, int selection)
{
    bool changed = true;
    for (;;) {
        if (m.show)
            m.show(selection, changed);
        menustep step = menuanswer(m.commands, m.items, selection, m.poll());
        if (step.delay)
            m.pause(step.delay);
        else if (step.action == MENU_NOTHING && m.idle)
            m.idle();
        // Must compare before selection is overwritten; MENU_GO and the next show depend on it.
        changed = step.selection != selection;
        selection = step.selection;
        switch (step.action) {
        case MENU_NOTHING:
        case MENU_MOVE:
            break;
        case MENU_GO:
            if (changed)
                return {step.action, selection};
            if (m.bell)
                m.bell();
            break;
        default:
            return {step.action, selection};
        }
    }
}

std::string currentsetline(const char* listedname)
{
    std::string line = std::string("Current levelset: ") + listedname;
    // The prefix takes 18 characters, so a name of 42 already gets the dots.
    if (line.size() >= 60)
        line = line.substr(0, 60) + "...";
    return line;
}

int firstunsolved(const playcontext* context)
{
    for (int i = 0; i < context->levelset.count; ++i)
        if (!hassolution(&context->levelset.levels[i]))
            return i;
    return 0;
}

int startlevelindex(const playcontext* context, int levelnum)
{
    int i = 0;
    // levelnum counts from 1: 5 stops at index 4 at the latest, and 0 or less stays at index 0.
    while (i < levelnum - 1 && i < context->levelset.count - 1 && !islastinseries(context, i))
        ++i;
    return i;
}

std::string nolevelsetsnotice(const char* datadir)
{
    return "No level sets found. Put level files in " + absolutefolder(datadir) +
           " and start again.";
}

void serieswindow(const gameseries* list, int count, int selection, std::string lines[9])
{
    for (int i = 0; i < 9; ++i) {
        // The selection sits on the middle line, i = 4; at selection 0 the four lines above it are
        // blank.
        int index = selection - 4 + i;
        if (index < 0 || index >= count || !list[index].name[0])
            lines[i].assign(1, ' ');
        else
            lines[i].assign(list[index].name, strnlen(list[index].name, 25));
    }
}

} // namespace mv
