// A game folder laid out from the test's own art: fonts, backgrounds,
// sprite sheet and tile set drawn in code, an "rc" that names the tile set,
// and optionally a small level pack in data/. The defaults make the folder
// the real program starts on; the in-process fixtures draw their own
// colours and sizes.
#pragma once

#include "levelset_text.h"
#include "testart.h"
#include "testdir.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

// Colours of the test's own images, exact in 16 bits per pixel.
constexpr testart::rgb MENUBG{0x40, 0x80, 0xC0};
constexpr testart::rgb PLAYBG{0x20, 0x60, 0x20};
constexpr testart::rgb INFOBG{0xC0, 0x40, 0x40};

// Two MS levels: the first is won by one step east.
constexpr char gamefolderlevels[] = R"(ruleset ms
level 1
title "One step"
map
####
#@E#
####
end
level 2
title "Next"
map
#####
#@ E#
#####
end
)";

struct gamefolderimage {
    int w, h;
    testart::rgb colour;
};

struct gamefolderparts {
    // A file of res/ left out (e.g. "rc"), for the start-up's refusals.
    std::string without;
    std::vector<int> glyphwidths = std::vector<int>(94, 4);
    // Of font_subatomic, font_geekabyte_big, font_geekabyte_small, font_led_big.
    std::array<int, 4> fontheights{7, 7, 7, 7};
    // menubg, playbg, infobg, hintbg, oopsbg, sprites: each filled with one colour.
    std::array<gamefolderimage, 6> images{{{320, 240, MENUBG},
                                           {320, 240, PLAYBG},
                                           {320, 240, INFOBG},
                                           {320, 240, {0x80, 0x80, 0x20}},
                                           {100, 60, {0x20, 0x20, 0x80}},
                                           {200, 20, {0xE0, 0xE0, 0x20}}}};
    // Draws on the sprite sheet after its fill.
    void (*sprites)(SDL_Surface*) = nullptr;
    testart::tilesetoptions tiles{};
    std::string tilesfile = "tiles.png";
    std::string rc = "[all]\ntileimages=tiles.png\n";
    // Compiled to data/e2e.dat unless null.
    const char* levels = gamefolderlevels;
};

// Lays the folder out in dir and returns the tile set drawn.
inline testart::tilesetart laygamefolder(const testdir& dir, const gamefolderparts& parts)
{
    namespace fs = std::filesystem;
    testart::startvideo();
    fs::create_directories(dir.path / "res");
    auto save = [&](SDL_Surface* s, const std::string& name) {
        if (name != parts.without) {
            ASSERT_TRUE(testart::savebmp(s, dir.file("res/" + name))) << name;
        }
    };
    // Images are read by their contents, so BMP files serve under PNG names.
    static const char* const fonts[] = {"font_subatomic.png", "font_geekabyte_big.png",
                                        "font_geekabyte_small.png", "font_led_big.png"};
    for (int k = 0; k < 4; ++k)
        save(testart::drawfont(parts.glyphwidths, parts.fontheights[k]).get(), fonts[k]);
    static const char* const images[] = {"menubg.png", "playbg.png", "infobg.png",
                                         "hintbg.png", "oopsbg.png", "sprites.png"};
    for (int k = 0; k < 6; ++k) {
        const gamefolderimage& i = parts.images[k];
        testart::surfaceptr image = testart::makesurface(i.w, i.h, i.colour);
        if (k == 5 && parts.sprites)
            parts.sprites(image.get());
        save(image.get(), images[k]);
    }
    testart::tilesetart art = testart::drawtileset(parts.tiles);
    save(art.surface.get(), parts.tilesfile);
    if (parts.without != "rc")
        dir.write("res/rc", parts.rc);
    if (parts.levels)
        [&] {
            fs::create_directories(dir.path / "data");
            std::vector<uint8_t> data;
            std::string error;
            ASSERT_TRUE(mv::compilelevelset(parts.levels, "e2e", data, error)) << error;
            dir.write("data/e2e.dat", data);
        }();
    return art;
}
