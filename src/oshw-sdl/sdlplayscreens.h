// The screens of level play that are not the game view: the level select
// screen's panel, the in-game menu, "OOPS", the help; the play loop decides
// when to show them.
#pragma once

#include "platform.h"

namespace mv {

// Draws the select panel over the game view in the buffer and shows it.
void showlevelselect(const levelselectview* view);

// The in-game menu: opening keeps a copy of the game view, drawing shows
// the menu over it with the selection (0-3, or 0-4 with the fifth item
// "WATCH BEST RUN" shown) marked, closing puts the game view back into the
// buffer. 1, or 0 when no surface could be made.
int openingamemenu();
void drawingamemenu(int selection, int items = 4);
void closeingamemenu();

// The losing picture with "OOPS" over the game view, shown.
void showoops();

// A short notice over the game view in the buffer, shown.
void shownotice(const char* text);
// "PAUSED" on a black band across the middle of the map window, over the
// game view in the buffer, shown.
void showpaused();

// One short line near the foot of the score screen drawn in the buffer
// (the caller shows it): what went wrong with the level's save.
void drawendnotice(const char* text);

// One screen listing the keys and buttons of play, shown.
void showhelp();

} // namespace mv
