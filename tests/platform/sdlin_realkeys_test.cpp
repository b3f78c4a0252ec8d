// Real key presses: an X server of our own (Xvfb on a display number it
// picks itself), a real SDL window, keys typed with xdotool, and the commands
// the input layer makes of them.
#include "sdlgen.h"
#include "sdlin.h"
#include "sdloshw.h"
#include "sdltimer.h"
#include "seams.h"
#include "state.h"
#include "xvfb.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cstddef>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace mv;

using xserver::clock;
using xserver::patience;
using xserver::xvfb;


bool xdotool(const std::string& args)
{
    return std::system(("timeout 30 xdotool " + args + " >/dev/null").c_str()) == 0;
}

// Polls until a command other than "nothing" or "keep" comes, or gives up.
int awaitcommand()
{
    for (auto end = clock::now() + patience; clock::now() < end; SDL_Delay(2)) {
        int cmd = input(0);
        if (cmd != CMD_NONE && cmd != CMD_KEEP)
            return cmd;
    }
    return -1;
}

// Polls until SDL sees the key up or down; no command may come meanwhile.
bool awaitkey(SDLKey key, bool down)
{
    for (auto end = clock::now() + patience; clock::now() < end; SDL_Delay(2)) {
        int cmd = input(0);
        EXPECT_TRUE(cmd == CMD_NONE || cmd == CMD_KEEP) << "stray command " << cmd;
        if ((SDL_GetKeyState(nullptr)[key] != 0) == down)
            return true;
    }
    return false;
}

TEST(RealKeysTest, TypedKeysBecomeCommands)
{
    xvfb server;
    if (!server.failure.empty())
        GTEST_SKIP() << "no X server for real keys: " << server.failure;
    setenv("DISPLAY", server.display.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError() << " on " << server.display;
    std::string title = "morvane-keys-" + std::to_string(getpid());
    SDL_WM_SetCaption(title.c_str(), nullptr);
    ASSERT_NE(SDL_SetVideoMode(320, 240, 16, SDL_SWSURFACE), nullptr) << SDL_GetError();
    ASSERT_EQ(_sdlinputinitialize(), 1);
    // The keyboard's path whatever joystick the machine may have plugged in.
    static constexpr inputdevices keyboardonly = {
        [] { return int(JOYSTICK_NONE); }, [](int) { return 0; },
        [](int symbol) {
            int count = 0;
            const Uint8* keys = SDL_GetKeyState(&count);
            return int(symbol < count && keys[symbol]);
        }};
    seams().devices = keyboardonly;
    sdlg.eventupdatefunc = _eventupdate;
    // No repeats however slow the machine is between press and release.
    setkeyboardrepeat(0);
    setkeyboardarrowsrepeat(0);
    setkeyboardinputmode(0);

    ASSERT_TRUE(xdotool("search --sync --name '^" + title + "$' windowfocus --sync"));

    struct row {
        const char* modifier; // xdotool's name, or null
        SDLKey modkey;
        const char* key;
        SDLKey symbol;
        int menu;
        int expect;
    };
    const row rows[] = {
        {nullptr, SDLK_UNKNOWN, "Up", SDLK_UP, 0, NORTH},
        {nullptr, SDLK_UNKNOWN, "q", SDLK_q, 0, CMD_QUIT_LEVEL},
        {"shift", SDLK_LSHIFT, "q", SDLK_q, 0, CMD_QUIT},
        {"ctrl", SDLK_LCTRL, "p", SDLK_p, 0, CMD_PREV_LEVEL},
        {nullptr, SDLK_UNKNOWN, "p", SDLK_p, 0, CMD_PREV},
        {"shift", SDLK_LSHIFT, "slash", SDLK_SLASH, 0, CMD_HELP},
        {nullptr, SDLK_UNKNOWN, "KP_Enter", SDLK_KP_ENTER, 0, CMD_PROCEED},
        {nullptr, SDLK_UNKNOWN, "a", SDLK_a, 1, 'a'},
        {nullptr, SDLK_UNKNOWN, "Escape", SDLK_ESCAPE, 1, CMD_QUIT_LEVEL},
    };
    for (const row& r : rows) {
        setkeyboardinputmode(r.menu);
        if (r.modifier) {
            ASSERT_TRUE(xdotool(std::string("keydown ") + r.modifier));
            ASSERT_TRUE(awaitkey(r.modkey, true)) << r.modifier << " never arrived";
        }
        ASSERT_TRUE(xdotool(std::string("key ") + r.key));
        EXPECT_EQ(awaitcommand(), r.expect) << r.key;
        ASSERT_TRUE(awaitkey(r.symbol, false)) << r.key << " never released";
        if (r.modifier) {
            ASSERT_TRUE(xdotool(std::string("keyup ") + r.modifier));
            ASSERT_TRUE(awaitkey(r.modkey, false)) << r.modifier << " never released";
        }
    }

    // A held arrow in keyboard style: the move, two polls of "keep", and the
    // move again on every poll after.
    setkeyboardinputmode(0);
    ASSERT_TRUE(xdotool("keydown Left"));
    EXPECT_EQ(awaitcommand(), WEST);
    EXPECT_TRUE(SDL_GetKeyState(nullptr)[SDLK_LEFT]);
    EXPECT_EQ(input(0), CMD_KEEP);
    EXPECT_EQ(input(0), CMD_KEEP);
    EXPECT_EQ(input(0), WEST);
    EXPECT_EQ(input(0), WEST);
    ASSERT_TRUE(xdotool("keyup Left"));
    ASSERT_TRUE(awaitkey(SDLK_LEFT, false));

    seams().devices = {};
    sdlg = sdlgstate{};
    SDL_Quit();
}

} // namespace
