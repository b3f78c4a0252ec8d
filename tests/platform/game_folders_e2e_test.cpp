// The game started as a player may start it: from an unrelated folder with
// MORVANEDIR naming the game folder, with the four folders given apart by
// options, and with NAME and LEVEL. Each plays a level with real keys under
// an X server of its own and looks at what was written where.
#include "xsession.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

namespace {

namespace fs = std::filesystem;
using namespace xsession;

// Every file below root, relative to it.
std::set<std::string> filesbelow(const fs::path& root)
{
    std::set<std::string> files;
    if (fs::exists(root))
        for (const auto& e : fs::recursive_directory_iterator(root))
            if (e.is_regular_file())
                files.insert(fs::relative(e.path(), root).string());
    return files;
}

class GameFolders : public gametest {
protected:
    testdir elsewhere; // a working folder with nothing of the game in it

    std::string log()
    {
        return "\nscreen: " + x.describe() + "\nstdout:\n" + slurp(dir.path / "out.txt") +
               "stderr:\n" + slurp(dir.path / "err.txt");
    }
};

TEST_F(GameFolders, MorvanedirFromAnotherFolderPlays)
{
    startgame(game, dir, x.display, {}, {"MORVANEDIR=" + dir.path.string()},
              elsewhere.path.string());
    playtosolution(x, dir.path / "save/e2e-lynx.dac.mvs", [&] { return log(); });
    EXPECT_EQ(slurp(dir.path / "sets/e2e-ms.dac"), "file=e2e.dat\nruleset=ms\n");
    EXPECT_EQ(filesbelow(elsewhere.path), std::set<std::string>{}) << log();
}

TEST_F(GameFolders, FourFoldersApartGetOnlyTheirOwnFiles)
{
    fs::path res = elsewhere.path / "r", data = elsewhere.path / "d",
             sets = elsewhere.path / "l", save = elsewhere.path / "s";
    fs::rename(dir.path / "res", res);
    fs::rename(dir.path / "data", data);
    auto before = [&](const fs::path& p) { return filesbelow(p); };
    std::set<std::string> resfiles = before(res), datafiles = before(data);
    startgame(game, dir, x.display,
              {"-R", res.string(), "-D", data.string(), "-L", sets.string(), "-S", save.string()},
              {}, dir.path.string());
    playtosolution(x, save / "e2e-lynx.dac.mvs", [&] { return log(); });
    EXPECT_EQ(filesbelow(sets), (std::set<std::string>{"e2e-lynx.dac", "e2e-ms.dac"}));
    EXPECT_EQ(filesbelow(save), std::set<std::string>{"e2e-lynx.dac.mvs"});
    EXPECT_EQ(filesbelow(res), resfiles);
    EXPECT_EQ(filesbelow(data), datafiles);
    // The working folder got nothing but the test's own streams.
    EXPECT_EQ(filesbelow(dir.path), (std::set<std::string>{"err.txt", "lsan.supp", "out.txt"}))
        << log();
}

// NAME picks the set and a LEVEL past its end opens its last level: the
// solution saved is level 2's of the MS set.
TEST_F(GameFolders, NameAndLevelOpenThatSetAtThatLevel)
{
    startgame(game, dir, x.display, {"e2e-ms.dac", "9"});
    playtosolution(x, dir.path / "save/e2e-ms.dac.mvs", [&] { return log(); });
    EXPECT_FALSE(fs::exists(dir.path / "save/e2e-lynx.dac.mvs"));
    programresult times = runprogram(MORVANE_BIN, {"-t", "e2e-ms.dac"}, {}, dir.path.string());
    EXPECT_EQ(times.out.substr(0, 2), "2 ") << times.out << times.err;
    EXPECT_EQ(times.out.find('\n'), times.out.size() - 1) << times.out;
}

// NAME and LEVEL refused: one line, status 1, before any window opens (no
// display is needed to see it).
TEST(GameNames, UnknownNameOrBadLevelIsOneLine)
{
    testdir folder;
    laygamefolder(folder, {});
    const struct {
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {{"nope.dac"}, "error: [morvane:N] nope.dac: no such data file\n"},
        {{"./nope/x.dac"}, "error: [morvane:N] ./nope/x.dac: no such data file\n"},
        {{"e2e-ms.dac", "0"}, "error: [morvane:N] 0: not a level number (levels count from 1)\n"},
        {{"e2e-ms.dac", "5x"}, "error: [morvane:N] 5x: not a level number (levels count from 1)\n"},
        {{"0"}, "error: [morvane:N] 0: not a level number (levels count from 1)\n"},
    };
    for (const auto& c : cases) {
        programresult r = runprogram(MORVANE_BIN, c.args, {}, folder.path.string());
        std::string where = testing::PrintToString(c.args);
        EXPECT_EQ(withoutlines(r.err), c.err) << where;
        EXPECT_EQ(r.out, "") << where;
        EXPECT_EQ(r.status, 1) << where;
    }
}

} // namespace
