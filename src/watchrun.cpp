#include "watchrun.h"

#include "err.h"
#include "platform.h"
#include "play.h"
#include "run.h"
#include "score.h"
#include "settings.h"
#include "verify.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {
constexpr const char* errmodule = "watchrun";
}

namespace mv {

namespace {

// Held fast, four ticks go by for each tick of the clock.
constexpr int FASTTICKS = 4;

enum { WATCH_ENDED, WATCH_LEFT };

// East is both the step while paused and, held, the fast run. Held keys
// repeat as east with kept input between (keyboard style) or as east on
// every poll (joystick style); either counts as held.
bool eastheld(int command, bool before)
{
    return command == EAST || (command == CMD_KEEP && before);
}

int volumeorquit(int command)
{
    if (command == CMD_QUIT)
        std::exit(0);
    if (command == CMD_VOLUME_UP || command == CMD_VOLUME_DOWN)
        plat().sound.changevolume(command == CMD_VOLUME_UP ? 2 : -2, 1);
    return command;
}

// Paused: the clock stands; each new press of east plays one tick. -1 to
// go on playing, else how the run ended.
int watchpaused(scriptedrun& run, int* result)
{
    setgameplaymode(PLAYMODE_PAUSE);
    bool held = true; // the key that paused is not a step
    for (;;) {
        plat().sound.soundupdate();
        int c = volumeorquit(plat().input.input(0));
        bool step = eastheld(c, held) && !held;
        held = eastheld(c, held);
        if (c == CMD_PAUSE || c == CMD_PROCEED) {
            setgameplaymode(PLAYMODE_RESUME);
            return -1;
        }
        if (c == CMD_QUIT_LEVEL)
            return WATCH_LEFT;
        if (step) {
            *result = stepscriptedrun(run);
            drawscreen(1, 1);
            if (*result || !scriptedrunleft(run))
                return WATCH_ENDED;
        } else {
            plat().clock.idlewait();
        }
    }
}

// The run at the game's pace, as live play runs: a turn, its frame, a wait
// for the clock (a late tick skips the next frame), then the keys.
int watchplaying(scriptedrun& run, int* result)
{
    bool drawframe = true, fast = false;
    for (;;) {
        plat().sound.soundupdate();
        *result = stepscriptedrun(run);
        drawscreen(drawframe, 1);
        if (*result || !scriptedrunleft(run)) {
            if (!drawframe)
                drawscreen(1, 1);
            return WATCH_ENDED;
        }
        drawframe = false;
        if (!fast || run.tick % FASTTICKS == 0)
            drawframe = plat().clock.waitfortick() || noframeskip;

        int c = volumeorquit(plat().input.input(0));
        fast = eastheld(c, fast);
        if (c == CMD_QUIT_LEVEL)
            return WATCH_LEFT;
        if (c == CMD_PAUSE || c == CMD_PROCEED) {
            int ended = watchpaused(run, result);
            if (ended >= 0)
                return ended;
            drawframe = true;
        }
    }
}

} // namespace

int watchbestrun(playcontext* context)
{
    levelsetup* level = &context->levelset.levels[context->current];
    context->displaylevelselect = 1;
    endgamestate();

    runsettings settings;
    std::vector<scriptmove> script;
    if (storedrun(level, -1, &settings, &script) != VERIFY_OK) {
        WARN("level %d: the stored solution cannot be read", level->number);
        plat().screens.shownotice("The stored run of this level cannot be read.");
        plat().input.anykey();
        return 1;
    }
    // A second past its stored end the run has failed: it does not play on.
    settings.lasttick = std::min(MAXRECORDABLETICK, level->besttime + 20);
    scriptedrun run;
    if (!startscriptedrun(run, level, context->levelset.ruleset, settings, script)) {
        endgamestate();
        return 1;
    }

    plat().input.setkeyboardinputmode(0);
    plat().display.setpanelmark("REPLAY");
    setgameplaymode(PLAYMODE_START);
    plat().sound.playgamesongs();
    int result = 0;
    int ended = watchplaying(run, &result);
    setgameplaymode(PLAYMODE_STOP);
    plat().display.setpanelmark(nullptr);
    quitgamestate();

    const gamestate* state = getgamestate();
    if (ended == WATCH_ENDED && result > 0 && state->currenttime + state->tickadjust == level->besttime) {
        int base = 0, bonus = 0, total = 0;
        plat().sound.soundupdate();
        getscoresforlevel(&context->levelset, context->current, &base, &bonus, &total);
        plat().sound.soundupdate();
        plat().display.displayendmessage(base, bonus, total, result, 0);
        plat().display.showbuffer();
        plat().input.anykey();
    } else if (ended == WATCH_ENDED) {
        plat().screens.shownotice("This run no longer solves the level.");
        plat().input.anykey();
    }
    plat().input.setkeyboardinputmode(1);
    endgamestate();
    return 1;
}

} // namespace mv
