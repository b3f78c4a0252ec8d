// The picture copy of our own against SDL's blit of the same surfaces: every
// pixel and the place it reports must be SDL's, keyed or not, for parts cut
// by the picture's edges and places cut by the surface's clip rectangle.
#include "sdlkeyblit.h"
#include "testart.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using testart::surfaceptr;

constexpr Uint16 magenta = 0xF81F;

surfaceptr surface565(int w, int h)
{
    return surfaceptr(SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 16, 0xF800, 0x07E0, 0x001F, 0));
}

// Pixels that differ from one another, every third one the key.
void fillpattern(SDL_Surface* s, unsigned seed)
{
    for (int y = 0; y < s->h; ++y) {
        Uint16* row = reinterpret_cast<Uint16*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            unsigned k = unsigned(y * s->w + x) + seed;
            row[x] = k % 3 == 1 ? magenta : Uint16(k * 2654435761u >> 9);
        }
    }
}

std::vector<Uint16> pixelsof(SDL_Surface* s)
{
    std::vector<Uint16> out(size_t(s->w) * size_t(s->h));
    for (int y = 0; y < s->h; ++y)
        std::memcpy(&out[size_t(y) * size_t(s->w)], static_cast<Uint8*>(s->pixels) + y * s->pitch,
                    size_t(s->w) * 2);
    return out;
}

class PictureCopy : public testing::Test {
protected:
    void SetUp() override { testart::startvideo(); }
};

struct blitcase {
    const char* what;
    bool whole; // no part given: the whole picture
    SDL_Rect part, at, clip;
};

// A 30 x 20 picture onto a 40 x 32 surface.
const blitcase cases[] = {
    {"the whole picture inside", true, {}, {3, 5, 0, 0}, {0, 0, 40, 32}},
    {"the whole picture past the right and bottom", true, {}, {25, 20, 0, 0}, {0, 0, 40, 32}},
    {"a tile-sized part", false, {2, 1, 24, 24}, {7, 4, 0, 0}, {0, 0, 40, 32}},
    {"a part cut on the left and top by the clip", false, {0, 0, 24, 17}, {1, 2, 0, 0},
     {4, 6, 27, 20}},
    {"a part cut on the right and bottom by the clip", false, {5, 3, 24, 16}, {10, 9, 0, 0},
     {4, 6, 27, 20}},
    {"a part past the picture's edges", false, {20, 12, 24, 24}, {0, 0, 0, 0}, {0, 0, 40, 32}},
    {"a part starting left of and above the picture", false, {-3, -2, 12, 9}, {8, 8, 0, 0},
     {0, 0, 40, 32}},
    {"a place left of and above the surface", true, {}, {-7, -5, 0, 0}, {0, 0, 40, 32}},
    {"a place wholly outside the clip", false, {0, 0, 8, 8}, {30, 2, 0, 0}, {4, 6, 20, 20}},
    {"rows of one pixel", false, {9, 0, 1, 20}, {39, 0, 0, 0}, {0, 0, 40, 32}},
    {"rows of 17 pixels (a vector and its edge)", false, {1, 1, 17, 5}, {2, 2, 0, 0},
     {0, 0, 40, 32}},
};

TEST_F(PictureCopy, GivesSDLsPixelsAndPlaceForEveryCut)
{
    for (const blitcase& c : cases)
        for (bool keyed : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (keyed ? ", keyed" : ", no key"));
            surfaceptr image = surface565(30, 20);
            fillpattern(image.get(), 7);
            if (keyed)
                SDL_SetColorKey(image.get(), SDL_SRCCOLORKEY, magenta);
            surfaceptr theirs = surface565(40, 32), ours = surface565(40, 32);
            fillpattern(theirs.get(), 1000);
            fillpattern(ours.get(), 1000);
            SDL_SetClipRect(theirs.get(), &c.clip);
            SDL_SetClipRect(ours.get(), &c.clip);
            SDL_Rect part1 = c.part, part2 = c.part, at1 = c.at, at2 = c.at;
            int sdl = SDL_BlitSurface(image.get(), c.whole ? nullptr : &part1, theirs.get(), &at1);
            int own = mv::blitpicture(image.get(), c.whole ? nullptr : &part2, ours.get(), &at2);
            EXPECT_EQ(own, sdl);
            std::vector<Uint16> a = pixelsof(theirs.get()), b = pixelsof(ours.get());
            for (size_t i = 0; i < a.size(); ++i)
                ASSERT_EQ(b[i], a[i]) << "at " << i % 40 << "," << i / 40;
            if (sdl == 0 && at1.w && at1.h) {
                EXPECT_EQ(at2.x, at1.x);
                EXPECT_EQ(at2.y, at1.y);
                EXPECT_EQ(at2.w, at1.w);
                EXPECT_EQ(at2.h, at1.h);
            }
        }
}

// A key row of every width up to 40, with the processor's vectors and
// without: the key's pixels keep what was below, every other one is copied.
TEST_F(PictureCopy, KeyRowsOfAnyWidthKeepTheKeysPixelsBelow)
{
    for (int n = 0; n <= 40; ++n)
        for (bool vectors : {true, false}) {
            SCOPED_TRACE(testing::Message() << n << (vectors ? " vectors" : " scalar"));
            std::vector<Uint16> src(size_t(n) + 1), dst(size_t(n) + 1), want;
            for (int x = 0; x <= n; ++x) {
                src[size_t(x)] = x % 4 == 2 ? magenta : Uint16(0x1000 + x);
                dst[size_t(x)] = Uint16(0x8000 + x);
            }
            want = dst;
            for (int x = 0; x < n; ++x)
                if (src[size_t(x)] != magenta)
                    want[size_t(x)] = src[size_t(x)];
            mv::keyrow(src.data(), dst.data(), n, magenta, vectors);
            EXPECT_EQ(dst, want); // the pixel past the row untouched too
        }
}

// What the copy does not cover goes to SDL's blit: a translucent picture, a
// picture in another format, a missing surface.
TEST_F(PictureCopy, LeavesOtherPicturesToSDL)
{
    surfaceptr below = surface565(16, 16), theirs = surface565(16, 16);
    fillpattern(below.get(), 3);
    fillpattern(theirs.get(), 3);
    surfaceptr translucent = surface565(16, 16);
    fillpattern(translucent.get(), 11);
    SDL_SetColorKey(translucent.get(), SDL_SRCCOLORKEY, magenta);
    SDL_SetAlpha(translucent.get(), SDL_SRCALPHA, 150);
    surfaceptr other(SDL_CreateRGBSurface(SDL_SWSURFACE, 16, 16, 16, 0x7C00, 0x03E0, 0x001F, 0));
    fillpattern(other.get(), 5);
    for (SDL_Surface* image : {translucent.get(), other.get()}) {
        SDL_Rect at1{2, 3, 0, 0}, at2 = at1;
        EXPECT_EQ(mv::blitpicture(image, nullptr, below.get(), &at2),
                  SDL_BlitSurface(image, nullptr, theirs.get(), &at1));
        EXPECT_EQ(pixelsof(below.get()), pixelsof(theirs.get()));
    }
    EXPECT_LT(mv::blitpicture(nullptr, nullptr, below.get(), nullptr), 0);
}

} // namespace
