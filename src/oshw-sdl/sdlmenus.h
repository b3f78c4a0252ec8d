// The pictures of the main menu, the splash screen and the level pack list;
// the front end decides what they show and when.
#pragma once

#include "platform.h"

namespace mv {

// The menu surface, of the screen's size and format. 1, or 0 when it
// cannot be made.
int createmenusurface();
void freemenusurface();

// The splash screen: the lines on black in the menu font, shown.
void showsplash(const menuline* lines, int count);
// Replaces the splash screen's status line (at y 55) and shows it.
void showsplashstatus(const char* text);

// The main menu over its background: the title, the current set's line at
// the bottom, the four items and the marker on the selected one, and a
// notice (null for none) wrapped in the band above the set's line; shown.
void drawmainmenu(const char* setline, const char* const items[4], int selection,
                  const char* notice = nullptr);

// The level pack list, drawn over the main menu's surface. Opening makes
// its own surface (1, or 0 when it cannot); each draw shows nine lines with
// the fifth on the selection bar; closing frees the surface.
int openseriesmenu();
void drawseriesmenu(const char* const lines[9]);
// The list box with one message instead of the lines, shown.
void drawseriesmenumessage(const char* text);
void closeseriesmenu();

} // namespace mv
