// The reports -l, -s, -t and -b: printed on standard output from the same
// directories, level set list, files and run path as the game, before
// anything of the platform is started.
#pragma once

#include "startup.h"

namespace mv {

// Whether the start-up record asks for any of the four reports.
int reportrequested(const startupdata* start);

// Prints each report asked for, in the usage table's order (-l, -s, -t,
// -b). namegiven: whether the user named the set (else the reports take
// the first set of the list). Returns the exit status: 0, or 1 after an
// error or a stored solution that does not verify.
int runreports(const startupdata* start, int namegiven);

} // namespace mv
