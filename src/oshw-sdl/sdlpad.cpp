#include "sdlpad.h"

#include "buttons.h"
#include "sdlgen.h"
#include "state.h"

namespace mv {

namespace {

int hatdirs = 0;
int axisdirs = 0;
int heldbutton = -1;

// Direction bits -> the handheld's direction pad position: 0 north, then
// counter-clockwise in eighths (1 north-west, 2 west, ... 7 north-east).
int directionbutton(int dirs)
{
    if ((dirs & (NORTH | SOUTH)) == (NORTH | SOUTH))
        dirs &= ~(NORTH | SOUTH);
    if ((dirs & (WEST | EAST)) == (WEST | EAST))
        dirs &= ~(WEST | EAST);
    switch (dirs) {
    case NORTH: return BUTTON_UP;
    case NORTH | WEST: return BUTTON_UPLEFT;
    case WEST: return BUTTON_LEFT;
    case SOUTH | WEST: return BUTTON_DOWNLEFT;
    case SOUTH: return BUTTON_DOWN;
    case SOUTH | EAST: return BUTTON_DOWNRIGHT;
    case EAST: return BUTTON_RIGHT;
    case NORTH | EAST: return BUTTON_UPRIGHT;
    default: return -1;
    }
}

void sendbutton(int button, int down)
{
    if (sdlg.joybuttoneventcallbackfunc)
        sdlg.joybuttoneventcallbackfunc(button, down);
}

// The hat and the stick together point one way; a change releases the old
// position before pressing the new one, as the handheld's pad does.
void update()
{
    int button = directionbutton(hatdirs | axisdirs);
    if (button == heldbutton)
        return;
    if (heldbutton >= 0)
        sendbutton(heldbutton, 0);
    heldbutton = button;
    if (button >= 0)
        sendbutton(button, 1);
}

} // namespace

void _padhateventcallback(int dirs)
{
    hatdirs = dirs & (NORTH | WEST | SOUTH | EAST);
    update();
}

void _padaxiseventcallback(int axis, int value)
{
    int low, high;
    if (axis == 0) {
        low = WEST;
        high = EAST;
    } else if (axis == 1) {
        low = NORTH;
        high = SOUTH;
    } else {
        return;
    }
    axisdirs &= ~(low | high);
    if (value < -PAD_AXIS_THRESHOLD)
        axisdirs |= low;
    else if (value > PAD_AXIS_THRESHOLD)
        axisdirs |= high;
    update();
}

int padbutton(int button)
{
    bool handheld = button >= 0 && button < BUTTON_COUNT - BUTTON_DIRECTIONS;
    return handheld ? button + BUTTON_DIRECTIONS : -1;
}

void _padbuttoneventcallback(int button, int down)
{
    int b = padbutton(button);
    if (b >= 0)
        sendbutton(b, down);
}

int paddirectionbutton() { return heldbutton; }

void resetpad()
{
    hatdirs = 0;
    axisdirs = 0;
    heldbutton = -1;
}

} // namespace mv
