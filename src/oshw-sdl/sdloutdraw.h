// The display's SDL-typed drawing helpers, for the platform modules.
#pragma once

#include <SDL.h>

namespace mv {

// Copies the whole image onto the buffer at (x, y).
void drawfulltile(int x, int y, SDL_Surface* image);

// Copies the image onto the buffer at rect, clipped to the map window.
void drawclippedtile(const SDL_Rect* rect, SDL_Surface* image);

// Darkens the whole surface by laying black over it at the given alpha.
void dimsurface(SDL_Surface* surface, int alpha);

// The screen point (x, y), in 320x240 buffer coordinates, as a map
// position, or -1 (the window-position hook).
int _windowmappos(int x, int y);

} // namespace mv
