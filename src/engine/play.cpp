#include "play.h"

#include "encoding.h"
#include "err.h"
#include "oshw.h"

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
static rulesetplatformfn platformhook = nullptr;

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
void setrulesetplatformhook(rulesetplatformfn hook) { platformhook = hook; }

int setrulesetbehavior(int ruleset)
{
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
    if (platformhook && !platformhook(ruleset))
        DIE("unable to proceed due to previous errors.");
    logic->state = &state;
    return 1;
}

int initgamestate(levelsetup* level, int ruleset)
{
    callsoundupdatehook();
    if (!setrulesetbehavior(ruleset))
        DIE("unable to initialize the system for the requested ruleset");
    callsoundupdatehook();

    std::memset(state.map, 0, sizeof state.map);
    state.initrndslidedir = 0;
    state.tickadjust = 0;
    state.ruleset = ruleset;
    state.stepping = -1;
    state.currenttime = -1;
    state.inputcmd = 0;
    state.recordmove = 0;
    state.runflags = 0;
    state.timelimit = level->timelimit * 20;
    state.soundeffects = 0;
    state.setup = level;

    initmovelist(&state.moves);
    resetprng(&state.levelprng);
    callsoundupdatehook();

    if (!expandleveldata(&state))
        return 0;
    callsoundupdatehook();
    return logic->initgame(logic);
}

int doturnat(int command, int tick)
{
    state.soundeffects &= ~SND_ONESHOT_MASK;
    state.currenttime = tick;
    if (state.currenttime > MAXRECORDABLETICK) {
        ERRMSG(nullptr, "timer reached its maximum of %d.%d hours; quitting now", 116, 5);
        return -1;
    }
    if (command != CMD_KEEP)
        state.inputcmd = uint16_t(command);
    int r = logic->advancegame(logic);
    if (state.recordmove) {
        addtomovelist(&state.moves, makemove(state.currenttime, state.recordmove));
        state.recordmove = 0;
    }
    return r;
}

int quitgamestate()
{
    state.soundeffects = 0;
    return 1;
}

void endgamestate()
{
    if (logic)
        logic->endgame(logic);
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

} // namespace mv
