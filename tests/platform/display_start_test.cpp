// Display start-up: what it loads and how it fails, the window scale, and
// copies that fail.
#include "displayfixture.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

using namespace displaytest;
using testart::rgb;

namespace {

// SetUp is empty because a test here starts the display itself, on a folder that may lack a file.
// TearDown still runs stop(), which frees the display and goes back to oldcwd.
struct DisplayStart : displayfixture {
    void SetUp() override {}
    // Starts with one file of res/ gone; returns standard output.
    std::string startwithout(const std::string& file, int& result)
    {
        art = writegamefolder(dir, opts);
        // Removing a name that does not exist is no error, so a caller passes such a name to get
        // the complete folder.
        std::filesystem::remove(dir.path / "res" / file);
        // Saved before the directory changes: stop() returns to this path, while the start looks
        // for res/ in the new one.
        oldcwd = std::filesystem::current_path();
        std::filesystem::current_path(dir.path);
        testing::internal::CaptureStdout();
        result = mv::_sdloutputinitialize(0);
        return testing::internal::GetCapturedStdout();
    }
};

TEST_F(DisplayStart, AMissingFontOrImageFailsWithItsLine)
{
    // The four fonts share one message that names no file, while an image's message carries its
    // path. The line must be all of standard output, so a second message would fail the row.
    struct row {
        std::string file, line;
    } rows[] = {
        {"font_subatomic.png", "font_img_sur IMG_Load error\n"},
        {"font_geekabyte_big.png", "font_img_sur IMG_Load error\n"},
        {"font_geekabyte_small.png", "font_img_sur IMG_Load error\n"},
        {"font_led_big.png", "font_img_sur IMG_Load error\n"},
        {"menubg.png", "res/menubg.png IMG_Load error\n"},
        {"playbg.png", "res/playbg.png IMG_Load error\n"},
        {"infobg.png", "res/infobg.png IMG_Load error\n"},
        {"hintbg.png", "res/hintbg.png IMG_Load error\n"},
        {"oopsbg.png", "res/oopsbg.png IMG_Load error\n"},
        {"sprites.png", "res/sprites.png IMG_Load error\n"},
    };
    for (const row& r : rows) {
        int result = -1;
        EXPECT_EQ(startwithout(r.file, result), r.line) << r.file;
        EXPECT_EQ(result, 0) << r.file;
        // Needed between rows: startwithout saves the current directory, and without going back
        // first the second row would save the game folder as the one to return to.
        stop();
    }
}

TEST_F(DisplayStart, LoadsEverythingWithTheImagesBlending)
{
    int result = -1;
    EXPECT_EQ(startwithout("no such file", result), "");
    ASSERT_EQ(result, 1);
    EXPECT_EQ(mv::sdlg.screen->w, 320);
    EXPECT_EQ(mv::sdlg.screen->h, 240);
    EXPECT_EQ(mv::sdlg.screen->format->BitsPerPixel, 16);
    EXPECT_EQ(mv::sdlg.buffer->w, 320);
    EXPECT_EQ(mv::sdlg.buffer->format->BitsPerPixel, 16);
    EXPECT_EQ(mv::sdlg.windowmapposfunc, &mv::_windowmappos);
    for (mv::SFont_Font* f : {mv::sdlg.menufont, mv::sdlg.largefont, mv::sdlg.smallfont,
                          mv::sdlg.ledfont})
        EXPECT_TRUE(f);
    // The three images with alpha 150 blend over what lies below and leave out magenta; sprites
    // leaves out magenta but is otherwise opaque, and the first two are plain copies.
    struct row {
        SDL_Surface* image;
        bool keyed;
        int alpha; // 255: opaque
    } rows[] = {
        {mv::sdlg.menubg, false, 255}, {mv::sdlg.playbg, false, 255},
        {mv::sdlg.infobg, true, 150},  {mv::sdlg.hintbg, true, 150},
        {mv::sdlg.oopsbg, true, 150},  {mv::sdlg.sprites, true, 255},
    };
    for (const row& r : rows) {
        ASSERT_TRUE(r.image);
        EXPECT_EQ(r.image->format->BitsPerPixel, 16);
        EXPECT_EQ((r.image->flags & SDL_SRCCOLORKEY) != 0, r.keyed);
        if (r.keyed) {
            // The key is a pixel value in the image's own format, so magenta is mapped to that
            // format before comparing.
            EXPECT_EQ(r.image->format->colorkey, SDL_MapRGB(r.image->format, 255, 0, 255));
        }
        EXPECT_EQ((r.image->flags & SDL_SRCALPHA) != 0, r.alpha != 255);
        if (r.alpha != 255) {
            EXPECT_EQ(r.image->format->alpha, r.alpha);
        }
    }
    EXPECT_EQ(onscreen(10, 10), (rgb{0, 0, 0})) << "starts cleared";
}

TEST_F(DisplayStart, TheWindowIsTitledWithTheGameName)
{
    int result = -1;
    EXPECT_EQ(startwithout("no such file", result), "");
    ASSERT_EQ(result, 1);
    char* title = nullptr;
    char* icon = nullptr;
    SDL_WM_GetCaption(&title, &icon);
    ASSERT_TRUE(title && icon);
    EXPECT_STREQ(title, "Morvane2X");
    EXPECT_STREQ(icon, "Morvane2X");
}

TEST_F(DisplayStart, ADisplayThatCannotOpenFailsWithTheError)
{
    art = writegamefolder(dir, opts);
    oldcwd = std::filesystem::current_path();
    std::filesystem::current_path(dir.path);
    // SDL reads SDL_VIDEODRIVER when its video part starts, so the running one is shut down first
    // and the start has to try the unknown driver.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    setenv("SDL_VIDEODRIVER", "nosuchdriver", 1);
    testing::internal::CaptureStderr();
    int result = mv::_sdloutputinitialize(0);
    std::string err = testing::internal::GetCapturedStderr();
    // The dummy driver and the video subsystem come back before the checks, so that later tests
    // have a display again.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(err.rfind("error: [sdlout:", 0), 0u) << err;
    EXPECT_NE(err.find("] cannot open 320x240 display: "), std::string::npos) << err;
    EXPECT_EQ(err.substr(err.size() - 2), "\n\n") << "the message ends in a newline of its own";
}

TEST_F(DisplayStart, AFailedCopyOnlyWarns)
{
    int result = -1;
    startwithout("no such file", result);
    ASSERT_EQ(result, 1);
    // No tile set has been loaded, so laying out the game view is refused; the tile below is drawn
    // all the same.
    ASSERT_EQ(mv::creategamedisplay(), 0) << "no tile size yet";
    testart::surfaceptr image = testart::makesurface(8, 8, bgcolour(0));
    SDL_LockSurface(image.get()); // a locked surface cannot be copied
    testing::internal::CaptureStderr();
    mv::drawfulltile(10, 10, image.get());
    std::string err = testing::internal::GetCapturedStderr();
    SDL_UnlockSurface(image.get());
    EXPECT_EQ(err.rfind("warning: [sdlout:", 0), 0u) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
}

// The start is left to the test because the scale and the window depth have to be set before
// start() opens the window.
struct ScaledDisplay : displayfixture {
    void SetUp() override {}
};

TEST_F(ScaledDisplay, CopyToTheScreenEnlargesEachPixel)
{
    for (int scale : {2, 3, 4}) {
        SCOPED_TRACE(scale);
        scaleenv env(std::to_string(scale).c_str());
        start();
        ASSERT_EQ(mv::displayscale(), scale);
        EXPECT_EQ(mv::sdlg.screen->w, 320 * scale);
        EXPECT_EQ(mv::sdlg.screen->h, 240 * scale);
        EXPECT_EQ(mv::sdlg.buffer->w, 320);
        EXPECT_EQ(mv::sdlg.buffer->h, 240);
        handstate h;
        h.view(4, 4);
        h.cell(1, 1, mv::Ice);
        h.draw();
        int wrong = 0;
        // Every third buffer pixel is tried in both directions. The steps of k walk the diagonal
        // of its enlarged square: at scale 3, k is 0, 4 and 8, giving the offsets (0, 0), (1, 1)
        // and (2, 2).
        for (int y = 0; y < 240; y += 3)
            for (int x = 0; x < 320; x += 3)
                for (int k = 0; k < scale * scale; k += scale + 1)
                    wrong += !(onscreen(x * scale + k % scale, y * scale + k / scale) ==
                               inbuffer(x, y));
        EXPECT_EQ(wrong, 0);
        EXPECT_EQ(onscreen((4 + 24 + 5) * scale, (11 + 24 + 5) * scale), art.colour(mv::Ice));
        // The point is passed unscaled: at each scale (33, 40) lies in cell (1, 1), which is
        // number 1 + 32 = 33.
        EXPECT_EQ(mv::_windowmappos(4 + 24 + 5, 11 + 24 + 5), 1 + 32) << "buffer coordinates";
        stop();
    }
}

TEST_F(ScaledDisplay, AWindowAtTwentyFourOrThirtyTwoBitsIsThePicturePixelForPixel)
{
    for (int depth : {24, 32}) {
        for (const char* scale : {"1", "2", "3", "4"}) {
            SCOPED_TRACE(std::to_string(depth) + " bits, scale " + scale);
            scaleenv env(scale);
            mv::setwindowdepth(depth);
            start();
            // Put back right after the start and ahead of the ASSERT below, which may leave the
            // test, so the depth does not carry over to later starts.
            mv::setwindowdepth(0);
            ASSERT_EQ(mv::sdlg.screen->format->BitsPerPixel, depth);
            EXPECT_EQ(mv::sdlg.buffer->format->BitsPerPixel, 16);
            // The 320x240 buffer has 76800 pixels, more than the 65536 values of 16 bits, and the
            // fill multiplies by the odd number 7, so each value turns up at least once.
            readback r = showeverypixel();
            EXPECT_EQ(r.wrong, 0);
            EXPECT_EQ(r.border, 0);
            stop();
        }
    }
}

TEST_F(ScaledDisplay, ADepthThatCannotBeUsedIsSixteenBitsWithOneWarning)
{
    scaleenv env("2");
    mv::setwindowdepth(8);
    testing::internal::CaptureStderr();
    start();
    std::string err = testing::internal::GetCapturedStderr();
    mv::setwindowdepth(0);
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_EQ(err.rfind("warning: [sdlout:", 0), 0u) << err;
    ASSERT_EQ(mv::sdlg.screen->format->BitsPerPixel, 16);
    readback r = showeverypixel();
    EXPECT_EQ(r.wrong, 0) << "never a black window";
}

TEST_F(ScaledDisplay, AModeTheDisplayRefusesIsTheLargestScaleItTakesWithOneWarning)
{
    scaleenv env("4");
    // At scale 4 the window is 1280x960 and at 3 it is 960x720, both over 700x500; scale 2, at
    // 640x480, is the first that fits.
    mv::refusemodesover(700, 500);
    testing::internal::CaptureStderr();
    start();
    std::string err = testing::internal::GetCapturedStderr();
    mv::refusemodesover(0, 0);
    EXPECT_EQ(mv::displayscale(), 2);
    EXPECT_EQ(mv::sdlg.screen->w, 640);
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_EQ(err.rfind("warning: [sdlout:", 0), 0u) << err;
    EXPECT_NE(err.find("refused 1280x960"), std::string::npos) << err;
    readback r = showeverypixel();
    EXPECT_EQ(r.wrong, 0);
}

TEST_F(ScaledDisplay, ABadScaleWarnsAndIsOne)
{
    // 0 and 5 lie just outside the range 1 to 4. 2x and 22 begin with a usable digit but must be
    // refused, so the whole value has to count.
    for (const char* value : {"0", "5", "x", "2x", "-1", "22"}) {
        SCOPED_TRACE(value);
        scaleenv env(value);
        testing::internal::CaptureStderr();
        start();
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(mv::displayscale(), 1);
        EXPECT_EQ(mv::sdlg.screen->w, 320);
        EXPECT_EQ(err.rfind("warning: [sdlout:", 0), 0u) << err;
        EXPECT_NE(err.find("MORVANE_SCALE"), std::string::npos) << err;
        stop();
    }
    scaleenv none(nullptr);
    testing::internal::CaptureStderr();
    start();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(mv::displayscale(), 1);
}

} // namespace
