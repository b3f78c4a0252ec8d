#include "sdlin.h"

#include "buttons.h"
#include "sdlgen.h"
#include "sdlpad.h"
#include "seams.h"
#include "sdltimer.h"
#include "state.h"

#include <SDL.h>

#include <array>
#include <cstdio>

namespace mv {

namespace {

constexpr int KEYCOUNT = SDLK_LAST; // every key symbol SDL reports

// Key states: 0 up, 1 a modifier down, 2 held, 3 pressed and released since
// the last poll, 4 newly pressed, 5 and 6 pressed one and two polls ago
// (keyboard style), 8 pressed again while down. Button states: 0 up, 1 held,
// 2 pressed and released, 3 newly pressed, 4 and 5 one and two polls ago,
// 7 pressed again while down.
std::array<unsigned char, KEYCOUNT> keystates{};
std::array<unsigned char, BUTTON_COUNT> bstates{};

// What each state becomes before a poll, by style.
constexpr unsigned char keykeyboard[9] = {0, 1, 2, 0, 5, 6, 2, 2, 2};
// Joystick style skips states 5 and 6. With no further events, an arrow held under the game table
// gives its command on poll 1 (state 4) in both styles; keyboard style then stays quiet on polls 2
// and 3 (states 5 and 6) and repeats from poll 4 (state 2), while joystick style repeats from poll
// 2.
constexpr unsigned char keyjoystick[9] = {0, 1, 2, 0, 2, 2, 2, 2, 2};
constexpr unsigned char buttonkeyboard[8] = {0, 1, 0, 4, 5, 1, 1, 1};
constexpr unsigned char buttonjoystick[8] = {0, 1, 0, 1, 1, 1, 1, 1};

// An entry matches when its key's state is not 0 and the three modifier conditions hold. With hold
// set, it also fires on polls that find the key merely held.
struct keycmd {
    int symbol; // 0 ends the table
    int shift, ctrl, alt; // -1 either, 0 up, 1 down
    int cmd;
    int hold;
};

struct buttoncmd {
    int button; // -1 ends the table
    int cmd;
    int hold;
};


// No entry sets hold, so a held key acts again in a menu through further down events, which raise
// its state to 8. The letters stand for themselves as commands.
constexpr keycmd inputkeycmds[] = {
    {SDLK_UP, -1, -1, 0, NORTH, 0},
    {SDLK_LEFT, -1, -1, 0, WEST, 0},
    {SDLK_DOWN, -1, -1, 0, SOUTH, 0},
    {SDLK_RIGHT, -1, -1, 0, EAST, 0},
    {SDLK_BACKSPACE, -1, -1, 0, WEST, 0},
    {SDLK_SPACE, -1, -1, 0, EAST, 0},
    {SDLK_RETURN, -1, -1, 0, CMD_PROCEED, 0},
    {SDLK_KP_ENTER, -1, -1, 0, CMD_PROCEED, 0},
    {SDLK_ESCAPE, -1, -1, 0, CMD_QUIT_LEVEL, 0},
#define LETTER(c) {c, -1, 0, 0, c, 0}
    LETTER('a'), LETTER('b'), LETTER('c'), LETTER('d'), LETTER('e'), LETTER('f'),
    LETTER('g'), LETTER('h'), LETTER('i'), LETTER('j'), LETTER('k'), LETTER('l'),
    LETTER('m'), LETTER('n'), LETTER('o'), LETTER('p'), LETTER('q'), LETTER('r'),
    LETTER('s'), LETTER('t'), LETTER('u'), LETTER('v'), LETTER('w'), LETTER('x'),
    LETTER('y'), LETTER('z'),
#undef LETTER
    {'\003', -1, -1, 0, CMD_QUIT, 0},
    {SDLK_F4, 0, 0, 1, CMD_QUIT, 0},
    {0, 0, 0, 0, 0, 0},
};

constexpr keycmd gamekeycmds[] = {
    {SDLK_UP, 0, 0, 0, NORTH, 1},
    {SDLK_LEFT, 0, 0, 0, WEST, 1},
    {SDLK_DOWN, 0, 0, 0, SOUTH, 1},
    {SDLK_RIGHT, 0, 0, 0, EAST, 1},
    {SDLK_KP8, 0, 0, 0, NORTH, 1},
    {SDLK_KP4, 0, 0, 0, WEST, 1},
    {SDLK_KP2, 0, 0, 0, SOUTH, 1},
    {SDLK_KP6, 0, 0, 0, EAST, 1},
    {'q', 0, 0, 0, CMD_QUIT_LEVEL, 0},
    {'p', 0, 1, 0, CMD_PREV_LEVEL, 0},
    {'r', 0, 1, 0, CMD_SAME_LEVEL, 0},
    {'n', 0, 1, 0, CMD_NEXT_LEVEL, 0},
    {'g', 0, -1, 0, CMD_GOTO_LEVEL, 0},
    {'q', 1, 0, 0, CMD_QUIT, 0},
    {SDLK_PAGEUP, -1, -1, 0, CMD_PREV_10, 0},
    {'p', 0, 0, 0, CMD_PREV, 0},
    {'r', 0, 0, 0, CMD_SAME, 0},
    {'n', 0, 0, 0, CMD_NEXT, 0},
    {SDLK_PAGEDOWN, -1, -1, 0, CMD_NEXT_10, 0},
    {SDLK_BACKSPACE, -1, -1, 0, CMD_PAUSE, 0},
    {'?', -1, -1, 0, CMD_HELP, 0},
    {SDLK_F1, -1, -1, 0, CMD_HELP, 0},
    {'o', 0, 0, 0, CMD_STEPPING, 0},
    {'o', 1, 0, 0, CMD_SUBSTEPPING, 0},
    {SDLK_TAB, 0, -1, 0, CMD_PLAYBACK, 0},
    {SDLK_TAB, 1, -1, 0, CMD_VERIFY, 0},
    {'x', 0, 1, 0, CMD_REPLACE_SOLUTION, 0},
    {'x', 1, 1, 0, CMD_DELETE_SOLUTION, 0},
    {'s', 0, 0, 0, CMD_SCORES, 0},
    {'s', 0, 1, 0, CMD_SOLUTION_FILES, 0},
    {'v', 1, 0, 0, CMD_VOLUME_UP, 0},
    {'v', 0, 0, 0, CMD_VOLUME_DOWN, 0},
    {SDLK_RETURN, -1, -1, 0, CMD_PROCEED, 0},
    {SDLK_KP_ENTER, -1, -1, 0, CMD_PROCEED, 0},
    {SDLK_SPACE, -1, -1, 0, CMD_PROCEED, 0},
    {'d', 0, 0, 0, CMD_DEBUG_1, 0},
    {'d', 1, 0, 0, CMD_DEBUG_2, 0},
    {SDLK_UP, 1, 0, 0, CMD_CHEAT_NORTH, 1},
    {SDLK_LEFT, 1, 0, 0, CMD_CHEAT_WEST, 1},
    {SDLK_DOWN, 1, 0, 0, CMD_CHEAT_SOUTH, 1},
    {SDLK_RIGHT, 1, 0, 0, CMD_CHEAT_EAST, 1},
    {SDLK_HOME, 1, 0, 0, CMD_CHEAT_HOME, 0},
    {SDLK_F2, 0, 0, 0, CMD_CHEAT_ZIZA, 0},
    {SDLK_F3, 0, 0, 0, CMD_CHEAT_KEY_RED, 0},
    {SDLK_F4, 0, 0, 0, CMD_CHEAT_KEY_BLUE, 0},
    {SDLK_F5, 0, 0, 0, CMD_CHEAT_KEY_YELLOW, 0},
    {SDLK_F6, 0, 0, 0, CMD_CHEAT_KEY_GREEN, 0},
    {SDLK_F7, 0, 0, 0, CMD_CHEAT_BOOTS_ICE, 0},
    {SDLK_F8, 0, 0, 0, CMD_CHEAT_BOOTS_FORCE, 0},
    {SDLK_F9, 0, 0, 0, CMD_CHEAT_BOOTS_FIRE, 0},
    {SDLK_F10, 0, 0, 0, CMD_CHEAT_BOOTS_WATER, 0},
    {'\003', -1, -1, 0, CMD_QUIT, 0},
    {SDLK_F4, 0, 0, 1, CMD_QUIT, 0},
    {0, 0, 0, 0, 0, 0},
};

constexpr buttoncmd inputbuttoncmds[] = {
    {BUTTON_UP, NORTH, 1},
    {BUTTON_LEFT, WEST, 1},
    {BUTTON_DOWN, SOUTH, 1},
    {BUTTON_RIGHT, EAST, 1},
    {BUTTON_FACE_LEFT, CMD_PROCEED, 0},
    {BUTTON_FACE_RIGHT, CMD_PROCEED, 0},
    {BUTTON_CONFIRM, CMD_PROCEED, 0},
    {BUTTON_SELECT, CMD_QUIT_LEVEL, 0},
    {BUTTON_VOLUME_UP, CMD_VOLUME_UP, 0},
    {BUTTON_VOLUME_DOWN, CMD_VOLUME_DOWN, 0},
    {BUTTON_NEXT10, CMD_NEXT_10, 1},
    {BUTTON_PREV10, CMD_PREV_10, 1},
    {-1, 0, 0},
};

constexpr buttoncmd gamebuttoncmds[] = {
    {BUTTON_UP, NORTH, 1},
    {BUTTON_LEFT, WEST, 1},
    {BUTTON_DOWN, SOUTH, 1},
    {BUTTON_RIGHT, EAST, 1},
    {BUTTON_UPLEFT, NORTH | WEST, 1},
    {BUTTON_DOWNLEFT, WEST | SOUTH, 1},
    {BUTTON_DOWNRIGHT, SOUTH | EAST, 1},
    {BUTTON_UPRIGHT, NORTH | EAST, 1},
    {BUTTON_FACE_UP, NORTH, 1},
    {BUTTON_FACE_LEFT, WEST, 1},
    {BUTTON_FACE_DOWN, SOUTH, 1},
    {BUTTON_FACE_RIGHT, EAST, 1},
    {BUTTON_CONFIRM, CMD_PROCEED, 0},
    {BUTTON_SELECT, CMD_QUIT_LEVEL, 0},
    {BUTTON_VOLUME_UP, CMD_VOLUME_UP, 0},
    {BUTTON_VOLUME_DOWN, CMD_VOLUME_DOWN, 0},
    {-1, 0, 0},
};

// The directions a direction may merge with into a diagonal.
std::array<int, 16> mergeable{};

const keycmd* keycmds = gamekeycmds;
const buttoncmd* buttoncmds = gamebuttoncmds;
int joystickstyle = 0;
int kind = JOYSTICK_NONE; // what joystick 0 turned out to be when opened

// The volume buttons step the sound module's volume through the platform
// record; without a sound module they give their commands and nothing more.
void stepvolume(int delta) { plat().sound.changevolume(delta, 1); }

int sdljoystick() { return SDL_NumJoysticks() > 0 ? kind : JOYSTICK_NONE; }

int sdlbutton(int button)
{
    if (!sdlg.joystick)
        return 0;
    if (kind == JOYSTICK_PAD) {
        if (button < BUTTON_DIRECTIONS)
            return paddirectionbutton() == button;
        return SDL_JoystickGetButton(sdlg.joystick, button - BUTTON_DIRECTIONS) != 0;
    }
    return SDL_JoystickGetButton(sdlg.joystick, button) != 0;
}

int sdlkeydown(int symbol)
{
    int count = 0;
    const Uint8* keys = SDL_GetKeyState(&count);
    return keys && symbol < count && keys[symbol];
}

// The devices as read now: SDL's, or the seam's when a test has set them.
int buttondown(int button)
{
    auto f = seams().devices.button;
    return f ? f(button) : sdlbutton(button);
}

int keydown(int symbol)
{
    auto f = seams().devices.keydown;
    return f ? f(symbol) : sdlkeydown(symbol);
}

bool ismodifier(int symbol)
{
    // Named one by one: their numbers are not a range on every SDL.
    for (int modifier : {SDLK_NUMLOCK, SDLK_CAPSLOCK, SDLK_MODE, SDLK_RSHIFT, SDLK_LSHIFT,
                         SDLK_RCTRL, SDLK_LCTRL, SDLK_RALT, SDLK_LALT, SDLK_RMETA, SDLK_LMETA})
        if (symbol == modifier)
            return true;
    return false;
}

bool isdirection(int cmd) { return cmd > 0 && cmd <= 15; }

int moddown(int right, int left) { return keystates[right] || keystates[left]; }

bool conditionholds(int condition, int down) { return condition < 0 || condition == down; }

// Modifiers are read at the time of the scan, not of the key press: a Shift released before the
// scan no longer counts for the key pressed with it.
bool conditionsmet(const keycmd& k)
{
    return conditionholds(k.shift, moddown(SDLK_RSHIFT, SDLK_LSHIFT))
        && conditionholds(k.ctrl, moddown(SDLK_RCTRL, SDLK_LCTRL))
        && conditionholds(k.alt, moddown(SDLK_RALT, SDLK_LALT));
}

// One table scan's findings.
struct scan {
    int chosen = CMD_NONE;
    int fallback = CMD_NONE;
    bool pending = false;
};

// Weighs one table entry whose key or button is not up: the keyboard's and
// the buttons' states differ in number only, so both pass theirs as
// (fires, repeated or released, waiting). Returns a command to hand out
// at once, or CMD_NONE to go on scanning.
int weigh(scan& s, int cmd, bool fires, bool fallback, bool pending)
{
    if (fires) {
        if (s.chosen == CMD_NONE) {
            s.chosen = cmd;
            if (!(isdirection(cmd) && joystickstyle && mergeable[cmd]))
                return cmd;
        } else if ((cmd & mergeable[s.chosen]) == cmd) {
            // With UP and LEFT held in joystick style, NORTH is chosen first, WEST lies in its
            // mask, and NORTH | WEST is returned. SOUTH is not in the mask of NORTH, so it is
            // passed over and NORTH stands.
            return s.chosen | cmd;
        }
    } else if (fallback) {
        // Of several taps since the last poll, the last entry in the table
        // that was tapped is the one handed out.
        s.fallback = cmd;
    } else if (pending) {
        // Tells input that a key or button is down but between its first command and its repeat,
        // so that an empty poll can answer CMD_KEEP.
        s.pending = true;
    }
    return CMD_NONE;
}

int scanbuttons(scan& s)
{
    for (const buttoncmd* b = buttoncmds; b->button >= 0; ++b) {
        int st = bstates[b->button];
        if (st == 0)
            continue;
        int cmd = weigh(s, b->cmd, st == 3 || (st == 1 && b->hold), st == 7 || st == 2,
                        st == 4 || st == 5);
        if (cmd != CMD_NONE)
            return cmd;
    }
    return CMD_NONE;
}

int scankeys(scan& s)
{
    for (const keycmd* k = keycmds; k->symbol; ++k) {
        int st = keystates[k->symbol];
        if (st == 0 || !conditionsmet(*k))
            continue;
        int cmd = weigh(s, k->cmd, st == 4 || (st == 2 && k->hold), st == 8 || st == 3,
                        st == 5 || st == 6);
        if (cmd != CMD_NONE)
            return cmd;
    }
    return CMD_NONE;
}

void updateevents(int wait)
{
    if (sdlg.eventupdatefunc)
        sdlg.eventupdatefunc(wait);
}

void resetallstates()
{
    resetkeystates();
    resetbuttonstates();
}

} // namespace

int joystickkind()
{
    auto f = seams().devices.joystick;
    return f ? f() : sdljoystick();
}

// A release that follows a new press before the next poll leaves 3 instead of 0, so a tap shorter
// than a poll still reaches the scan.
void _keyeventcallback(int symbol, int down)
{
    if (symbol < 0 || symbol >= KEYCOUNT)
        return;
    unsigned char& st = keystates[symbol];
    if (ismodifier(symbol))
        st = down ? 1 : 0;
    else if (down)
        st = st == 0 ? 4 : 8;
    else
        st = st == 4 ? 3 : 0;
}

void _joybuttoneventcallback(int button, int down)
{
    if (button < 0 || button >= BUTTON_COUNT)
        return;
    unsigned char& st = bstates[button];
    if (down)
        st = st == 0 ? 3 : 7;
    else
        st = st == 3 ? 2 : 0;
}

void _mouseeventcallback(int, int) {}

// Must run before a poll pumps its events. Run after them, it would turn a new press (4) into 5 or
// 2, and a tap (3) into 0, before the scan saw them.
void resetkeystates()
{
    const unsigned char* table = joystickstyle ? keyjoystick : keykeyboard;
    for (unsigned char& st : keystates)
        st = table[st];
}

void resetbuttonstates()
{
    if (joystickkind() == JOYSTICK_NONE)
        return;
    const unsigned char* table = joystickstyle ? buttonjoystick : buttonkeyboard;
    for (unsigned char& st : bstates)
        st = table[st];
}

// The states stay as they are, so a key held across the switch goes on under the new table: a held
// UP, quiet in the menu table, repeats in the game's.
int setkeyboardinputmode(int menu)
{
    keycmds = menu ? inputkeycmds : gamekeycmds;
    buttoncmds = menu ? inputbuttoncmds : gamebuttoncmds;
    return 1;
}

int setkeyboardrepeat(int enable)
{
    return enable ? SDL_EnableKeyRepeat(500, 75) == 0 : SDL_EnableKeyRepeat(0, 0) == 0;
}

int setkeyboardarrowsrepeat(int style)
{
    joystickstyle = style;
    keystates.fill(0);
    for (int symbol = 0; symbol < KEYCOUNT; ++symbol)
        if (keydown(symbol))
            _keyeventcallback(symbol, 1);
    return 1;
}

// The handheld answers with its buttons only, the keyboard where there is no
// joystick; a desktop pad answers beside the keyboard, its table first.
int input(int wait)
{
    for (;;) {
        int joystick = joystickkind();
        bool buttons = joystick != JOYSTICK_NONE;
        bool keys = joystick != JOYSTICK_HANDHELD;
        if (buttons)
            resetbuttonstates();
        if (keys)
            resetkeystates();
        updateevents(wait);
        scan s;
        int cmd = CMD_NONE;
        if (buttons) {
            // The volume buttons act on every poll while down.
            if (bstates[BUTTON_VOLUME_UP] != 0 && bstates[BUTTON_VOLUME_UP] != 2)
                stepvolume(+1);
            if (bstates[BUTTON_VOLUME_DOWN] != 0 && bstates[BUTTON_VOLUME_DOWN] != 2)
                stepvolume(-1);
            cmd = scanbuttons(s);
        }
        if (keys && cmd == CMD_NONE)
            cmd = scankeys(s);
        if (cmd != CMD_NONE)
            return cmd;
        if (s.chosen != CMD_NONE)
            return s.chosen;
        if (s.fallback != CMD_NONE)
            return s.fallback;
        if (!wait)
            return s.pending ? CMD_KEEP : CMD_NONE;
    }
}

int anykey()
{
    resetallstates();
    updateevents(0);
    for (;;) {
        resetallstates();
        bool joystick = joystickkind() != JOYSTICK_NONE;
        if (joystick)
            for (int b = 0; b < BUTTON_COUNT; ++b)
                bstates[b] = buttondown(b) ? 1 : 0;
        if (joystick && (bstates[BUTTON_VOLUME_UP] || bstates[BUTTON_VOLUME_DOWN])) {
            stepvolume(bstates[BUTTON_VOLUME_UP] ? +2 : -2);
            controlleddelay(150);
            std::printf("volumeup in anykey\n");
            continue;
        }
        updateevents(1);
        if (joystick)
            for (int b = 0; b < BUTTON_COUNT; ++b)
                if (bstates[b] == 7 || bstates[b] == 2 || bstates[b] == 3)
                    return b;
        for (int symbol = 0; symbol < KEYCOUNT; ++symbol) {
            int st = keystates[symbol];
            if (st == 8 || st == 3 || st == 4)
                return symbol == 'q' || symbol == SDLK_ESCAPE ? 0 : 1;
        }
    }
}

int _sdlinputinitialize()
{
    sdlg.keyeventcallbackfunc = _keyeventcallback;
    sdlg.joybuttoneventcallbackfunc = _joybuttoneventcallback;
    sdlg.mouseeventcallbackfunc = _mouseeventcallback;
    mergeable.fill(0);
    mergeable[NORTH] = mergeable[SOUTH] = WEST | EAST;
    mergeable[WEST] = mergeable[EAST] = NORTH | SOUTH;
    setkeyboardrepeat(1);
    SDL_EnableUNICODE(1);
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0 && SDL_NumJoysticks() > 0) {
        sdlg.joystick = SDL_JoystickOpen(0);
        SDL_JoystickEventState(SDL_ENABLE);
        // The handheld shows its 19 buttons and no hat; anything else is
        // taken for a desktop gamepad.
        kind = JOYSTICK_HANDHELD;
        if (sdlg.joystick
            && !(SDL_JoystickNumButtons(sdlg.joystick) == BUTTON_COUNT
                 && SDL_JoystickNumHats(sdlg.joystick) == 0))
            kind = JOYSTICK_PAD;
        resetpad();
    }
    return 1;
}

} // namespace mv
