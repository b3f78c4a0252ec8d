#include "SFont.h"

#include "sdlkeyblit.h"

#include <cassert>
#include <cstring>

namespace mv {

namespace {

// Runs recorded per font: two positions each.
constexpr int maxcharpos = 512;

// The glyph of character c starts at charpos[i], i = 2 * (c - 33) + 1.
int glyphindex(unsigned char c) { return 2 * (c - 33) + 1; }

// A glyph is present when both runs around it were recorded.
bool hasglyph(const SFont_Font* font, unsigned char c)
{
    return c >= 33 && glyphindex(c) + 2 < font->charposcount;
}

// Characters without a glyph advance like "!". A font without even that
// glyph (fewer than two marker runs) has nothing to measure them by, so
// they take no room.
int blankwidth(const SFont_Font* font)
{
    return hasglyph(font, '!') ? font->charpos[2] - font->charpos[1] : 0;
}

int advance(const SFont_Font* font, unsigned char c)
{
    if (!hasglyph(font, c))
        return blankwidth(font);
    int i = glyphindex(c);
    return font->charpos[i + 1] - font->charpos[i];
}

} // namespace

Uint32 GetPixel(SDL_Surface* Surface, Sint32 X, Sint32 Y)
{
    assert(X>=0);
    assert(X<Surface->w);
    const Uint8* row = static_cast<const Uint8*>(Surface->pixels) + Y * Surface->pitch;
    switch (Surface->format->BytesPerPixel) {
    case 1:
        return row[X];
    case 2: {
        Uint16 v;
        std::memcpy(&v, row + X * 2, 2);
        return v;
    }
    case 3: {
        const Uint8* p = row + X * 3;
        const SDL_PixelFormat* f = Surface->format;
        return SDL_MapRGB(Surface->format, p[f->Rshift / 8], p[f->Gshift / 8], p[f->Bshift / 8]);
    }
    case 4: {
        Uint32 v;
        std::memcpy(&v, row + X * 4, 4);
        return v;
    }
    default:
        return 0xFFFFFFFF;
    }
}

SFont_Font* SFont_InitFont(SDL_Surface* surface)
{
    if (!surface)
        return nullptr;
    SFont_Font* font = new SFont_Font;
    font->surface = surface;
    SDL_LockSurface(surface);
    Uint32 marker = SDL_MapRGB(surface->format, 255, 0, 255);
    int x = 0;
    // An image without rows has no marker row to scan.
    if (surface->h > 0) {
        while (x < surface->w) {
            if (GetPixel(surface, x, 0) != marker) {
                ++x;
                continue;
            }
            int start = x;
            while (x < surface->w && GetPixel(surface, x, 0) == marker)
                ++x;
            if (font->charposcount < maxcharpos) {
                font->charpos[font->charposcount++] = start;
                font->charpos[font->charposcount++] = x;
            }
            ++x;
        }
    }
    font->maxpos = x - 1;
    // The bottom-left pixel is the glyphs' transparent colour.
    bool haskey = surface->w > 0 && surface->h > 0;
    Uint32 key = haskey ? GetPixel(surface, 0, surface->h - 1) : 0;
    SDL_UnlockSurface(surface);
    if (haskey)
        SDL_SetColorKey(surface, SDL_SRCCOLORKEY, key);
    return font;
}

void SFont_FreeFont(SFont_Font* font)
{
    if (!font)
        return;
    SDL_FreeSurface(font->surface);
    delete font;
}

int SFont_TextHeight(const SFont_Font* font) { return font->surface->h - 1; }

int SFont_TextWidth(const SFont_Font* font, const char* text)
{
    if (!text)
        return 0;
    int width = 0;
    for (const char* p = text; *p; ++p)
        width += advance(font, static_cast<unsigned char>(*p));
    return width;
}

void SFont_Write(SDL_Surface* surface, const SFont_Font* font, int x, int y, const char* text)
{
    if (!text)
        return;
    for (const char* p = text; *p && x <= surface->w; ++p) {
        unsigned char c = static_cast<unsigned char>(*p);
        if (!hasglyph(font, c)) {
            x += blankwidth(font);
            continue;
        }
        const int* cp = font->charpos;
        int i = glyphindex(c);
        // The glyph is copied from the middle of the run before it to the
        // middle of the run after it; those halves are transparent and
        // overlap the neighbours, so the glyph proper starts at x.
        int srcx = (cp[i - 1] + cp[i]) / 2;
        SDL_Rect src;
        src.x = static_cast<Sint16>(srcx);
        src.y = 1;
        src.w = static_cast<Uint16>((cp[i + 1] + cp[i + 2]) / 2 - srcx);
        src.h = static_cast<Uint16>(SFont_TextHeight(font));
        SDL_Rect dst;
        dst.x = static_cast<Sint16>(static_cast<int>(x - (cp[i] - cp[i - 1]) / 2.0f));
        dst.y = static_cast<Sint16>(y);
        dst.w = src.w;
        dst.h = src.h;
        blitpicture(font->surface, &src, surface, &dst);
        x += cp[i + 1] - cp[i];
    }
}

void SFont_WriteCenter(SDL_Surface* surface, const SFont_Font* font, int y, const char* text)
{
    SFont_Write(surface, font, surface->w / 2 - SFont_TextWidth(font, text) / 2, y, text);
}

} // namespace mv
