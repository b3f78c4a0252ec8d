// Checking a stored solution: its moves replayed headless, with its own
// seed, stepping and slide direction, must complete in its stored time.
#pragma once

#include "run.h"
#include "series.h"

#include <vector>

namespace mv {

enum { VERIFY_OK, VERIFY_MISMATCH, VERIFY_NOSOLUTION, VERIFY_BADSOLUTION };

// The stored solution of level as a run: its moves as the script, its seed,
// stepping and slide direction in *settings, and settings->lasttick from
// lasttick as for verifysolution. VERIFY_OK, VERIFY_NOSOLUTION (nothing, or
// the password only) or VERIFY_BADSOLUTION (a record the decoder refuses).
int storedrun(const levelsetup* level, int lasttick, runsettings* settings,
              std::vector<scriptmove>* script);

// Replays the level's stored solution under ruleset; the run's outcome goes
// to *outcome when a replay was played. lasttick as for runlevel (-1: the
// default, stretched to cover the stored time of a level without a limit).
int verifysolution(levelsetup* level, int ruleset, int lasttick, runoutcome* outcome,
                   const tickobserver& observer = {});

} // namespace mv
