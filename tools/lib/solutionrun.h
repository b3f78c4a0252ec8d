// Stored solutions in the headless runner: replaying a set's solution file
// against its levels, and storing a finished script run as a solution.
#pragma once

#include "run.h"
#include "series.h"

#include <cstdio>

namespace mv {

// Replays the stored solution of every level of a loaded set (or only of
// the level numbered `number`, when it is not -1) under `ruleset`, each with
// its own seed, stepping and slide direction. Prints one line per level:
//   level N RESULT tick T time E stored B ok|mismatch
//   level N nosolution        (nothing stored, or the password only)
//   level N badsolution       (a record the decoder refuses)
// lasttick as for runlevel (-1: the default, stretched to cover the stored
// time). Returns 1 when every replay completed in exactly its stored time.
int replaystoredsolutions(gameseries* series, int ruleset, int number, int lasttick,
                          std::FILE* out, const tickobserver& observer = {});

// Stores the run that runlevel just played on `level` (its moves are still
// in the game state) as the level's solution, with the run's seed, stepping
// and slide direction, and rewrites the set's solution file. Only completed
// runs without cheats are stored. Returns 1, or 0 after a report.
int recordsolution(gameseries* series, levelsetup* level, const runoutcome& outcome);

} // namespace mv
