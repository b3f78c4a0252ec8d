// Keys and buttons to commands (CMD_* and directions, engine/state.h).
#pragma once

namespace mv {

// Installs the input callbacks, turns key repeat and character codes on and
// opens the first joystick if there is one.
int _sdlinputinitialize();
// menu != 0: the menu tables; 0: the play tables.
int setkeyboardinputmode(int menu);
// SDL key repeat (500 ms delay, 75 ms interval) on or off; 1 when accepted.
int setkeyboardrepeat(int enable);
// The input style, set when a ruleset is selected: 1 joystick style (Lynx:
// a held direction acts on every poll, two perpendicular ones merge into a
// diagonal), 0 keyboard style (MS: a direction acts once, then repeats after
// a pause). Key states restart from the keys that are down now.
int setkeyboardarrowsrepeat(int style);
// One poll; with wait set, polls until there is a command.
int input(int wait);
// Waits for any key or button: 0 for Q or Escape, 1 for another key, or the
// button's number.
int anykey();
void resetkeystates();
void resetbuttonstates();

// The callbacks the event pump calls (installed in the shared record).
void _keyeventcallback(int symbol, int down);
void _joybuttoneventcallback(int button, int down);
void _mouseeventcallback(int x, int y);

// What is plugged in as joystick 0.
enum {
    JOYSTICK_NONE = 0,     // keyboard only
    JOYSTICK_HANDHELD = 1, // the handheld's own buttons 0-18
    JOYSTICK_PAD = 2       // a desktop gamepad: hat and axes, keyboard too
};
int joystickkind();

} // namespace mv
