// Real key presses: an X server of our own (Xvfb on a display number it
// picks itself), a real SDL window, keys typed with xdotool, and the commands
// the input layer makes of them.
#include "sdlgen.h"
#include "sdlin.h"
#include "sdloshw.h"
#include "sdltimer.h"
#include "state.h"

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

using clock = std::chrono::steady_clock;
constexpr auto patience = std::chrono::seconds(20);

// Whether an X server answers on display n, through the file socket or
// the abstract one (which leaves no file behind).
bool displayanswers(int n)
{
    std::string path = "/tmp/.X11-unix/X" + std::to_string(n);
    for (bool abstract : {false, true}) {
        int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        if (fd < 0)
            return false;
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::memcpy(addr.sun_path + (abstract ? 1 : 0), path.c_str(), path.size());
        socklen_t len = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size()
                                               + (abstract ? 1 : 0));
        bool answered = connect(fd, reinterpret_cast<sockaddr*>(&addr), len) == 0;
        close(fd);
        if (answered)
            return true;
    }
    return false;
}

// A display number nobody uses: one of our own range, away from the low
// numbers other programs start their servers on.
int freedisplay()
{
    for (int i = 0; i < 400; ++i) {
        int n = 100 + (getpid() + i * 7) % 800;
        std::string lock = "/tmp/.X" + std::to_string(n) + "-lock";
        std::string sock = "/tmp/.X11-unix/X" + std::to_string(n);
        if (access(lock.c_str(), F_OK) != 0 && access(sock.c_str(), F_OK) != 0
            && !displayanswers(n))
            return n;
    }
    return -1;
}

// An Xvfb of our own. It writes its display number to -displayfd once it
// accepts clients, so there is no fixed wait. Without -noreset it would reset
// whenever its last client leaves, and SDL's probe of the display is one.
struct xvfb {
    pid_t pid = -1;
    std::string display;
    std::string failure;

    xvfb()
    {
        int n = freedisplay();
        if (n < 0) {
            failure = "no free display number";
            return;
        }
        int fds[2];
        if (pipe(fds) != 0) {
            failure = "no pipe";
            return;
        }
        pid = fork();
        if (pid == 0) {
            close(fds[0]);
            FILE* null = std::freopen("/dev/null", "w", stderr);
            (void)null;
            std::string fd = std::to_string(fds[1]);
            std::string name = ":" + std::to_string(n);
            execlp("Xvfb", "Xvfb", name.c_str(), "-displayfd", fd.c_str(), "-screen", "0",
                   "640x480x24", "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        if (pid < 0) {
            failure = "cannot fork";
            close(fds[0]);
            return;
        }
        std::string number;
        pollfd p = {fds[0], POLLIN, 0};
        char c;
        while (poll(&p, 1, 30000) == 1 && read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(fds[0]);
        int status = 0;
        if (number.empty() || waitpid(pid, &status, WNOHANG) == pid) {
            if (WIFEXITED(status) && WEXITSTATUS(status) == 127)
                failure = "Xvfb is not installed";
            else
                failure = "Xvfb did not start on display :" + std::to_string(n);
            stop();
            return;
        }
        // The number may come a little before the server takes clients.
        for (auto end = clock::now() + patience; clock::now() < end; SDL_Delay(5))
            if (displayanswers(n)) {
                display = ":" + number;
                return;
            }
        failure = "Xvfb on display :" + std::to_string(n) + " never took a client";
        stop();
    }
    ~xvfb() { stop(); }
    void stop()
    {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
            pid = -1;
        }
    }
};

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
    setinputdevices(&keyboardonly);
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

    setinputdevices(nullptr);
    sdlg = sdlgstate{};
    SDL_Quit();
}

} // namespace
