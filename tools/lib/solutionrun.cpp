/*
 * Replays a set's stored solutions to check them, and stores a freshly played run as a new one.
 * Replaying hands each chosen level to verifysolution and turns its verdict into one line on the
 * caller's stream. Recording takes its moves from the shared game state, not from an argument, so
 * it has to follow its run directly, before another run or a shutdown replaces that state.
 */
#include "solutionrun.h"

#include "err.h"
#include "movescript.h"
#include "play.h"
#include "solution.h"
#include "verify.h"

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

namespace {
constexpr const char* errmodule = "replay";
}

namespace mv {

int replaystoredsolutions(gameseries* series, int ruleset, int number, int lasttick,
                          std::FILE* out, const tickobserver& observer)
{
    int allgood = 1;
    for (int i = 0; i < series->count; ++i) {
        levelsetup* level = &series->levels[i];
        if (number >= 0 && level->number != number)
            continue;
        runoutcome outcome{};
        int verdict = verifysolution(level, ruleset, lasttick, &outcome, observer);
        // Having nothing stored is no failure: allgood stays 1, so a set without solutions, or a
        // number that matches no level, still returns 1.
        if (verdict == VERIFY_NOSOLUTION) {
            std::fprintf(out, "level %d nosolution\n", level->number);
            continue;
        }
        if (verdict == VERIFY_BADSOLUTION) {
            std::fprintf(out, "level %d badsolution\n", level->number);
            allgood = 0;
            continue;
        }
        // Any verdict left other than VERIFY_OK counts as a mismatch, even when the run completed.
        bool same = verdict == VERIFY_OK;
        std::fprintf(out, "%s stored %d %s\n", formatrunline(level->number, outcome).c_str(),
                     int(level->besttime), same ? "ok" : "mismatch");
        if (!same)
            allgood = 0;
    }
    std::fflush(out);
    return allgood;
}

int recordsolution(gameseries* series, levelsetup* level, const runoutcome& outcome)
{
    const gamestate* state = getgamestate();
    if (outcome.result != RUN_COMPLETED) {
        ERRMSG(nullptr, "level %d: only a completed run can be recorded", level->number);
        return 0;
    }
    if (state->runflags & SF_CHEATED) {
        ERRMSG(nullptr, "level %d: a run with cheats is not recorded", level->number);
        return 0;
    }
    if (state->moves.count == 0) {
        ERRMSG(nullptr, "level %d: a run without moves cannot be recorded", level->number);
        return 0;
    }
    // A save would write nothing over a file that could not be read cleanly.
    if (series->seriesflags & GSF_DONTSAVE) {
        ERRMSG(nullptr, "level %d: the solution file is left alone, so nothing is recorded",
               level->number);
        return 0;
    }
    // Only LF_REPLACEABLE is dropped and LF_PASSWORDSEEN added; the level's other flags pass
    // through. If storing fails, the solution file is not rewritten.
    if (!storerun(level, outcome.elapsed,
                  (level->levelflags & ~LF_REPLACEABLE) | LF_PASSWORDSEEN))
        return 0;
    return savesolutions(series);
}

} // namespace mv
