// What the main menu and the level pack list decide, apart from drawing:
// the selections, the lines they show, and where play starts.
#pragma once

#include "playloop.h"
#include "series.h"

#include <string>

namespace mv {

enum { MENU_PLAY, MENU_SELECTPACK, MENU_MUSIC, MENU_QUIT, MENU_ITEMS };

// The main menu's selection after NORTH or SOUTH: it stops at the first and
// the last item. Other commands leave it.
int mainmenumove(int selection, int command);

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

// The level pack list's selection after a command; *delay is set to the
// pause in ms that goes with the move (0 for none).
int seriesmenumove(int selection, int count, int command, int* delay);

} // namespace mv
