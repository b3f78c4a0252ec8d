// Text in rectangles of a surface: one line aligned and cut to fit, or a
// text broken into lines at white space. For platform modules only.
#pragma once

#include "SFont.h"

#include <SDL.h>

namespace mv {

enum {
    TEXT_CENTRE = 0x01,  // centre the line (when it fits)
    TEXT_RIGHT = 0x02,   // align right (when it fits); wins over TEXT_CENTRE
    TEXT_ADVANCE = 0x08, // afterwards move rect down by one line
    TEXT_MEASURE = 0x10, // draw nothing; report the size in rect
};

// One line of text (len < 0: all of it) at rect's top-left corner.
void drawtext(SDL_Surface* surface, SDL_Rect* rect, const char* text, int len, int flags,
              SFont_Font* font, int linespacing);
// Text broken to rect's width; returns the height it takes (with
// TEXT_MEASURE also stored in rect->h, nothing drawn).
int drawmultilinetext(SDL_Surface* surface, SDL_Rect* rect, const char* text, int len, int flags,
                      SFont_Font* font, int linespacing);
// Height of text broken to width.
int measuremltext(const char* text, int len, int width, SFont_Font* font, int linespacing);
// Frees the four fonts of sdlg.
void freefont();
// Installs the text hooks of sdlg; returns 1.
int _sdltextinitialize();

} // namespace mv
