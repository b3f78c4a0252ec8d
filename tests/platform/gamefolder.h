// A game folder for the real program, laid out from the test's own art:
// fonts, backgrounds, sprite sheet and tile set drawn in code, an "rc" that
// names the tile set, and a small level pack in data/.
#pragma once

#include "levelset_text.h"
#include "testart.h"
#include "testdir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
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

// What to leave out, for the start-up's refusals.
struct gamefolderparts {
    bool rc = true;
    bool smallfont = true;
    bool menubg = true;
};

// Lays the folder out in dir; data/e2e.dat holds the levels above.
inline void laygamefolder(const testdir& dir, const gamefolderparts& parts)
{
    namespace fs = std::filesystem;
    testart::startvideo();
    fs::create_directories(dir.path / "res");
    fs::create_directories(dir.path / "data");
    auto save = [&](SDL_Surface* s, const char* name) {
        ASSERT_TRUE(testart::savebmp(s, dir.file(std::string("res/") + name))) << name;
    };
    // Images are read by their contents, so BMP files serve under PNG names.
    std::vector<int> widths(94, 4);
    for (const char* font : {"font_subatomic.png", "font_geekabyte_big.png",
                             "font_geekabyte_small.png", "font_led_big.png"})
        if (parts.smallfont || std::string(font) != "font_geekabyte_small.png")
            save(testart::drawfont(widths, 7).get(), font);
    if (parts.menubg)
        save(testart::makesurface(320, 240, MENUBG).get(), "menubg.png");
    save(testart::makesurface(320, 240, PLAYBG).get(), "playbg.png");
    save(testart::makesurface(320, 240, INFOBG).get(), "infobg.png");
    save(testart::makesurface(320, 240, {0x80, 0x80, 0x20}).get(), "hintbg.png");
    save(testart::makesurface(100, 60, {0x20, 0x20, 0x80}).get(), "oopsbg.png");
    save(testart::makesurface(200, 20, {0xE0, 0xE0, 0x20}).get(), "sprites.png");
    save(testart::drawtileset().surface.get(), "tiles.png");
    if (parts.rc)
        dir.write("res/rc", std::string("[all]\ntileimages=tiles.png\n"));
    std::vector<uint8_t> data;
    std::string error;
    ASSERT_TRUE(mv::compilelevelset(gamefolderlevels, "e2e", data, error)) << error;
    dir.write("data/e2e.dat", data);
}
