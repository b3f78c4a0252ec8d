// Each tile blit through SDL costs some thousands of instructions for a few
// hundred pixels (its general blitter, a call per pixel row); the view draws
// about a hundred a frame.
#include "sdlkeyblit.h"

#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace mv {

namespace {

#if !defined(__EMSCRIPTEN__)
bool sameformat(const SDL_PixelFormat* a, const SDL_PixelFormat* b)
{
    return a->BytesPerPixel == 2 && b->BytesPerPixel == 2 && a->Rmask == b->Rmask &&
           a->Gmask == b->Gmask && a->Bmask == b->Bmask && a->Amask == 0 && b->Amask == 0;
}

// Pictures this copy gives SDL's result for.
bool covered(const SDL_Surface* image, const SDL_Surface* to)
{
    const Uint32 others = SDL_SRCALPHA | SDL_RLEACCEL | SDL_RLEACCELOK | SDL_HWSURFACE |
                          SDL_ASYNCBLIT | SDL_HWACCEL;
    return image != to && !(image->flags & others) && !(to->flags & SDL_HWSURFACE) &&
           !SDL_MUSTLOCK(image) && !SDL_MUSTLOCK(to) && image->pixels && to->pixels &&
           sameformat(image->format, to->format);
}

// One axis of a copy cut as SDL cuts it: n pixels from s in the picture to d
// on the surface; a part given (size >= 0) cut to the picture's size, then
// the place to the clip [lo, lo + len).
void cut(int& s, int& d, int& n, int size, int lo, int len)
{
    if (size >= 0) {
        if (s < 0) {
            n += s;
            d -= s;
            s = 0;
        }
        if (n > size - s)
            n = size - s;
    }
    if (lo > d) {
        n -= lo - d;
        s += lo - d;
        d = lo;
    }
    if (d + n > lo + len)
        n = lo + len - d;
}
#endif

void keyscalar(const Uint16* src, Uint16* dst, int n, Uint16 key)
{
    for (int x = 0; x < n; ++x)
        if (src[x] != key)
            dst[x] = src[x];
}

#if defined(__x86_64__)
bool havevectors() { return __builtin_cpu_supports("avx2"); }

// Sixteen pixels a step: the key's pixels take the pixel below.
__attribute__((target("avx2"))) void keyvectors(const Uint16* src, Uint16* dst, int n,
                                                Uint16 key)
{
    const __m256i k = _mm256_set1_epi16(short(key));
    int x = 0;
    for (; x + 16 <= n; x += 16) {
        __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + x));
        __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + x));
        __m256i out = _mm256_blendv_epi8(s, d, _mm256_cmpeq_epi16(s, k));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + x), out);
    }
    if (x + 8 <= n) {
        const __m128i k8 = _mm256_castsi256_si128(k);
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x));
        __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + x));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x),
                         _mm_blendv_epi8(s, d, _mm_cmpeq_epi16(s, k8)));
        x += 8;
    }
    keyscalar(src + x, dst + x, n - x, key);
}
#endif

} // namespace

void keyrow(const Uint16* src, Uint16* dst, int n, Uint16 key, bool vectors)
{
#if defined(__x86_64__)
    static const bool have = havevectors();
    if (vectors && have) {
        keyvectors(src, dst, n, key);
        return;
    }
#endif
    (void)vectors;
    keyscalar(src, dst, n, key);
}

#if defined(__EMSCRIPTEN__)
// The browser's SDL keeps a surface's key elsewhere than the pixel format;
// its own blit stays.
int blitpicture(SDL_Surface* image, const SDL_Rect* part, SDL_Surface* to, SDL_Rect* at)
{
    return SDL_BlitSurface(image, const_cast<SDL_Rect*>(part), to, at);
}
#else
int blitpicture(SDL_Surface* image, const SDL_Rect* part, SDL_Surface* to, SDL_Rect* at)
{
    if (!image || !to || !covered(image, to))
        return SDL_BlitSurface(image, const_cast<SDL_Rect*>(part), to, at);
    int sx = part ? part->x : 0, sy = part ? part->y : 0;
    int w = part ? part->w : image->w, h = part ? part->h : image->h;
    int dx = at ? at->x : 0, dy = at ? at->y : 0;
    const SDL_Rect& clip = to->clip_rect;
    cut(sx, dx, w, part ? image->w : -1, clip.x, clip.w);
    cut(sy, dy, h, part ? image->h : -1, clip.y, clip.h);
    if (at) {
        at->x = Sint16(dx);
        at->y = Sint16(dy);
        at->w = Uint16(w > 0 && h > 0 ? w : 0);
        at->h = Uint16(w > 0 && h > 0 ? h : 0);
    }
    if (w <= 0 || h <= 0)
        return 0;
    const Uint8* s = static_cast<const Uint8*>(image->pixels) + sy * image->pitch + sx * 2;
    Uint8* d = static_cast<Uint8*>(to->pixels) + dy * to->pitch + dx * 2;
    bool keyed = image->flags & SDL_SRCCOLORKEY;
    Uint16 key = Uint16(image->format->colorkey);
    for (int y = 0; y < h; ++y, s += image->pitch, d += to->pitch) {
        if (keyed)
            keyrow(reinterpret_cast<const Uint16*>(s), reinterpret_cast<Uint16*>(d), w, key);
        else
            std::memcpy(d, s, size_t(w) * 2);
    }
    return 0;
}
#endif

} // namespace mv
