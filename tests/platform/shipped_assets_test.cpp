// The files the generator ships, read by the game's own loaders (tile set
// and fonts) and by libmikmod (sounds and songs): no warning, every picture
// there, every song and sample loaded.
#include "SFont.h"
#include "runprogram.h"
#include "sdlgen.h"
#include "sdltile.h"
#include "state.h"
#include "testart.h"
#include "testdir.h"

#include <SDL_image.h>
#include <gtest/gtest.h>
#include <mikmod.h>

#include <fstream>
#include <memory>

namespace {

// One generated folder for the whole suite.
class ShippedAssets : public testing::Test {
protected:
    static std::unique_ptr<testdir> dir;
    static std::string res, music;
    static void SetUpTestSuite()
    {
        dir = std::make_unique<testdir>();
        programresult r = runprogram(toolpath("morvane-assetgen"), {dir->file("out")});
        ASSERT_EQ(r.status, 0) << r.err;
        res = dir->file("out/res");
        music = dir->file("out/music");
    }
    static void TearDownTestSuite() { dir.reset(); }
};
std::unique_ptr<testdir> ShippedAssets::dir;
std::string ShippedAssets::res, ShippedAssets::music;

class ShippedTiles : public ShippedAssets {
protected:
    void SetUp() override
    {
        testart::startvideo();
        mv::sdlg.buffer = SDL_CreateRGBSurface(SDL_SWSURFACE, 320, 240, 16, 0xF800, 0x07E0, 0x001F, 0);
        mv::_sdltileinitialize();
    }
    void TearDown() override
    {
        mv::freetileset();
        SDL_FreeSurface(mv::sdlg.buffer);
        mv::sdlg.buffer = nullptr;
    }
};

TEST_F(ShippedTiles, TileSetLoadsWithoutAWordAndShowsEveryTile)
{
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    int ok = mv::loadtileset((res + "/tiles.png").c_str(), 1);
    std::string out = testing::internal::GetCapturedStdout();
    std::string err = testing::internal::GetCapturedStderr();
    ASSERT_EQ(ok, 1) << err;
    EXPECT_EQ(err, "");
    EXPECT_EQ(out, "");
    EXPECT_EQ(mv::sdlg.tilewidth, 24);
    EXPECT_EQ(mv::sdlg.tileheight, 24);
    // Every floor, wall and object over plain floor and over ice, at several
    // ticks (a missing picture would end the process).
    for (int id = mv::Empty; id <= mv::ImageTile_3D; ++id)
        for (int bottom : {int(mv::Empty), int(mv::Ice)})
            for (int tick : {-1, 0, 7, 15})
                EXPECT_NE(mv::_getcellimage(nullptr, id, bottom, tick), nullptr) << id;
    // Every creature in every direction through the four frames of a step.
    for (int kind = mv::Lumo; kind <= mv::Lumo_Pushing; kind += 4)
        for (int dir : {mv::NORTH, mv::WEST, mv::SOUTH, mv::EAST})
            for (int frame = 0; frame < 4; ++frame) {
                SDL_Rect r{24, 24, 0, 0};
                EXPECT_NE(mv::_getcreatureimage(&r, kind, dir, 2 * frame, frame), nullptr) << kind;
                EXPECT_EQ(r.w, 24);
                EXPECT_EQ(r.h, 24);
            }
    for (int anim : {mv::Splash, mv::BombExplosion, mv::Explosion})
        for (int frame = 0; frame < 12; ++frame) {
            SDL_Rect r{24, 24, 0, 0};
            EXPECT_NE(mv::_getcreatureimage(&r, anim, mv::NORTH, 0, frame), nullptr) << anim;
        }
}

TEST_F(ShippedTiles, KeysAndCreaturesLetTheFloorShowAroundThem)
{
    ASSERT_EQ(mv::loadtileset((res + "/tiles.png").c_str(), 1), 1);
    // The top-left corner of a key, of the hero and of a creature is floor.
    Uint32 ice = testart::pixel(mv::_getcellimage(nullptr, mv::Ice, mv::Empty, -1), 0, 0);
    Uint32 water = testart::pixel(mv::_getcellimage(nullptr, mv::Water, mv::Empty, -1), 0, 0);
    EXPECT_EQ(testart::pixel(mv::_getcellimage(nullptr, mv::Key_Red, mv::Ice, -1), 0, 0), ice);
    EXPECT_EQ(testart::pixel(mv::_getcellimage(nullptr, mv::Boots_Fire, mv::Ice, -1), 0, 0), ice);
    EXPECT_EQ(testart::pixel(mv::_getcellimage(nullptr, mv::Tank + 2, mv::Water, -1), 0, 0), water);
    EXPECT_EQ(testart::pixel(mv::_getcellimage(nullptr, mv::Lumo + 1, mv::Ice, -1), 0, 0), ice);
    // ...and its middle is not.
    EXPECT_NE(testart::pixel(mv::_getcellimage(nullptr, mv::Key_Red, mv::Ice, -1), 12, 12), ice);
}

TEST_F(ShippedTiles, FontsHaveEveryGlyphAndTheNumbersFitThePanel)
{
    testart::startvideo();
    struct Font {
        const char* file;
        int maxheight;
    } fonts[] = {{"font_subatomic.png", 10},
                 {"font_geekabyte_small.png", 18},
                 {"font_geekabyte_big.png", 40},
                 {"font_led_big.png", 44}};
    for (const Font& f : fonts) {
        SCOPED_TRACE(f.file);
        testing::internal::CaptureStderr();
        SDL_Surface* img = IMG_Load((res + "/" + f.file).c_str());
        ASSERT_NE(img, nullptr);
        SDL_Surface* conv = SDL_ConvertSurface(img, mv::sdlg.buffer->format, SDL_SWSURFACE);
        SDL_FreeSurface(img);
        mv::SFont_Font* font = mv::SFont_InitFont(conv);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        ASSERT_NE(font, nullptr);
        EXPECT_EQ(font->charposcount, 2 * 95); // a run before "!" and after each glyph to "~"
        EXPECT_LE(mv::SFont_TextHeight(font), f.maxheight);
        EXPECT_EQ(mv::SFont_TextWidth(font, "A B"),
                  mv::SFont_TextWidth(font, "A") + mv::SFont_TextWidth(font, "B") + mv::SFont_TextWidth(font, "!"));
        if (std::string(f.file) == "font_led_big.png") {
            // three digits from x 241 inside the screen, the three rows apart
            EXPECT_LE(241 + mv::SFont_TextWidth(font, "888"), 319);
            EXPECT_EQ(mv::SFont_TextWidth(font, "---"), mv::SFont_TextWidth(font, "000"));
            EXPECT_LT(25 + mv::SFont_TextHeight(font), 70);
        }
        mv::SFont_FreeFont(font);
    }
}

// MikMod with its no-sound driver, as the game sets it up for the songs.
class ShippedSounds : public ShippedAssets {
protected:
    void SetUp() override
    {
        MikMod_RegisterDriver(&drv_nos);
        MikMod_RegisterLoader(&load_mod);
        MikMod_RegisterLoader(&load_s3m);
        md_mixfreq = 22050;
        md_mode = DMODE_16BITS | DMODE_STEREO | DMODE_SOFT_MUSIC | DMODE_SOFT_SNDFX;
        ASSERT_EQ(MikMod_Init(""), 0) << MikMod_strerror(MikMod_errno);
    }
    void TearDown() override { MikMod_Exit(); }
};

TEST_F(ShippedSounds, SongsLoadAndReachTheirEndPosition)
{
    struct Song {
        const char* file;
        int maxchannels, songlength;
    } songs[] = {{"menu.s3m", 8, 10}, {"game1.mod", 4, 12}, {"game2.mod", 4, 22}, {"game3.mod", 4, 19}, {"game4.mod", 4, 23}};
    for (const Song& s : songs) {
        SCOPED_TRACE(s.file);
        MODULE* m = Player_Load((music + "/" + s.file).c_str(), s.maxchannels, 0);
        ASSERT_NE(m, nullptr) << MikMod_strerror(MikMod_errno);
        EXPECT_LE(m->numchn, s.maxchannels);
        EXPECT_GT(m->numpos, s.songlength);
        // Played without wrapping, the song reaches the position at which the
        // game starts the next one.
        m->wrap = 0;
        m->loop = 0;
        Player_Start(m);
        for (long i = 0; i < 2000000 && Player_Active() && m->sngpos < s.songlength; ++i)
            MikMod_Update();
        EXPECT_EQ(m->sngpos, s.songlength);
        Player_Stop();
        Player_Free(m);
    }
}

TEST_F(ShippedSounds, EverySampleLoads)
{
    std::ifstream rc(res + "/rc");
    std::string line;
    int loaded = 0;
    while (std::getline(rc, line)) {
        size_t eq = line.find('=');
        if (line.empty() || line[0] == '#' || eq == std::string::npos || line.rfind("tileimages", 0) == 0)
            continue;
        std::string path = res + "/" + line.substr(eq + 1);
        SAMPLE* s = Sample_Load(path.c_str());
        ASSERT_NE(s, nullptr) << path << ": " << MikMod_strerror(MikMod_errno);
        EXPECT_GT(s->length, 400u) << path;
        EXPECT_EQ(s->speed, 22050u) << path;
        Sample_Free(s);
        ++loaded;
    }
    EXPECT_EQ(loaded, 27 + 2); // the common set with the bell, and the Lynx ruleset's two
}

} // namespace
