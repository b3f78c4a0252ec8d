// The reports -l, -s, -t and -b: printed on standard output from the same
// directories, level set list, files and run path as the game, before
// anything of the platform is started.
#pragma once

#include "series.h"
#include "startup.h"

namespace mv {

// The level sets the main menu offers (the data folder scan's sets among
// them, written or not) and the one NAME names: the file a path names
// (alone in the list), else the set of that name, else the first set made
// from a data file of that name; the first set when no name was given.
// The list is the caller's (freeserieslist). 1, or 0 after the one-line
// report the reports and the game both give.
int findlevelset(const char* name, int namegiven, gameseries** list, int* count, int* index);

// Whether the start-up record asks for any of the four reports.
int reportrequested(const startupdata* start);

// Prints each report asked for, in the usage table's order (-l, -s, -t,
// -b). namegiven: whether the user named the set (else the reports take
// the first set of the list). Returns the exit status: 0, or 1 after an
// error or a stored solution that does not verify.
int runreports(const startupdata* start, int namegiven);

} // namespace mv
