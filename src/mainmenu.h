// The handheld's front end: the data folder scan, the platform start-up,
// the splash screen with the credits, the main menu and the level pack list.
#pragma once

#include "series.h"
#include "startup.h"

namespace mv {

// Runs the whole front end. 1 after "Quit"; -1 when the start failed or
// the set NAME names is unknown (reported before any window opens). With no
// level set at all the menu stays up and says where level files go. Frees
// the start-up record's data file name.
int mainmenu(startupdata* start);

// The level pack list: the index of the chosen set, or -1 when cancelled
// or when the list is empty.
int seriesmenu(const gameseries* list, int count, int initial);

} // namespace mv
