// The runner records script runs as solutions and replays solution files:
// a recorded run replays to the very same line, with its own seed,
// stepping and slide direction, under either ruleset.
#include "levelset_text.h"
#include "testdir.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

namespace {

struct Result {
    std::string out;
    std::string err;
    int status;
};

// Runs the runner in dir with the given arguments (no quoting needed).
Result replay(const testdir& dir, const std::string& args)
{
    std::string command = "cd '" + dir.path.string() + "' && '" MORVANE_TOOLDIR
                          "/morvane-replay' " + args + " >out.txt 2>err.txt";
    int status = std::system(command.c_str());
    auto slurp = [&](const char* name) {
        std::ifstream in(dir.file(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    Result r{slurp("out.txt"), slurp("err.txt"), WIFEXITED(status) ? WEXITSTATUS(status) : -1};
    r.err = std::regex_replace(r.err, std::regex(R"(\[(\w+):\d+\])"), "[$1]");
    return r;
}

void compile(const testdir& dir, const std::string& source, const std::string& name = "set.dat")
{
    std::string error;
    ASSERT_TRUE(mv::writelevelset(source, dir.file(name), error)) << error;
}

// A walker and a blob roam below the corridor the hero takes to the exit;
// whether they cut him off depends on the generator's draws.
const char* const msroamers = "ruleset ms\n"
                              "legend w Walker_North\n"
                              "legend o Blob_North\n"
                              "level 1\npassword ABCD\nmap\n"
                              "##########\n"
                              "#@      E#\n"
                              "####w#####\n"
                              "#   o    #\n"
                              "##########\n"
                              "end\n"
                              "level 2\npassword EFGH\nmap\n###\n#@E\n###\nend\n";
const char* const late = "40:E 44:E 48:E 52:E 56:E 60:E 64:E";

} // namespace

TEST(SolutionReplay, MsRecordedRunReplaysWithItsOwnSeed)
{
    testdir dir;
    compile(dir, msroamers);
    dir.write("late.txt", std::string(late));
    // The draws decide: with seed 3 the hero gets through, with 0 or 5 not.
    EXPECT_EQ(replay(dir, "--level 1 --seed 0 --moves late.txt set.dat").out,
              "level 1 lost tick 40 time 39\n");
    EXPECT_EQ(replay(dir, "--level 1 --seed 5 --moves late.txt set.dat").out,
              "level 1 lost tick 32 time 31\n");

    Result recorded = replay(dir, "--level 1 --seed 3 --moves late.txt --record sol.mvs set.dat");
    EXPECT_EQ(recorded.out, "level 1 completed tick 64 time 64\n");
    EXPECT_EQ(recorded.err, "");
    EXPECT_EQ(recorded.status, 0);

    Result replayed = replay(dir, "--solutions sol.mvs set.dat");
    EXPECT_EQ(replayed.out, "level 1 completed tick 64 time 64 stored 64 ok\n"
                            "level 2 nosolution\n");
    EXPECT_EQ(replayed.err, "");
    EXPECT_EQ(replayed.status, 0);
    EXPECT_EQ(replay(dir, "--solutions sol.mvs --level 2 set.dat").out, "level 2 nosolution\n");

    // Recording level 2 keeps level 1's solution in the file.
    dir.write("east.txt", std::string("0:E"));
    EXPECT_EQ(replay(dir, "--level 2 --moves east.txt --record sol.mvs set.dat").status, 0);
    EXPECT_EQ(replay(dir, "--solutions sol.mvs set.dat").out,
              "level 1 completed tick 64 time 64 stored 64 ok\n"
              "level 2 completed tick 0 time 0 stored 0 ok\n");
}

TEST(SolutionReplay, SteppingIsStoredAndReplayed)
{
    testdir dir;
    compile(dir, "ruleset ms\nlegend t Teeth_North\nlevel 1\npassword ABCD\nmap\n"
                 "#########\n#@     E#\n#### ####\n#   t   #\n#########\nend\n");
    dir.write("go.txt", std::string("4:E 8:E 12:E 16:E 20:E 24:E"));
    // The stepping phase decides when the teeth move: they catch him under
    // phase 0, not under phase 4.
    EXPECT_EQ(replay(dir, "--stepping 0 --moves go.txt set.dat").out,
              "level 1 lost tick 16 time 15\n");
    EXPECT_EQ(replay(dir, "--stepping 4 --moves go.txt --record sol.mvs set.dat").out,
              "level 1 completed tick 24 time 24\n");
    EXPECT_EQ(replay(dir, "--solutions sol.mvs set.dat").out,
              "level 1 completed tick 24 time 24 stored 24 ok\n");
}

// Under Lynx a random force floor turns from the run's slide direction and
// a blob draws from the run's seed: both are stored and replayed.
TEST(SolutionReplay, LynxRecordedRunReplaysWithItsSeedAndSlideDirection)
{
    testdir dir;
    compile(dir, "ruleset lynx\nlegend b Blob_North\nlevel 1\npassword ABCD\nmap\n"
                 "#########\n#@ %   E#\n#### ####\n#   b   #\n#########\nend\n");
    dir.write("go.txt", std::string("340:E 344:E 348:E 352:E 356:E 360:E 364:E 368:E 372:E"));
    EXPECT_EQ(replay(dir, "--slide S --seed 0 --moves go.txt set.dat").out,
              "level 1 lost tick 367 time 355\n");
    EXPECT_EQ(replay(dir, "--slide N --seed 1 --moves go.txt set.dat").out,
              "level 1 completed tick 376 time 364\n");
    Result recorded = replay(dir, "--slide S --seed 1 --moves go.txt --record sol.mvs set.dat");
    EXPECT_EQ(recorded.out, "level 1 completed tick 384 time 372\n");
    EXPECT_EQ(recorded.status, 0);
    Result replayed = replay(dir, "--solutions sol.mvs set.dat");
    EXPECT_EQ(replayed.out, "level 1 completed tick 384 time 372 stored 372 ok\n");
    EXPECT_EQ(replayed.err, "");
    EXPECT_EQ(replayed.status, 0);
}

TEST(SolutionReplay, StoredTimeThatDiffersIsAMismatch)
{
    testdir dir;
    compile(dir, msroamers);
    dir.write("late.txt", std::string(late));
    ASSERT_EQ(replay(dir, "--level 1 --seed 3 --moves late.txt --record sol.mvs set.dat").status,
              0);
    // Bytes 12-15 of the level's record hold its time: 64 becomes 65.
    std::string bytes;
    {
        std::ifstream in(dir.file("sol.mvs"), std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    size_t record = bytes.find("ABCD") - 2;
    ASSERT_EQ(uint8_t(bytes[record + 12]), 64);
    bytes[record + 12] = 65;
    dir.write("sol.mvs", bytes);
    Result r = replay(dir, "--solutions sol.mvs --level 1 set.dat");
    EXPECT_EQ(r.out, "level 1 completed tick 64 time 64 stored 65 mismatch\n");
    EXPECT_EQ(r.status, 1);
}

TEST(SolutionReplay, OnlyCompletedRunsAreRecorded)
{
    testdir dir;
    compile(dir, msroamers);
    dir.write("late.txt", std::string(late));
    Result r = replay(dir, "--level 1 --seed 0 --moves late.txt --record sol.mvs set.dat");
    EXPECT_EQ(r.out, "level 1 lost tick 40 time 39\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_FALSE(std::filesystem::exists(dir.file("sol.mvs")));
}

TEST(SolutionReplay, SolutionFileOfAnotherSetIsNeitherReplayedNorOverwritten)
{
    testdir dir;
    compile(dir, msroamers);
    compile(dir, msroamers, "other.dat");
    dir.write("late.txt", std::string(late));
    ASSERT_EQ(
        replay(dir, "--level 1 --seed 3 --moves late.txt --record sol.mvs other.dat").status, 0);
    std::ifstream in(dir.file("sol.mvs"), std::ios::binary);
    std::string before(std::istreambuf_iterator<char>(in), {});

    Result r = replay(dir, "--solutions sol.mvs set.dat");
    EXPECT_EQ(r.out, "level 1 nosolution\nlevel 2 nosolution\n");
    EXPECT_EQ(r.err, "error: [solution] set.dat: ignoring solution file sol.mvs as it was "
                     "recorded for a different level set: other.dat\n");
    EXPECT_EQ(r.status, 1);

    r = replay(dir, "--level 1 --seed 3 --moves late.txt --record sol.mvs set.dat");
    EXPECT_EQ(r.status, 1);
    std::ifstream again(dir.file("sol.mvs"), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(again), {}), before);
}

TEST(SolutionReplay, UsageErrors)
{
    testdir dir;
    compile(dir, msroamers);
    dir.write("late.txt", std::string(late));
    struct Case {
        std::string args;
        std::string err;
    } cases[] = {
        {"--solutions missing.mvs set.dat",
         "error: [replay] missing.mvs: No such file or directory\n"},
        {"--solutions sol.mvs --moves late.txt set.dat",
         "error: [replay] --solutions plays the stored moves: it takes no --moves or --record\n"},
        {"--solutions sol.mvs --record other.mvs set.dat",
         "error: [replay] --solutions plays the stored moves: it takes no --moves or --record\n"},
    };
    dir.write("sol.mvs", std::string());
    for (const auto& c : cases) {
        Result r = replay(dir, c.args);
        EXPECT_EQ(r.err, c.err) << c.args;
        EXPECT_EQ(r.out, "") << c.args;
        EXPECT_EQ(r.status, 2) << c.args;
    }
}
