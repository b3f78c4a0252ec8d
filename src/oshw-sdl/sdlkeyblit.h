// The game's tiles, glyphs and backgrounds copied onto a surface of the same
// 16-bit format without SDL's blit: where the picture has a colour key, only
// its pixels that are not the key; otherwise every pixel. The same result,
// pixel for pixel, as SDL's blit, at a fraction of its cost per small tile.
#pragma once

#include <SDL.h>

namespace mv {

// SDL_BlitSurface(image, part, to, at), clipped as SDL clips (the part to
// the picture, the place to the surface's clip rectangle); SDL's own blit
// for what this copy does not cover: other formats, translucent or
// run-length encoded pictures, surfaces that must be locked. Returns what
// SDL_BlitSurface returns.
int blitpicture(SDL_Surface* image, const SDL_Rect* part, SDL_Surface* to, SDL_Rect* at);

// One row of n pixels of src over dst, pixels equal to key left out; with
// vectors false, without the processor's vectors, as on other machines.
void keyrow(const Uint16* src, Uint16* dst, int n, Uint16 key, bool vectors = true);

} // namespace mv
