// An X server of a test's own, screenshots of it, keys given with xdotool,
// and the game started on it: what the end-to-end tests share. Every wait
// is for something the program does, checked in short polls up to a
// generous limit.
#pragma once

#include "gamefolder.h"
#include "runprogram.h"
#include "testart.h"
#include "testdir.h"
#include "xvfb.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace xsession {

using testart::rgb;

// The game's own picture size: its window fills the screen.
constexpr const char* screensize = "320x240x24";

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

inline bool near(rgb a, rgb b)
{
    auto close = [](int x, int y) { return std::abs(x - y) <= 8; };
    return close(a.r, b.r) && close(a.g, b.g) && close(a.b, b.b);
}

struct session {
    std::string display;
    // The backgrounds' colours at the places looked at: the test art's, or
    // the real pictures' of an installed game.
    rgb menubg = MENUBG, playbg = PLAYBG, playbgbottom = PLAYBG;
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
        return s.valid && near(s.at(316, 5), playbg) && !near(s.at(6, 234), playbgbottom);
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
        return s.valid && !near(s.at(316, 5), playbg) && !near(s.at(316, 5), menubg);
    }
    // The main menu's marker, the font's ">", before item row (0-3).
    bool markeron(int row) const
    {
        screen s = shot();
        return s.valid && near(s.at(316, 5), menubg) &&
               near(s.at(36, 93 + 30 * row), testart::glyphcolour('>' - '!'));
    }
    bool playing() const
    {
        screen s = shot();
        return s.valid && near(s.at(316, 5), playbg) && near(s.at(6, 234), playbgbottom);
    }
};

// Starts a game program in `cwd` (dir by default) on display, with its
// streams in dir's out.txt and err.txt, the arguments after -q and the
// environment's extra variables.
inline void startgame(process& game, const testdir& dir, const std::string& display,
                      const std::vector<std::string>& args = {},
                      const std::vector<std::string>& env = {}, const std::string& cwd = "",
                      const std::string& program = MORVANE_BIN)
{
    dir.write("lsan.supp", std::string("leak:libX11.so\n"));
    std::string where = cwd.empty() ? dir.path.string() : cwd;
    std::string outfile = dir.file("out.txt"), errfile = dir.file("err.txt");
    std::vector<std::string> vars = {"DISPLAY=" + display,
                                     // Under the sanitizers: Xlib keeps the strings of
                                     // SDL's input context to the end (the same leak the
                                     // platform tests suppress).
                                     "LSAN_OPTIONS=print_suppressions=0:suppressions=" +
                                         dir.file("lsan.supp")};
    vars.insert(vars.end(), env.begin(), env.end());
    std::vector<std::string> words = {program, "-q"};
    words.insert(words.end(), args.begin(), args.end());
    game.start(words, vars, where, outfile, errfile);
}

inline bool toolsmissing()
{
    for (const char* tool : {"/usr/bin/Xvfb", "/usr/bin/xdotool", "/usr/bin/xwd"})
        if (!std::filesystem::exists(tool))
            return true;
    return false;
}

// From the splash screen through "Play Level Pack" and its level select
// screen into play, then East held until the level is won and its
// solution saved in `solutions`.
// `log` tells what a failed wait saw.
inline void playtosolution(const session& x, const std::filesystem::path& solutions,
                           const std::function<std::string()>& log)
{
    ASSERT_TRUE(session::until([&] {
        screen s = x.shot();
        return s.valid && s.colours() > 1;
    })) << "no window" << log();
    x.key("key", "Return");
    ASSERT_TRUE(session::until([&] { return x.showing(316, 5, x.menubg); }, 20000, [&] {
        if (x.showing(316, 5, {0, 0, 0}))
            x.key("key", "Return");
    })) << "no main menu" << log();
    x.key("key", "Return");
    ASSERT_TRUE(session::until([&] { return x.levelselect(); }, 20000, [&] {
        if (x.showing(316, 5, x.menubg))
            x.key("key", "Return");
    })) << "no level select screen" << log();
    x.key("key", "Return");
    ASSERT_TRUE(session::until([&] { return x.playing(); }, 20000, [&] {
        if (x.levelselect())
            x.key("key", "Return");
    })) << "no play" << log();
    // The file may be written before the win (a level reached is noted
    // there): the score screen comes after the solution is saved.
    x.key("keydown", "Right");
    bool won = session::until([&] { return x.scorescreen(); });
    x.key("keyup", "Right");
    ASSERT_TRUE(won) << "no score screen" << log();
    ASSERT_TRUE(std::filesystem::exists(solutions)) << "no solution saved" << log();
}

// From the main menu with the marker on its first item: down to "Quit"
// and chosen (again while the menu still shows it chosen). The game's exit
// status, -1 when it did not end.
inline int quitfrommenu(const session& x, process& game, const std::function<std::string()>& log)
{
    for (int row = 1; row <= 3; ++row) {
        x.key("key", "Down");
        bool moved = session::until([&] { return x.markeron(row); }, 20000, [&] {
            if (x.markeron(row - 1))
                x.key("key", "Down");
        });
        EXPECT_TRUE(moved) << row << log();
        if (!moved)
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

// A game folder of the test's own and an X server; the game is started by
// each test.
class gametest : public testing::Test {
protected:
    testdir dir;
    std::unique_ptr<xserver::xvfb> server;
    session x;
    process game;

    void SetUp() override
    {
        if (toolsmissing())
            GTEST_SKIP() << "Xvfb, xdotool or xwd is missing (scripts/setup installs them)";
        laygamefolder(dir, {});
        if (HasFatalFailure())
            return;
        server = std::make_unique<xserver::xvfb>(screensize);
        ASSERT_EQ(server->failure, "");
        x.display = server->display;
    }
};

} // namespace xsession
