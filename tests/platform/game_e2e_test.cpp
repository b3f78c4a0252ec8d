// The whole game as a player uses it: the real program under Xvfb, driven by
// real keys from the splash screen through the main menu, the level select
// screen, a won level and its score screen, back to the menu and "Quit".
// Every wait is for something the program does (a window, a colour on the
// screen, a file), checked in short polls up to a generous limit. The menus
// redraw all the time, so a picture may be caught half drawn: screens are
// told apart by colours at known places, never by a picture changing.
#include "xsession.h"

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
using namespace xsession;

using Game = gametest;

// Keys past the splash screen until the main menu shows its marker on the
// first item; false when it never does.
bool tomenu(const session& x)
{
    x.key("key", "Return");
    return session::until([&] { return x.markeron(0); }, 20000, [&] {
        if (x.showing(316, 5, {0, 0, 0}))
            x.key("key", "Return");
    });
}

TEST_F(Game, FromSplashThroughAWonLevelToQuit)
{
    startgame(game, dir, x.display);
    auto log = [&] {
        return "\nscreen: " + x.describe() + "\nstdout:\n" + slurp(dir.path / "out.txt") +
               "stderr:\n" + slurp(dir.path / "err.txt");
    };

    // The splash screen: something other than black.
    ASSERT_TRUE(session::until([&] {
        screen s = x.shot();
        return s.valid && s.colours() > 1;
    })) << "no window" << log();
    // Any key leaves it once the resources are in; the key is given again
    // while the menu has not come.
    x.key("key", "Return");
    ASSERT_TRUE(session::until([&] { return x.showing(316, 5, MENUBG); }, 20000, [&] {
        if (x.showing(316, 5, {0, 0, 0}))
            x.key("key", "Return");
    })) << "no main menu" << log();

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
    ASSERT_TRUE(session::until([&] { return x.markeron(0); })) << log();
    int status = quitfrommenu(x, game, log);
    EXPECT_EQ(status, 0) << log();

    EXPECT_EQ(slurp(dir.path / "sets/e2e-ms.dac"), "file=e2e.dat\nruleset=ms\n");
    EXPECT_EQ(slurp(dir.path / "sets/e2e-lynx.dac"), "file=e2e.dat\nruleset=lynx\n");
    programresult replay = runprogram(std::string(MORVANE_TOOLDIR) + "/morvane-replay",
                                      {"--data", "data", "--level", "1", "--solutions",
                                       solutions.string(), "sets/e2e-lynx.dac"},
                                      {}, dir.path.string());
    EXPECT_EQ(replay.status, 0) << replay.out << replay.err;
    EXPECT_NE(replay.out.find(" ok\n"), std::string::npos) << replay.out << replay.err;
}

// The close request (a termination signal, which SDL turns into the same
// quit event as the window's close button) and Alt+F4 end the game with
// status 0 from the splash screen, the main menu and the level pack list.
TEST_F(Game, CloseAndAltF4EndTheGameFromTheSplashAndTheMenus)
{
    auto tomenu = [&] {
        ASSERT_TRUE(session::until([&] { return x.showing(316, 5, MENUBG); }, 20000, [&] {
            if (!x.showing(316, 5, MENUBG))
                x.key("key", "Return");
        })) << "no main menu";
    };
    // The pack list covers the menu's items, marker and all.
    auto topacklist = [&] {
        tomenu();
        ASSERT_TRUE(session::until([&] { return x.markeron(0); }));
        x.key("key", "Down");
        ASSERT_TRUE(session::until([&] { return x.markeron(1); }, 20000, [&] { x.key("key", "Down"); }));
        x.key("key", "Return");
        ASSERT_TRUE(session::until([&] { return x.showing(316, 5, MENUBG) && !x.markeron(1); }, 20000,
                                   [&] { x.key("key", "Return"); }))
            << "no level pack list";
    };
    struct row {
        const char* name;
        std::function<void()> reach;
        bool altf4;
    } rows[] = {
        {"splash, close", [] {}, false},
        {"main menu, close", tomenu, false},
        {"main menu, Alt+F4", tomenu, true},
        {"level pack list, Alt+F4", topacklist, true},
        {"level pack list, close", topacklist, false},
    };
    for (const row& r : rows) {
        process program;
        startgame(program, dir, x.display);
        ASSERT_TRUE(session::until([&] {
            screen s = x.shot();
            return s.valid && s.colours() > 1;
        })) << r.name << ": no window";
        r.reach();
        if (HasFatalFailure())
            return;
        if (r.altf4)
            x.key("key", "alt+F4");
        else
            kill(program.pid, SIGTERM);
        EXPECT_EQ(program.wait(std::chrono::seconds(10)), 0) << r.name << slurp(dir.path / "err.txt");
    }
}

// With no data file and no level set, the main menu still comes and says
// on screen where level files go; "Quit" ends the game as usual.
TEST_F(Game, NoLevelSetKeepsTheMenuUpWithWhereToPutThem)
{
    fs::remove(dir.path / "data/e2e.dat");
    startgame(game, dir, x.display);
    auto log = [&] { return "\nscreen: " + x.describe() + "\n" + slurp(dir.path / "err.txt"); };
    x.key("key", "Return");
    ASSERT_TRUE(session::until([&] { return x.markeron(0); }, 20000, [&] {
        if (x.showing(316, 5, {0, 0, 0}))
            x.key("key", "Return");
    })) << log();
    // The notice's letters in the band above the set's line.
    screen menu = x.shot();
    int lettered = 0;
    for (int y = 198; y < 228; ++y)
        for (int xx = 0; xx < 320; ++xx)
            lettered += !near(menu.at(xx, y), MENUBG);
    EXPECT_GT(lettered, 100) << log();
    // "Play Level Pack" has nothing to play and the menu stays.
    x.key("key", "Return");
    EXPECT_EQ(game.wait(std::chrono::milliseconds(500)), -1) << log();
    ASSERT_TRUE(session::until([&] { return x.markeron(0); })) << log();
    int status = quitfrommenu(x, game, log);
    EXPECT_EQ(status, 0) << log();
    // Standard error names the folder looked in.
    std::string err = withoutlines(slurp(dir.path / "err.txt"));
    EXPECT_EQ(err.substr(0, err.find('\n') + 1),
              "error: [morvane:N] ./data: read error in parsedatadir()\n")
        << err;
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
    ASSERT_TRUE(tomenu(x)) << "no main menu" << log();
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
    ASSERT_TRUE(tomenu(x)) << "no main menu" << log();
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
    EXPECT_EQ(quitfrommenu(x, game, log), 0) << log();
}

} // namespace
