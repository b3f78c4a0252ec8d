/*
 * Feeds a scripted list of moves to the game state driver, one tick per step, until the level is
 * decided or the last tick has been played. startscriptedrun must succeed before the first step,
 * and runlevel wraps start, loop and endgamestate into one call. The state belongs to the driver,
 * so only one run can be in progress at a time.
 */
#include "run.h"

#include "play.h"
#include "random.h"

namespace mv {

int startscriptedrun(scriptedrun& run, levelsetup* level, int ruleset, const runsettings& settings,
                     const std::vector<scriptmove>& moves)
{
    run = scriptedrun{};
    run.moves = &moves;
    // The run's generator starts at the program-wide value, so set that first.
    setprngvalue(settings.seed & 0x7FFFFFFF);
    gamestate* state = getgamestate();
    if (!initgamestate(level, ruleset))
        return 0;
    // Set after initgamestate, which resets both fields.
    state->stepping = int8_t(settings.stepping);
    state->initrndslidedir = uint8_t(settings.initrndslidedir);
    // With -1, a 100-second limit gives 2000 ticks under MS and 2012 under Lynx.
    run.lasttick = settings.lasttick;
    // Under Lynx a run decided at the time limit ends 12 ticks later, when
    // the closing countdown runs out.
    if (run.lasttick < 0)
        run.lasttick = state->timelimit ? state->timelimit + (ruleset == Ruleset_Lynx ? 12 : 0)
                                        : RUN_DEFAULTTICKS;
    return 1;
}

int stepscriptedrun(scriptedrun& run)
{
    const std::vector<scriptmove>& moves = *run.moves;
    int command = CMD_NONE;
    // Passes over entries whose tick is gone. Of two entries for tick 5 the first is played, and
    // both are skipped at tick 6.
    while (run.next < moves.size() && moves[run.next].tick < run.tick)
        ++run.next;
    if (run.next < moves.size() && moves[run.next].tick == run.tick)
        command = getlogic()->reachabletarget(getlogic(), moves[run.next].move);
    return doturnat(command, run.tick++);
}

runoutcome runlevel(levelsetup* level, int ruleset, const runsettings& settings,
                    const std::vector<scriptmove>& moves, const tickobserver& observer,
                    const tickobserver& onstart)
{
    gamestate* state = getgamestate();
    scriptedrun run;
    if (!startscriptedrun(run, level, ruleset, settings, moves)) {
        // A level the rules refuse is still laid out and can be shown.
        if (onstart && (state->runflags & SF_UNPLAYABLE))
            onstart(*state);
        endgamestate();
        return {RUN_UNPLAYABLE, state->currenttime, state->currenttime + state->tickadjust};
    }
    if (onstart)
        onstart(*state);

    runoutcome out{RUN_UNFINISHED, -1, -1};
    while (scriptedrunleft(run)) {
        int r = stepscriptedrun(run);
        if (observer)
            observer(*state);
        // The driver's -1 for a tick beyond the recordable range also counts as lost here.
        if (r) {
            out.result = r > 0 ? RUN_COMPLETED : RUN_LOST;
            break;
        }
    }
    // The tick last played; run.tick is already one past it.
    out.finaltick = state->currenttime;
    out.elapsed = state->currenttime + state->tickadjust;
    endgamestate();
    return out;
}

const char* runresultname(int result)
{
    switch (result) {
    case RUN_COMPLETED:
        return "completed";
    case RUN_LOST:
        return "lost";
    case RUN_UNPLAYABLE:
        return "unplayable";
    default:
        return "unfinished";
    }
}

} // namespace mv
