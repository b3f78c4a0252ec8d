// A game folder drawn by test code (res/ with four fonts, six background
// images, a tile set and an rc naming it) and the display started on it
// in-process, for picture tests of the game view and the end screen.
#pragma once

#include "gamefolder.h"

#include "SFont.h"
#include "levelset_text.h"
#include "sdlgen.h"
#include "sdlout.h"
#include "sdloutdraw.h"
#include "sdltext.h"
#include "sdltile.h"
#include "sdlwindow.h"
#include "series.h"
#include "state.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace displaytest {

// MORVANE_SCALE set (or unset, for null) while it lives.
struct scaleenv {
    explicit scaleenv(const char* value)
    {
        if (value)
            setenv("MORVANE_SCALE", value, 1);
        else
            unsetenv("MORVANE_SCALE");
    }
    ~scaleenv() { unsetenv("MORVANE_SCALE"); }
};

constexpr int TW = 24, TH = 24; // the handheld's tile size

// Background colours, apart from the tiles' and glyphs' colours.
inline testart::rgb bgcolour(int k) { return testart::uniquecolour(4000 + k); }
enum { BG_MENU, BG_PLAY, BG_INFO, BG_HINT, BG_OOPS, BG_SPRITES, BG_RECORD };

// Every glyph 5 pixels wide; the fonts differ in height.
constexpr int GLYPHW = 5;

inline testart::rgb glyph(char c) { return testart::glyphcolour(c - 33); }

// Writes res/ into dir: each background its own colour, the sprite sheet
// magenta but for the record picture, tiles of the handheld's size.
inline testart::tilesetart writegamefolder(const testdir& dir,
                                           const testart::tilesetoptions& base = {})
{
    gamefolderparts parts;
    parts.glyphwidths.assign(94, GLYPHW);
    parts.fontheights = {9, 12, 8, 10};
    for (int k = 0; k < 5; ++k)
        parts.images[k] = {320, 240, bgcolour(k)};
    parts.images[5] = {320, 240, testart::magenta};
    parts.sprites = [](SDL_Surface* s) { testart::fill(s, 179, 0, 30, 34, bgcolour(BG_RECORD)); };
    parts.tiles = base;
    parts.tiles.tilewidth = TW;
    parts.tiles.tileheight = TH;
    parts.tilesfile = "tiles.bmp";
    parts.rc = "tileimages=tiles.bmp\n";
    parts.levels = nullptr;
    return laygamefolder(dir, parts);
}

// The display started in-process on a drawn game folder, with its tile set
// loaded and the game view laid out.
struct displayfixture : ::testing::Test {
    testdir dir;
    std::filesystem::path oldcwd;
    testart::tilesetoptions opts;
    testart::tilesetart art;
    int fullscreen = 0; // what the display is started with

    void SetUp() override { start(); }
    void start()
    {
        art = writegamefolder(dir, opts);
        oldcwd = std::filesystem::current_path();
        std::filesystem::current_path(dir.path);
        mv::_sdltextinitialize();
        mv::_sdltileinitialize();
        ASSERT_EQ(mv::_sdloutputinitialize(fullscreen), 1);
        SDL_Surface* tiles = SDL_LoadBMP("res/tiles.bmp");
        ASSERT_TRUE(tiles);
        SDL_Surface* converted = SDL_DisplayFormat(tiles);
        SDL_FreeSurface(tiles);
        ASSERT_EQ(mv::loadtilesetfromimage(converted, "tiles.bmp", 1), 1);
        SDL_FreeSurface(converted);
        ASSERT_EQ(mv::creategamedisplay(), 1);
    }
    void TearDown() override { stop(); }
    void stop()
    {
        mv::freetileset();
        mv::freedisplay();
        if (!oldcwd.empty())
            std::filesystem::current_path(oldcwd);
        oldcwd.clear();
    }

    // The colour at (x, y) of a surface, with the bits its format drops
    // cleared again, so that the test art's colours compare equal.
    static testart::rgb at(SDL_Surface* s, int x, int y)
    {
        testart::rgb c{};
        SDL_PixelFormat* f = s->format;
        SDL_GetRGB(testart::pixel(s, x, y), f, &c.r, &c.g, &c.b);
        c.r = Uint8(c.r & (0xFF << f->Rloss));
        c.g = Uint8(c.g & (0xFF << f->Gloss));
        c.b = Uint8(c.b & (0xFF << f->Bloss));
        return c;
    }
    static testart::rgb onscreen(int x, int y) { return at(mv::sdlg.screen, x, y); }
    static testart::rgb inbuffer(int x, int y) { return at(mv::sdlg.buffer, x, y); }
};

// A game state drawn by hand: every cell Empty, no creatures, level 1,
// the view on cell (0, 0).
struct handstate {
    std::unique_ptr<mv::gamestate> state = std::make_unique<mv::gamestate>();
    mv::levelsetup setup{};
    mv::leveltext text{};
    std::vector<mv::creature> creatures;

    handstate()
    {
        std::memset(state.get(), 0, sizeof *state);
        setup.number = 1;
        setup.text = &text;
        setup.besttime = INT_MAX;
        state->setup = &setup;
        state->ruleset = mv::Ruleset_Lynx;
        state->currenttime = 0;
        for (mv::mapsquare& sq : state->map)
            sq.top.id = sq.bottom.id = mv::Empty;
        list({});
    }
    void cell(int x, int y, int top, int bottom = mv::Empty)
    {
        state->map[y * mv::CXGRID + x].top.id = uint8_t(top);
        state->map[y * mv::CXGRID + x].bottom.id = uint8_t(bottom);
    }
    // The creature list, a terminator added.
    void list(const std::vector<mv::creature>& crs)
    {
        creatures = crs;
        creatures.push_back(mv::creature{});
        state->creatures = creatures.data();
    }
    // The view centred on cell (x, y) plus eighths of a cell.
    void view(int x, int y, int dx8 = 0, int dy8 = 0)
    {
        state->viewx = int16_t(x * 8 + dx8);
        state->viewy = int16_t(y * 8 + dy8);
    }
    void draw(int timeleft = INT_MAX, int showhint = 1)
    {
        mv::displaygame(state.get(), timeleft, INT_MAX, showhint);
    }
};

// Every pixel value the buffer can hold, in turn, then the copy to the
// screen; the number of screen pixels that are not their buffer pixel
// enlarged, and of border pixels that are not black.
struct readback {
    int wrong = 0, border = 0;
};
inline readback showeverypixel()
{
    SDL_Surface* b = mv::sdlg.buffer;
    SDL_Surface* s = mv::sdlg.screen;
    SDL_LockSurface(b);
    for (int y = 0; y < b->h; ++y)
        for (int x = 0; x < b->w; ++x)
            static_cast<Uint16*>(b->pixels)[y * (b->pitch / 2) + x] = Uint16((y * b->w + x) * 7);
    SDL_UnlockSurface(b);
    mv::showbuffer();
    int k = mv::windowscale();
    int ox = (s->w - 320 * k) / 2, oy = (s->h - 240 * k) / 2;
    readback r;
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) {
            testart::rgb got = displayfixture::at(s, x, y);
            int bx = (x - ox) / k, by = (y - oy) / k;
            if (x < ox || y < oy || bx >= 320 || by >= 240) {
                r.border += !(got == testart::rgb{0, 0, 0});
                continue;
            }
            Uint16 p = Uint16((by * 320 + bx) * 7);
            // The 16-bit colour widened as SDL's blits widen it.
            testart::rgb want{Uint8((p >> 11) << 3), Uint8(((p >> 5) & 63) << 2),
                              Uint8((p & 31) << 3)};
            r.wrong += !(got == want);
        }
    return r;
}

} // namespace displaytest
