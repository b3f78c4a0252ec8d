// Bitmap fonts: one image holds the glyphs of "!" onward side by side,
// separated by runs of magenta in its top row. For platform modules only.
#pragma once

#include <SDL.h>

namespace mv {

struct SFont_Font {
    SDL_Surface* surface = nullptr; // the font image, owned
    // For the k-th marker run: charpos[2k] its first column, charpos[2k+1]
    // the first column after it.
    int charpos[512] = {};
    int maxpos = 0; // the last column the scan examined
    // How many entries of charpos the scan filled (twice the runs found, at
    // most 512): a glyph is present only when both its runs were recorded.
    int charposcount = 0;
};

// A new font owning surface, or null when surface is null.
SFont_Font* SFont_InitFont(SDL_Surface* surface);
// Frees the image and the record; null is ignored.
void SFont_FreeFont(SFont_Font* font);
// Draws text with its first glyph at x and its top at y.
void SFont_Write(SDL_Surface* surface, const SFont_Font* font, int x, int y, const char* text);
// Draws text centred horizontally on surface.
void SFont_WriteCenter(SDL_Surface* surface, const SFont_Font* font, int y, const char* text);
// Width of text in pixels (0 for null or empty).
int SFont_TextWidth(const SFont_Font* font, const char* text);
// Glyph height: the image height minus the marker row.
int SFont_TextHeight(const SFont_Font* font);
// Raw pixel value at (X, Y) for 1-4 bytes per pixel, 0xFFFFFFFF otherwise.
// The surface must be locked when it needs locking.
Uint32 GetPixel(SDL_Surface* Surface, Sint32 X, Sint32 Y);

} // namespace mv
