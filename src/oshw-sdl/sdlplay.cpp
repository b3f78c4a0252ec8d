#include "sdlplay.h"

#include "buttons.h"
#include "platform.h"
#include "play.h"
#include "res.h"
#include "sdlgen.h"
#include "sdlidle.h"
#include "sdlin.h"
#include "sdlout.h"
#include "sdlsfx.h"
#include "sdltimer.h"

#include <climits>

namespace mv {

static int rulesetplatform(int ruleset)
{
    int lynx = ruleset == Ruleset_Lynx;
    setkeyboardarrowsrepeat(lynx);
    // A game second lasts 1000 ms under Lynx and 1100 ms under MS, times the
    // speed factor; a factor too large for an int second gives the longest.
    long long second = (lynx ? 1000LL : 1100LL) * mudsucking;
    settimersecond(second > INT_MAX ? INT_MAX : int(second));
    return loadgameresources(ruleset) && creategamedisplay();
}

int _sdlplayinitialize()
{
    plat().system.rulesetplatform = rulesetplatform;
    return 1;
}

void idlewait() { controlleddelay(10); }

// The keyboard's stand-ins for the handheld's buttons.
static int keybutton(int symbol)
{
    switch (symbol) {
    case SDLK_LEFT:
        return BUTTON_LEFT;
    case SDLK_RIGHT:
        return BUTTON_RIGHT;
    case SDLK_PAGEUP:
        return BUTTON_PREV10;
    case SDLK_PAGEDOWN:
        return BUTTON_NEXT10;
    case SDLK_ESCAPE:
        return BUTTON_SELECT;
    case SDLK_RETURN:
    case SDLK_SPACE:
        return BUTTON_CONFIRM;
    case SDLK_TAB:
        return BUTTON_DOWN;
    default:
        return -1;
    }
}

// anykey() tells keys apart only as Q/Escape or another, so the key callback
// is watched while it waits: the press that ended the wait is the last one.
namespace {
void (*chainedkey)(int, int) = nullptr;
int lastkey = -1;

void watchkey(int symbol, int down)
{
    if (down)
        lastkey = symbol;
    chainedkey(symbol, down);
}
} // namespace

int anykeybutton()
{
    if (joystickkind() == JOYSTICK_HANDHELD || !sdlg.keyeventcallbackfunc)
        return anykey();
    chainedkey = sdlg.keyeventcallbackfunc;
    sdlg.keyeventcallbackfunc = watchkey;
    lastkey = -1;
    int result = anykey();
    sdlg.keyeventcallbackfunc = chainedkey;
    // For a key anykey() answers 0 or 1; a desktop pad's buttons come with
    // their own numbers, 2 and up (its buttons 0 and 1 mean nothing here).
    return lastkey >= 0 && (result == 0 || result == 1) ? keybutton(lastkey) : result;
}

} // namespace mv
