// The headless runner as a program: its lines, exit statuses and errors.
#include "levelset_text.h"
#include "runprogram.h"
#include "testdir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

namespace {

// Runs the runner with the given arguments (no quoting needed) and input.
programresult runreplay(const testdir& dir, const std::string& args, const std::string& input = "")
{
    // The input goes through stdin.txt in dir, written anew by each call even when empty, so a
    // test can run the program several times without one input reaching the next run.
    return runprogram(toolpath("morvane-replay"), words(args), {}, "", false,
                      dir.write("stdin.txt", input));
}

// Level 1 needs three moves east, from column 1 to the exit in column 4. In level 2 the tank heads
// west at the hero, so a hero who stands still loses. Played without moves, the set thus gives one
// unfinished and one lost level.
const char twolevels[] = R"(ruleset ms
level 1
map
######
#@  E#
######
end
level 2
legend t Tank_West
map
#####
#@ t#
#####
end
)";

// Compiles source, writes the data file under dir and returns its path for the command line. A
// compile error is recorded as a test failure but does not stop the test, which then runs on
// whatever data was produced.
std::string compiled(const testdir& dir, const char* source, const std::string& name = "set.dat")
{
    std::vector<uint8_t> data;
    std::string error;
    EXPECT_TRUE(mv::compilelevelset(source, "fixture", data, error)) << error;
    return dir.write(name, data);
}

TEST(ReplayCli, EveryLevelOneLineAndStatusOneWhenAnyFails)
{
    testdir dir;
    std::string dat = compiled(dir, twolevels);
    programresult r = runreplay(dir, dat);
    // Level 1 has no time limit and no moves, so the run gives up at tick 20000. That does not
    // stop the set: level 2 is still played.
    EXPECT_EQ(r.out, "level 1 unfinished tick 20000 time 20000\nlevel 2 lost tick 8 time 7\n");
    EXPECT_EQ(r.status, 1);
}

TEST(ReplayCli, ScriptFromStandardInputCompletesWithStatusZero)
{
    testdir dir;
    std::string dat = compiled(dir, twolevels);
    programresult r =
        runreplay(dir, "--level 1 --moves - " + dat, "# east three times\n0:E 4:E\n8:8\n");
    EXPECT_EQ(r.out, "level 1 completed tick 8 time 8\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
}

// A level the decoder refuses never starts: no tick was played.
TEST(ReplayCli, UndecodableLevelIsUnplayable)
{
    testdir dir;
    std::string dat = compiled(dir, "ruleset ms\nlevel 3\ndetail 2\nmap\n@E\nend\n");
    programresult r = runreplay(dir, dat);
    EXPECT_EQ(r.out, "level 3 unplayable tick -1 time -1\n");
    // A refused level counts as a level that failed, status 1, and still gets its line; status 2
    // is kept for input with which nothing can be run.
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("level 3: invalid data"), std::string::npos) << r.err;
}

// A set whose every level was dropped as damaged has nothing to play.
TEST(ReplayCli, SetWithoutLevelsIsAnInputError)
{
    testdir dir;
    // One level record of 4 bytes: too short to hold a level.
    std::string dat = dir.write("bad.dat", std::vector<uint8_t>{0xAC, 0xAA, 0x02, 0x00, 0x01, 0x00,
                                                                0x04, 0x00, 0x01, 0x00, 0x00, 0x00});
    // The second round passes the same file as the solutions as well; the complaint about the
    // empty level set must come out in both.
    for (const std::string& option : {std::string(), "--solutions " + dat + " "}) {
        programresult r = runreplay(dir, option + dat);
        EXPECT_EQ(r.status, 2) << option;
        EXPECT_EQ(r.out, "") << option;
        EXPECT_NE(r.err.find(dat + ": no level in this level set\n"), std::string::npos)
            << option << r.err;
    }
}

TEST(ReplayCli, TicksStopsAnUnfinishedRun)
{
    testdir dir;
    std::string dat = compiled(dir, twolevels);
    programresult r = runreplay(dir, "--level 1 --ticks 10 " + dat);
    EXPECT_EQ(r.out, "level 1 unfinished tick 10 time 10\n");
    EXPECT_EQ(r.status, 1);
}

TEST(ReplayCli, TraceShowsEveryTick)
{
    testdir dir;
    std::string dat = compiled(dir, twolevels);
    programresult r = runreplay(dir, "--level 1 --ticks 1 --trace --moves - " + dat, "0:E");
    // Tick 0 already shows the hero in column 2, so a traced line gives the state after that
    // tick's move. A limit of 1 traces ticks 0 and 1, and the result line follows the trace.
    EXPECT_EQ(r.out, "tick 0 hero (2 1) > chips 0 keys 0 0 0 0 boots 0 0 0 0\n"
                     "tick 1 hero (2 1) > chips 0 keys 0 0 0 0 boots 0 0 0 0\n"
                     "level 1 unfinished tick 1 time 1\n");
}

TEST(ReplayCli, BadInputIsOneLineAndStatusTwo)
{
    testdir dir;
    std::string dat = compiled(dir, twolevels);
    // Each row holds a single fault, and its message must name the culprit: the option with its
    // value, the script line, or the tick when two moves share one. A script from standard input
    // is called "-".
    const struct {
        std::string args, input, message;
    } cases[] = {
        {"--seed -1 " + dat, "", "--seed: invalid value \"-1\""},
        {"--stepping 8 " + dat, "", "--stepping: invalid value \"8\""},
        {"--slide X " + dat, "", "--slide: invalid value \"X\""},
        {"--ruleset dos " + dat, "", "--ruleset: invalid value \"dos\""},
        {"--frobnicate " + dat, "", "unknown option --frobnicate"},
        {"--level 9 " + dat, "", "no level 9 in this level set"},
        {"--level 1 --moves - " + dat, "0:E\n4:X\n", "-: line 2: bad move \"4:X\""},
        {"--level 1 --moves - " + dat, "4:E 4:W", "-: tick 4 has more than one move"},
        {"--level 1 --moves - " + dat, "0:400", "-: line 1: bad move \"0:400\""},
        {dir.file("missing.dat"), "", "missing.dat"},
        {"--level 1", "", "a data file must be given"},
        {"--level 1 --moves " + dir.path.string() + " " + dat, "", "Is a directory"},
    };
    for (const auto& c : cases) {
        programresult r = runreplay(dir, c.args, c.input);
        EXPECT_EQ(r.status, 2) << c.args;
        EXPECT_EQ(r.out, "") << c.args;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args << ": " << r.err;
        // One newline in all: the error must not be followed by usage text or a second message.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.args << ": " << r.err;
    }
}

// Command 1560 writes the state dump and ends the process with status 0.
TEST(ReplayCli, StateDumpEndsTheRun)
{
    testdir dir;
    std::string dat = compiled(dir, R"(ruleset ms
level 1
legend t Tank_East
legend C ToggleWall_Closed
map
#######
#@O=yt#
#######
end
lower

    C
end
creatures none
)");
    // The move at tick 0 pushes the block from column 2 to column 3, and the command at tick 1
    // dumps that state. No result line appears on standard output, since the process ends inside
    // the run.
    programresult r = runreplay(dir, "--moves - " + dat, "0:E 1:1560");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
    std::string row0, row1;
    for (int i = 0; i < 7; ++i)
        row0 += ".1901.";
    // The dump covers the full 32 columns, so the cells to the right of the seven drawn ones are
    // expected as well.
    for (int i = 7; i < 32; ++i)
        row0 += ".0101.";
    row1 = ".1901..0101..4301..3607..3024:.4b01..1901.";
    for (int i = 7; i < 32; ++i)
        row1 += ".0101.";
    std::istringstream lines(r.err);
    std::string line;
    std::getline(lines, line);
    EXPECT_EQ(line, row0);
    std::getline(lines, line);
    EXPECT_EQ(line, row1);
    // Skips rows 2 to 31 unchecked; the last round, i = 32, reads the line after the map.
    for (int i = 2; i < 33; ++i)
        std::getline(lines, line);
    EXPECT_EQ(line, ""); // the blank line after the map
    std::getline(lines, line);
    EXPECT_EQ(line, "40> (2 1) has-moved");
    std::getline(lines, line);
    EXPECT_EQ(line, "block 0: (3 1) > [1] slipping >");
    // The block is the only entry listed, so the dump must end here.
    EXPECT_FALSE(std::getline(lines, line)) << line;
}

// A configuration file names its data file in the data directory, and its
// ruleset wins over the header unless --ruleset is given.
TEST(ReplayCli, ConfigurationFileIsALevelSet)
{
    testdir dir;
    // The directory must exist before the data file is written into it.
    std::filesystem::create_directory(dir.path / "data");
    std::string dat = compiled(dir, twolevels, "data/set.dat");
    std::string dac = dir.write("pack.dac", std::string("file=set.dat\nruleset=lynx\n"));
    std::string datadir = "--data " + dir.file("data") + " ";
    // Level 1 ends alike under both rulesets; level 2 tells them apart, lost at tick 16 under Lynx
    // and at tick 8 under MS.
    const std::string lynx = "level 1 unfinished tick 20000 time 20000\nlevel 2 lost tick 16 time 4\n";
    const std::string ms = "level 1 unfinished tick 20000 time 20000\nlevel 2 lost tick 8 time 7\n";
    EXPECT_EQ(runreplay(dir, datadir + dac).out, lynx);
    EXPECT_EQ(runreplay(dir, datadir + "--ruleset ms " + dac).out, ms);
    EXPECT_EQ(runreplay(dir, dat).out, ms);

    std::string orphan = dir.write("orphan.dac", std::string("file=gone.dat\n"));
    programresult r = runreplay(dir, datadir + orphan);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    // The search starts at the bracket that closes the source position, so the test does not
    // depend on where the message is raised.
    EXPECT_NE(r.err.find("] cannot use " + orphan + ": gone.dat unavailable\n"), std::string::npos)
        << r.err;
}

} // namespace
