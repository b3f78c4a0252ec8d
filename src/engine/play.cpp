/*
 * Drives one level at a time through a single static game state and the ruleset logic attached to
 * it. initgamestate selects the ruleset, resets the state and decodes the level; doturnat then
 * advances it tick by tick, and endgamestate lets the ruleset finish. The recorded moves outlast
 * the run, so storerun can still pack them into a solution. Elapsed time is currenttime plus
 * tickadjust, at 20 ticks to the second.
 */
#include "play.h"

#include "encoding.h"
#include "err.h"
#include "platform.h"
#include "solution.h"

#include <climits>
#include <cstring>

namespace {
constexpr const char* errmodule = "play";
}

namespace mv {

int pedanticmode = 0;
int mudsucking = 1;

static gamestate state;
static logicinterface* logic = nullptr;

void setpedanticmode() { pedanticmode = 1; }

int setmudsuckingfactor(int n)
{
    if (n <= 0)
        return 0;
    mudsucking = n;
    return 1;
}

gamestate* getgamestate() { return &state; }
logicinterface* getlogic() { return logic; }

int setrulesetbehavior(int ruleset)
{
    // Asking for the ruleset already active keeps its logic record. Otherwise the old one is shut
    // down and cleared first, so a failed start leaves no active ruleset.
    if (logic) {
        if (logic->ruleset == ruleset)
            return 1;
        logic->shutdown(logic);
        logic = nullptr;
    }
    switch (ruleset) {
    case Ruleset_None:
        return 1;
    case Ruleset_Lynx:
        logic = lynxlogicstartup();
        break;
    case Ruleset_MS:
        logic = mslogicstartup();
        break;
    default:
        ERRMSG(nullptr, "unknown ruleset requested (ruleset=%d)", ruleset);
        return 0;
    }
    if (!logic)
        return 0;
    if (!plat().system.rulesetplatform(ruleset))
        DIE("unable to proceed due to previous errors.");
    logic->state = &state;
    return 1;
}

int initgamestate(levelsetup* level, int ruleset)
{
    plat().sound.soundupdate();
    if (!setrulesetbehavior(ruleset))
        DIE("unable to initialize the system for the requested ruleset");
    plat().sound.soundupdate();

    std::memset(state.map, 0, sizeof state.map);
    state.initrndslidedir = 0;
    state.tickadjust = 0;
    state.ruleset = ruleset;
    state.stepping = -1;
    state.currenttime = -1;
    state.inputcmd = 0;
    state.recordmove = 0;
    state.runflags = 0;
    // Seconds to ticks: a limit of 100 becomes 2000, and 0 stays 0 for no limit.
    state.timelimit = level->timelimit * 20;
    state.soundeffects = 0;
    state.setup = level;

    initmovelist(&state.moves);
    resetprng(&state.levelprng);
    plat().sound.soundupdate();

    if (!expandleveldata(&state))
        return 0;
    plat().sound.soundupdate();
    return logic->initgame(logic);
}

int doturnat(int command, int tick)
{
    // Only bits 0-17 are dropped here; requests for the higher, continuous effects carry over from
    // the tick before.
    state.soundeffects &= ~SND_ONESHOT_MASK;
    state.currenttime = tick;
    // A recorded move has 23 bits for its tick, and makemove would silently cut off a larger one.
    // At 20 ticks a second the limit is about 116.5 hours.
    if (state.currenttime > MAXRECORDABLETICK) {
        ERRMSG(nullptr, "timer reached its maximum of %d.%d hours; quitting now", 116, 5);
        return -1;
    }
    // CMD_KEEP leaves the previous command standing in inputcmd.
    if (command != CMD_KEEP)
        state.inputcmd = uint16_t(command);
    int r = logic->advancegame(logic);
    // Cleared once stored, so that a later tick without a move does not record this one again.
    if (state.recordmove) {
        addtomovelist(&state.moves, makemove(state.currenttime, state.recordmove));
        state.recordmove = 0;
    }
    return r;
}

int doturn(int command)
{
    int tick = plat().clock.gettickcount();
    // A negative count means there is no clock to follow. Since currenttime starts at -1, the
    // first tick is then 0.
    return doturnat(command, tick >= 0 ? tick : state.currenttime + 1);
}

static void stopsoundeffects()
{
    plat().sound.setsoundeffects(-1);
}

int drawscreen(int showframe, int showhint)
{
    plat().sound.playsoundeffects(state.soundeffects);
    plat().sound.soundupdate();
    // Sounds are played before this test, so a skipped frame loses only its picture.
    if (!showframe)
        return 1;

    plat().display.displaygame(&state, timeleftshown(&state), besttimeshown(state.setup), showhint);
    return 1;
}

int quitgamestate()
{
    state.soundeffects = 0;
    stopsoundeffects();
    return 1;
}

void endgamestate()
{
    stopsoundeffects();
    if (logic)
        logic->endgame(logic);
}

void setenddisplay()
{
    state.currenttime = -1;
    state.soundeffects = 0;
    state.timelimit = 0;
    state.tickadjust = 0;
    state.chipsneeded = 0;
    state.inputcmd = 0;
    state.runflags = 0;
    getenddisplaysetup(&state);
    if (logic)
        logic->initgame(logic);
}

int replacesolution()
{
    if (state.runflags & SF_CHEATED)
        return 0;
    levelsetup* level = state.setup;
    int elapsed = state.currenttime + state.tickadjust;
    // An equal time does not replace: against a best of 1000 ticks, 1000 is refused and 999 is
    // stored. LF_REPLACEABLE lets a slower run through, and storing clears it.
    if (hassolution(level) && !(level->levelflags & LF_REPLACEABLE) && elapsed >= level->besttime)
        return 0;

    if (!storerun(level, elapsed, level->levelflags & ~LF_REPLACEABLE))
        return 0;
    return level->timelimit - level->besttime / 20;
}

int storerun(levelsetup* level, int elapsed, int levelflags)
{
    int oldtime = level->besttime, oldflags = level->levelflags;
    level->besttime = elapsed;
    level->levelflags = levelflags;
    expandedsolution solution{};
    solution.moves = state.moves; // read only: the game state keeps its moves
    // The generator's starting value, not its latest one, since a replay has to draw the same
    // sequence from the beginning.
    solution.rndseed = uint32_t(state.levelprng.seed);
    solution.flags = 0;
    solution.rndslidedir = state.initrndslidedir;
    solution.stepping = state.stepping;
    if (!contractsolution(&solution, level)) {
        // The stored record is still the old one: keep the time that goes with it.
        level->besttime = oldtime;
        level->levelflags = oldflags;
        return 0;
    }
    return 1;
}

void shutdowngamestate()
{
    setrulesetbehavior(Ruleset_None);
    destroymovelist(&state.moves);
}

int setstepping(int stepping, int display)
{
    (void)display; // nothing in this system shows the stepping
    state.stepping = int8_t(stepping);
    return 1;
}

int hassolution(const levelsetup* level) { return level->besttime != INT_MAX; }

int timeleftshown(const gamestate* st)
{
    int limit = st->setup->timelimit;
    if (!limit)
        return INT_MAX;
    // With a limit of 100, 30 elapsed ticks count as one whole second and show 99. Before the
    // first tick, -1 / 20 truncates to 0, so the full limit shows.
    int left = limit - (st->currenttime + st->tickadjust) / 20;
    return left > 0 ? left : 0;
}

int besttimeshown(const levelsetup* level)
{
    if (!hassolution(level))
        return INT_MAX;
    // A best time of 450 ticks is 22 whole seconds: 78 with a limit of 100, or 977 without one.
    return (level->timelimit ? level->timelimit : 999) - level->besttime / 20;
}

void setgameplaymode(int mode)
{
    const platform& p = plat();
    auto keyrepeat = [&](int on) { p.input.setkeyboardrepeat(on); };
    auto timer = [&](int action) { p.clock.settimer(action); };
    auto sound = [&](int action) { p.sound.setsoundeffects(action); };
    switch (mode) {
    case PLAYMODE_START:
        keyrepeat(0);
        timer(1);
        break;
    case PLAYMODE_STOP:
        keyrepeat(1);
        timer(-1);
        break;
    case PLAYMODE_PAUSE_HIDDEN:
        // The map is hidden only under MS; under Lynx this mode is a plain pause. Resuming clears
        // the flag for both.
        if (state.ruleset == Ruleset_MS)
            state.runflags |= SF_MAPHIDDEN;
        [[fallthrough]];
    case PLAYMODE_PAUSE:
        keyrepeat(1);
        timer(0);
        sound(0);
        break;
    case PLAYMODE_RESUME:
        keyrepeat(0);
        timer(1);
        sound(1);
        state.runflags &= ~SF_MAPHIDDEN;
        break;
    }
}

} // namespace mv
