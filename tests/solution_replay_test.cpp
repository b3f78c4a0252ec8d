// The runner records script runs as solutions and replays solution files:
// a recorded run replays to the very same line, with its own seed,
// stepping and slide direction, under either ruleset.
#include "levelset_text.h"
#include "movescript.h"
#include "play.h"
#include "runprogram.h"
#include "solution.h"
#include "testdir.h"
#include "testlevels.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <regex>
#include <string>
#include <vector>

namespace {

// Runs the runner in dir with the given arguments (no quoting needed).
programresult replay(const testdir& dir, const std::string& args)
{
    // The tool runs with the test directory as its working directory, so the scripts can name
    // set.dat or sol.mvs without a path and each test sees just its own files.
    programresult r = runprogram(toolpath("morvane-replay"), words(args), {}, dir.path.string());
    // Messages carry a tag with a number after the colon, which is cut before comparing:
    // [replay:57] becomes [replay]. The expected texts then don't depend on that number.
    r.err = std::regex_replace(r.err, std::regex(R"(\[(\w+):\d+\])"), "[$1]");
    return r;
}

// ASSERT_TRUE leaves only this helper when it fails, not the calling test. The message is the
// level compiler's own error text.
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
// The exit is seven squares east of the hero, so these seven steps, four ticks apart, bring him
// there with the last one, at tick 64. The wait before tick 40 gives the creatures time to spread
// according to the seed.
const char* const late = "40:E 44:E 48:E 52:E 56:E 60:E 64:E";

// Records the roamers' late run with seed 3 (which gets through) as sol.mvs
// in dir; gives the file's bytes and where level 1's record starts in them.
void recordlate(const testdir& dir, std::string& bytes, size_t& record)
{
    compile(dir, msroamers);
    dir.write("late.txt", std::string(late));
    // The status check stops the helper before it reads a file that a failed or lost run would not
    // have written.
    ASSERT_EQ(replay(dir, "--level 1 --seed 3 --moves late.txt --record sol.mvs set.dat").status,
              0);
    bytes = slurp(dir.file("sol.mvs"));
    // The password is stored as plain text two bytes into the level's record, so stepping back two
    // from it gives the offset from which the tests count.
    record = bytes.find("ABCD") - 2;
}

} // namespace

TEST(SolutionReplay, MsRecordedRunReplaysWithItsOwnSeed)
{
    testdir dir;
    compile(dir, msroamers);
    dir.write("late.txt", std::string(late));
    // The draws decide: with seed 3 the hero gets through, with 0 or 5 not.
    EXPECT_EQ(replay(dir, "--level 1 --seed 0 --moves late.txt set.dat").out,
              "level 1 lost tick 40 time 39\n");
    // Seed 5 loses at tick 32, before the first scripted step at 40, so the hero is caught while
    // still waiting at his start square.
    EXPECT_EQ(replay(dir, "--level 1 --seed 5 --moves late.txt set.dat").out,
              "level 1 lost tick 32 time 31\n");

    programresult recorded =
        replay(dir, "--level 1 --seed 3 --moves late.txt --record sol.mvs set.dat");
    EXPECT_EQ(recorded.out, "level 1 completed tick 64 time 64\n");
    EXPECT_EQ(recorded.err, "");
    EXPECT_EQ(recorded.status, 0);

    // No seed or moves are given here. As seeds 0 and 5 lose with the same steps, completing at
    // tick 64 shows that the seed came from the file.
    programresult replayed = replay(dir, "--solutions sol.mvs set.dat");
    EXPECT_EQ(replayed.out, "level 1 completed tick 64 time 64 stored 64 ok\n"
                            "level 2 nosolution\n");
    EXPECT_EQ(replayed.err, "");
    // A level without a stored solution is reported but does not count as a failure, so the status
    // stays 0.
    EXPECT_EQ(replayed.status, 0);
    EXPECT_EQ(replay(dir, "--solutions sol.mvs --level 2 set.dat").out, "level 2 nosolution\n");

    // Recording level 2 keeps level 1's solution in the file.
    dir.write("east.txt", std::string("0:E"));
    // Level 2 has the exit right beside the hero, so the single step at tick 0 completes it with
    // time 0. The replay below must show that as a stored time of 0 and not as a missing solution.
    EXPECT_EQ(replay(dir, "--level 2 --moves east.txt --record sol.mvs set.dat").status, 0);
    EXPECT_EQ(replay(dir, "--solutions sol.mvs set.dat").out,
              "level 1 completed tick 64 time 64 stored 64 ok\n"
              "level 2 completed tick 0 time 0 stored 0 ok\n");
}

TEST(SolutionReplay, SteppingIsStoredAndReplayed)
{
    testdir dir;
    // The hero needs six steps to the exit, passing the gap in the wall through which the teeth
    // can come up. This level draws no creature with random movement, so the outcome turns on the
    // stepping alone.
    compile(dir, "ruleset ms\nlegend t Teeth_North\nlevel 1\npassword ABCD\nmap\n"
                 "#########\n#@     E#\n#### ####\n#   t   #\n#########\nend\n");
    dir.write("go.txt", std::string("4:E 8:E 12:E 16:E 20:E 24:E"));
    // The stepping phase decides when the teeth move: they catch him under
    // phase 0, not under phase 4.
    EXPECT_EQ(replay(dir, "--stepping 0 --moves go.txt set.dat").out,
              "level 1 lost tick 16 time 15\n");
    EXPECT_EQ(replay(dir, "--stepping 4 --moves go.txt --record sol.mvs set.dat").out,
              "level 1 completed tick 24 time 24\n");
    // The replay is given no stepping. Had it run with phase 0, the line would be the loss at tick
    // 16 seen above.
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
    // The three runs change one setting at a time: S with seed 0 loses, N with seed 1 completes at
    // tick 376, and S with seed 1 at tick 384. Losing either stored value in the replay would
    // therefore show in the line.
    EXPECT_EQ(replay(dir, "--slide S --seed 0 --moves go.txt set.dat").out,
              "level 1 lost tick 367 time 355\n");
    EXPECT_EQ(replay(dir, "--slide N --seed 1 --moves go.txt set.dat").out,
              "level 1 completed tick 376 time 364\n");
    programresult recorded =
        replay(dir, "--slide S --seed 1 --moves go.txt --record sol.mvs set.dat");
    EXPECT_EQ(recorded.out, "level 1 completed tick 384 time 372\n");
    EXPECT_EQ(recorded.status, 0);
    programresult replayed = replay(dir, "--solutions sol.mvs set.dat");
    // The stored number is compared with the time, not with the tick: here 372, while the run ends
    // 12 ticks later at 384.
    EXPECT_EQ(replayed.out, "level 1 completed tick 384 time 372 stored 372 ok\n");
    EXPECT_EQ(replayed.err, "");
    EXPECT_EQ(replayed.status, 0);
}

// A replay runs past the usual 20000 ticks when the stored time needs it,
// up to the end of the Lynx closing countdown.
TEST(SolutionReplay, LongSolutionReplaysToItsEnd)
{
    testdir dir;
    compile(dir, "ruleset lynx\nlevel 1\npassword ABCD\nmap\n#####\n#@ E#\n#####\nend\n");
    dir.write("late.txt", std::string("19990:E 19994:E"));
    // Recording needs a raised tick limit, since the run ends at tick 20010. The replay below gets
    // no such option and must work out its own limit. The stored time, 19998, is still under
    // 20000, so the 12 ticks after it have to be allowed for as well.
    programresult recorded = replay(dir, "--ticks 20100 --moves late.txt --record sol.mvs set.dat");
    EXPECT_EQ(recorded.out, "level 1 completed tick 20010 time 19998\n");
    EXPECT_EQ(replay(dir, "--solutions sol.mvs set.dat").out,
              "level 1 completed tick 20010 time 19998 stored 19998 ok\n");
}

TEST(SolutionReplay, StoredTimeThatDiffersIsAMismatch)
{
    testdir dir;
    std::string bytes;
    size_t record = 0;
    // The helper's own assertions return only from the helper. This wrapper also ends the test, so
    // that it never edits bytes or an offset that were not filled in.
    ASSERT_NO_FATAL_FAILURE(recordlate(dir, bytes, record));
    // Bytes 12-15 of the level's record hold its time: 64 becomes 65.
    ASSERT_EQ(uint8_t(bytes[record + 12]), 64);
    // The time is small enough to sit wholly in its lowest byte, so changing this one byte gives
    // 65 and leaves the rest of the record as recorded.
    bytes[record + 12] = 65;
    dir.write("sol.mvs", bytes);
    // Choosing level 1 keeps level 2's nosolution line out of the output.
    programresult r = replay(dir, "--solutions sol.mvs --level 1 set.dat");
    EXPECT_EQ(r.out, "level 1 completed tick 64 time 64 stored 65 mismatch\n");
    // The level is completed, yet a time other than the stored one still makes the whole run fail.
    EXPECT_EQ(r.status, 1);
}

// A stored time past the last tick a move can be recorded at cannot come
// from a run: it is a bad solution, not millions of ticks to replay.
TEST(SolutionReplay, StoredTimeBeyondRecordingIsABadSolution)
{
    // The first value is the smallest one past the limit and so checks the boundary itself. The
    // second is close to the largest signed 32-bit number, which must be refused without being
    // replayed or overflowing.
    for (uint32_t time : {uint32_t(mv::MAXRECORDABLETICK) + 1, uint32_t(0x7FFFFFFE)}) {
        testdir dir;
        std::string bytes;
        size_t record = 0;
        ASSERT_NO_FATAL_FAILURE(recordlate(dir, bytes, record));
        // The time is written lowest byte first: 0x7FFFFFFE goes in as FE FF FF 7F at bytes 12 to
        // 15.
        for (int i = 0; i < 4; ++i)
            bytes[record + 12 + size_t(i)] = char((time >> (8 * i)) & 0xFF);
        dir.write("sol.mvs", bytes);
        programresult r = replay(dir, "--solutions sol.mvs --level 1 set.dat");
        // The line has no tick or time, unlike a mismatch, because the level is not reported as
        // played at all.
        EXPECT_EQ(r.out, "level 1 badsolution\n") << time;
        EXPECT_EQ(r.status, 1) << time;
    }
}

TEST(SolutionReplay, OnlyCompletedRunsAreRecorded)
{
    testdir dir;
    compile(dir, msroamers);
    dir.write("late.txt", std::string(late));
    // Seed 0 is the losing draw for these steps, so the request to record must leave no file
    // behind, not even an empty one.
    programresult r = replay(dir, "--level 1 --seed 0 --moves late.txt --record sol.mvs set.dat");
    EXPECT_EQ(r.out, "level 1 lost tick 40 time 39\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_FALSE(std::filesystem::exists(dir.file("sol.mvs")));
}

TEST(SolutionReplay, SolutionFileOfAnotherSetIsNeitherReplayedNorOverwritten)
{
    testdir dir;
    compile(dir, msroamers);
    // Both sets come from the same source and differ just in file name. The solution would fit
    // either, so the refusal rests on the set name kept in the solution file.
    compile(dir, msroamers, "other.dat");
    dir.write("late.txt", std::string(late));
    ASSERT_EQ(
        replay(dir, "--level 1 --seed 3 --moves late.txt --record sol.mvs other.dat").status, 0);
    std::string before = slurp(dir.file("sol.mvs"));

    programresult r = replay(dir, "--solutions sol.mvs set.dat");
    EXPECT_EQ(r.out, "level 1 nosolution\nlevel 2 nosolution\n");
    // The file is ignored and not treated as fatal: the levels are still listed, as having no
    // solution, and the failure shows in the status.
    EXPECT_EQ(r.err, "error: [solution] set.dat: ignoring solution file sol.mvs as it was "
                     "recorded for a different level set: other.dat\n");
    EXPECT_EQ(r.status, 1);

    // With seed 3 the run itself gets through, as it did for other.dat, so status 1 comes from the
    // refusal to write into the other set's file.
    r = replay(dir, "--level 1 --seed 3 --moves late.txt --record sol.mvs set.dat");
    EXPECT_EQ(r.status, 1);
    // The comparison covers the whole file, so adding to it would fail the test just as replacing
    // it would.
    EXPECT_EQ(slurp(dir.file("sol.mvs")), before);
}

// Wrong usage gives status 2, apart from the 1 used for lost runs, mismatches and bad solutions,
// and nothing reaches standard output.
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
    // An empty sol.mvs exists so that the two cases that combine options can't fail merely because
    // the file is missing. Their error must come from the options.
    dir.write("sol.mvs", std::string());
    for (const auto& c : cases) {
        programresult r = replay(dir, c.args);
        EXPECT_EQ(r.err, c.err) << c.args;
        EXPECT_EQ(r.out, "") << c.args;
        EXPECT_EQ(r.status, 2) << c.args;
    }
}

namespace {

// One run to store and play back. The settings apply to the first run; the second takes its seed,
// stepping and slide direction from the stored solution.
struct RoundTrip {
    const char* name;
    int ruleset;
    // The text starts at the legend or map. The ruleset, level and password lines are put in front
    // of it in the loop, so ruleset and source can't disagree.
    const char* source; // one level, number 1
    const char* script;
    mv::runsettings settings;
};

std::vector<uint32_t> recordedmoves()
{
    // The list belongs to the game state, which after the next run describes that run. Copying it
    // out lets the first run's moves be compared later.
    const mv::movelist& m = mv::getgamestate()->moves;
    return std::vector<uint32_t>(m.list, m.list + m.count);
}

// Just the Lynx diagonals case passes a last tick, 60; the other callers keep the default.
mv::runsettings with(int32_t seed, int stepping, int slide, int lasttick = -1)
{
    mv::runsettings s;
    s.seed = seed;
    s.stepping = stepping;
    s.initrndslidedir = slide;
    s.lasttick = lasttick;
    return s;
}

} // namespace

// A run, stored through the move coding and played back from its stored
// moves and start parameters, ends the same way and records the same moves,
// however the input was given: held keys, refused steps, steering off
// force floors, mouse targets, diagonals, draws of the generator.
TEST(SolutionReplay, StoredRunsPlayBackTheSame)
{
    const RoundTrip cases[] = {
        {"ms held key", mv::Ruleset_MS, "map\n######\n#@  E#\n######\nend\n",
         "5:E 6:E 7:E 8:E 9:E 10:E 11:E 12:E", {}},
        {"ms mouse target", mv::Ruleset_MS,
         "map\n######\n#   E#\n#    #\n#    #\n#@   #\n######\nend\n", "0:142", {}},
        {"ms far absolute target", mv::Ruleset_MS,
         "map\n######\n#@   #\n#    #\n#   E#\n######\nend\n", "0:1535", {}},
        {"ms steer off a force floor", mv::Ruleset_MS,
         "map\n#####\n#@E##\n#>>>#\n#####\nend\n", "0:S 2:N", {}},
        {"ms refused steps and a diagonal", mv::Ruleset_MS,
         "map\n#####\n#@# #\n#  E#\n#####\nend\n", "0:E 1:E 4:SE 8:E 12:N 16:E", {}},
        {"ms ice corner", mv::Ruleset_MS,
         "legend 4 IceCorner_SouthWest\nmap\n#####\n#@###\n#4=E#\n#####\nend\n", "0:S", {}},
        {"ms walker and blob draws", mv::Ruleset_MS,
         "legend w Walker_North\nlegend o Blob_North\nmap\n##########\n#@      E#\n"
         "####w#####\n#   o    #\n##########\nend\n",
         "40:E 44:E 48:E 52:E 56:E 60:E 64:E", with(3, 0, mv::NORTH)},
        {"ms teeth with stepping 4", mv::Ruleset_MS,
         "legend t Teeth_North\nmap\n#########\n#@     E#\n#### ####\n#   t   #\n"
         "#########\nend\n",
         "4:E 8:E 12:E 16:E 20:E 24:E", with(0, 4, mv::NORTH)},
        {"lynx held key", mv::Ruleset_Lynx, "map\n######\n#@  E#\n######\nend\n",
         "0:E 1:E 2:E 3:E 4:E 5:E 6:E 7:E 8:E 9:E 10:E 11:E", {}},
        {"lynx diagonals", mv::Ruleset_Lynx,
         "map\n######\n#    #\n## @ #\n#E   #\n######\nend\n", "0:W 4:NW 8:SW 12:W 16:S",
         with(0, 0, mv::NORTH, 60)},
        {"lynx random slide and blob", mv::Ruleset_Lynx,
         "legend b Blob_North\nmap\n#########\n#@ %   E#\n#### ####\n#   b   #\n"
         "#########\nend\n",
         "340:E 344:E 348:E 352:E 356:E 360:E 364:E 368:E 372:E", with(1, 0, mv::SOUTH)},
        {"lynx stepping offset", mv::Ruleset_Lynx,
         "legend b Blob_North\nmap\n#########\n#@ %   E#\n#### ####\n#   b   #\n"
         "#########\nend\n",
         "0:E 4:E 8:E 12:E 16:E 20:E 24:E 28:E 32:E", with(5, 7, mv::WEST)},
    };
    for (const auto& c : cases) {
        std::string source =
            std::string(c.ruleset == mv::Ruleset_MS ? "ruleset ms" : "ruleset lynx") +
                             "\nlevel 1\npassword ABCD\n" + c.source;
        testlevels::textlevel loaded(source);
        ASSERT_TRUE(loaded) << c.name;
        mv::levelsetup& level = *loaded.setup;
        std::string error;
        std::vector<mv::scriptmove> script;
        ASSERT_TRUE(mv::parsemovescript(c.script, script, error)) << error;

        mv::runoutcome first = mv::runlevel(&level, c.ruleset, c.settings, script);
        std::vector<uint32_t> moves = recordedmoves();
        ASSERT_FALSE(moves.empty()) << c.name;
        const mv::gamestate* state = mv::getgamestate();
        mv::expandedsolution stored{};
        stored.moves = state->moves;
        stored.rndseed = uint32_t(state->levelprng.seed);
        stored.rndslidedir = state->initrndslidedir;
        stored.stepping = state->stepping;
        level.besttime = first.elapsed;
        ASSERT_EQ(mv::contractsolution(&stored, &level), 1) << c.name;

        mv::expandedsolution back{};
        ASSERT_EQ(mv::expandsolution(&back, &level), 1) << c.name;
        std::vector<mv::scriptmove> replayscript;
        for (int i = 0; i < back.moves.count; ++i)
            replayscript.push_back(
                {mv::movetick(back.moves.list[i]), mv::movedir(back.moves.list[i])});
        mv::runsettings settings;
        settings.seed = int32_t(back.rndseed);
        settings.stepping = back.stepping;
        settings.initrndslidedir = back.rndslidedir;
        settings.lasttick = c.settings.lasttick;
        mv::destroymovelist(&back.moves);
        mv::runoutcome second = mv::runlevel(&level, c.ruleset, settings, replayscript);

        EXPECT_EQ(mv::formatrunline(1, second), mv::formatrunline(1, first)) << c.name;
        EXPECT_EQ(recordedmoves(), moves) << c.name;
    }
    mv::shutdowngamestate();
}
