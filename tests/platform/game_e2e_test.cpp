// The whole game as a player uses it: the real program under Xvfb, driven by
// real keys from the splash screen through the main menu, the level select
// screen, a won level and its score screen, back to the menu and "Quit".
// Every wait is for something the program does (a window, a colour on the
// screen, a file), checked in short polls up to a generous limit. The menus
// redraw all the time, so a picture may be caught half drawn: screens are
// told apart by colours at known places, never by a picture changing.
#include "gamefolder.h"
#include "runprogram.h"
#include "testart.h"
#include "testdir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <thread>

namespace {

namespace fs = std::filesystem;
using testart::rgb;

// A process of ours, killed by its id if it is still running at the end.
struct child {
    pid_t pid = -1;
    ~child()
    {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
    // The exit status once it ends within the limit; -1 otherwise.
    int wait(std::chrono::milliseconds limit)
    {
        auto until = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < until) {
            int status;
            if (waitpid(pid, &status, WNOHANG) == pid) {
                pid = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return -1;
    }
};

// Starts an X server of its own on a free display; "" when it cannot.
std::string startxvfb(child& server)
{
    int fds[2];
    if (pipe(fds) != 0)
        return "";
    server.pid = fork();
    if (server.pid == 0) {
        close(fds[0]);
        int devnull = open("/dev/null", O_WRONLY);
        dup2(devnull, 1);
        dup2(devnull, 2);
        std::string fd = std::to_string(fds[1]);
        // Without -noreset the server resets when its last client leaves,
        // and a client connecting in that moment is refused.
        execl("/usr/bin/Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "320x240x24",
              "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    std::string number;
    char ch;
    while (read(fds[0], &ch, 1) == 1 && ch != '\n')
        number += ch;
    close(fds[0]);
    return number.empty() ? "" : ":" + number;
}

// The root window's pixels, as xwd writes them (ZPixmap, 32 bits a pixel).
struct screen {
    std::string xwd;
    uint32_t width = 0, height = 0, bytesperline = 0, offset = 0, lsb = 1;
    bool valid = false;

    static uint32_t be32(const std::string& s, size_t at)
    {
        return uint32_t(uint8_t(s[at])) << 24 | uint32_t(uint8_t(s[at + 1])) << 16 |
               uint32_t(uint8_t(s[at + 2])) << 8 | uint32_t(uint8_t(s[at + 3]));
    }
    explicit screen(std::string bytes) : xwd(std::move(bytes))
    {
        if (xwd.size() < 100 || be32(xwd, 44) != 32)
            return;
        uint32_t headersize = be32(xwd, 0), ncolours = be32(xwd, 76);
        width = be32(xwd, 16);
        height = be32(xwd, 20);
        lsb = be32(xwd, 28) == 0;
        bytesperline = be32(xwd, 48);
        offset = headersize + ncolours * 12;
        valid = xwd.size() >= size_t(offset) + size_t(bytesperline) * height;
    }
    rgb at(int x, int y) const
    {
        size_t p = offset + size_t(y) * bytesperline + size_t(x) * 4;
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v |= uint32_t(uint8_t(xwd[p + i])) << (lsb ? 8 * i : 8 * (3 - i));
        return {Uint8(v >> 16), Uint8(v >> 8), Uint8(v)};
    }
    int colours() const
    {
        std::set<uint32_t> seen;
        for (uint32_t y = 0; y < height; ++y)
            for (uint32_t x = 0; x < width; ++x) {
                rgb c = at(int(x), int(y));
                seen.insert(uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b);
            }
        return int(seen.size());
    }
};

bool near(rgb a, rgb b)
{
    auto close = [](int x, int y) { return std::abs(x - y) <= 8; };
    return close(a.r, b.r) && close(a.g, b.g) && close(a.b, b.b);
}

struct session {
    std::string display;
    std::vector<std::string> env() const { return {"DISPLAY=" + display, "PATH=/usr/bin:/bin"}; }

    screen shot() const
    {
        return screen(runprogram("/usr/bin/xwd", {"-root", "-silent"}, env(), "", true).out);
    }
    void key(const std::string& action, const std::string& name) const
    {
        programresult r = runprogram("/usr/bin/xdotool", {action, name}, env(), "", true);
        EXPECT_EQ(r.status, 0) << action << " " << name << ": " << r.err;
    }
    // Polls until test holds, for at most limit; false when it never did.
    // `again` is called every `every` polls (a key pressed once more, for a
    // program that was not yet listening).
    static bool until(const std::function<bool()>& test, int limitms = 20000,
                      const std::function<void()>& again = {}, int every = 20)
    {
        for (int i = 0; i * 50 < limitms; ++i) {
            if (test())
                return true;
            if (again && i % every == every - 1)
                again();
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
    bool showing(int x, int y, rgb colour) const
    {
        screen s = shot();
        return s.valid && near(s.at(x, y), colour);
    }
    // The game view's background at the top right, and at the bottom left
    // either the background too (play) or the level select panel, which is
    // the information image blended over it.
    bool levelselect() const
    {
        screen s = shot();
        return s.valid && near(s.at(316, 5), PLAYBG) && !near(s.at(6, 234), PLAYBG);
    }
    // What a failed wait saw: the colours at the places looked at.
    std::string describe() const
    {
        screen s = shot();
        if (!s.valid)
            return "no picture";
        auto text = [&](int px, int py) {
            rgb c = s.at(px, py);
            return "(" + std::to_string(px) + "," + std::to_string(py) + ")=" +
                   std::to_string(c.r) + "/" + std::to_string(c.g) + "/" + std::to_string(c.b);
        };
        return text(316, 5) + " " + text(6, 234) + " " + text(36, 93) + " colours " +
               std::to_string(s.colours());
    }
    // The score screen darkens the game view.
    bool scorescreen() const
    {
        screen s = shot();
        return s.valid && !near(s.at(316, 5), PLAYBG) && !near(s.at(316, 5), MENUBG);
    }
    // The main menu's marker, the font's ">", before item row (0-3).
    bool markeron(int row) const
    {
        screen s = shot();
        return s.valid && near(s.at(316, 5), MENUBG) &&
               near(s.at(36, 93 + 30 * row), testart::glyphcolour('>' - '!'));
    }
    bool playing() const
    {
        screen s = shot();
        return s.valid && near(s.at(316, 5), PLAYBG) && near(s.at(6, 234), PLAYBG);
    }
};

// Starts the game in dir on display, with its streams in out.txt and err.txt.
void startgame(child& game, const testdir& dir, const std::string& display)
{
    dir.write("lsan.supp", std::string("leak:libX11.so\n"));
    game.pid = fork();
    if (game.pid == 0) {
        if (chdir(dir.path.c_str()) != 0)
            _exit(126);
        int out = open("out.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int err = open("err.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(out, 1);
        dup2(err, 2);
        std::string variable = "DISPLAY=" + display;
        // Under the sanitizers: Xlib keeps the strings of SDL's input context
        // to the end (the same leak the platform tests suppress).
        std::string lsan =
            "LSAN_OPTIONS=print_suppressions=0:suppressions=" + dir.file("lsan.supp");
        char* envp[] = {variable.data(), lsan.data(), nullptr};
        char* argv[] = {const_cast<char*>(MORVANE_BIN), const_cast<char*>("-q"), nullptr};
        execve(MORVANE_BIN, argv, envp);
        _exit(127);
    }
}

// The splash screen, then a key (given again while the menu has not
// come): "" once the main menu shows, else what was missing.
std::string tothemenu(const session& x)
{
    if (!session::until([&] {
            screen s = x.shot();
            return s.valid && s.colours() > 1;
        }))
        return "no window";
    x.key("key", "Return");
    if (!session::until([&] { return x.showing(316, 5, MENUBG); }, 20000, [&] {
            if (x.showing(316, 5, {0, 0, 0}))
                x.key("key", "Return");
        }))
        return "no main menu";
    return "";
}

// From the main menu's first item down to "Quit", which is chosen (again
// while the menu still shows it chosen); the exit status, or -1.
int quitfromthemenu(const session& x, child& game)
{
    if (!session::until([&] { return x.markeron(0); }))
        return -1;
    for (int row = 1; row <= 3; ++row) {
        x.key("key", "Down");
        if (!session::until([&] { return x.markeron(row); }, 20000, [&] {
                if (x.markeron(row - 1))
                    x.key("key", "Down");
            }))
            return -1;
    }
    int status = -1;
    for (int i = 0; i < 20 && status == -1; ++i) {
        if (i == 0 || x.markeron(3))
            x.key("key", "Return");
        status = game.wait(std::chrono::seconds(1));
    }
    return status;
}

bool toolsmissing()
{
    for (const char* tool : {"/usr/bin/Xvfb", "/usr/bin/xdotool", "/usr/bin/xwd"})
        if (!fs::exists(tool))
            return true;
    return false;
}

// A game folder of the test's own and an X server; the game is started by
// each test.
class Game : public testing::Test {
protected:
    testdir dir;
    child server;
    session x;
    child game;

    void SetUp() override
    {
        if (toolsmissing())
            GTEST_SKIP() << "Xvfb, xdotool or xwd is missing (scripts/setup installs them)";
        laygamefolder(dir, {});
        if (HasFatalFailure())
            return;
        x.display = startxvfb(server);
        ASSERT_NE(x.display, "") << "Xvfb did not start";
    }
};

TEST_F(Game, FromSplashThroughAWonLevelToQuit)
{
    startgame(game, dir, x.display);
    auto log = [&] {
        return "\nscreen: " + x.describe() + "\nstdout:\n" + slurp(dir.path / "out.txt") +
               "stderr:\n" + slurp(dir.path / "err.txt");
    };

    // The splash screen, then any key once the resources are in.
    ASSERT_EQ(tothemenu(x), "") << log();

    // "Play Level Pack" (the first item): the level select screen, whose
    // panel is the information image.
    x.key("key", "Return");
    ASSERT_TRUE(session::until([&] { return x.levelselect(); })) << log();
    screen select = x.shot();
    std::ofstream(dir.file("levelselect.xwd"), std::ios::binary) << select.xwd;
    EXPECT_GT(screen(slurp(dir.path / "levelselect.xwd")).colours(), 4);

    // Play; one step east wins. The set first in the list is the Lynx one,
    // which reads the held key on every tick, so the key is held until the
    // solution is saved.
    // The select screen drops keys that came before it listened, so a key
    // is given again while the screen stays.
    x.key("key", "Return");
    ASSERT_TRUE(session::until([&] { return x.playing(); }, 20000, [&] {
        if (x.levelselect())
            x.key("key", "Return");
    })) << log();
    fs::path solutions = dir.path / "save/e2e-lynx.dac.mvs";
    x.key("keydown", "Right");
    bool saved = session::until([&] { return fs::exists(solutions); });
    x.key("keyup", "Right");
    ASSERT_TRUE(saved) << "no solution saved" << log();

    // The score screen waits for a key but drops one given before it
    // listened: the key comes once it shows, and again only while it has
    // stayed a second longer (saving can hold the next screen back, and a
    // key too many would start the next level).
    ASSERT_TRUE(session::until([&] { return x.scorescreen(); })) << "no score screen" << log();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    x.key("key", "Return");
    ASSERT_TRUE(session::until([&] { return x.levelselect(); }, 30000, [&] {
        if (!x.scorescreen())
            return;
        std::this_thread::sleep_for(std::chrono::seconds(1));
        if (x.scorescreen())
            x.key("key", "Return");
    }, 60)) << "no level select screen after the score screen" << log();
    // SELECT (Escape) goes back to the main menu; "Quit" is three items down.
    x.key("key", "Escape");
    ASSERT_TRUE(session::until([&] { return x.showing(316, 5, MENUBG); }, 20000, [&] {
        if (x.levelselect())
            x.key("key", "Escape");
    })) << log();
    EXPECT_EQ(quitfromthemenu(x, game), 0) << log();

    EXPECT_EQ(slurp(dir.path / "sets/e2e-ms.dac"), "file=e2e.dat\nruleset=ms\n");
    EXPECT_EQ(slurp(dir.path / "sets/e2e-lynx.dac"), "file=e2e.dat\nruleset=lynx\n");
    programresult replay = runprogram(std::string(MORVANE_TOOLDIR) + "/morvane-replay",
                                      {"--data", "data", "--level", "1", "--solutions",
                                       solutions.string(), "sets/e2e-lynx.dac"},
                                      {}, dir.path.string());
    EXPECT_EQ(replay.status, 0) << replay.out << replay.err;
    EXPECT_NE(replay.out.find(" ok\n"), std::string::npos) << replay.out << replay.err;
}

// "Play Level Pack" opens at the first level without a stored solution:
// with level 1 solved, the select screen shows level 2, whose "Prev"
// sprite (the sprite sheet's one colour) stands where level 1 has none.
TEST_F(Game, PlayLevelPackOpensTheFirstUnsolvedLevel)
{
    fs::create_directories(dir.path / "sets");
    fs::create_directories(dir.path / "save");
    dir.write("sets/e2e-lynx.dac", std::string("file=e2e.dat\nruleset=lynx\n"));
    dir.write("moves.txt", std::string("0:E\n"));
    programresult rec = runprogram(std::string(MORVANE_TOOLDIR) + "/morvane-replay",
                                   {"--data", "data", "--level", "1", "--moves",
                                    dir.file("moves.txt"), "--record",
                                    "save/e2e-lynx.dac.mvs", "sets/e2e-lynx.dac"},
                                   {}, dir.path.string());
    ASSERT_EQ(rec.status, 0) << rec.out << rec.err;
    startgame(game, dir, x.display);
    auto log = [&] {
        return "\nscreen: " + x.describe() + "\nstderr:\n" + slurp(dir.path / "err.txt");
    };
    ASSERT_EQ(tothemenu(x), "") << log();
    ASSERT_TRUE(session::until([&] { return x.markeron(0); })) << log();
    x.key("key", "Return");
    ASSERT_TRUE(session::until([&] { return x.levelselect(); }, 20000, [&] {
        if (x.markeron(0))
            x.key("key", "Return");
    })) << log();
    const testart::rgb sprite{0xE0, 0xE0, 0x20};
    EXPECT_TRUE(x.showing(20, 165, sprite)) << log();
    x.key("key", "Escape");
    ASSERT_TRUE(session::until([&] { return x.markeron(0); }, 20000, [&] {
        if (x.levelselect())
            x.key("key", "Escape");
    })) << log();
}

// The data file removed while the game runs: "Select New Level Pack" finds
// no level set, says so on the screen, and the next key returns to the main
// menu, where "Quit" still ends the game normally.
TEST_F(Game, AVanishedDataFileLeavesTheMenuUsable)
{
    startgame(game, dir, x.display);
    auto log = [&] {
        return "\nscreen: " + x.describe() + "\nstderr:\n" + slurp(dir.path / "err.txt");
    };
    ASSERT_EQ(tothemenu(x), "") << log();
    ASSERT_TRUE(session::until([&] { return x.markeron(0); })) << log();
    fs::remove(dir.path / "data/e2e.dat");
    x.key("key", "Down");
    ASSERT_TRUE(session::until([&] { return x.markeron(1); }, 20000, [&] {
        if (x.markeron(0))
            x.key("key", "Down");
    })) << log();
    // The message box covers the menu's items; any key takes it away.
    x.key("key", "Return");
    ASSERT_TRUE(session::until([&] { return !x.markeron(1); })) << log();
    ASSERT_EQ(game.wait(std::chrono::milliseconds(200)), -1) << log();
    ASSERT_TRUE(session::until([&] { return x.markeron(0); }, 20000, [&] {
        if (!x.markeron(0))
            x.key("key", "Return");
    })) << log();
    std::string err = withoutlines(slurp(dir.path / "err.txt"));
    EXPECT_NE(err.find("error: [series:N] ./sets: directory contains no data files\n"),
              std::string::npos)
        << err;
    EXPECT_NE(err.find("error: [morvane:N] no level sets found\n"), std::string::npos) << err;
    EXPECT_EQ(quitfromthemenu(x, game), 0) << log();
}

// With no data file and no level set, the splash screen still comes; the
// first key ends the program with the report and status 1.
TEST_F(Game, NoLevelSetEndsAfterTheSplashScreen)
{
    fs::remove(dir.path / "data/e2e.dat");
    startgame(game, dir, x.display);
    ASSERT_TRUE(session::until([&] {
        screen s = x.shot();
        return s.valid && s.colours() > 1;
    })) << "no window";
    int status = -1;
    ASSERT_TRUE(session::until([&] {
        x.key("key", "Return");
        status = game.wait(std::chrono::milliseconds(500));
        return status != -1;
    })) << slurp(dir.path / "err.txt");
    EXPECT_EQ(status, 1);
    std::string err = withoutlines(slurp(dir.path / "err.txt"));
    EXPECT_EQ(err, "error: [morvane:N] read error in parsedatadir()\n\n"
                   "error: [fileio:N] ./sets: No such file or directory\n"
                   "error: [series:N] ./sets: directory contains no data files\n");
}

} // namespace
