// A desktop gamepad in the handheld's button numbering: its hat and first
// two axes become the direction buttons 0-7, its own buttons 0-10 the
// handheld's buttons 8-18. SDL-free; the event pump feeds it.
#pragma once

namespace mv {

// Hat 0 moved: dirs holds the direction bits (NORTH 1, WEST 2, SOUTH 4,
// EAST 8) it points to now.
void _padhateventcallback(int dirs);
// Axis 0 (left/right) or 1 (up/down) moved; other axes are not used.
void _padaxiseventcallback(int axis, int value);
// Button pressed or released; numbers past the handheld's 18 are dropped.
void _padbuttoneventcallback(int button, int down);
// Which direction button the pad holds down now, or -1.
int paddirectionbutton();
// Forgets hat and axes (a freshly opened pad).
void resetpad();
// The handheld button a pad button stands for, or -1.
int padbutton(int button);

// Axis values beyond this, either way, count as a direction.
constexpr int PAD_AXIS_THRESHOLD = 16384;

} // namespace mv
