// The backdrop blend of our own against SDL's blit of the same surface: a
// surface with one alpha for the whole surface, a colour key and run-length
// acceleration, as the game loads its backdrops, laid over 16-bit 5-6-5
// pixels, must give SDL's result for every pixel.
#include "sdlblend.h"
#include "testart.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

using testart::surfaceptr;

constexpr Uint16 magenta = 0xF81F;

surfaceptr surface565(int w, int h)
{
    return surfaceptr(SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 16, 0xF800, 0x07E0, 0x001F, 0));
}

void fill(SDL_Surface* s, const std::vector<Uint16>& pixels)
{
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y)
        std::memcpy(static_cast<Uint8*>(s->pixels) + y * s->pitch, &pixels[size_t(y) * size_t(s->w)],
                    size_t(s->w) * 2);
    SDL_UnlockSurface(s);
}

std::vector<Uint16> pixelsof(SDL_Surface* s)
{
    std::vector<Uint16> out(size_t(s->w) * size_t(s->h));
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y)
        std::memcpy(&out[size_t(y) * size_t(s->w)], static_cast<Uint8*>(s->pixels) + y * s->pitch,
                    size_t(s->w) * 2);
    SDL_UnlockSurface(s);
    return out;
}

// Pairs of (picture, below) over a surface w x h, blended by SDL and by us;
// returns the first pixel where they differ, or -1.
long firstdifference(int w, int h, int alpha, bool key, const std::vector<Uint16>& picture,
                     const std::vector<Uint16>& below, std::vector<Uint16>* sdlresult = nullptr)
{
    surfaceptr image = surface565(w, h);
    surfaceptr theirs = surface565(w, h);
    fill(image.get(), picture);
    fill(theirs.get(), below);
    if (key)
        SDL_SetColorKey(image.get(), SDL_SRCCOLORKEY | SDL_RLEACCEL, magenta);
    SDL_SetAlpha(image.get(), SDL_SRCALPHA | SDL_RLEACCEL, Uint8(alpha));
    EXPECT_EQ(SDL_BlitSurface(image.get(), nullptr, theirs.get(), nullptr), 0);
    std::vector<Uint16> sdl = pixelsof(theirs.get());

    mv::backdropblend blend;
    EXPECT_TRUE(mv::makebackdropblend(image.get(), 0, 0, w, h, theirs->format, blend));
    if (sdlresult)
        *sdlresult = sdl;
    // With the processor's vectors where it has them, and without; with
    // the rows as they were and as laid kept, and without.
    for (bool vectors : {true, false})
        for (bool keep : {false, true}) {
            std::vector<Uint16> ours = below, before(below.size()), after(below.size());
            for (int y = 0; y < h; ++y) {
                size_t at = size_t(y) * size_t(w);
                mv::layrow(blend, y, &ours[at], vectors, keep ? &before[at] : nullptr,
                           keep ? &after[at] : nullptr);
            }
            for (size_t i = 0; i < ours.size(); ++i)
                if (ours[i] != sdl[i] || (keep && (before[i] != below[i] || after[i] != sdl[i])))
                    return long(i);
        }
    return -1;
}

class BackdropBlend : public testing::Test {
protected:
    void SetUp() override { testart::startvideo(); }
};

// Every pair of red values, every pair of green values and every pair of
// blue values meet in some pixel (4,194,304 pixels), at the game's alpha.
TEST_F(BackdropBlend, EveryPairOfChannelValuesGivesSDLsResultAtTheGamesAlpha)
{
    const int w = 4096, h = 1024;
    std::vector<Uint16> picture(size_t(w) * h), below(size_t(w) * h);
    for (unsigned k = 0; k < unsigned(w) * h; ++k) {
        unsigned red = k % 1024, green = k / 1024, blue = (k * 7 + k / 1024) % 1024;
        picture[k] = Uint16((red / 32) << 11 | (green / 64) << 5 | blue / 32);
        below[k] = Uint16((red % 32) << 11 | (green % 64) << 5 | blue % 32);
    }
    for (bool key : {true, false}) {
        SCOPED_TRACE(key ? "keyed" : "no key");
        std::vector<Uint16> sdl;
        long at = firstdifference(w, h, 150, key, picture, below, &sdl);
        EXPECT_EQ(at, -1) << "picture " << std::hex << (at >= 0 ? picture[size_t(at)] : 0)
                          << " below " << (at >= 0 ? below[size_t(at)] : 0);
        if (key) {
            // The key's pixels leave what was below.
            size_t keyed = 0;
            for (size_t i = 0; i < picture.size(); ++i)
                if (picture[i] == magenta) {
                    ++keyed;
                    EXPECT_EQ(sdl[i], below[i]);
                }
            EXPECT_GT(keyed, 0u);
        }
    }
}

// Every alpha, over 65,536 pairs: every picture pixel once, each over a
// pixel below spread from it.
TEST_F(BackdropBlend, EveryAlphaGivesSDLsResult)
{
    const int w = 256, h = 256;
    std::vector<Uint16> picture(size_t(w) * h), below(size_t(w) * h);
    for (unsigned k = 0; k < 65536; ++k) {
        picture[k] = Uint16(k);
        below[k] = Uint16(k * 40503u + 12345u);
    }
    for (int alpha = 0; alpha < 256; ++alpha) {
        SCOPED_TRACE(alpha);
        long at = firstdifference(w, h, alpha, true, picture, below);
        EXPECT_EQ(at, -1) << "picture " << std::hex << (at >= 0 ? picture[size_t(at)] : 0)
                          << " below " << (at >= 0 ? below[size_t(at)] : 0);
    }
}

// Rows of every width from 1 to 40 pixels (the vectors' edges), and a part
// of a larger picture, laid where SDL lays them.
TEST_F(BackdropBlend, RowsOfAnyWidthAndAPartOfAPictureGiveSDLsResult)
{
    for (int w = 1; w <= 40; ++w) {
        SCOPED_TRACE(w);
        std::vector<Uint16> picture(size_t(w) * 3), below(size_t(w) * 3);
        for (size_t k = 0; k < picture.size(); ++k) {
            picture[k] = k % 5 == 3 ? magenta : Uint16(k * 2654435761u >> 7);
            below[k] = Uint16(k * 40503u + 999u);
        }
        EXPECT_EQ(firstdifference(w, 3, 150, true, picture, below), -1);
    }
    // The part (4, 4, 30 x 5) of a 40 x 12 picture over a 30 x 5 view.
    surfaceptr image = surface565(40, 12);
    std::vector<Uint16> picture(40 * 12);
    for (size_t k = 0; k < picture.size(); ++k)
        picture[k] = Uint16(k * 7919u);
    fill(image.get(), picture);
    SDL_SetAlpha(image.get(), SDL_SRCALPHA, 150);
    surfaceptr theirs = surface565(40, 12);
    std::vector<Uint16> below(40 * 12, 0x1234);
    fill(theirs.get(), below);
    SDL_Rect part{4, 4, 30, 5}, at = part;
    SDL_BlitSurface(image.get(), &part, theirs.get(), &at);
    std::vector<Uint16> sdl = pixelsof(theirs.get());
    mv::backdropblend blend;
    ASSERT_TRUE(mv::makebackdropblend(image.get(), 4, 4, 30, 5, theirs->format, blend));
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 40; ++x) {
            std::vector<Uint16> row(below.begin() + y * 40, below.begin() + y * 40 + 40);
            if (y >= 4 && y < 9)
                mv::layrow(blend, y - 4, &row[4], (x + y) % 2 == 0);
            EXPECT_EQ(row[size_t(x)], sdl[size_t(y * 40 + x)]) << x << "," << y;
        }
}

// Where this blend would not be SDL's, it is not made.
TEST_F(BackdropBlend, IsNotMadeForOtherFormatsOrWithoutSurfaceAlpha)
{
    mv::backdropblend blend;
    surfaceptr plain = surface565(8, 8);
    EXPECT_FALSE(mv::makebackdropblend(plain.get(), 0, 0, 8, 8, plain->format, blend));
    surfaceptr other(SDL_CreateRGBSurface(SDL_SWSURFACE, 8, 8, 16, 0x7C00, 0x03E0, 0x001F, 0));
    SDL_SetAlpha(other.get(), SDL_SRCALPHA, 150);
    EXPECT_FALSE(mv::makebackdropblend(other.get(), 0, 0, 8, 8, plain->format, blend));
    SDL_SetAlpha(plain.get(), SDL_SRCALPHA, 150);
    EXPECT_FALSE(mv::makebackdropblend(plain.get(), 0, 0, 8, 8, other->format, blend));
    EXPECT_FALSE(mv::makebackdropblend(plain.get(), 4, 4, 8, 8, plain->format, blend));
    EXPECT_TRUE(mv::makebackdropblend(plain.get(), 0, 0, 8, 8, plain->format, blend));
}

} // namespace
