// A translucent picture laid over 16-bit pixels of 5, 6 and 5 bits (red,
// green, blue) without SDL's blit: the same result, pixel for pixel, as
// SDL's blit of a surface with one alpha for the whole surface and a colour
// key, at a fraction of its cost.
#pragma once

#include <SDL.h>

#include <vector>

namespace mv {

// The part of a picture to lay, made ready: per pixel its colour's share of
// each channel of the result, or "keyed" where the picture is transparent.
struct backdropblend {
    int w = 0, h = 0;
    int keep = 32; // the weight of the pixel below, out of 32
    std::vector<Uint16> red, green, blue; // keyed pixels have red 0xFFFF
};

// The part (x, y, w x h) of image made ready to lay over pixels in the
// format to. False, with the blend empty, where this blend does not give
// SDL's result: formats other than 16-bit 5-6-5, or a picture without one
// alpha for the whole surface.
bool makebackdropblend(SDL_Surface* image, int x, int y, int w, int h,
                       const SDL_PixelFormat* to, backdropblend& blend);

// Row y of the blend laid over the blend's width of pixels at dst; with
// vectors false, without the processor's vectors, as on other machines.
// Where given, below receives the row as it was and result the row laid.
void layrow(const backdropblend& blend, int y, Uint16* dst, bool vectors = true,
            Uint16* below = nullptr, Uint16* result = nullptr);

} // namespace mv
