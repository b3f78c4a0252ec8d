#include "solutionrun.h"

#include "err.h"
#include "movescript.h"
#include "play.h"
#include "solution.h"

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

namespace {
constexpr const char* errmodule = "replay";
}

namespace mv {

namespace {

// The moves of a solution as the script a run is fed: every recorded move
// at the tick it was recorded.
std::vector<scriptmove> scriptof(const movelist& moves)
{
    std::vector<scriptmove> script;
    script.reserve(size_t(moves.count));
    for (int i = 0; i < moves.count; ++i)
        script.push_back({movetick(moves.list[i]), movedir(moves.list[i])});
    return script;
}

// How long a replay may run. A level with a time limit ends by itself (the
// run's default knows each ruleset's closing ticks); without one the
// default is stretched past the stored time, with a second to spare for a
// closing countdown.
int replaylength(const levelsetup& level, int lasttick)
{
    if (lasttick >= 0 || level.timelimit)
        return lasttick;
    return std::min(MAXRECORDABLETICK, std::max(RUN_DEFAULTTICKS, level.besttime + 20));
}

} // namespace

int replaystoredsolutions(gameseries* series, int ruleset, int number, int lasttick,
                          std::FILE* out, const tickobserver& observer)
{
    int allgood = 1;
    for (int i = 0; i < series->count; ++i) {
        levelsetup* level = &series->levels[i];
        if (number >= 0 && level->number != number)
            continue;
        if (level->solutionsize <= 16) {
            std::fprintf(out, "level %d nosolution\n", level->number);
            continue;
        }
        // No run can last longer than a move can be recorded at, so a
        // longer stored time is damage, not millions of ticks to replay.
        expandedsolution solution{};
        if (level->besttime > MAXRECORDABLETICK || !expandsolution(&solution, level)) {
            destroymovelist(&solution.moves);
            std::fprintf(out, "level %d badsolution\n", level->number);
            allgood = 0;
            continue;
        }
        runsettings settings;
        settings.seed = int32_t(solution.rndseed & 0x7FFFFFFF);
        settings.stepping = solution.stepping;
        settings.initrndslidedir = solution.rndslidedir;
        settings.lasttick = replaylength(*level, lasttick);
        std::vector<scriptmove> script = scriptof(solution.moves);
        destroymovelist(&solution.moves);

        runoutcome outcome = runlevel(level, ruleset, settings, script, observer);
        bool same = outcome.elapsed == level->besttime;
        std::fprintf(out, "%s stored %d %s\n", formatrunline(level->number, outcome).c_str(),
                     level->besttime, same ? "ok" : "mismatch");
        if (outcome.result != RUN_COMPLETED || !same)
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
    expandedsolution solution{};
    solution.moves = state->moves; // read only: the game state keeps it
    solution.rndseed = uint32_t(state->levelprng.seed);
    solution.flags = 0;
    solution.rndslidedir = state->initrndslidedir;
    solution.stepping = state->stepping;
    int oldtime = level->besttime, oldflags = level->levelflags;
    level->besttime = outcome.elapsed;
    level->levelflags = (level->levelflags & ~LF_REPLACEABLE) | LF_PASSWORDSEEN;
    if (!contractsolution(&solution, level)) {
        level->besttime = oldtime;
        level->levelflags = oldflags;
        return 0;
    }
    return savesolutions(series);
}

} // namespace mv
