// The browser build's surfaces (see sdlbrowser.h): every surface the game
// draws on holds its pixels in memory, 32-bit RGBA as the browser's SDL
// makes them, and is drawn by the plain loops below. The browser's own
// canvases behind those surfaces are never used; a finished frame goes to
// the page's canvas in one call (web/morvane-library.js).
#include <SDL.h>

#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <unordered_map>
#include <vector>

extern "C" void morvane_present(const void* pixels, int width, int height);

namespace {

// The browser's SDL starts its file system with a umask that gives saved
// files no permissions at all; the second save then cannot open the first.
const int startumask = (umask(022), 0);

// Colour key and per-surface alpha, which the browser's surfaces have no
// room for.
struct blending {
    bool keyed = false;
    uint32_t key = 0; // RGB only: the alpha byte is not compared
    bool blended = false;
    unsigned alpha = 255;
};
std::unordered_map<const SDL_Surface*, blending> blendings;

constexpr uint32_t RGBMASK = 0x00ffffff, OPAQUE = 0xff000000;

uint32_t* row(SDL_Surface* s, int y) { return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch); }

// d + (s - d) * a / 255 on each colour byte; the result is opaque.
uint32_t mix(uint32_t s, uint32_t d, unsigned a)
{
    uint32_t out = OPAQUE;
    for (int shift = 0; shift < 24; shift += 8) {
        int sc = int(s >> shift & 0xff), dc = int(d >> shift & 0xff);
        out |= uint32_t(dc + (sc - dc) * int(a) / 255) << shift;
    }
    return out;
}

SDL_Surface* newsurface(int w, int h)
{
    // A software surface: the browser's SDL gives those memory at once.
    return SDL_CreateRGBSurface(0, w, h, 32, 0x000000ff, 0x0000ff00, 0x00ff0000, 0xff000000);
}

SDL_Surface* copysurface(SDL_Surface* from)
{
    if (!from || !from->pixels)
        return nullptr;
    SDL_Surface* to = newsurface(from->w, from->h);
    if (!to)
        return nullptr;
    for (int y = 0; y < from->h; ++y)
        std::memcpy(row(to, y), row(from, y), size_t(from->w) * 4);
    auto found = blendings.find(from);
    if (found != blendings.end())
        blendings[to] = found->second;
    return to;
}

// The bytes of the file last handed to the image loader, which decodes
// them before it returns.
std::vector<unsigned char> filebytes;

} // namespace

extern "C" {

// The rest of an open file as an SDL stream over memory (the browser's SDL
// reads images from memory or by name only). A read error gives no stream.
SDL_RWops* browserrwfromfp(FILE* fp, SDL_bool)
{
    filebytes.clear();
    unsigned char chunk[65536];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, fp)) > 0)
        filebytes.insert(filebytes.end(), chunk, chunk + n);
    if (std::ferror(fp)) {
        SDL_SetError("cannot read the image file");
        return nullptr;
    }
    return SDL_RWFromConstMem(filebytes.data(), int(filebytes.size()));
}

SDL_Surface* browsercreatesurface(Uint32, int width, int height, int, Uint32, Uint32, Uint32, Uint32)
{
    return newsurface(width, height);
}

SDL_Surface* browserdisplayformat(SDL_Surface* surface) { return copysurface(surface); }

SDL_Surface* browserconvertsurface(SDL_Surface* surface, SDL_PixelFormat*, Uint32)
{
    return copysurface(surface);
}

void browserfreesurface(SDL_Surface* surface)
{
    if (!surface)
        return;
    blendings.erase(surface);
    SDL_FreeSurface(surface);
}

// The pixels are always in memory: nothing to copy either way.
int browserlocksurface(SDL_Surface*) { return 0; }
void browserunlocksurface(SDL_Surface*) {}

int browsersetcolorkey(SDL_Surface* surface, int flag, Uint32 key)
{
    blending& b = blendings[surface];
    b.keyed = (flag & SDL_SRCCOLORKEY) != 0;
    b.key = key & RGBMASK;
    return 0;
}

int browsersetalpha(SDL_Surface* surface, Uint32 flag, Uint8 alpha)
{
    blending& b = blendings[surface];
    b.blended = (flag & SDL_SRCALPHA) != 0 && alpha != 255;
    b.alpha = alpha;
    return 0;
}

int browserblit(SDL_Surface* src, SDL_Rect* srcrect, SDL_Surface* dst, SDL_Rect* dstrect)
{
    if (!src || !dst || !src->pixels || !dst->pixels) {
        SDL_SetError("blit of a surface without pixels");
        return -1;
    }
    int sx = 0, sy = 0, w = src->w, h = src->h;
    if (srcrect) {
        sx = srcrect->x;
        sy = srcrect->y;
        w = srcrect->w;
        h = srcrect->h;
    }
    int dx = dstrect ? dstrect->x : 0, dy = dstrect ? dstrect->y : 0;
    // Clip to the source, then to the destination.
    if (sx < 0) { w += sx; dx -= sx; sx = 0; }
    if (sy < 0) { h += sy; dy -= sy; sy = 0; }
    if (sx + w > src->w) w = src->w - sx;
    if (sy + h > src->h) h = src->h - sy;
    if (dx < 0) { w += dx; sx -= dx; dx = 0; }
    if (dy < 0) { h += dy; sy -= dy; dy = 0; }
    if (dx + w > dst->w) w = dst->w - dx;
    if (dy + h > dst->h) h = dst->h - dy;
    if (w < 0) w = 0;
    if (h < 0) h = 0;
    if (dstrect)
        *dstrect = {Sint16(dx), Sint16(dy), Uint16(w), Uint16(h)};
    blending how;
    auto found = blendings.find(src);
    if (found != blendings.end())
        how = found->second;
    for (int y = 0; y < h; ++y) {
        const uint32_t* s = row(src, sy + y) + sx;
        uint32_t* d = row(dst, dy + y) + dx;
        if (!how.keyed && !how.blended) {
            for (int x = 0; x < w; ++x)
                d[x] = s[x] | OPAQUE;
            continue;
        }
        for (int x = 0; x < w; ++x) {
            if (how.keyed && (s[x] & RGBMASK) == how.key)
                continue;
            d[x] = how.blended ? mix(s[x], d[x], how.alpha) : s[x] | OPAQUE;
        }
    }
    return 0;
}

int browserfill(SDL_Surface* dst, const SDL_Rect* rect, Uint32 color)
{
    if (!dst || !dst->pixels)
        return -1;
    int x0 = 0, y0 = 0, x1 = dst->w, y1 = dst->h;
    if (rect) {
        x0 = rect->x > 0 ? rect->x : 0;
        y0 = rect->y > 0 ? rect->y : 0;
        x1 = rect->x + rect->w < dst->w ? rect->x + rect->w : dst->w;
        y1 = rect->y + rect->h < dst->h ? rect->y + rect->h : dst->h;
    }
    for (int y = y0; y < y1; ++y) {
        uint32_t* d = row(dst, y);
        for (int x = x0; x < x1; ++x)
            d[x] = color | OPAQUE;
    }
    return 0;
}

// The outline of (x1, y1)-(x2, y2), both corners included, in one opaque
// colour (the game draws only opaque ones).
int browserrectangle(SDL_Surface* dst, Sint16 x1, Sint16 y1, Sint16 x2, Sint16 y2, Uint8 r,
                     Uint8 g, Uint8 b, Uint8)
{
    Uint32 color = Uint32(r) | Uint32(g) << 8 | Uint32(b) << 16;
    Uint16 w = Uint16(x2 - x1 + 1), h = Uint16(y2 - y1 + 1);
    const SDL_Rect sides[] = {{x1, y1, w, 1}, {x1, y2, w, 1}, {x1, y1, 1, h}, {x2, y1, 1, h}};
    for (const SDL_Rect& side : sides)
        browserfill(dst, &side, color);
    return 0;
}

SDL_Surface* browsersetvideomode(int width, int height, int, Uint32)
{
    SDL_Surface* screen = SDL_SetVideoMode(width, height, 32, SDL_SWSURFACE);
    // Locked once and for good: its pixels stay in memory and the browser's
    // SDL never copies its canvas over them.
    if (screen && SDL_LockSurface(screen) < 0)
        return nullptr;
    return screen;
}

// No screen known: the window opens at its defaults, the picture's own
// size (scale 1) and 16 bits, which browsersetvideomode makes 32.
const SDL_VideoInfo* browservideoinfo()
{
    static const SDL_VideoInfo none{};
    return &none;
}

int browserflip(SDL_Surface* screen)
{
    if (!screen || !screen->pixels)
        return -1;
    morvane_present(screen->pixels, screen->w, screen->h);
    return 0;
}

} // extern "C"
