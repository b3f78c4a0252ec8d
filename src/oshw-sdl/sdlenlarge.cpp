// The copy of the game's 320x240 16-bit buffer onto the screen, converted
// to the screen's pixels and enlarged in one pass, and only the rows that
// changed since the last frame on a screen that keeps its picture.
#include "sdlenlarge.h"

#include "sdlgen.h"
#include "sdlwindow.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace mv {

namespace {

// The game's buffer is this wide: its rows have copies without a loop.
constexpr int GAMEW = 320;

// Where the picture goes on the screen, and how large.
int scale = 1;
int originx = 0, originy = 0;

// Buffer pixel -> screen pixel, for a screen in another format than the
// buffer; empty while the formats are the same.
std::vector<Uint32> convert;
SDL_PixelFormat convertfrom{}, convertto{};

// The conversion table from the buffer's format to the screen's, or none
// when they are the same.
void makeconversionfor(const SDL_PixelFormat* from, const SDL_PixelFormat* to)
{
    bool same = from->BitsPerPixel == to->BitsPerPixel && from->Rmask == to->Rmask &&
                from->Gmask == to->Gmask && from->Bmask == to->Bmask;
    if (same) {
        convert.clear();
        convert.shrink_to_fit();
        return;
    }
    if (!convert.empty() && std::memcmp(&convertfrom, from, sizeof convertfrom) == 0 &&
        std::memcmp(&convertto, to, sizeof convertto) == 0)
        return;
    convertfrom = *from;
    convertto = *to;
    convert.resize(65536);
    // The colour of a 16-bit pixel as SDL's own blits widen it: the bits
    // shifted up, the low bits zero.
    for (Uint32 p = 0; p < 65536; ++p) {
        Uint8 r = Uint8(((p & from->Rmask) >> from->Rshift) << from->Rloss);
        Uint8 g = Uint8(((p & from->Gmask) >> from->Gshift) << from->Gloss);
        Uint8 b = Uint8(((p & from->Bmask) >> from->Bshift) << from->Bloss);
        convert[p] = SDL_MapRGB(const_cast<SDL_PixelFormat*>(to), r, g, b);
    }
}

// One buffer row onto one screen row, each pixel written Scale times.
template <typename Out, int Scale, bool Convert>
void widenrow(const Uint16* src, Uint8* dst, int width, const Uint32* table)
{
    Out* d = reinterpret_cast<Out*>(dst);
    for (int x = 0; x < width; ++x, d += Scale) {
        Out v = Convert ? Out(table[src[x]]) : Out(src[x]);
        for (int k = 0; k < Scale; ++k)
            d[k] = v;
    }
}

// The same for three bytes a pixel, least significant byte first in memory
// as SDL stores them on this machine's byte order.
template <int Scale>
void widenrow24(const Uint16* src, Uint8* dst, int width, const Uint32* table)
{
    for (int x = 0; x < width; ++x) {
        Uint32 v = table[src[x]];
        for (int k = 0; k < Scale; ++k, dst += 3) {
#if SDL_BYTEORDER == SDL_LIL_ENDIAN
            dst[0] = Uint8(v);
            dst[1] = Uint8(v >> 8);
            dst[2] = Uint8(v >> 16);
#else
            dst[0] = Uint8(v >> 16);
            dst[1] = Uint8(v >> 8);
            dst[2] = Uint8(v);
#endif
        }
    }
}

using rowfunc = void (*)(const Uint16*, Uint8*, int, const Uint32*);

void copyrow(const Uint16* src, Uint8* dst, int width, const Uint32*)
{
    std::memcpy(dst, src, size_t(width) * 2);
}

template <int Scale>
rowfunc rowfor(int bytes, bool converting)
{
    if (Scale == 1 && bytes == 2 && !converting)
        return copyrow;
    if (bytes == 4)
        return widenrow<Uint32, Scale, true>;
    if (bytes == 3)
        return widenrow24<Scale>;
    return converting ? widenrow<Uint16, Scale, true> : widenrow<Uint16, Scale, false>;
}

#if defined(__x86_64__)
// The same copy eight buffer pixels at a time where the processor has
// 256-bit vectors: the eight window pixels looked up at once, spread over
// Scale vectors and each stored into every row of the band, so no row is
// written twice. 32-bit window pixels (converted), or 16-bit ones in the
// buffer's own format.
bool havevectors() { return __builtin_cpu_supports("avx2"); }

template <int Scale>
__attribute__((target("avx2"))) void spread(__m256i (&lanes)[Scale])
{
    for (int j = 0; j < Scale; ++j) {
        alignas(32) int index[8];
        for (int l = 0; l < 8; ++l)
            index[l] = (j * 8 + l) / Scale;
        lanes[j] = _mm256_load_si256(reinterpret_cast<const __m256i*>(index));
    }
}

template <int Scale>
__attribute__((target("avx2"))) void enlarge32(const Uint8* src, int srcpitch, Uint8* dst,
                                               int dstpitch, int width, int height,
                                               const Uint32* table)
{
    __m256i lanes[Scale];
    spread<Scale>(lanes);
    for (int y = 0; y < height; ++y, src += srcpitch, dst += Scale * dstpitch) {
        const Uint16* s = reinterpret_cast<const Uint16*>(src);
        for (int x = 0; x < width; x += 8) {
            __m256i index =
                _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x)));
            __m256i pixels = _mm256_i32gather_epi32(reinterpret_cast<const int*>(table), index, 4);
            Uint8* d = dst + x * Scale * 4;
#pragma GCC unroll 4
            for (int j = 0; j < Scale; ++j) {
                __m256i v = Scale == 1 ? pixels : _mm256_permutevar8x32_epi32(pixels, lanes[j]);
#pragma GCC unroll 4
                for (int k = 0; k < Scale; ++k)
                    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + k * dstpitch + j * 32), v);
            }
        }
    }
}

// 16-bit pixels as they are: eight at a time, each output vector of eight
// picked from them by a byte shuffle.
template <int Scale>
__attribute__((target("avx2"))) void enlarge16(const Uint8* src, int srcpitch, Uint8* dst,
                                               int dstpitch, int width, int height)
{
    __m128i picks[Scale];
    for (int j = 0; j < Scale; ++j) {
        alignas(16) Uint8 bytes[16];
        for (int l = 0; l < 8; ++l) {
            int from = (j * 8 + l) / Scale;
            bytes[2 * l] = Uint8(2 * from);
            bytes[2 * l + 1] = Uint8(2 * from + 1);
        }
        picks[j] = _mm_load_si128(reinterpret_cast<const __m128i*>(bytes));
    }
    for (int y = 0; y < height; ++y, src += srcpitch, dst += Scale * dstpitch) {
        for (int x = 0; x < width; x += 8) {
            __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 2 * x));
            Uint8* d = dst + x * Scale * 2;
#pragma GCC unroll 4
            for (int j = 0; j < Scale; ++j) {
                __m128i v = _mm_shuffle_epi8(pixels, picks[j]);
#pragma GCC unroll 4
                for (int k = 0; k < Scale; ++k)
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + k * dstpitch + j * 16), v);
            }
        }
    }
}

// Scale 3 in 32-bit pixels: eight buffer pixels looked up at once, spread
// by three shuffles ([0,0,0,1,1,1,2,2], [2,3,3,3,4,4,4,5], [5,5,6,6,6,7,7,7])
// into the three rows of the band. Groups of eight follow one another
// without a loop between them, so that the step's pointers and its test
// are paid once for many stores.
template <int Groups>
__attribute__((target("avx2"), always_inline)) inline void by3(const Uint16* s, Uint8* d,
                                                              ptrdiff_t pitch, const int* t,
                                                              const __m256i (&lanes)[3])
{
#pragma GCC unroll 64
    for (int q = 0; q < Groups; ++q) {
        __m256i index =
            _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 8 * q)));
        __m256i pixels = _mm256_i32gather_epi32(t, index, 4);
#pragma GCC unroll 3
        for (int j = 0; j < 3; ++j) {
            __m256i v = _mm256_permutevar8x32_epi32(pixels, lanes[j]);
            Uint8* at = d + q * 96 + j * 32;
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(at), v);
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(at + pitch), v);
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(at + 2 * pitch), v);
        }
    }
}

// Rows of Fixed buffer pixels (the game's rows) go without a loop within
// the row; Fixed 0 takes width.
template <int Fixed>
__attribute__((target("avx2"))) void enlarge32by3(const Uint8* src, int srcpitch, Uint8* dst,
                                                  int dstpitch, int width, int height,
                                                  const Uint32* table)
{
    constexpr int step = GAMEW / 8; // groups of eight: the game's whole row
    const int n = Fixed ? Fixed : width;
    __m256i lanes[3];
    spread<3>(lanes);
    const int* t = reinterpret_cast<const int*>(table);
    ptrdiff_t pitch = dstpitch;
    for (int y = 0; y < height; ++y, src += srcpitch, dst += 3 * pitch) {
        const Uint16* s = reinterpret_cast<const Uint16*>(src);
        const Uint16* end = s + n;
        Uint8* d = dst;
        for (; end - s >= 8 * step; s += 8 * step, d += 96 * step)
            by3<step>(s, d, pitch, t, lanes);
        for (; s < end; s += 8, d += 96)
            by3<1>(s, d, pitch, t, lanes);
    }
}

// Scale 3 in 16-bit pixels of the buffer's own format, 16 a step in one
// 256-bit vector: each of the three output vectors of 16 is made of two
// 4-byte-unit picks across the halves and a byte shuffle within each half.
__attribute__((target("avx2"))) void enlarge16by3(const Uint8* src, int srcpitch, Uint8* dst,
                                                  int dstpitch, int width, int height)
{
    __m256i units[3], bytes[3];
    for (int j = 0; j < 3; ++j) {
        alignas(32) int unit[8];
        alignas(32) Uint8 byte[32];
        for (int half = 0; half < 2; ++half) {
            int first = 16 * j + 8 * half; // the half's first output pixel
            int base = first / 3 / 2;      // the 4-byte unit holding its source
            for (int u = 0; u < 4; ++u)
                unit[4 * half + u] = base + u > 7 ? 7 : base + u;
            for (int o = 0; o < 8; ++o) {
                int from = (first + o) / 3 - 2 * base; // pixel within the picked units
                byte[16 * half + 2 * o] = Uint8(2 * from);
                byte[16 * half + 2 * o + 1] = Uint8(2 * from + 1);
            }
        }
        units[j] = _mm256_load_si256(reinterpret_cast<const __m256i*>(unit));
        bytes[j] = _mm256_load_si256(reinterpret_cast<const __m256i*>(byte));
    }
    ptrdiff_t pitch = dstpitch;
    for (int y = 0; y < height; ++y, src += srcpitch, dst += 3 * pitch) {
        int x = 0;
        for (; x + 16 <= width; x += 16) {
            __m256i pixels = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + 2 * x));
            Uint8* d = dst + x * 6;
#pragma GCC unroll 3
            for (int j = 0; j < 3; ++j) {
                __m256i v = _mm256_shuffle_epi8(_mm256_permutevar8x32_epi32(pixels, units[j]),
                                                bytes[j]);
                Uint8* at = d + j * 32;
                _mm256_storeu_si256(reinterpret_cast<__m256i*>(at), v);
                _mm256_storeu_si256(reinterpret_cast<__m256i*>(at + pitch), v);
                _mm256_storeu_si256(reinterpret_cast<__m256i*>(at + 2 * pitch), v);
            }
        }
        // A last eight, as the general copy does them.
        if (x < width)
            enlarge16<3>(src + 2 * x, srcpitch, dst + x * 6, dstpitch, width - x, 1);
    }
}

// The vector copy of the whole picture; false where it does not apply.
bool enlargevectors(const Uint8* src, int srcpitch, Uint8* dst, int dstpitch, int width,
                    int height, int bytes, int s, const Uint32* table)
{
    static const bool have = havevectors();
    if (!have || width % 8)
        return false;
    if (bytes == 4 && table) {
        switch (s) {
        case 1: enlarge32<1>(src, srcpitch, dst, dstpitch, width, height, table); return true;
        case 2: enlarge32<2>(src, srcpitch, dst, dstpitch, width, height, table); return true;
        case 3:
            if (width == GAMEW)
                enlarge32by3<GAMEW>(src, srcpitch, dst, dstpitch, width, height, table);
            else
                enlarge32by3<0>(src, srcpitch, dst, dstpitch, width, height, table);
            return true;
        case 4: enlarge32<4>(src, srcpitch, dst, dstpitch, width, height, table); return true;
        default: return false;
        }
    }
    if (bytes == 2 && !table) {
        switch (s) {
        case 2: enlarge16<2>(src, srcpitch, dst, dstpitch, width, height); return true;
        case 3: enlarge16by3(src, srcpitch, dst, dstpitch, width, height); return true;
        case 4: enlarge16<4>(src, srcpitch, dst, dstpitch, width, height); return true;
        default: return false;
        }
    }
    return false;
}
#else
bool enlargevectors(const Uint8*, int, Uint8*, int, int, int, int, int, const Uint32*)
{
    return false;
}
#endif

// The enlarged picture written row by row: each buffer row widened once
// into the first screen row of its band, which is then copied down.
// The buffer's rows [top, bottom) onto the screen.
void enlarge(SDL_Surface* from, SDL_Surface* to, int top, int bottom)
{
    int bytes = to->format->BytesPerPixel;
    int width = from->w;
    int s = scale;
    // A picture larger than the screen (a mode SDL gave smaller) is cut.
    if (originx + width * s > to->w)
        width = (to->w - originx) / s;
    if (originy + bottom * s > to->h)
        bottom = (to->h - originy) / s;
    if (top >= bottom)
        return;
    int height = bottom - top;
    const Uint32* table = convert.empty() ? nullptr : convert.data();
    Uint8* topleft = static_cast<Uint8*>(to->pixels) + (originy + top * s) * to->pitch +
                     originx * bytes;
    const Uint8* first = static_cast<const Uint8*>(from->pixels) + top * from->pitch;
    if (enlargevectors(first, from->pitch, topleft, to->pitch, width, height, bytes, s, table))
        return;
    rowfunc row = nullptr;
    switch (s) {
    case 1: row = rowfor<1>(bytes, table); break;
    case 2: row = rowfor<2>(bytes, table); break;
    case 3: row = rowfor<3>(bytes, table); break;
    case 4: row = rowfor<4>(bytes, table); break;
    default: break;
    }
    size_t rowbytes = size_t(width) * size_t(s) * size_t(bytes);
    for (int y = 0; y < height; ++y) {
        const Uint16* src = reinterpret_cast<const Uint16*>(first + y * from->pitch);
        Uint8* band = topleft + y * s * to->pitch;
        if (row) {
            row(src, band, width, table);
        } else {
            // Scales past 4, on a large full screen.
            Uint8* d = band;
            for (int x = 0; x < width; ++x) {
                Uint32 v = table ? table[src[x]] : src[x];
                for (int k = 0; k < s; ++k, d += bytes)
                    std::memcpy(d, &v, size_t(bytes)); // little-endian low bytes first
            }
        }
        for (int k = 1; k < s; ++k)
            std::memcpy(band + k * to->pitch, band, rowbytes);
    }
}

// The buffer as last shown, for a screen that keeps what was drawn on it
// (a window): only rows that changed since are copied and updated.
std::vector<Uint16> shown;
bool shownvalid = false;

#if defined(__x86_64__)
__attribute__((target("avx2"), always_inline)) inline __m256i at(const Uint8* p, size_t i)
{
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i));
}

__attribute__((target("avx2"), always_inline)) inline void put(Uint8* p, size_t i, __m256i v)
{
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p + i), v);
}

// Whether the 128 bytes at p and q differ.
__attribute__((target("avx2"), always_inline)) inline bool differ128(const Uint8* p,
                                                                    const Uint8* q)
{
    __m256i x = _mm256_or_si256(
        _mm256_or_si256(_mm256_xor_si256(at(p, 0), at(q, 0)),
                        _mm256_xor_si256(at(p, 32), at(q, 32))),
        _mm256_or_si256(_mm256_xor_si256(at(p, 64), at(q, 64)),
                        _mm256_xor_si256(at(p, 96), at(q, 96))));
    return !_mm256_testz_si256(x, x);
}

// Each buffer row compared with the kept one, 128 bytes a step until a step
// differs, and then kept whole for the next frame. Rows of Fixed bytes (the
// game's rows) are compared and copied without a loop; Fixed 0 takes
// rowbytes.
template <size_t Fixed>
__attribute__((target("avx2"))) void keepchangedvectors(const Uint8* pixels, size_t pitch,
                                                        Uint8* kept, size_t rowbytes, int rows,
                                                        Uint8* changed)
{
    const size_t n = Fixed ? Fixed : rowbytes;
    const size_t blocks = n / 128 * 128, vectors = n / 32 * 32;
    for (int y = 0; y < rows; ++y, pixels += pitch, kept += n) {
        bool differs = false;
#pragma GCC unroll 8
        for (size_t i = 0; i < blocks; i += 128) {
            if (differ128(pixels + i, kept + i)) {
                differs = true;
                break;
            }
        }
        if (!differs && blocks < n)
            differs = std::memcmp(pixels + blocks, kept + blocks, n - blocks) != 0;
        if (differs) {
#pragma GCC unroll 32
            for (size_t i = 0; i < vectors; i += 32)
                put(kept, i, at(pixels, i));
            if (vectors < n)
                std::memcpy(kept + vectors, pixels + vectors, n - vectors);
        }
        changed[y] = differs;
    }
}
#endif

// Which buffer rows differ from the kept ones (changed), each such row kept
// for the next frame.
void keepchanged(const Uint8* pixels, size_t pitch, Uint8* kept, size_t rowbytes, int rows,
                 Uint8* changed)
{
#if defined(__x86_64__)
    static const bool have = havevectors();
    if (have && rowbytes == GAMEW * 2) {
        keepchangedvectors<GAMEW * 2>(pixels, pitch, kept, rowbytes, rows, changed);
        return;
    }
    if (have) {
        keepchangedvectors<0>(pixels, pitch, kept, rowbytes, rows, changed);
        return;
    }
#endif
    for (int y = 0; y < rows; ++y, pixels += pitch, kept += rowbytes) {
        changed[y] = std::memcmp(pixels, kept, rowbytes) != 0;
        if (changed[y])
            std::memcpy(kept, pixels, rowbytes);
    }
}

bool keepsitspicture(const SDL_Surface* screen)
{
    return !(screen->flags & (SDL_HWSURFACE | SDL_DOUBLEBUF));
}

// The rows that changed copied and shown; the screen is locked, and is
// unlocked before the update.
void showchanged(SDL_Surface* buffer, SDL_Surface* screen)
{
    int w = buffer->w, h = buffer->h;
    size_t rowbytes = size_t(w) * 2;
    if (shown.size() != size_t(w) * size_t(h)) {
        shown.assign(size_t(w) * size_t(h), 0);
        shownvalid = false;
    }
    // Kept between frames, so that a frame allocates nothing.
    static std::vector<Uint8> changed;
    static std::vector<SDL_Rect> rects;
    changed.resize(size_t(h));
    rects.clear();
    const Uint8* pixels = static_cast<const Uint8*>(buffer->pixels);
    size_t pitch = size_t(buffer->pitch);
    Uint8* kept = reinterpret_cast<Uint8*>(shown.data());
    if (shownvalid) {
        keepchanged(pixels, pitch, kept, rowbytes, h, changed.data());
    } else {
        for (int y = 0; y < h; ++y)
            std::memcpy(kept + size_t(y) * rowbytes, pixels + size_t(y) * pitch, rowbytes);
        std::fill(changed.begin(), changed.end(), Uint8(1));
    }
    for (int y = 0; y < h;) {
        if (!changed[y]) {
            ++y;
            continue;
        }
        int end = y + 1;
        while (end < h && changed[end])
            ++end;
        enlarge(buffer, screen, y, end);
        SDL_Rect band{Sint16(originx), Sint16(originy + y * scale), Uint16(w * scale),
                      Uint16((end - y) * scale)};
        SDL_Rect cut = band;
        // Clipped to the screen, as SDL wants its update rectangles.
        if (cut.x + cut.w > screen->w)
            cut.w = Uint16(screen->w > cut.x ? screen->w - cut.x : 0);
        if (cut.y + cut.h > screen->h)
            cut.h = Uint16(screen->h > cut.y ? screen->h - cut.y : 0);
        if (cut.w && cut.h)
            rects.push_back(cut);
        y = end;
    }
    shownvalid = true;
    SDL_UnlockSurface(screen);
    if (!rects.empty())
        SDL_UpdateRects(screen, int(rects.size()), rects.data());
}

} // namespace

void placepicture(int pictscale, int x, int y)
{
    scale = pictscale;
    originx = x;
    originy = y;
    shownvalid = false;
}

void setconversion(const SDL_PixelFormat* from, const SDL_PixelFormat* to)
{
    makeconversionfor(from, to);
}

int copytowindow(SDL_Surface* buffer)
{
    SDL_Surface* screen = sdlg.screen;
    if (!screen || !buffer)
        return 0;
    if (buffer->format->BytesPerPixel != 2) {
        SDL_SetError("the buffer is not 16 bits a pixel");
        return 0;
    }
    if (SDL_LockSurface(screen) < 0)
        return 0;
    if (keepsitspicture(screen)) {
        showchanged(buffer, screen);
        return 1;
    }
    enlarge(buffer, screen, 0, buffer->h);
    SDL_UnlockSurface(screen);
    SDL_Flip(screen);
    return 1;
}

} // namespace mv
