// What the menus decide, apart from drawing: the one routine every menu
// runs, the main menu's and the level pack list's commands, the lines they
// show, and where play starts.
#pragma once

#include "playcontext.h"
#include "series.h"

#include <functional>
#include <span>
#include <string>

namespace mv {

// What a command does in a menu.
enum menuaction {
    MENU_NOTHING, // not one of the menu's commands, or a move it refuses
    MENU_MOVE,    // moves the selection; the menu stays
    MENU_GO,      // moves the selection and ends the menu; the bell when it cannot move
    MENU_CONFIRM, // ends the menu on the selected item
    MENU_CANCEL,  // ends the menu without a choice
    MENU_OWN,     // a menu's own actions from here on end it as MENU_CONFIRM does
};

// What a move does at the first or the last item.
enum menuend {
    MENU_STOPS,   // it stops there (its pause comes all the same)
    MENU_WRAPS,   // it goes round to the other end
    MENU_BLOCKED, // a move past the end is no command at all
};

// One command a menu takes: the poll's answer (a command, or a button for
// the level select screen), what it does, and the pause in ms after it.
struct menucommand {
    int command;
    int action;
    int step = 0; // MENU_MOVE and MENU_GO: items down (+) or up (-)
    int end = MENU_STOPS;
    int delay = 0;
};

// One command's effect: the action (MENU_NOTHING when there is none), the
// selection after it and its pause.
struct menustep {
    int action;
    int selection;
    int delay;
};
// What command does in a menu of the commands over items 0 .. items - 1
// at the selection.
menustep menuanswer(std::span<const menucommand> commands, int items, int selection, int command);

// A menu for runmenu: its commands over items 0 .. items - 1, and the
// platform's and the menu's own parts.
struct menu {
    std::span<const menucommand> commands;
    int items = 0;
    // The next command.
    std::function<int()> poll;
    // Before every poll; changed when the selection moved (or the menu has
    // just opened), so that a menu draws only then.
    std::function<void(int selection, bool changed)> show;
    // The pause after a command.
    std::function<void(int ms)> pause;
    // After a poll that brought nothing to do, so that waiting keeps no core
    // busy; none when the poll itself waits.
    std::function<void()> idle;
    // A MENU_GO that cannot move; none for silence.
    std::function<void()> bell;
};

// How a menu ended: an action other than MENU_NOTHING and MENU_MOVE, and
// the selection then.
struct menuresult {
    int action;
    int selection;
};

// Runs the menu from the selection until a command ends it.
menuresult runmenu(const menu& m, int selection);

enum { MENU_PLAY, MENU_SELECTPACK, MENU_MUSIC, MENU_QUIT, MENU_ITEMS };

// The main menu's commands: up and down, stopping at the first and the
// last item, and the choice, each followed by 200 ms.
extern const std::span<const menucommand> mainmenucommands;
// The level pack list's: up and down one set, which does nothing at the
// ends, and nine sets up or down, stopping at the ends, each followed by
// 150 ms; the choice and SELECT without a pause.
extern const std::span<const menucommand> seriesmenucommands;

// "Current levelset: " and the set's name, cut to 60 characters and
// followed by "..." when it reaches 60.
std::string currentsetline(const char* listedname);

// Where "Play Level Pack" starts: the first level without a stored
// solution, or the first level when all are solved (as issolved tells).
int firstunsolved(const playcontext* context);

// Where "Play Level Pack" starts when LEVEL was given: the LEVEL-th level,
// or the set's last one (its configured last level, else its end) when
// LEVEL lies beyond it.
int startlevelindex(const playcontext* context, int levelnum);

// The main menu's notice when there is no level set: where to put level
// files (the data directory's absolute name).
std::string nolevelsetsnotice(const char* datadir);

// The nine lines of the level pack list: the sets selection - 4 to
// selection + 4, each name cut to 25 characters, a blank for an index
// outside the list or an empty name.
void serieswindow(const gameseries* list, int count, int selection, std::string lines[9]);

} // namespace mv
