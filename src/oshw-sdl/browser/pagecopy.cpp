// The browser build's copy of the game's picture onto the page, in place of
// the desktop's converting, enlarging copy (sdlenlarge.cpp): here the
// buffer and the screen are both the browser's 32-bit RGBA surfaces at the
// picture's own size, and only a flip hands a frame to the page's canvas,
// so every frame is copied whole and flipped.
#include "sdlenlarge.h"
#include "sdlgen.h"
#include "sdlwindow.h"

namespace mv {

// The screen is always the picture's size, in the buffer's format.
void placepicture(int, int, int) {}
void setconversion(const SDL_PixelFormat*, const SDL_PixelFormat*) {}

int copytowindow(SDL_Surface* buffer)
{
    SDL_Surface* screen = sdlg.screen;
    if (!screen || !buffer)
        return 0;
    if (SDL_BlitSurface(buffer, nullptr, screen, nullptr) < 0)
        return 0;
    return SDL_Flip(screen) == 0;
}

} // namespace mv
