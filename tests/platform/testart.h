// Test art drawn in code, for picture tests of the platform layer.
//
// drawtileset() draws a complete separator-layout tile set in which every
// tile of every picture has its own colour, so a wrong picture or a wrong
// cel shows as a wrong colour at a known pixel:
//
//     testart::tilesetoptions opts;               // 8x8 tiles, defaults below
//     opts.packing[mv::Tank] = {2, 16};           // movement pictures
//     testart::tilesetart art = testart::drawtileset(opts);
//     mv::loadtilesetfromimage(art.surface.get(), "art", 1);
//     SDL_Surface* pic = mv::_getcellimage(nullptr, mv::Ice, mv::Empty, -1);
//     EXPECT_EQ(testart::pixel(pic, 6, 6), testart::map(pic, art.colour(mv::Ice)));
//
// Tiles of pictures that become transparent cels (keys, boots, creatures,
// animations) keep their top-left quarter in the separator colour, so that
// quarter is transparent and shows what lies below; every other pixel of a
// tile has the tile's colour. Opaque pictures are filled completely.
//
// drawfont() draws a bitmap font whose glyphs each have their own colour.
//
// Surfaces are 32-bit; colours stay distinct in a 16-bit display format.
#pragma once

#include <SDL.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace testart {

struct rgb {
    Uint8 r, g, b;
    bool operator==(const rgb&) const = default;
};

struct freesurface {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using surfaceptr = std::unique_ptr<SDL_Surface, freesurface>;

// The k-th of 4096 colours (k >= 0) that never equal the separator, the
// markers, magenta or black, and stay distinct in 16 bits per pixel.
rgb uniquecolour(int k);

constexpr rgb separator{0, 0, 0};
constexpr rgb marker{255, 255, 255};
constexpr rgb magenta{255, 0, 255};

// Selects SDL's dummy video driver and starts SDL's video, once per process.
void startvideo();
// A blank 32-bit surface filled with one colour.
surfaceptr makesurface(int w, int h, rgb fill);
// Fills a rectangle (clipped to the surface).
void fill(SDL_Surface* s, int x, int y, int w, int h, rgb c);
// c mapped through s's pixel format.
Uint32 map(SDL_Surface* s, rgb c);
// The raw pixel at (x, y) of any surface (locks it when needed).
Uint32 pixel(SDL_Surface* s, int x, int y);
// SDL_SaveBMP; true on success.
bool savebmp(SDL_Surface* s, const std::string& path);

struct tilesetoptions {
    int tilewidth = 8, tileheight = 8;
    // Packing {n tiles across, m tiles down} of a creature kind by its north
    // id (mv::Tank, ...); {4, 1} when not listed.
    std::map<int, std::pair<int, int>> packing;
    // Size {n, m} in tiles of an animation (mv::Splash, mv::BombExplosion,
    // mv::Explosion): {k, 1} holds k one-tile cels, {3k, 3} k 3x3 cels;
    // {4, 1} when not listed.
    std::map<int, std::pair<int, int>> animation;
    // Cels of a sequence tile (mv::Water, mv::Key_Red, ...); 1 when not
    // listed. Listing a single tile other than Empty (mv::ImageTile_3B, ...) makes
    // it wider than the loader accepts.
    std::map<int, int> cels;
    // Most tiles in a band; a wider picture gets a band of its own.
    int bandwidth = 16;
    // Bands dropped from the bottom of the image.
    int cutbands = 0;
};

struct tilesetart {
    surfaceptr surface;
    int tilewidth = 0, tileheight = 0;
    // Where a picture lies: its top-left pixel, its size in tiles and the
    // colour number of its first tile (tiles are numbered row by row).
    struct placed {
        int x, y, n, m, firstcolour;
    };
    // By tile id: creatures by their north id, animations by theirs, the
    // four swimming pictures by mv::Lumo_Swimming + direction index.
    std::map<int, placed> pictures;
    // Tile id of the first picture in the bands cut off, or -1.
    int firstmissing = -1;

    // Colour of tile (col, row) of the picture of id.
    rgb colour(int id, int col = 0, int row = 0) const;
};

tilesetart drawtileset(const tilesetoptions& opts = {});

// Glyph colours of drawfont(): glyph k (character 33 + k).
rgb glyphcolour(int k);
// The key colour of drawfont() (its bottom-left pixel).
constexpr rgb fontkey{0, 0, 0};

// A font image for characters 33 ("!") onward with the given glyph widths
// and glyph height (the image is one row taller): a marker run of
// markerwidth magenta pixels in the top row before the first glyph and
// after each; glyph k filled with glyphcolour(k); all else fontkey.
// glyphx, when given, receives the first column of every glyph.
surfaceptr drawfont(const std::vector<int>& widths, int height, int markerwidth = 1,
                    std::vector<int>* glyphx = nullptr);

} // namespace testart
