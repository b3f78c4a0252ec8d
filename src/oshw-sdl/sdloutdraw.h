// The display's SDL-typed drawing helpers, for the platform modules.
#pragma once

#include <SDL.h>

namespace mv {

// Copies the whole image onto the buffer at (x, y).
void drawfulltile(int x, int y, SDL_Surface* image);

// Copies the image onto the buffer at rect, clipped to the map window.
void drawclippedtile(const SDL_Rect* rect, SDL_Surface* image);

// A new w x h surface in the pixel format of model.
SDL_Surface* surfacelike(const SDL_Surface* model, int w, int h, Uint32 flags = SDL_SWSURFACE);

// Darkens the whole surface by laying black over it at the given alpha.
void dimsurface(SDL_Surface* surface, int alpha);

// Lays the part (4, 4, w x h) of a translucent background over the same
// place of the buffer and, through write (when not null), text on it. What
// that gives depends on the view below, so each row of the result is kept
// with the row it was laid over and the text; while a row comes again with
// the same text the kept row is copied instead of blended.
void drawoverlay(SDL_Surface* image, int w, int h, const char* text,
                 void (*write)(const char* text));

// Drops the overlays kept (the next one is made in full).
void forgetbackdrops();

// The screen point (x, y), in 320x240 buffer coordinates, as a map
// position, or -1 (the window-position hook).
int _windowmappos(int x, int y);

} // namespace mv
