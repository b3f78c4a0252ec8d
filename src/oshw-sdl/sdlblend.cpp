// Each channel of the result is (below * keep + picture * (32 - keep)) / 32
// rounded down, keep being 32 less the surface's alpha divided by 8 (rounded
// down), or 0 for alpha 255, which SDL copies as opaque: what SDL gives for
// these surfaces, checked against SDL's own blit over every pair of channel
// values and every alpha in the tests.
#include "sdlblend.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace mv {

namespace {

constexpr Uint16 keyed = 0xFFFF;

bool is565(const SDL_PixelFormat* f)
{
    return f->BytesPerPixel == 2 && f->Rmask == 0xF800 && f->Gmask == 0x07E0 &&
           f->Bmask == 0x001F && f->Amask == 0;
}

void layscalar(const backdropblend& b, const Uint16* red, const Uint16* green,
               const Uint16* blue, Uint16* dst, int from, int to, Uint16* below, Uint16* result)
{
    unsigned k = unsigned(b.keep);
    for (int x = from; x < to; ++x) {
        unsigned d = dst[x];
        if (below)
            below[x] = Uint16(d);
        if (red[x] == keyed) {
            if (result)
                result[x] = Uint16(d);
            continue;
        }
        unsigned r = ((d >> 11) * k + red[x]) >> 5;
        unsigned g = (((d >> 5) & 63) * k + green[x]) >> 5;
        unsigned bl = ((d & 31) * k + blue[x]) >> 5;
        dst[x] = Uint16(r << 11 | g << 5 | bl);
        if (result)
            result[x] = dst[x];
    }
}

#if defined(__x86_64__)
bool havevectors() { return __builtin_cpu_supports("avx2"); }

// Sixteen pixels at x; every channel's sum stays below 1024 (green's below
// 2048), so 16-bit lanes hold it.
__attribute__((target("avx2"))) inline __m256i lay16(const Uint16* red, const Uint16* green,
                                                    const Uint16* blue, const Uint16* dst,
                                                    int x, __m256i k)
{
    __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + x));
    __m256i sr = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(red + x));
    __m256i sg = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(green + x));
    __m256i sb = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(blue + x));
    __m256i r = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_srli_epi16(d, 11), k), sr);
    r = _mm256_and_si256(_mm256_slli_epi16(r, 6), _mm256_set1_epi16(Sint16(0xF800)));
    __m256i g = _mm256_and_si256(_mm256_srli_epi16(d, 5), _mm256_set1_epi16(63));
    g = _mm256_add_epi16(_mm256_mullo_epi16(g, k), sg);
    g = _mm256_and_si256(g, _mm256_set1_epi16(0x07E0));
    __m256i b = _mm256_and_si256(d, _mm256_set1_epi16(31));
    b = _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(b, k), sb), 5);
    __m256i out = _mm256_or_si256(_mm256_or_si256(r, g), b);
    __m256i transparent = _mm256_cmpeq_epi16(sr, _mm256_set1_epi16(Sint16(keyed)));
    return _mm256_blendv_epi8(out, d, transparent);
}

// A row of at least 16 pixels in whole vectors: the last 16 are made from
// the row as it was, before the vectors that overlap them are stored.
__attribute__((target("avx2"))) inline void store(Uint16* at, __m256i v)
{
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(at), v);
}

template <bool Keep>
__attribute__((target("avx2"))) void layvectors(const backdropblend& b, const Uint16* red,
                                                const Uint16* green, const Uint16* blue,
                                                Uint16* dst, Uint16* below, Uint16* result)
{
    __m256i k = _mm256_set1_epi16(Sint16(b.keep));
    int w = b.w;
    __m256i last = lay16(red, green, blue, dst, w - 16, k);
    for (int x = 0; x + 16 <= w; x += 16) {
        __m256i v = lay16(red, green, blue, dst, x, k);
        if (Keep)
            store(below + x, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + x)));
        store(dst + x, v);
        if (Keep)
            store(result + x, v);
    }
    if (Keep) {
        // The row's last pixels as they were: not yet stored over.
        for (int x = w / 16 * 16; x < w; ++x)
            below[x] = dst[x];
        store(result + w - 16, last);
    }
    store(dst + w - 16, last);
}
#endif

} // namespace

bool makebackdropblend(SDL_Surface* image, int x, int y, int w, int h,
                       const SDL_PixelFormat* to, backdropblend& blend)
{
    blend = {};
#if defined(__EMSCRIPTEN__)
    // The browser's SDL keeps a surface's alpha and key elsewhere than the
    // pixel format; its own blit stays.
    (void)image, (void)x, (void)y, (void)w, (void)h, (void)to;
    return false;
#else
    if (!image || !to || !is565(image->format) || !is565(to) || !(image->flags & SDL_SRCALPHA) ||
        x < 0 || y < 0 || w <= 0 || h <= 0 || x + w > image->w || y + h > image->h)
        return false;
    unsigned alpha = image->format->alpha;
    unsigned share = alpha == 255 ? 32 : alpha >> 3;
    bool haskey = image->flags & SDL_SRCCOLORKEY;
    Uint32 key = image->format->colorkey;
    if (SDL_LockSurface(image) < 0)
        return false;
    blend.w = w;
    blend.h = h;
    blend.keep = int(32 - share);
    size_t n = size_t(w) * size_t(h);
    blend.red.resize(n);
    blend.green.resize(n);
    blend.blue.resize(n);
    for (int j = 0; j < h; ++j) {
        const Uint16* row = reinterpret_cast<const Uint16*>(static_cast<const Uint8*>(image->pixels) +
                                                            (y + j) * image->pitch) + x;
        for (int i = 0; i < w; ++i) {
            size_t at = size_t(j) * size_t(w) + size_t(i);
            unsigned p = row[i];
            if (haskey && p == key) {
                blend.red[at] = keyed;
                blend.green[at] = blend.blue[at] = 0;
                continue;
            }
            blend.red[at] = Uint16((p >> 11) * share);
            blend.green[at] = Uint16(((p >> 5) & 63) * share);
            blend.blue[at] = Uint16((p & 31) * share);
        }
    }
    SDL_UnlockSurface(image);
    return true;
#endif
}

void layrow(const backdropblend& b, int y, Uint16* dst, bool vectors, Uint16* below,
            Uint16* result)
{
    if (y < 0 || y >= b.h)
        return;
    size_t at = size_t(y) * size_t(b.w);
    const Uint16* red = b.red.data() + at;
    const Uint16* green = b.green.data() + at;
    const Uint16* blue = b.blue.data() + at;
#if defined(__x86_64__)
    static const bool have = havevectors();
    if (vectors && have && b.w >= 16) {
        if (below && result)
            layvectors<true>(b, red, green, blue, dst, below, result);
        else if (!below && !result)
            layvectors<false>(b, red, green, blue, dst, nullptr, nullptr);
        else
            layscalar(b, red, green, blue, dst, 0, b.w, below, result);
        return;
    }
#else
    (void)vectors;
#endif
    layscalar(b, red, green, blue, dst, 0, b.w, below, result);
}

} // namespace mv
