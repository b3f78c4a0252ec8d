/*
 * Checks how tile set images are cut into pictures and how those pictures are looked up for map
 * cells and creatures. A test draws a tile set in which the tiles have colours of their own, loads
 * it, asks _getcellimage() or _getcreatureimage() for a picture and compares single pixels with
 * the colours the art recorded. The loaded set and its tile size are global state in mv::sdlg, so
 * cases that load in a loop free the set before the next one. Refused images are checked by their
 * exact report and by a tile size of zero.
 */
#include "sdlgen.h"
#include "sdltile.h"
#include "state.h"
#include "testart.h"
#include "testdir.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

namespace {

using testart::rgb;
using testart::surfaceptr;

constexpr int T = 8; // tile size of the test art

// Holds the drawn art beside the loaded set, because the expected colours are looked up in the art
// drawn last. Video and the drawing surface must exist before a tile set is loaded.
class TileTest : public testing::Test {
protected:
    void SetUp() override
    {
        testart::startvideo();
        // A 16-bit surface with 5, 6 and 5 bits for red, green and blue. Expected colours are
        // mapped through it too, so they can be compared directly with pixels of the loaded
        // pictures.
        mv::sdlg.buffer = SDL_CreateRGBSurface(SDL_SWSURFACE, 320, 240, 16, 0xF800, 0x07E0, 0x001F, 0);
    }
    void TearDown() override
    {
        // Runs after every test, also when no set was loaded or the test has already freed it, so
        // freetileset() has to accept being called with nothing to free.
        mv::freetileset();
        SDL_FreeSurface(mv::sdlg.buffer);
        mv::sdlg.buffer = nullptr;
    }

    // Replaces art before loading, so colour() answers for the new set. The loader's result is
    // returned and left to the caller to check; the final 1 asks for complaints on stderr.
    int load(const testart::tilesetoptions& o = {})
    {
        art = testart::drawtileset(o);
        return mv::loadtilesetfromimage(art.surface.get(), "tiles.bmp", 1);
    }
    // The bottom-right pixel of the tile at tile position (col, row) of pic
    // (the one pixel every tile of the test art has in its own colour).
    Uint32 tilepixel(SDL_Surface* pic, int col = 0, int row = 0)
    {
        // Tile (2, 1), for example, is read at pixel (23, 15).
        return testart::pixel(pic, col * T + T - 1, row * T + T - 1);
    }
    // Here col and row count tiles inside the picture of id as it lies in the file, not inside the
    // picture returned by a lookup.
    Uint32 colour(int id, int col = 0, int row = 0)
    {
        return testart::map(mv::sdlg.buffer, art.colour(id, col, row));
    }
    Uint32 mapped(rgb c) { return testart::map(mv::sdlg.buffer, c); }

    testart::tilesetart art;
};

// Strips the module and line from report lines.
std::string report(const std::string& text)
{
    // Turns "warning: [sdltile:123] text" into "warning: text", so the expected reports do not
    // depend on source line numbers.
    return std::regex_replace(text, std::regex(R"(\[sdltile:[0-9]+\] )"), "");
}

// Loads the tank in each packing and checks four directions by four frames: the rectangle first,
// then every tile of the returned picture.
TEST_F(TileTest, CreaturePackingsGiveEveryDirectionAndFrame)
{
    // Where the first cel of a direction is in the picture, its size in
    // tiles and where it is drawn relative to the cell, in tiles.
    struct cel {
        int col, row, wt, ht, dx, dy;
    };
    // The creature takes n by m tiles in the file and has cels pictures per direction. With fewer
    // than four pictures directions share them: 2x1 has one for north and south and one for west
    // and east.
    struct Case {
        int n, m, cels;
        cel dirs[4]; // north, west, south, east
    } cases[] = {
        {1, 1, 1, {{0, 0, 1, 1, 0, 0}, {0, 0, 1, 1, 0, 0}, {0, 0, 1, 1, 0, 0}, {0, 0, 1, 1, 0, 0}}},
        {2, 1, 1, {{0, 0, 1, 1, 0, 0}, {1, 0, 1, 1, 0, 0}, {0, 0, 1, 1, 0, 0}, {1, 0, 1, 1, 0, 0}}},
        {4, 1, 1, {{0, 0, 1, 1, 0, 0}, {1, 0, 1, 1, 0, 0}, {2, 0, 1, 1, 0, 0}, {3, 0, 1, 1, 0, 0}}},
        {1, 2, 1, {{0, 0, 1, 1, 0, 0}, {0, 1, 1, 1, 0, 0}, {0, 0, 1, 1, 0, 0}, {0, 1, 1, 1, 0, 0}}},
        {2, 2, 1, {{0, 0, 1, 1, 0, 0}, {1, 0, 1, 1, 0, 0}, {0, 1, 1, 1, 0, 0}, {1, 1, 1, 1, 0, 0}}},
        {8, 2, 4, {{0, 0, 1, 1, 0, 0}, {4, 0, 1, 1, 0, 0}, {0, 1, 1, 1, 0, 0}, {4, 1, 1, 1, 0, 0}}},
        {16, 2, 4, {{0, 0, 1, 2, 0, 0}, {8, 0, 2, 1, 0, 0}, {4, 0, 1, 2, 0, -1}, {8, 1, 2, 1, -1, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "packing " << c.n << "x" << c.m);
        testart::tilesetoptions o;
        o.packing[mv::Tank] = {c.n, c.m};
        ASSERT_EQ(load(o), 1);
        for (int d = 0; d < 4; ++d)
            for (int frame = 0; frame < 4; ++frame) {
                SCOPED_TRACE(testing::Message() << "direction " << d << " frame " << frame);
                const cel& e = c.dirs[d];
                SDL_Rect rect{100, 60, 0, 0};
                // The rectangle goes in with the cell's position and comes back moved and sized.
                // For the 16x2 packing, east at frame 2 gives x = 92 and a width of 16, taken from
                // columns 12 and 13 of row 1.
                SDL_Surface* pic = mv::_getcreatureimage(&rect, mv::Tank, mv::idxdir(d), 0,
                                                         c.cels == 1 ? frame : frame % c.cels);
                // A creature with a single picture shows it for all four frames, so the expected
                // cel stays 0.
                int f = c.cels == 1 ? 0 : frame % c.cels;
                EXPECT_EQ(rect.x, 100 + e.dx * T);
                EXPECT_EQ(rect.y, 60 + e.dy * T);
                // Size mismatches end the test here, because the loops below read pixels on the
                // strength of these sizes.
                ASSERT_EQ(rect.w, e.wt * T);
                ASSERT_EQ(rect.h, e.ht * T);
                for (int b = 0; b < e.ht; ++b)
                    for (int a = 0; a < e.wt; ++a)
                        EXPECT_EQ(tilepixel(pic, a, b), colour(mv::Tank, e.col + f * e.wt + a, e.row + b));
                // The separator-coloured corner is transparent.
                EXPECT_EQ(testart::pixel(pic, 0, 0), pic->format->colorkey);
                EXPECT_TRUE(pic->flags & SDL_SRCCOLORKEY);
            }
        mv::freetileset();
    }
}

// A file may hold fewer cels than the twelve frames of an animation. The cel shown is frame * cels
// / 12 rounded down: with five cels, frame 7 gives 35 / 12, which is cel 2.
TEST_F(TileTest, AnimationsRunOverTwelveFrames)
{
    struct Case {
        const char* name;
        // Size of the animation in the file, in tiles: n columns by m rows. Six by three makes two
        // cels of 3x3, while three by four makes three single-tile cels from the top row.
        int n, m;
        int size;            // cel size in tiles
        int celof[12];       // cel of the file shown in each frame
    } cases[] = {
        {"four cels, each three times", 4, 1, 1, {0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3}},
        {"five cels", 5, 1, 1, {0, 0, 0, 1, 1, 2, 2, 2, 3, 3, 4, 4}},
        {"twelve cels as they are", 12, 1, 1, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
        {"one cel", 1, 1, 1, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"two cels of 3x3 tiles", 6, 3, 3, {0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1}},
        {"taller bands use the top row", 3, 4, 1, {0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testart::tilesetoptions o;
        o.animation[mv::Explosion] = {c.n, c.m};
        ASSERT_EQ(load(o), 1);
        for (int frame = 0; frame < 12; ++frame) {
            SDL_Rect rect{100, 60, 0, 0};
            // Animations have no direction, hence NIL.
            SDL_Surface* pic = mv::_getcreatureimage(&rect, mv::Explosion, mv::NIL, 0, frame);
            // A 3x3 cel starts one tile up and left of the cell, so x is 92 instead of 100 and the
            // middle tile lands on the cell.
            int off = c.size == 3 ? T : 0;
            EXPECT_EQ(rect.x, 100 - off) << frame;
            EXPECT_EQ(rect.y, 60 - off) << frame;
            EXPECT_EQ(rect.w, c.size * T) << frame;
            // The middle tile of a 3x3 cel covers the cell.
            int mid = c.size / 2;
            // Cels lie side by side, so the column is the cel number times its width plus the
            // middle. Frame 6 of the 3x3 case shows cel 1 and reads column 4, row 1.
            EXPECT_EQ(tilepixel(pic, mid, mid), colour(mv::Explosion, c.celof[frame] * c.size + mid, mid))
                << frame;
            // As a map cell the animation advances with the tick.
            SDL_Surface* cell = mv::_getcellimage(nullptr, mv::Explosion, mv::Empty, frame - 1);
            // The tick passed in is one less than the frame it shows: -1 gives frame 0 and 10
            // gives frame 11.
            EXPECT_EQ(tilepixel(cell), colour(mv::Explosion, c.celof[frame] * c.size + mid, mid))
                << frame;
        }
        mv::freetileset();
    }
}

// Only the rectangle matters here; the pictures themselves are covered by the packing and
// animation tests.
TEST_F(TileTest, MovingCreaturesAreDrawnBackTowardWhereTheyCameFrom)
{
    testart::tilesetoptions o;
    // In this packing the east picture is two tiles wide and already reaches back over the
    // previous cell, so its offset is one whole tile whatever the moving value.
    o.packing[mv::Glider] = {16, 2};
    o.animation[mv::BombExplosion] = {3, 3};
    ASSERT_EQ(load(o), 1);
    struct Case {
        const char* name;
        // The moving value is the distance still to go: 8 is a whole tile and 0 means arrived.
        // South with 8 gives y = 52, exactly the cell the creature came from.
        int id, dir, moving;
        int x, y;
    } cases[] = {
        {"east, half a tile", mv::Tank, mv::EAST, 4, 100 - T / 2, 60},
        {"west", mv::Tank, mv::WEST, 2, 100 + 2, 60},
        {"north", mv::Tank, mv::NORTH, 6, 100, 60 + 6},
        {"south", mv::Tank, mv::SOUTH, 8, 100, 60 - T},
        {"not moving", mv::Tank, mv::EAST, 0, 100, 60},
        {"movement pictures are not shifted", mv::Glider, mv::EAST, 4, 100 - T, 60},
        {"animations are", mv::BombExplosion, mv::EAST, 4, 100 - T / 2 - T, 60 - T},
    };
    for (const auto& c : cases) {
        SDL_Rect rect{100, 60, 0, 0};
        // For the bomb explosion both offsets add up: x = 100 - 4 for the movement - 8 for
        // centring the 3x3 cel = 88, and y = 60 - 8 = 52.
        mv::_getcreatureimage(&rect, c.id, c.dir, c.moving, 0);
        EXPECT_EQ(rect.x, c.x) << c.name;
        EXPECT_EQ(rect.y, c.y) << c.name;
    }
}

// Checks two pixels of each composed cell: the top-left corner, where a transparent top lets the
// bottom show, and the bottom-right pixel, which belongs to the top.
TEST_F(TileTest, CellPictures)
{
    testart::tilesetoptions o;
    // Three cels and two cels run at different lengths from the same timer. The cel is (timer + 1)
    // modulo the count, so at timer 1 water shows 2 % 3 = 2 and the key 2 % 2 = 0, stored in
    // column 1.
    o.cels[mv::Water] = 3;
    o.cels[mv::Key_Blue] = 2;
    // Gives the tank pictures of two tiles, of which a map cell may show only one. South and east
    // start a tile before the cell, so their second tile is expected: row 1 for south, column 9
    // for east.
    o.packing[mv::Tank] = {16, 2};
    ASSERT_EQ(load(o), 1);
    // Taken after load(), since the colours come from the art it has just drawn.
    const Uint32 empty = colour(mv::Empty), ice = colour(mv::Ice);
    struct Case {
        const char* name;
        // The ids of a creature's directions follow each other: +0 north, +1 west, +2 south, +3
        // east. A timer of -1 selects the first cel.
        int top, bottom, timer;
        Uint32 corner, rest; // the transparent corner of the test art and the rest
    } cases[] = {
        {"key over ice", mv::Key_Red, mv::Ice, -1, ice, colour(mv::Key_Red)},
        {"key over Empty", mv::Key_Red, mv::Empty, -1, empty, colour(mv::Key_Red)},
        {"key over nothing", mv::Key_Red, mv::Nothing, 7, empty, colour(mv::Key_Red)},
        {"opaque top", mv::Ice, mv::Water, -1, ice, ice},
        {"water, first cel", mv::Water, mv::Empty, -1, colour(mv::Water, 0), colour(mv::Water, 0)},
        {"water, next tick", mv::Water, mv::Empty, 0, colour(mv::Water, 1), colour(mv::Water, 1)},
        {"water wraps", mv::Water, mv::Empty, 2, colour(mv::Water, 0), colour(mv::Water, 0)},
        // Transparent sequences are stored right to left.
        {"key sequence, first cel", mv::Key_Blue, mv::Empty, -1, empty, colour(mv::Key_Blue, 1)},
        {"key sequence, next", mv::Key_Blue, mv::Empty, 0, empty, colour(mv::Key_Blue, 0)},
        {"both animated", mv::Key_Blue, mv::Water, 1, colour(mv::Water, 2), colour(mv::Key_Blue, 1)},
        // Larger creature pictures give the part on the cell.
        {"tall cel", mv::Tank, mv::Ice, -1, ice, colour(mv::Tank, 0, 0)},
        {"cel starting above", mv::Tank + 2, mv::Ice, -1, ice, colour(mv::Tank, 4, 1)},
        {"cel starting left", mv::Tank + 3, mv::Ice, -1, ice, colour(mv::Tank, 9, 1)},
        {"wide cel", mv::Tank + 1, mv::Empty, -1, empty, colour(mv::Tank, 8, 0)},
        // Tiles that show the pictures of others.
        {"static block", mv::Block_Static, mv::Ice, -1, ice, colour(mv::Block)},
        {"invisible wall", mv::InvisibleWall, mv::Empty, -1, empty, empty},
        {"appearing wall", mv::AppearingWall, mv::Empty, -1, empty, empty},
        {"fake blue wall", mv::BlueWall_Fake, mv::Empty, -1, colour(mv::BlueWall_Real),
         colour(mv::BlueWall_Real)},
        {"swimming west", mv::Lumo_Swimming + 1, mv::Water, -1, colour(mv::Lumo_Swimming + 1),
         colour(mv::Lumo_Swimming + 1)},
    };
    for (const auto& c : cases) {
        // The position is arbitrary; the lookup is expected to fill in the size and leave x as it
        // was.
        SDL_Rect rect{5, 7, 0, 0};
        SDL_Surface* pic = mv::_getcellimage(&rect, c.top, c.bottom, c.timer);
        EXPECT_EQ(rect.w, T) << c.name;
        EXPECT_EQ(rect.h, T) << c.name;
        EXPECT_EQ(rect.x, 5) << c.name;
        EXPECT_EQ(testart::pixel(pic, 0, 0), c.corner) << c.name;
        EXPECT_EQ(tilepixel(pic), c.rest) << c.name;
    }
}

// Width and height differ, so a mix-up of the two would show in the size checks or in the pixel
// read below.
TEST_F(TileTest, LoadsFromAFileAndSetsTheTileSize)
{
    testdir dir;
    testart::tilesetoptions o;
    o.tilewidth = 32;
    o.tileheight = 12;
    art = testart::drawtileset(o);
    // The space in the name checks that the path is used whole.
    std::string path = dir.file("tile set.bmp");
    ASSERT_TRUE(testart::savebmp(art.surface.get(), path));
    ASSERT_EQ(mv::loadtileset(path.c_str(), 1), 1);
    EXPECT_EQ(mv::sdlg.tilewidth, 32);
    EXPECT_EQ(mv::sdlg.tileheight, 12);
    EXPECT_EQ(mv::sdlg.tilearea, 32 * 12);
    SDL_Surface* pic = mv::_getcellimage(nullptr, mv::Exit, mv::Empty, -1);
    // Reads the last pixel of a 32x12 tile directly, because tilepixel() assumes tiles of 8x8.
    EXPECT_EQ(testart::pixel(pic, 31, 11), colour(mv::Exit));

    mv::freetileset();
    // A size of zero is how the other tests recognise that no tile set is loaded.
    EXPECT_EQ(mv::sdlg.tilewidth, 0);
    EXPECT_EQ(mv::sdlg.tileheight, 0);
    EXPECT_EQ(mv::sdlg.tilearea, 0);
}

// Loading a file that does not exist returns 0 in both modes; the last argument decides only
// whether anything is printed.
TEST_F(TileTest, UnreadableFilesAreReported)
{
    testdir dir;
    std::string path = dir.file("none.png");
    testing::internal::CaptureStderr();
    EXPECT_EQ(mv::loadtileset(path.c_str(), 1), 0);
    std::string err = report(testing::internal::GetCapturedStderr());
    // Finding the text at position 0 means the report starts with it. What follows is the
    // library's own reason, which is not compared.
    EXPECT_EQ(err.rfind("error: " + path + ": cannot read bitmap: ", 0), 0u) << err;
    testing::internal::CaptureStderr();
    EXPECT_EQ(mv::loadtileset(path.c_str(), 0), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// Each case must be refused with one exact warning, must be silent when complaints are off, and
// must not leave the earlier tile set in place.
TEST_F(TileTest, BadTileSetsAreRefusedAndLeaveNothing)
{
    struct Case {
        const char* name;
        // Either function may be null: options changes how the art is drawn, spoil paints over the
        // finished image. Marker rows in the first column are counted after the separator row, so
        // one at row 7 means height 6 and one at row 1 means height 0, which is refused although 4
        // divides it.
        void (*options)(testart::tilesetoptions&);
        void (*spoil)(SDL_Surface*);
        // The report names the picture by its id in hexadecimal and its size in tiles, so 48=3x1
        // is the tank, whose id is 72. The sequences of 17 cels also need a wider band to be drawn
        // in.
        std::string err;
    } cases[] = {
        {"no marker in the separator row", nullptr,
         [](SDL_Surface* s) { testart::fill(s, 0, 0, s->w, 1, testart::separator); },
         "warning: Can't find tile separators\n"},
        {"first marker at column 30", [](auto& o) { o.tilewidth = 32; },
         [](SDL_Surface* s) { testart::fill(s, 30, 0, 1, 1, testart::marker); },
         "warning: Tiles must have a width divisible by 4.\n"},
        {"tile height 6", nullptr,
         [](SDL_Surface* s) { testart::fill(s, 0, 7, 1, 1, testart::marker); },
         "warning: Tiles must have a height divisible by 4.\n"},
        {"tile height 0", nullptr,
         [](SDL_Surface* s) { testart::fill(s, 0, 1, 1, 1, testart::marker); },
         "warning: Tiles must have a height divisible by 4.\n"},
        {"creature packed 3x1", [](auto& o) { o.packing[mv::Tank] = {3, 1}; }, nullptr,
         "warning: invalid packing of creature tiles (48=3x1)\n"},
        {"creature packed 1x3", [](auto& o) { o.packing[mv::Bug] = {1, 3}; }, nullptr,
         "warning: invalid packing of creature tiles (64=1x3)\n"},
        {"single tile two wide", [](auto& o) { o.cels[mv::ImageTile_3B] = 2; }, nullptr,
         "warning: outsized single tiles not permitted (3B=2x1)\n"},
        {"animation two high", [](auto& o) { o.animation[mv::Splash] = {4, 2}; }, nullptr,
         "warning: off-center animation not permitted (7C=4x2)\n"},
        {"3x3 animation of 4 columns", [](auto& o) { o.animation[mv::Splash] = {4, 3}; }, nullptr,
         "warning: off-center animation not permitted (7C=4x3)\n"},
        {"17 cels", [](auto& o) { o.cels[mv::Water] = 17, o.bandwidth = 20; }, nullptr,
         "warning: too many cels in tile sequence (0E=17x1)\n"},
        {"animation of 17 cels", [](auto& o) { o.animation[mv::Explosion] = {17, 1}, o.bandwidth = 20; },
         nullptr, "warning: too many cels in tile sequence (7E=17x1)\n"},
    };
    for (const auto& c : cases) {
        // A good set is loaded first, so the zero sizes checked below prove that a failed load
        // also drops what was there before.
        ASSERT_EQ(load(), 1);
        testart::tilesetoptions o;
        if (c.options)
            c.options(o);
        art = testart::drawtileset(o);
        if (c.spoil)
            c.spoil(art.surface.get());
        // The complaining run comes first and is the one that replaces the good set; the silent
        // run then starts with nothing loaded.
        for (int complain : {1, 0}) {
            testing::internal::CaptureStderr();
            EXPECT_EQ(mv::loadtilesetfromimage(art.surface.get(), "tiles.bmp", complain), 0) << c.name;
            EXPECT_EQ(report(testing::internal::GetCapturedStderr()), complain ? c.err : "") << c.name;
            EXPECT_EQ(mv::sdlg.tilewidth, 0) << c.name;
            EXPECT_EQ(mv::sdlg.tilearea, 0) << c.name;
        }
    }
}

// The art is drawn without some of its bands and records the first id that lost its picture. Only
// that one is reported, even when several are missing.
TEST_F(TileTest, MissingBandsNameTheFirstPictureNotFound)
{
    for (int cut : {1, 2, 5}) {
        testart::tilesetoptions o;
        o.cutbands = cut;
        art = testart::drawtileset(o);
        // A value of -1 would mean that the cut removed nothing the loader needs, and the expected
        // text would be pointless.
        ASSERT_NE(art.firstmissing, -1);
        char expected[64];
        std::snprintf(expected, sizeof expected, "warning: incomplete tile set: missing %02X\n",
                      art.firstmissing);
        testing::internal::CaptureStderr();
        EXPECT_EQ(mv::loadtilesetfromimage(art.surface.get(), "tiles.bmp", 1), 0);
        EXPECT_EQ(report(testing::internal::GetCapturedStderr()), expected) << cut;
        EXPECT_EQ(mv::sdlg.tilewidth, 0);
    }
}

// The sizes probe how a layout is chosen. 26x32 fits a grid of 13 by 16 but gives tiles of 2x2,
// and 56x48 fits 7 by 16 but gives tiles of 8x3, so both are refused for the tile size; 10x10 and
// 26x30 fit neither grid.
TEST_F(TileTest, ImagesOfNoLayoutAreRefused)
{
    struct Case {
        int w, h;
        std::string out, err;
    } cases[] = {
        {10, 10, "", "error: tiles.bmp: image file has invalid dimensions (10x10)\n"},
        {26, 30, "", "error: tiles.bmp: image file has invalid dimensions (26x30)\n"},
        {26, 32, "This shouldn't happen on GP2X.\n", "warning: tile dimensions must be divisible by four\n"},
        {56, 48, "This shouldn't happen on GP2X.\n", "warning: tile dimensions must be divisible by four\n"},
        {1, 9, "", "warning: Can't find tile separators\n"},
    };
    for (const auto& c : cases) {
        // Filled with the separator colour alone, so no marker can be found in it.
        surfaceptr s = testart::makesurface(c.w, c.h, testart::separator);
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        EXPECT_EQ(mv::loadtilesetfromimage(s.get(), "tiles.bmp", 1), 0);
        EXPECT_EQ(report(testing::internal::GetCapturedStderr()), c.err) << c.w << "x" << c.h;
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.out) << c.w << "x" << c.h;
        EXPECT_EQ(mv::sdlg.tilewidth, 0);
    }
}

// A grid of columns x 16 tiles of 4 x 4, each tile its own colour; with
// masks, columns 10-12 are black in each tile's top-left quarter and white
// elsewhere.
surfaceptr drawgrid(int columns)
{
    surfaceptr s = testart::makesurface(columns * 4, 16 * 4, testart::separator);
    for (int col = 0; col < columns; ++col)
        for (int row = 0; row < 16; ++row) {
            // Only the 13-column grid has masks; in the 7-column grid no column reaches 10.
            bool mask = columns == 13 && col >= 10;
            // The whole tile is painted first and its top-left quarter afterwards, leaving the
            // bottom-right pixel in the tile's own colour. Column 4, row 15 gets colour number 79.
            testart::fill(s.get(), col * 4, row * 4, 4, 4,
                          mask ? testart::marker : testart::uniquecolour(col * 16 + row));
            testart::fill(s.get(), col * 4, row * 4, 2, 2,
                          mask ? testart::separator : testart::magenta);
        }
    return s;
}

// In these layouts a tile's place is its code in the file: the high hexadecimal digit is the
// column and the low one the row. The test loads the 13-column and the 7-column grid and expects
// the same pictures from both, apart from where the transparent ones lie.
TEST_F(TileTest, FixedGridLayoutsPlaceTilesByTheirFileCode)
{
    for (bool masked : {true, false}) {
        SCOPED_TRACE(masked ? "masked" : "small");
        surfaceptr grid = drawgrid(masked ? 13 : 7);
        testing::internal::CaptureStdout();
        ASSERT_EQ(mv::loadtilesetfromimage(grid.get(), "tiles.bmp", 1), 1);
        std::string out = testing::internal::GetCapturedStdout();
        // Standard output is compared as a whole, so the number of masked extractions is fixed as
        // well: 11 * 4 + 8 makes 52 lines.
        std::string expected = "This shouldn't happen on GP2X.\n";
        if (masked) {
            expected += "masked tileset is being called when it shoudln't anymore.\n";
            // Creatures but the block (11 kinds, 4 directions), keys and
            // boots.
            for (int k = 0; k < 11 * 4 + 8; ++k)
                expected += "extractmaskedtile is being called when it shouldn't anymore.\n";
        } else {
            expected += "small tileset is being called when it shouldn't anymore.\n";
        }
        EXPECT_EQ(out, expected);
        EXPECT_EQ(mv::sdlg.tilewidth, 4);
        EXPECT_EQ(mv::sdlg.tileheight, 4);
        // Expected colour of the tile at a grid position, using the same numbering as drawgrid().
        auto at = [&](int col, int row) { return mapped(testart::uniquecolour(col * 16 + row)); };
        const Uint32 key = mapped(testart::magenta);

        // Opaque tiles are copied as they are, magenta included.
        SDL_Surface* ice = mv::_getcellimage(nullptr, mv::Ice, mv::Empty, -1);
        EXPECT_EQ(testart::pixel(ice, 3, 3), at(0, 0x0C));
        EXPECT_EQ(testart::pixel(ice, 0, 0), key);
        EXPECT_FALSE(ice->flags & SDL_SRCCOLORKEY);

        // A creature's picture is three columns right of its code in the
        // masked layout, at its code in the small one.
        SDL_Rect rect{20, 20, 0, 0};
        SDL_Surface* tank = mv::_getcreatureimage(&rect, mv::Tank, mv::EAST, 0, 2);
        // The same picture is expected from column 7 of the wide grid and column 4 of the narrow
        // one, both in row 15. Frame 2 was asked for, but the creature has one cel and shows it
        // for any of these frames.
        EXPECT_EQ(testart::pixel(tank, 3, 3), masked ? at(4 + 3, 0x0F) : at(4, 0x0F));
        EXPECT_TRUE(tank->flags & SDL_SRCCOLORKEY);
        EXPECT_EQ(testart::pixel(tank, 0, 0), tank->format->colorkey);
        EXPECT_EQ(rect.w, 4);

        // The block's pictures among the floors are opaque in both.
        SDL_Surface* block = mv::_getcreatureimage(&rect, mv::Block, mv::WEST, 0, 0);
        EXPECT_EQ(testart::pixel(block, 3, 3), at(0, 0x0F));
        EXPECT_FALSE(block->flags & SDL_SRCCOLORKEY);

        // The pusher repeats the hero's positions; animations have one cel.
        SDL_Surface* pusher = mv::_getcreatureimage(&rect, mv::Lumo_Pushing, mv::WEST, 0, 0);
        SDL_Surface* lumo = mv::_getcreatureimage(&rect, mv::Lumo, mv::WEST, 0, 0);
        EXPECT_EQ(testart::pixel(pusher, 3, 3), testart::pixel(lumo, 3, 3));
        SDL_Surface* boom = mv::_getcreatureimage(&rect, mv::Explosion, mv::NIL, 0, 7);
        // Frame 7 still shows the only cel, from column 3, row 7.
        EXPECT_EQ(testart::pixel(boom, 3, 3), at(3, 7));

        // A key over ice shows the ice through the key's transparent corner.
        SDL_Surface* key_on_ice = mv::_getcellimage(nullptr, mv::Key_Red, mv::Ice, -1);
        // The ice was drawn with a magenta quarter of its own and is opaque, so magenta in this
        // corner is the ice showing through.
        EXPECT_EQ(testart::pixel(key_on_ice, 0, 0), key);
        EXPECT_EQ(testart::pixel(key_on_ice, 3, 3), masked ? at(6 + 3, 5) : at(6, 5));
        // Here the invisible wall has a picture of its own in the grid, whereas in the drawn
        // layout with separators it looks like an empty cell.
        EXPECT_EQ(testart::pixel(mv::_getcellimage(nullptr, mv::InvisibleWall, mv::Empty, -1), 3, 3),
                  at(0, 5));
        // The set must go before the next round loads the other layout.
        mv::freetileset();
    }
}

// Both dimensions have to pass: 6x8 is refused for its width alone. An accepted 12x4 also sets the
// area, 48 pixels.
TEST_F(TileTest, TileSizesMustBeMultiplesOfFour)
{
    testing::internal::CaptureStderr();
    EXPECT_EQ(mv::settilesize(6, 8), 0);
    EXPECT_EQ(report(testing::internal::GetCapturedStderr()),
              "warning: tile dimensions must be divisible by four\n");
    EXPECT_EQ(mv::settilesize(12, 4), 1);
    EXPECT_EQ(mv::sdlg.tilewidth, 12);
    EXPECT_EQ(mv::sdlg.tilearea, 48);
}

TEST_F(TileTest, StartUpInstallsThePictureHooks)
{
    // The hooks live in global state and may still be set from earlier, so they are cleared to
    // show that the start-up call installs them.
    mv::sdlg.getcellimagefunc = nullptr;
    mv::sdlg.getcreatureimagefunc = nullptr;
    EXPECT_EQ(mv::_sdltileinitialize(), 1);
    EXPECT_EQ(mv::sdlg.getcellimagefunc, &mv::_getcellimage);
    EXPECT_EQ(mv::sdlg.getcreatureimagefunc, &mv::_getcreatureimage);
}

// A map layer cut short leaves cells holding nothing: they show as floor.
TEST_F(TileTest, ACellHoldingNothingShowsTheFloor)
{
    ASSERT_EQ(load(testart::tilesetoptions{}), 1);
    SDL_Rect rect{0, 0, 0, 0};
    SDL_Surface* floor = mv::_getcellimage(&rect, mv::Empty, mv::Empty, -1);
    // Compares surface pointers, not pixels: the lookup must hand back the very surface it uses
    // for the floor, whether the cell lacks only its top or both layers.
    EXPECT_EQ(mv::_getcellimage(&rect, mv::Nothing, mv::Empty, -1), floor);
    EXPECT_EQ(mv::_getcellimage(&rect, mv::Nothing, mv::Nothing, -1), floor);
}

// Each EXPECT_DEATH runs its call in a child process, so the loaded set stays usable here for the
// checks that follow.
TEST_F(TileTest, ImpossibleLookupsAreFatal)
{
    testart::tilesetoptions o;
    // Eight by two gives the tank four cels per direction, which makes cel 4 the first one out of
    // range.
    o.packing[mv::Tank] = {8, 2};
    ASSERT_EQ(load(o), 1);
    SDL_Rect rect{0, 0, 0, 0};
    EXPECT_DEATH(mv::_getcellimage(&rect, 0x3E, mv::Empty, -1),
                 "FATAL: \\[sdltile:[0-9]+\\] map element 3E has no suitable image");
    // The red key is transparent, so the element under it has to be looked up as well and fails in
    // the same way.
    EXPECT_DEATH(mv::_getcellimage(&rect, mv::Key_Red, 0x3E, -1), "map element 3E has no suitable image");
    // A creature lookup needs the rectangle to report its offset and size; the cell lookup, by
    // contrast, accepts null.
    EXPECT_DEATH(mv::_getcreatureimage(nullptr, mv::Tank, mv::NORTH, 0, 0),
                 "getcreatureimage\\(\\) called without a rect");
    // The text gives the id and the direction index in decimal: 72 is the tank and 2 is south.
    EXPECT_DEATH(mv::_getcreatureimage(&rect, mv::Tank, mv::SOUTH, 0, 4),
                 "requested cel #4 from a 4-cel sequence \\(72\\+2\\)");
    // Animations are checked against their twelve frames, so 11 is the last valid one.
    EXPECT_DEATH(mv::_getcreatureimage(&rect, mv::Explosion, mv::NIL, 0, 12),
                 "requested cel #12 from a 12-cel sequence \\(126\\+0\\)");
}

} // namespace
