// Checking a stored solution: its moves replayed headless, with its own
// seed, stepping and slide direction, must complete in its stored time.
#pragma once

#include "run.h"
#include "series.h"

namespace mv {

enum { VERIFY_OK, VERIFY_MISMATCH, VERIFY_NOSOLUTION, VERIFY_BADSOLUTION };

// Replays the level's stored solution under ruleset; the run's outcome goes
// to *outcome when a replay was played. lasttick as for runlevel (-1: the
// default, stretched to cover the stored time of a level without a limit).
int verifysolution(levelsetup* level, int ruleset, int lasttick, runoutcome* outcome,
                   const tickobserver& observer = {});

} // namespace mv
