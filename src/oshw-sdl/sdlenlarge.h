// The copy of the game's picture onto the screen, for the window module
// (SDL-typed). The copy itself is copytowindow (sdlwindow.h).
#pragma once

#include <SDL.h>

namespace mv {

// Where the picture goes on a newly opened screen: its top left corner and
// its whole-number scale. The next copy is whole.
void placepicture(int scale, int originx, int originy);

// The conversion from the buffer's pixel format to the screen's: a table of
// every 16-bit pixel, or none when the formats are alike.
void setconversion(const SDL_PixelFormat* from, const SDL_PixelFormat* to);

} // namespace mv
