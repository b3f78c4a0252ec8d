// The reports -l, -s, -t and -b of the built game: exact output from a game
// folder of the test's own, with no display, and no file written.
#include "levelset_text.h"
#include "runprogram.h"
#include "testdir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sys/stat.h>
#include <fstream>
#include <map>
#include <sstream>

namespace {

namespace fs = std::filesystem;

const char setA[] = R"(ruleset ms
level 1
title "Walk east"
time 50
map
######
#@  E#
######
end
level 2
title "Short step"
map
#####
#@ E#
#####
end
level 3
title "Walled in"
map
#####
#@#E#
#####
end
)";

const char setB[] = R"(ruleset lynx
level 1
map
#####
#@ E#
#####
end
)";

// Every file of a tree with its contents and time of change.
std::map<std::string, std::string> snapshot(const fs::path& root)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        std::string stamp = std::to_string(entry.last_write_time().time_since_epoch().count());
        files[fs::relative(entry.path(), root).string()] =
            entry.is_regular_file() ? stamp + ":" + slurp(entry.path()) : stamp;
    }
    return files;
}

// A game folder: data/a.dat (MS, three levels) and data/b.dat (Lynx), a
// configuration file already written for a-ms.dac, and its solution file
// with levels 1 and 2 solved.
struct gamefolder {
    testdir dir;
    gamefolder()
    {
        fs::create_directories(dir.path / "data");
        fs::create_directories(dir.path / "sets");
        fs::create_directories(dir.path / "save");
        for (auto [name, text] : {std::pair{"a", setA}, std::pair{"b", setB}}) {
            std::vector<uint8_t> data;
            std::string error;
            EXPECT_TRUE(mv::compilelevelset(text, name, data, error)) << error;
            dir.write(std::string("data/") + name + ".dat", data);
        }
        dir.write("sets/a-ms.dac", std::string("file=a.dat\nruleset=ms\n"));
        dir.write("moves.txt", std::string("0:E 4:E 8:E\n"));
        programresult r = runprogram(std::string(MORVANE_TOOLDIR) + "/morvane-replay",
                                     {"--data", "data", "--moves", dir.file("moves.txt"),
                                      "--record", "save/a-ms.dac.mvs", "sets/a-ms.dac"},
                                     {}, dir.path.string());
        EXPECT_EQ(r.out, "level 1 completed tick 8 time 8\nlevel 2 completed tick 4 time 4\n"
                         "level 3 unfinished tick 20000 time 20000\n")
            << r.err;
        fs::remove(dir.path / "moves.txt");
    }
    // No display, no SDL driver: the environment holds nothing at all.
    programresult run(const std::vector<std::string>& args) const
    {
        return runprogram(MORVANE_BIN, args, {}, dir.path.string());
    }
};

const std::string listing = "Name        Ruleset  Levels  Data file   \n"
                            "a-lynx.dac  lynx          3  ./data/a.dat\n"
                            "a-ms.dac    ms            3  ./data/a.dat\n"
                            "b-lynx.dac  lynx          1  ./data/b.dat\n"
                            "b-ms.dac    ms            1  ./data/b.dat\n";

TEST(Reports, EachPrintsItsReportWithoutDisplayAndWritesNothing)
{
    gamefolder game;
    const auto before = snapshot(game.dir.path);
    const struct {
        std::vector<std::string> args;
        std::string out;
    } cases[] = {
        {{"-l"}, listing},
        {{"-s", "a-ms.dac"},
         "Level  Title       Best time  Score\n"
         "    1  Walk east          50   1000\n"
         "    2  Short step        999   1000\n"
         "    3  Walled in           -      0\n"
         "Total Score                    2000\n"},
        {{"-t", "a-ms.dac"}, "1 8 50\n2 4 999\n"},
        {{"-b", "a-ms.dac"},
         "level 1 ok\nlevel 2 ok\nlevel 3 no solution\n"
         "2 ok, 0 mismatch, 0 bad solution, 1 no solution\n"},
        // Without a name: the first set of the list, which has no solutions.
        {{"-t"}, ""},
        {{"-s"},
         "Level  Title       Best time  Score\n"
         "    1  Walk east           -      0\n"
         "    2  Short step          -      0\n"
         "    3  Walled in           -      0\n"
         "Total Score                       0\n"},
    };
    for (const auto& c : cases) {
        programresult r = game.run(c.args);
        std::string where = testing::PrintToString(c.args);
        EXPECT_EQ(r.out, c.out) << where;
        EXPECT_EQ(r.err, "") << where;
        EXPECT_EQ(r.status, 0) << where;
    }
    EXPECT_EQ(snapshot(game.dir.path), before);
}

// A first start would make "./sets/" and write all four files there.
TEST(Reports, ListWithoutSetsDirectoryShowsWhatTheMenuWouldOffer)
{
    gamefolder game;
    fs::remove_all(game.dir.path / "sets");
    programresult r = game.run({"-l"});
    EXPECT_EQ(r.out, listing);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
    EXPECT_FALSE(fs::exists(game.dir.path / "sets"));
}

TEST(Reports, BatchVerifyFailsAfterOneRecordIsDamaged)
{
    gamefolder game;
    fs::path mvs = game.dir.path / "save/a-ms.dac.mvs";
    std::string bytes = slurp(mvs);
    // The last byte codes level 2's second move east; make it west.
    ASSERT_EQ(uint8_t(bytes.back()), 0x6D);
    bytes.back() = char(0x65);
    game.dir.write("save/a-ms.dac.mvs", bytes);
    programresult r = game.run({"-b", "a-ms.dac"});
    EXPECT_EQ(r.out, "level 1 ok\nlevel 2 mismatch: unfinished after tick 20000\n"
                     "level 3 no solution\n1 ok, 1 mismatch, 0 bad solution, 1 no solution\n");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 1);
}

// A data file's name names the first set made from it (the list is in
// name order: a-lynx.dac before a-ms.dac); a set's own name comes first.
TEST(Reports, DataFileNameNamesItsFirstSet)
{
    gamefolder game;
    programresult byfile = game.run({"-s", "a.dat"});
    programresult byset = game.run({"-s", "a-lynx.dac"});
    EXPECT_EQ(byfile.status, 0) << byfile.err;
    EXPECT_EQ(byfile.out, byset.out);
    EXPECT_NE(byfile.out, game.run({"-s", "a-ms.dac"}).out);
}

TEST(Reports, ErrorsAreOneLineWithStatusOne)
{
    gamefolder game;
    const struct {
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {{"-s", "nope.dac"}, "error: [morvane:N] nope.dac: no such data file\n"},
        {{"-b", "A-MS.DAC"}, "error: [morvane:N] A-MS.DAC: no such data file\n"},
        {{"-t", "./missing.dat"}, "error: [morvane:N] ./missing.dat: no such data file\n"},
        {{"-l", "-L", "empty", "-D", "nodata"},
         "error: [fileio:N] empty: No such file or directory\n"
         "error: [morvane:N] empty: directory contains no data files\n"},
    };
    for (const auto& c : cases) {
        programresult r = game.run(c.args);
        std::string where = testing::PrintToString(c.args);
        EXPECT_EQ(r.out, "") << where;
        EXPECT_EQ(withoutlines(r.err), c.err) << where;
        EXPECT_EQ(r.status, 1) << where;
    }
}

// Damaged files are reported as usual and the reports go on with the rest.
TEST(Reports, DamagedFilesAreReportedAndTheRestIsShown)
{
    gamefolder game;
    game.dir.write("sets/bad.dac", std::string("file=a.dat\nruleset=dos\n"));
    game.dir.write("sets/c-ms.dac", std::string()); // rewritten by the menu: stood in for
    game.dir.write("data/c.dat", std::string("not a level set"));
    std::string mvs = slurp(game.dir.path / "save/a-ms.dac.mvs");
    game.dir.write("save/a-ms.dac.mvs", mvs.substr(0, mvs.size() - 3)); // level 2's record cut
    const auto before = snapshot(game.dir.path);

    programresult l = game.run({"-l"});
    EXPECT_EQ(l.out, listing);
    EXPECT_EQ(withoutlines(l.err),
              "error: [series:N] ./sets/bad.dac: invalid ruleset in configuration file\n"
              "error: [series:N] ./data/c.dat: not a valid data file\n"
              "error: [series:N] ./data/c.dat: not a valid data file\n");
    EXPECT_EQ(l.status, 0);

    programresult b = game.run({"-b", "a-ms.dac"});
    EXPECT_EQ(b.out, "level 1 ok\nlevel 2 no solution\nlevel 3 no solution\n"
                     "1 ok, 0 mismatch, 0 bad solution, 2 no solution, solution file not read to its end\n");
    EXPECT_NE(b.err.find("a-ms.dac.mvs: unexpected EOF\n"), std::string::npos) << b.err;
    EXPECT_EQ(b.status, 1);
    EXPECT_EQ(snapshot(game.dir.path), before);
}

// A named pipe where a file belongs is refused at once with one line, not
// waited on: in the level set folder, as a data file a configuration names,
// and as a solution file. The run is bounded, so a hang fails the test.
TEST(Reports, NamedPipesAreRefusedAtOnce)
{
    gamefolder game;
    for (const char* name : {"sets/pipe.dac", "data/pipe.dat", "save/b-ms.dac.mvs"})
        ASSERT_EQ(mkfifo(game.dir.file(name).c_str(), 0644), 0) << name;
    game.dir.write("sets/p-ms.dac", std::string("file=pipe.dat\nruleset=ms\n"));
    auto bounded = [&](const std::vector<std::string>& args) {
        std::vector<std::string> all = {"20"};
        for (const std::string& w : words(MORVANE_EMULATOR))
            all.push_back(w);
        all.push_back(MORVANE_BIN);
        all.insert(all.end(), args.begin(), args.end());
        return runprogram("/usr/bin/timeout", all, {}, game.dir.path.string(), true);
    };

    programresult l = bounded({"-l"});
    EXPECT_EQ(l.out, listing);
    EXPECT_EQ(l.status, 0);
    std::string err = withoutlines(l.err);
    for (const char* line : {"error: [fileio:N] ./sets/pipe.dac: a named pipe, not a regular file\n",
                             "error: [fileio:N] ./data/pipe.dat: a named pipe, not a regular file\n"})
        EXPECT_NE(err.find(line), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 2) << err;

    programresult s = bounded({"-s", "b-ms.dac"});
    EXPECT_EQ(s.out, "Level  Title  Best time  Score\n"
                     "    1                 -      0\n"
                     "Total Score                  0\n");
    // The set list is built again, with its two lines, before the scores.
    err = withoutlines(s.err);
    EXPECT_NE(err.find("error: [fileio:N] ./save/b-ms.dac.mvs: a named pipe, not a regular file\n"),
              std::string::npos)
        << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 3) << err;
    EXPECT_EQ(s.status, 0);
}

} // namespace
