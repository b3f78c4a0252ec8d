#include "playloop.h"

#include "buttons.h"
#include "err.h"
#include "menulogic.h"
#include "platform.h"
#include "play.h"
#include "score.h"
#include "settings.h"
#include "solution.h"
#include "watchrun.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

namespace mv {

// The level last shown on the level select screen.
static int lastlevel = -1;

// Does no range check, so callers must pass an index inside the set; passwordseen and
// runcurrentlevel test it first.
static levelsetup* levelat(playcontext* context, int index)
{
    return &context->levelset.levels[index];
}

int islastinseries(const playcontext* context, int index)
{
    const gameseries& set = context->levelset;
    // A lastlevel of 0 was not given: then a level numbered 0 ends nothing.
    return index == set.count - 1 || (set.lastlevel > 0 && set.levels[index].number == set.lastlevel);
}

int issolved(const playcontext* context, int index)
{
    return hassolution(&context->levelset.levels[index]);
}

void passwordseen(playcontext* context, int index)
{
    // Out-of-range indexes are ignored, which also covers an empty set.
    if (index < 0 || index >= context->levelset.count)
        return;
    levelsetup* level = levelat(context, index);
    // The file is saved only when the flag is newly set, so starting the same level again costs no
    // write here.
    if (!(level->levelflags & LF_PASSWORDSEEN)) {
        level->levelflags |= LF_PASSWORDSEEN;
        savesolutions(&context->levelset);
    }
}

// With 20 levels and current 4, an offset of -10 gives -6, is clamped to 0 and returns 1. The same
// offset from level 0 clamps to where it already stands and returns 0.
int changecurrentgame(playcontext* context, int offset)
{
    if (offset == 0 || context->levelset.count < 1)
        return 0;
    int target = context->current + offset;
    if (target < 0)
        target = 0;
    if (target > context->levelset.count - 1)
        target = context->levelset.count - 1;
    if (target == context->current)
        return 0;
    context->current = target;
    return 1;
}

menu polledmenu(std::span<const menucommand> commands, int items)
{
    menu m;
    m.commands = commands;
    m.items = items;
    m.poll = [] { return plat().input.input(0); };
    m.pause = plat().clock.controlleddelay;
    m.idle = plat().clock.idlewait;
    return m;
}

// What the in-game menu decided: go on playing, or leave the run with a
// result for runcurrentlevel.
enum { MENU_RESUME = -2 };

static void closemenu()
{
    plat().screens.closeingamemenu();
    plat().input.setkeyboardinputmode(0);
    plat().sound.setsoundeffects(1);
}

// Leaves the run for the select screen (select 1), a restart (select 0) or
// the main menu.
static int leaverun(playcontext* context, int select)
{
    quitgamestate();
    setgameplaymode(PLAYMODE_STOP);
    context->displaylevelselect = select;
    endgamestate();
    return 1;
}

// The in-game menu's items; the fifth, shown when the level has a stored
// solution, leaves the run and watches that one.
enum { INGAME_RETURN, INGAME_RESTART, INGAME_SELECTLEVEL, INGAME_QUIT, INGAME_WATCH };

// Up and down go round the items; SELECT goes back to the level.
constexpr menucommand ingamecommands[] = {
    {SOUTH, MENU_MOVE, +1, MENU_WRAPS, 200},
    {NORTH, MENU_MOVE, -1, MENU_WRAPS, 200},
    {CMD_QUIT_LEVEL, MENU_CANCEL},
    {CMD_PROCEED, MENU_CONFIRM, 0, MENU_STOPS, 200},
};

static int menuitems(const playcontext* context)
{
    return issolved(context, context->current) ? INGAME_WATCH + 1 : INGAME_WATCH;
}

static int ingamemenu(playcontext* context)
{
    int items = menuitems(context);
    setgameplaymode(PLAYMODE_PAUSE_HIDDEN);
    drawscreen(1, 1);
    plat().sound.setsoundeffects(0);
    plat().input.setkeyboardinputmode(1);
    plat().screens.openingamemenu();

    menu m = polledmenu(ingamecommands, items);
    m.show = [items](int selection, bool changed) {
        plat().sound.soundupdate();
        // The picture changes only with the selection, so it is drawn then.
        if (changed)
            plat().screens.drawingamemenu(selection, items);
    };
    menuresult chosen = runmenu(m, INGAME_RETURN);
    closemenu();
    // SELECT again goes back to the level, as "RETURN TO GAME" does.
    if (chosen.action == MENU_CANCEL)
        chosen.selection = INGAME_RETURN;
    switch (chosen.selection) {
    case INGAME_RETURN:
        setgameplaymode(PLAYMODE_RESUME);
        return MENU_RESUME;
    case INGAME_RESTART:
        return leaverun(context, 0);
    case INGAME_SELECTLEVEL:
        return leaverun(context, 1);
    case INGAME_WATCH:
        // The watch ends this run itself before it starts its own.
        quitgamestate();
        setgameplaymode(PLAYMODE_STOP);
        return watchbestrun(context);
    default: // INGAME_QUIT
        context->quittomainmenu = 1;
        leaverun(context, 1);
        return 0;
    }
}

// Tells the commands that are handed to doturn on the next turn from those playlevel handles
// itself.
static bool isturncommand(int command)
{
    return (command >= 1 && command < CMD_PREV_LEVEL) || command == CMD_KEEP ||
           command == CMD_DEBUG_1 || command == CMD_DEBUG_2 ||
           (command >= CMD_CHEAT_NORTH && command <= CMD_CHEAT_ZIZA);
}

static int playlevel(playcontext* context)
{
    context->outcome = 0;
    setgameplaymode(PLAYMODE_START);
    plat().sound.playgamesongs();

    int command = CMD_NONE;
    bool drawframe = true, drawn = true;
    int r;
    for (;;) {
        plat().sound.soundupdate();
        r = doturn(command);
        drawscreen(drawframe, 1);
        drawn = drawframe;
        if (r)
            break;
        // Behind the clock, the next frame is skipped so the game keeps its pace.
        drawframe = plat().clock.waitfortick() || noframeskip;

        int c = plat().input.input(0);
        command = CMD_NONE;
        if (isturncommand(c)) {
            command = c;
        } else if (c == CMD_QUIT_LEVEL) {
            int left = ingamemenu(context);
            if (left != MENU_RESUME)
                return left;
        } else if (c == CMD_QUIT) {
            std::exit(0);
        } else if (c == CMD_HELP) {
            setgameplaymode(PLAYMODE_PAUSE);
            plat().screens.showhelp();
            plat().input.anykey();
            setgameplaymode(PLAYMODE_RESUME);
        } else if (c == CMD_PAUSE) {
            setgameplaymode(PLAYMODE_PAUSE_HIDDEN);
            drawscreen(1, 1);
            plat().screens.showpaused();
            for (;;) {
                int p = plat().input.input(1);
                if (p == CMD_QUIT)
                    std::exit(0);
                if (p == CMD_PAUSE)
                    break;
            }
            setgameplaymode(PLAYMODE_RESUME);
        } else if (c == CMD_VOLUME_UP || c == CMD_VOLUME_DOWN) {
            plat().sound.changevolume(c == CMD_VOLUME_UP ? 2 : -2, 1);
        } else if (c == CMD_PREV_LEVEL || c == CMD_NEXT_LEVEL || c == CMD_SAME_LEVEL) {
            if (!drawn)
                drawscreen(1, 1);
            quitgamestate();
            setgameplaymode(PLAYMODE_STOP);
            if (c != CMD_SAME_LEVEL)
                changecurrentgame(context, c == CMD_PREV_LEVEL ? -1 : 1);
            endgamestate();
            return context->quittomainmenu ? 0 : 1;
        }
    }

    if (!drawn)
        drawscreen(1, 1);
    setgameplaymode(PLAYMODE_STOP);
    int newbesttime = 0;
    context->saveerror = 0;
    if (r > 0) {
        newbesttime = replacesolution();
        errno = 0;
        if (!savesolutions(&context->levelset))
            context->saveerror = errno ? errno : -1;
        context->displaylevelselect = 1;
    } else {
        context->displaylevelselect = 0;
    }
    context->outcome = r;
    int result = endinput(context, newbesttime);
    plat().clock.controlleddelay(500);
    endgamestate();
    return result;
}

// Plays the level when that was chosen and it could be started.
static int dispatch(playcontext* context, int ok)
{
    if (!ok) {
        endgamestate();
        return 1;
    }
    if (context->mode == 1)
        return playlevel(context);
    endgamestate();
    return context->quittomainmenu ? 0 : 1;
}

// The level select screen's own action: watch the stored run.
enum { SELECT_WATCH = MENU_OWN };

// A step to another level ends the screen (the next call shows that level);
// one past the first or the last rings the bell.
constexpr menucommand selectbuttons[] = {
    {BUTTON_PREV10, MENU_GO, -10},
    {BUTTON_NEXT10, MENU_GO, +10},
    {BUTTON_RIGHT, MENU_GO, +1},
    {BUTTON_LEFT, MENU_GO, -1},
    {BUTTON_SELECT, MENU_CANCEL},
    {BUTTON_DOWN, SELECT_WATCH},
    {BUTTON_CONFIRM, MENU_CONFIRM},
    {BUTTON_FACE_LEFT, MENU_CONFIRM},
    {BUTTON_FACE_RIGHT, MENU_CONFIRM},
    {BUTTON_FACE_UP, MENU_CONFIRM},
    {BUTTON_FACE_DOWN, MENU_CONFIRM},
};

static int levelselect(playcontext* context, int ok)
{
    if (context->current != lastlevel) {
        lastlevel = context->current;
        setstepping(0, 0);
    }
    // A level that could not be decoded has no map to draw (its cells hold
    // nothing any picture shows), so the panel goes over a cleared screen.
    // A level the ruleset refused is drawn: its view carries the notice.
    if (ok || (getgamestate()->runflags & SF_UNPLAYABLE))
        drawscreen(1, 0);
    else
        plat().display.cleardisplay();
    context->mode = 0;

    const levelsetup* level = levelat(context, context->current);
    levelselectview view{};
    view.hasprev = context->current > 0;
    view.hasnext = context->current < context->levelset.count - 1;
    view.title = leveltitle(level);
    view.solved = hassolution(level);
    view.besttime = besttimeshown(level);
    plat().screens.showlevelselect(&view);
    plat().input.setkeyboardinputmode(1);

    menu m;
    m.commands = selectbuttons;
    m.items = context->levelset.count;
    m.poll = plat().input.anykeybutton;
    m.bell = [] {
        if (!silence) {
            ding();
            plat().sound.ringbell();
        }
    };
    for (;;) {
        menuresult chosen = runmenu(m, context->current);
        switch (chosen.action) {
        case MENU_GO:
            context->current = chosen.selection;
            context->displaylevelselect = 1;
            endgamestate();
            return 1;
        case MENU_CANCEL:
            context->displaylevelselect = 1;
            endgamestate();
            return 0;
        case SELECT_WATCH:
            if (ok && issolved(context, context->current))
                return watchbestrun(context);
            // Nothing to watch: the bell, as for a step past the end.
            m.bell();
            break;
        default:
            context->mode = 1;
            plat().input.setkeyboardinputmode(0);
            plat().clock.controlleddelay(150);
            return dispatch(context, ok);
        }
    }
}

static int showending(playcontext* context)
{
    context->showending = 0;
    setenddisplay();
    drawscreen(1, 1);
    plat().display.displayendmessage(0, 0, 0, 0, 0);
    endgamestate();
    switch (plat().input.input(1)) {
    case CMD_PREV_LEVEL:
    case CMD_NEXT_LEVEL:
    case CMD_PREV:
    case CMD_NEXT:
        if (context->current != 0 && context->levelset.count > 0)
            context->current = 0;
        return 1;
    case CMD_SAME_LEVEL:
    case CMD_SAME:
        return 1;
    case CMD_QUIT:
        std::exit(0);
    default:
        return 0;
    }
}

int runcurrentlevel(playcontext* context)
{
    plat().sound.soundupdate();
    sync();
    plat().sound.soundupdate();

    if (context->showending)
        return showending(context);
    if (context->current < 0 || context->current >= context->levelset.count)
        return 0;

    levelsetup* level = levelat(context, context->current);
    int ok = initgamestate(level, context->levelset.ruleset);
    passwordseen(context, context->current);
    // A level that cannot be played, or is reported unsolvable, opens the next.
    if (!islastinseries(context, context->current) && (!ok || levelunsolvable(level)))
        passwordseen(context, context->current + 1);
    plat().sound.soundupdate();

    if (context->displaylevelselect)
        return levelselect(context, ok);
    context->displaylevelselect = 1;
    return dispatch(context, ok);
}

std::string savenotice(int error)
{
    switch (error) {
    case EACCES:
    case EPERM:
        return "NOT SAVED: save folder is read-only";
    case EROFS:
        return "NOT SAVED: the disk is read-only";
    case ENOSPC:
    case EDQUOT:
        return "NOT SAVED: the disk is full";
    case EFBIG:
        return "NOT SAVED: the file grew too large";
    case ENOENT:
    case ENOTDIR:
        return "NOT SAVED: no save folder";
    case -1:
        return *lastsavefailure() ? std::string("NOT SAVED: ") + lastsavefailure() : "NOT SAVED";
    default:
        return std::string("NOT SAVED: ") + std::strerror(error);
    }
}

int endinput(playcontext* context, int newbesttime)
{
    plat().sound.soundupdate();
    if (context->outcome < 0) {
        plat().screens.showoops();
        plat().clock.controlleddelay(750);
        context->displaylevelselect = 0;
        return 1;
    }
    if (context->outcome == 0)
        return 1;

    context->displaylevelselect = 1;
    int base = 0, bonus = 0, total = 0;
    plat().sound.soundupdate();
    getscoresforlevel(&context->levelset, context->current, &base, &bonus, &total);
    plat().sound.soundupdate();
    plat().display.displayendmessage(base, bonus, total, context->outcome, newbesttime);
    if (context->saveerror)
        plat().screens.drawendnotice(savenotice(context->saveerror).c_str());
    plat().display.showbuffer();
    plat().input.anykey();
    if (islastinseries(context, context->current))
        context->showending = 1;
    changecurrentgame(context, 1);
    plat().sound.soundupdate();
    return 1;
}

} // namespace mv
