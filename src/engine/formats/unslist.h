// The unsolvable-level list: levels known to be unsolvable, each named by
// its set, number, record size and CRC-32, read from the system's list and
// the user's list of the same name.
#pragma once

#include "series.h"

namespace mv {

// Reads the list `name` in the resource directory, then (unless `name` is
// a path to an existing file) the user's list of that name in the save
// directory. Missing files are not reported. Returns 1.
int loadunslistfromfile(const char* name);
// Marks the loaded set's listed levels; returns how many entries matched.
int markunsolvablelevels(gameseries* series);
void clearunslist();

} // namespace mv
