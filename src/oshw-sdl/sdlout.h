// The display: opens the screen, loads the background images and fonts,
// draws the game view and the end-of-level screen. The SDL-typed drawing
// helpers are in sdloutdraw.h.
#pragma once

namespace mv {

struct gamestate;

// Opens the display (a window that fits the screen, or the whole screen
// with fullscreen; see sdlwindow.h), makes the 320x240 buffer everything is
// drawn on, loads the four fonts and the six images from res/. 1, or 0 when
// the display, an image or a font cannot be had.
int _sdloutputinitialize(int fullscreen);

// Fixes the layout of the game view for the current tile size and clears
// the buffer. 0 when no tile size is known yet.
int creategamedisplay();

// Draws one frame of the game view and shows it. timeleft in seconds (the
// largest int for no limit); besttime is not shown. Always 1.
int displaygame(const gamestate* state, int timeleft, int besttime, int showhint);

// A word shown in the panel's foot over every frame of the game view from
// now on ("REPLAY" while a stored run plays back); null shows none.
void setpanelmark(const char* text);

// Draws the score screen over the darkened buffer (nothing when totalscore
// is 0) and writes its line to standard output; the caller shows it. 1.
int displayendmessage(int basescore, int timescore, int totalscore, int completed,
                      int newbesttime);

// value in decimal with at least width digits (sign not counted). The text
// lives in a static buffer, overwritten by the next call.
const char* decimal(long value, int width);

// Fills the buffer black; no game view is on screen afterwards.
void cleardisplay();

// Copies the off-screen buffer to the screen, scaled by the window scale,
// and shows it. 1, or 0 (with a warning) when the copy failed.
int showbuffer();

// Frees the fonts, the six images and the buffer, for shutdown (the screen
// itself is SDL's to free).
void freedisplay();

// The whole-number scale of the picture on the screen.
int displayscale();

} // namespace mv
