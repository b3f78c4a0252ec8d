// The game's window: its size, depth and mode, and the copy of the 320x240
// 16-bit buffer onto it. For the platform modules (SDL-typed).
#pragma once

#include <SDL.h>

namespace mv {

// Opens the screen and sets sdlg.screen. On a desktop: a window at the
// screen's own depth, at the largest scale (1 to 4) that fits in 90 % of
// the screen unless MORVANE_SCALE names one, or with fullscreen the whole
// screen at its own resolution, the picture centred at the largest whole
// scale. On the frame buffer: full screen, 16 bits, MORVANE_SCALE or 1.
// A mode that cannot be had falls back (one warning). 1, or 0 with the
// error reported.
int openwindow(int fullscreen);

// A 320x240 buffer for the open screen: 16 bits, in the screen's own format
// where that is 16 bits too. Null when SDL cannot make it.
SDL_Surface* createbuffer();

// Copies the buffer onto the screen, converted and enlarged, and shows it.
// 1, or 0 when the copy failed (SDL's error is set).
int copytowindow(SDL_Surface* buffer);

// Switches between the window and full screen (the desktop only) and shows
// the buffer again. 1 when switched.
int togglefullscreen();

// The whole-number scale of the picture on the screen.
int windowscale();

// The depth to open the next window at instead of the screen's own, 0 for
// the screen's own: for tests.
void setwindowdepth(int bitsperpixel);

// Makes every mode wider than w or taller than h fail as a display that
// refuses it would (0 for no limit): for tests.
void refusemodesover(int w, int h);

} // namespace mv
