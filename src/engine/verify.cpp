#include "verify.h"

#include "play.h"
#include "solution.h"

#include <algorithm>
#include <vector>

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

int storedrun(const levelsetup* level, int lasttick, runsettings* settings,
              std::vector<scriptmove>* script)
{
    // A password-only record says the level was reached, not solved.
    if (level->solutionsize <= 16)
        return VERIFY_NOSOLUTION;
    // No run can last longer than a move can be recorded at, so a longer
    // stored time is damage, not millions of ticks to replay.
    expandedsolution solution{};
    if (level->besttime > MAXRECORDABLETICK || !expandsolution(&solution, level)) {
        destroymovelist(&solution.moves);
        return VERIFY_BADSOLUTION;
    }
    *settings = runsettings{};
    settings->seed = int32_t(solution.rndseed & 0x7FFFFFFF);
    settings->stepping = solution.stepping;
    settings->initrndslidedir = solution.rndslidedir;
    settings->lasttick = replaylength(*level, lasttick);
    *script = scriptof(solution.moves);
    destroymovelist(&solution.moves);
    return VERIFY_OK;
}

int verifysolution(levelsetup* level, int ruleset, int lasttick, runoutcome* outcome,
                   const tickobserver& observer)
{
    runsettings settings;
    std::vector<scriptmove> script;
    int loaded = storedrun(level, lasttick, &settings, &script);
    if (loaded != VERIFY_OK)
        return loaded;
    *outcome = runlevel(level, ruleset, settings, script, observer);
    return outcome->result == RUN_COMPLETED && outcome->elapsed == level->besttime
               ? VERIFY_OK
               : VERIFY_MISMATCH;
}

} // namespace mv
