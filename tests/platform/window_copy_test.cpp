// The copy of the 16-bit buffer onto a screen that keeps its picture, at
// 16, 24 and 32 bits a pixel and scales 1 to 4, without a display: after a
// whole first copy, each next one rewrites the rows that changed since the
// copy before, exactly, and leaves every other row of the screen as it was.
#include "sdlenlarge.h"
#include "sdlgen.h"
#include "sdlwindow.h"
#include "testart.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{

using testart::surfaceptr;

constexpr int W = 320, H = 240;
constexpr Uint8 MARK = 0x5A; // screen bytes no copy writes

struct spot {
    int x, y, w, h; // buffer pixels given new values
};

struct copycase {
    const char* name;
    std::vector<std::vector<spot>> frames; // the changes before each copy
};

struct screencopy {
    surfaceptr buffer{SDL_CreateRGBSurface(SDL_SWSURFACE, W, H, 16, 0xF800, 0x07E0, 0x001F, 0)};
    surfaceptr screen;
    int scale;
    SDL_Surface* was = mv::sdlg.screen;

    // A screen of the picture's size at scale s, less cut buffer pixels
    // across and down.
    screencopy(int bits, int s, int cut = 0) : scale(s)
    {
        Uint32 r = bits == 16 ? 0xF800 : 0xFF0000, g = bits == 16 ? 0x07E0 : 0xFF00,
               b = bits == 16 ? 0x001F : 0xFF;
        screen.reset(SDL_CreateRGBSurface(SDL_SWSURFACE, (W - cut) * s, (H - cut) * s, bits, r, g,
                                          b, 0));
        mv::sdlg.screen = screen.get();
        mv::placepicture(s, 0, 0);
        mv::setconversion(buffer->format, screen->format);
    }
    ~screencopy() { mv::sdlg.screen = was; }

    Uint16& at(int x, int y)
    {
        return static_cast<Uint16*>(buffer->pixels)[y * (buffer->pitch / 2) + x];
    }
    // The screen's bytes of buffer row y's band, and what they should be.
    std::vector<Uint8> band(int y) const
    {
        int rowbytes = screen->w * screen->format->BytesPerPixel;
        std::vector<Uint8> bytes;
        for (int k = 0; k < scale; ++k) {
            const Uint8* row =
                static_cast<const Uint8*>(screen->pixels) + (y * scale + k) * screen->pitch;
            bytes.insert(bytes.end(), row, row + rowbytes);
        }
        return bytes;
    }
    std::vector<Uint8> enlarged(int y)
    {
        int bpp = screen->format->BytesPerPixel;
        std::vector<Uint8> row;
        for (int x = 0; x < screen->w / scale; ++x) {
            Uint16 p = at(x, y);
            // The 16-bit colour widened as SDL's blits widen it.
            Uint32 v = SDL_MapRGB(screen->format, Uint8((p >> 11) << 3),
                                  Uint8(((p >> 5) & 63) << 2), Uint8((p & 31) << 3));
            for (int k = 0; k < scale; ++k)
                for (int i = 0; i < bpp; ++i)
                    row.push_back(Uint8(v >> (8 * i))); // low byte first on this machine
        }
        std::vector<Uint8> bytes;
        for (int k = 0; k < scale; ++k)
            bytes.insert(bytes.end(), row.begin(), row.end());
        return bytes;
    }
    void mark() { std::memset(screen->pixels, MARK, size_t(screen->pitch) * size_t(screen->h)); }
};

// SDL's update of the rectangles wants its video started: on the dummy
// driver while it lives, if nothing started it before. No mode is set, so
// the update shows nothing.
struct dummyvideo {
    bool started = !SDL_WasInit(SDL_INIT_VIDEO);
    dummyvideo()
    {
        if (started) {
            setenv("SDL_VIDEODRIVER", "dummy", 1);
            EXPECT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        }
    }
    ~dummyvideo()
    {
        if (started)
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

const copycase cases[] = {
    {"the first pixel of the first row", {{{0, 0, 1, 1}}}},
    {"the last pixel of a row", {{{W - 1, 1, 1, 1}}}},
    {"one pixel in the middle of a row", {{{160, 100, 1, 1}}}},
    {"a pixel late in the last row", {{{W - 3, H - 1, 1, 1}}}},
    {"a block of whole rows", {{{0, 200, W, 4}}}},
    {"bands one row apart", {{{5, 50, 1, 1}, {300, 52, 1, 1}, {17, 54, 2, 1}}}},
    {"every row", {{{0, 0, W, H}}}},
    {"nothing", {{}}},
    {"the same pixel frame after frame",
     {{{160, 100, 1, 1}}, {{160, 100, 1, 1}}, {{160, 100, 1, 1}}}},
    {"a row changed at its end, then at its start, then in its middle",
     {{{W - 1, 7, 1, 1}}, {{0, 7, 1, 1}}, {{100, 7, 1, 1}}}},
    {"a row changed, then the same, then changed elsewhere",
     {{{40, 9, 1, 1}}, {}, {{41 + 64, 9, 1, 1}}}},
};

TEST(WindowCopy, OnlyTheRowsThatChangedAreRewrittenAndThoseExactly)
{
    dummyvideo video;
    for (int bits : {16, 24, 32})
        for (int scale = 1; scale <= 4; ++scale)
            for (const copycase& c : cases) {
                SCOPED_TRACE(std::to_string(bits) + " bits, scale " + std::to_string(scale) + ": " +
                             c.name);
                screencopy sc(bits, scale);
                ASSERT_TRUE(sc.buffer && sc.screen);
                for (int y = 0; y < H; ++y)
                    for (int x = 0; x < W; ++x)
                        sc.at(x, y) = Uint16((y * W + x) * 7);
                ASSERT_EQ(mv::copytowindow(sc.buffer.get()), 1);
                for (size_t f = 0; f < c.frames.size(); ++f) {
                    SCOPED_TRACE("copy " + std::to_string(f + 2));
                    sc.mark();
                    std::vector<bool> changed(H, false);
                    for (const spot& s : c.frames[f])
                        for (int y = s.y; y < s.y + s.h; ++y) {
                            changed[size_t(y)] = true;
                            for (int x = s.x; x < s.x + s.w; ++x)
                                sc.at(x, y) = Uint16(~sc.at(x, y));
                        }
                    ASSERT_EQ(mv::copytowindow(sc.buffer.get()), 1);
                    int wrong = 0, rewritten = 0;
                    for (int y = 0; y < H; ++y) {
                        std::vector<Uint8> got = sc.band(y);
                        if (changed[size_t(y)])
                            wrong += got != sc.enlarged(y);
                        else
                            rewritten += got != std::vector<Uint8>(got.size(), MARK);
                    }
                    EXPECT_EQ(wrong, 0);
                    EXPECT_EQ(rewritten, 0);
                }
            }
}

// A screen smaller than the picture (a mode SDL gave smaller) shows the
// picture's top left, cut at the screen's edges: by a multiple of eight
// pixels across, and by an odd number.
TEST(WindowCopy, APictureLargerThanTheScreenIsCutAtItsEdges)
{
    dummyvideo video;
    for (int bits : {16, 24, 32})
        for (int scale = 1; scale <= 4; ++scale)
            for (int cut : {8, 3}) {
                SCOPED_TRACE(std::to_string(bits) + " bits, scale " + std::to_string(scale) +
                             ", cut " + std::to_string(cut));
                screencopy sc(bits, scale, cut);
                ASSERT_TRUE(sc.buffer && sc.screen);
                for (int y = 0; y < H; ++y)
                    for (int x = 0; x < W; ++x)
                        sc.at(x, y) = Uint16((y * W + x) * 7);
                ASSERT_EQ(mv::copytowindow(sc.buffer.get()), 1);
                int wrong = 0;
                for (int y = 0; y < H - cut; ++y)
                    wrong += sc.band(y) != sc.enlarged(y);
                EXPECT_EQ(wrong, 0);
            }
}

} // namespace
