// The window on a real X display (an Xvfb of the test's own): the size it
// opens at on screens of several sizes, full screen and the key that
// switches to it and back, a scale asked for that does not fit, and the
// picture on the window at the screen's depth, read back pixel for pixel.
#include "displayfixture.h"
#include "xvfb.h"

#include "sdloshw.h"

#include <algorithm>
#include <cstdlib>

using namespace displaytest;

namespace {

// The display started on an X screen of the given size and depth; the
// dummy driver the other tests use is back afterwards.
struct OnX : displayfixture {
    std::unique_ptr<xserver::xvfb> server;
    std::string err;

    void SetUp() override {}
    void TearDown() override
    {
        stop();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        SDL_InitSubSystem(SDL_INIT_VIDEO);
        server.reset();
    }
    // Starts the display on a new server; err gets what it wrote.
    void open(const char* screen, int full = 0)
    {
        stop();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        server = std::make_unique<xserver::xvfb>(screen);
        ASSERT_EQ(server->failure, "");
        setenv("DISPLAY", server->display.c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        fullscreen = full;
        testing::internal::CaptureStderr();
        start();
        err = testing::internal::GetCapturedStderr();
    }
    // The screen is full (or a window) of w x h, the picture at scale.
    static void expectmode(bool full, int w, int h, int scale)
    {
        ASSERT_TRUE(mv::sdlg.screen);
        EXPECT_EQ((mv::sdlg.screen->flags & SDL_FULLSCREEN) != 0, full);
        EXPECT_EQ(mv::sdlg.screen->w, w);
        EXPECT_EQ(mv::sdlg.screen->h, h);
        EXPECT_EQ(mv::windowscale(), scale);
    }
    // The picture fills its place on the screen and the rest is black.
    static void expectpicture()
    {
        readback r = showeverypixel();
        EXPECT_EQ(r.wrong, 0);
        EXPECT_EQ(r.border, 0);
    }
    static int lines(const std::string& text) { return int(std::count(text.begin(), text.end(), '\n')); }
    static void presskey(SDLKey key)
    {
        for (Uint8 type : {Uint8(SDL_KEYDOWN), Uint8(SDL_KEYUP)}) {
            SDL_Event e{};
            e.type = type;
            e.key.keysym.sym = key;
            SDL_PushEvent(&e);
        }
        mv::_eventupdate(0);
    }
};

TEST_F(OnX, TheWindowIsTheLargestScaleThatFitsNinetyPercentOfTheScreen)
{
    struct row {
        const char* screen;
        int scale;
    } rows[] = {{"1920x1080x24", 4}, {"1024x768x24", 2}, {"640x480x24", 1}, {"1280x1024x16", 3}};
    scaleenv none(nullptr);
    for (const row& r : rows) {
        SCOPED_TRACE(r.screen);
        open(r.screen);
        expectmode(false, 320 * r.scale, 240 * r.scale, r.scale);
        EXPECT_EQ(err, "");
    }
}

TEST_F(OnX, FullScreenFillsTheScreenWithThePictureCentred)
{
    scaleenv three("3"); // full screen takes the scale that fills it
    open("1920x1080x24", 1);
    expectmode(true, 1920, 1080, 4);
    expectpicture();
}

TEST_F(OnX, TheFullscreenKeySwitchesBothWays)
{
    scaleenv none(nullptr);
    open("1024x768x24");
    ASSERT_EQ(mv::windowscale(), 2);
    // The key is the display's alone: no key table of the game sees it.
    static int keys;
    keys = 0;
    mv::sdlg.keyeventcallbackfunc = [](int, int) { ++keys; };
    presskey(SDLK_F11);
    expectmode(true, 1024, 768, 3);
    expectpicture();
    presskey(SDLK_F11);
    expectmode(false, 640, 480, 2);
    expectpicture();
    EXPECT_EQ(keys, 0);
    mv::sdlg.keyeventcallbackfunc = nullptr;
}

// SDL drops a press of a key it believes held. After a switch it may
// believe the fullscreen key held when its release went to the window that
// was replaced; the next real press must still switch.
TEST_F(OnX, ARealPressOfTheFullscreenKeySwitchesEvenWhenSdlBelievesItHeld)
{
    scaleenv none(nullptr);
    open("1024x768x24");
    auto xdotool = [this](const std::string& args) {
        std::string command =
            "DISPLAY=" + server->display + " timeout 30 xdotool " + args + " >/dev/null 2>&1";
        return std::system(command.c_str()) == 0;
    };
    if (!xdotool("mousemove 5 5"))
        GTEST_SKIP() << "xdotool is missing (scripts/setup installs it)";
    auto pumpuntil = [](bool full) {
        for (int i = 0; i < 1500 && ((mv::sdlg.screen->flags & SDL_FULLSCREEN) != 0) != full; ++i) {
            mv::_eventupdate(0);
            SDL_Delay(2);
        }
    };
    for (bool full : {true, false}) {
        SCOPED_TRACE(full ? "to full screen" : "back to the window");
        pumpuntil(!full); // whatever the last switch left to come
        SDL_GetKeyState(nullptr)[SDLK_F11] = SDL_PRESSED;
        ASSERT_TRUE(xdotool("mousemove 5 5 key F11"));
        pumpuntil(full);
        expectmode(full, full ? 1024 : 640, full ? 768 : 480, full ? 3 : 2);
    }
}

TEST_F(OnX, AScaleLargerThanTheScreenIsTheLargestThatFitsWithOneWarning)
{
    scaleenv three("3");
    open("640x480x24");
    ASSERT_TRUE(mv::sdlg.screen);
    EXPECT_EQ(mv::windowscale(), 2);
    EXPECT_EQ(mv::sdlg.screen->w, 640);
    EXPECT_EQ(lines(err), 1) << err;
    EXPECT_EQ(err.rfind("warning: [sdlout:", 0), 0u) << err;
    EXPECT_NE(err.find("MORVANE_SCALE=3"), std::string::npos) << err;
}

TEST_F(OnX, TheWindowIsAtTheScreensDepthAndShowsThePicturePixelForPixel)
{
    struct row {
        const char* screen;
        int bits; // of the window's pixels
    } rows[] = {{"1600x1200x24", 32}, {"1600x1200x16", 16}};
    for (const row& r : rows) {
        for (const char* scale : {"1", "2", "3", "4"}) {
            SCOPED_TRACE(std::string(r.screen) + " scale " + scale);
            scaleenv s(scale);
            open(r.screen);
            ASSERT_TRUE(mv::sdlg.screen);
            EXPECT_EQ(mv::sdlg.screen->format->BitsPerPixel, r.bits);
            EXPECT_EQ(mv::sdlg.buffer->format->BitsPerPixel, 16);
            EXPECT_EQ(mv::windowscale(), scale[0] - '0');
            readback back = showeverypixel();
            EXPECT_EQ(back.wrong, 0);
            EXPECT_EQ(err, "");
        }
    }
}

} // namespace
