// Watching a level's stored solution in the game, on the virtual clock:
// it plays back to the score screen at its stored time without storing
// anything; pause, step and the fast key; a changed level or a damaged
// record stops with a notice.
#include "play.h"
#include "playfixture.h"
#include "runprogram.h"
#include "sdlin.h"
#include "state.h"

#include <climits>
#include <filesystem>
#include <fstream>

namespace {

// Level 1 is won by walking east, down and back west; level 2 at once.
std::string walk(const std::string& ruleset, const std::string& row = "#@    #")
{
    return "ruleset " + ruleset + "\nlevel 1\ntime 100\nmap\n#######\n" + row +
           "\n##### #\n#E    #\n#######\nend\nlevel 2\nmap\n###\n#@E\n###\nend\n";
}

std::vector<keystep> operator+(std::vector<keystep> a, const std::vector<keystep>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
std::vector<keystep> hold(int when, int symbol, int after = 0) { return {{when, after, symbol, 1}}; }
std::vector<keystep> release(int when, int symbol, int after = 0) { return {{when, after, symbol, 0}}; }

std::string kindsfrom(const std::vector<screenchange>& list, std::size_t from)
{
    std::string out;
    for (std::size_t i = from; i < list.size(); ++i)
        out += std::string(out.empty() ? "" : " ") + screenname(list[i].kind);
    return out;
}

// The first screen of kind from index `from` on.
const screenchange* first(const std::vector<screenchange>& list, std::size_t from, int kind)
{
    for (std::size_t i = from; i < list.size(); ++i)
        if (list[i].kind == kind)
            return &list[i];
    return nullptr;
}

std::string slurpfile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct WatchBestRun : PlayLoopTest {
    std::string ruleset = "ms";
    std::string savefile;
    std::string saved; // the solution file's bytes after the win
    int besttime = INT_MAX;

    // Wins level 1 by keys, which stores its solution, and comes back to
    // its select screen.
    void win()
    {
        loadset(walk(ruleset));
        script(tap(SCREEN_SELECT, SDLK_RETURN) + hold(SCREEN_PLAY, SDLK_RIGHT, 100) +
               release(SCREEN_PLAY, SDLK_RIGHT, 1000) + hold(SCREEN_PLAY, SDLK_DOWN, 30) +
               release(SCREEN_PLAY, SDLK_DOWN, 600) + hold(SCREEN_PLAY, SDLK_LEFT) +
               release(SCREEN_SCORE, SDLK_LEFT) + tap(SCREEN_SCORE, SDLK_RETURN, 100));
        ASSERT_EQ(mv::runcurrentlevel(&context), 1);
        ASSERT_EQ(pending(), 0u);
        besttime = context.levelset.levels[0].besttime;
        ASSERT_NE(besttime, INT_MAX);
        for (const auto& entry : std::filesystem::directory_iterator(dir.path / "save"))
            if (entry.path().extension() == ".mvs")
                savefile = entry.path().string();
        saved = slurpfile(savefile);
        ASSERT_FALSE(saved.empty());
        context.current = 0;
        context.displaylevelselect = 1;
    }
    // One call of the loop with these keys: the screens it showed.
    std::string watch(const std::vector<keystep>& keys, std::size_t& seen)
    {
        seen = screens().size();
        script(keys);
        EXPECT_EQ(mv::runcurrentlevel(&context), 1);
        EXPECT_EQ(pending(), 0u);
        return kindsfrom(screens(), seen);
    }
    int elapsed() const
    {
        const mv::gamestate* st = mv::getgamestate();
        return st->currenttime + st->tickadjust;
    }
    unsigned tickms() const { return ruleset == "ms" ? 55 : 50; }
    // Drops the set and its solution file, for the next case to win anew.
    void forget()
    {
        mv::shutdowngamestate();
        mv::freeseriesdata(&context.levelset);
        std::filesystem::remove(savefile);
        context = {};
    }
    // Nothing was stored: the level keeps its time, the file its bytes.
    void unchanged()
    {
        EXPECT_EQ(context.levelset.levels[0].besttime, besttime);
        EXPECT_EQ(slurpfile(savefile), saved);
        EXPECT_EQ(context.current, 0);
        EXPECT_EQ(context.displaylevelselect, 1);
    }
};

struct startcase {
    const char* name;
    int joystick;
    std::vector<keystep> keys; // from the select screen to the replay
    const char* screens;       // what shows up to the score screen
};

TEST_F(WatchBestRun, PlaysToTheScoreScreenAtTheStoredTickAtTheGamesPace)
{
    const startcase cases[] = {
        {"Tab", mv::JOYSTICK_NONE, tap(SCREEN_SELECT, SDLK_TAB), "select replay score"},
        {"button 4", mv::JOYSTICK_HANDHELD, tapbutton(SCREEN_SELECT, 4), "select replay score"},
        {"in-game menu", mv::JOYSTICK_NONE,
         tap(SCREEN_SELECT, SDLK_RETURN) + tap(SCREEN_PLAY, 'q', 300) + tap(SCREEN_MENU, SDLK_UP, 250) +
             tap(SCREEN_MENU, SDLK_RETURN, 250),
         "select play menu replay score"},
    };
    for (const char* rules : {"ms", "lynx"}) {
        ruleset = rules;
        ASSERT_NO_FATAL_FAILURE(win());
        for (const startcase& c : cases) {
            SCOPED_TRACE(ruleset + ": " + c.name);
            setjoystick(c.joystick);
            std::size_t seen = 0;
            std::vector<keystep> leave = c.joystick ? tapbutton(SCREEN_SCORE, 8, 100)
                                                    : tap(SCREEN_SCORE, SDLK_RETURN, 100);
            EXPECT_EQ(watch(c.keys + leave, seen), c.screens);
            EXPECT_EQ(elapsed(), besttime);
            const screenchange *replay = first(screens(), seen, SCREEN_REPLAY),
                               *score = first(screens(), seen, SCREEN_SCORE);
            ASSERT_TRUE(replay && score);
            // One tick of the clock for each tick of the run (under Lynx the
            // run goes on a few ticks past its time, as the hero leaves).
            unsigned took = score->at - replay->at,
                     expected = unsigned(mv::getgamestate()->currenttime) * tickms();
            EXPECT_GE(took + tickms(), expected);
            EXPECT_LE(took, expected + 2 * tickms());
            unchanged();
            setjoystick(mv::JOYSTICK_NONE);
        }
        // Leaving the watch shows the select screen of the same level.
        std::size_t seen = screens().size();
        script(tap(SCREEN_SELECT, SDLK_ESCAPE));
        EXPECT_EQ(mv::runcurrentlevel(&context), 0);
        EXPECT_EQ(kindsfrom(screens(), seen), "select");
        forget();
    }
}

TEST_F(WatchBestRun, HeldEastRunsFourTimesFaster)
{
    for (const char* rules : {"ms", "lynx"}) {
        ruleset = rules;
        SCOPED_TRACE(ruleset);
        ASSERT_NO_FATAL_FAILURE(win());
        std::size_t seen = 0;
        EXPECT_EQ(watch(tap(SCREEN_SELECT, SDLK_TAB) + hold(SCREEN_REPLAY, SDLK_RIGHT) +
                            release(SCREEN_SCORE, SDLK_RIGHT) + tap(SCREEN_SCORE, SDLK_RETURN, 100),
                        seen),
                  "select replay score");
        EXPECT_EQ(elapsed(), besttime);
        unsigned took = first(screens(), seen, SCREEN_SCORE)->at - first(screens(), seen, SCREEN_REPLAY)->at;
        unsigned quarter = unsigned(mv::getgamestate()->currenttime) * tickms() / 4;
        EXPECT_GE(took + 2 * tickms(), quarter);
        EXPECT_LE(took, quarter + 3 * tickms());
        unchanged();
        forget();
    }
}

// Paused, the clock stands and no frame is drawn; each press of east plays
// one tick and draws it. The in-game menu key leaves for the select screen.
TEST_F(WatchBestRun, PauseStopsTheClockAndEastStepsOneTick)
{
    ASSERT_NO_FATAL_FAILURE(win());
    int reached[2] = {0, 0}, frames[2] = {0, 0};
    for (int steps : {0, 5}) {
        std::vector<keystep> keys = tap(SCREEN_SELECT, SDLK_TAB) + tap(SCREEN_REPLAY, SDLK_SPACE, 100);
        for (int i = 0; i < 5; ++i)
            keys = keys + (i < steps ? tap(SCREEN_REPLAY, SDLK_RIGHT, 400) : tap(SCREEN_REPLAY, SDLK_LSHIFT, 400));
        std::size_t seen = 0;
        int before = framesdrawn();
        EXPECT_EQ(watch(keys + tap(SCREEN_REPLAY, 'q', 400), seen), "select replay") << steps;
        reached[steps ? 1 : 0] = mv::getgamestate()->currenttime;
        frames[steps ? 1 : 0] = framesdrawn() - before;
        unchanged();
    }
    // Over two seconds paused, yet the run stopped within the first ticks.
    EXPECT_LE(reached[0], 4);
    EXPECT_EQ(reached[1], reached[0] + 5);
    EXPECT_EQ(frames[1], frames[0] + 5);
}

// A level changed since its solution was stored: the run ends where it
// no longer matches, with the notice, and the file is left alone.
TEST_F(WatchBestRun, AChangedLevelStopsWithTheNotice)
{
    for (const char* row : {"#@  ~ #", "#@  # #"}) { // drowned; walled in, played to a second past the end
        SCOPED_TRACE(row);
        ASSERT_NO_FATAL_FAILURE(win());
        mv::shutdowngamestate();
        mv::freeseriesdata(&context.levelset);
        loadset(walk(ruleset, row));
        ASSERT_EQ(context.levelset.levels[0].besttime, besttime);
        std::size_t seen = 0;
        EXPECT_EQ(watch(tap(SCREEN_SELECT, SDLK_TAB) + tap(SCREEN_NOTICE, SDLK_RETURN, 100), seen),
                  "select replay notice");
        EXPECT_LE(mv::getgamestate()->currenttime, besttime + 20);
        unchanged();
        forget();
    }
}

// The stored seed decides: a walker and a blob roam below the corridor,
// and only with the generator started at 3 do they let the hero through.
TEST_F(WatchBestRun, PlaysWithTheStoredSeed)
{
    const std::string roamers = "ruleset ms\nlegend w Walker_North\nlegend o Blob_North\nlevel 1\nmap\n"
                                "##########\n#@      E#\n####w#####\n#   o    #\n##########\nend\n"
                                "level 2\nmap\n###\n#@E\n###\nend\n";
    loadset(roamers);
    savefile = dir.file("save/loop.mvs");
    std::string late = dir.write("late.txt", std::string("40:E 44:E 48:E 52:E 56:E 60:E 64:E"));
    programresult r = runprogram(toolpath("morvane-replay"),
                                 {"--level", "1", "--seed", "3", "--moves", late, "--record", savefile, "loop.dat"},
                                 {}, dir.path.string());
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    loadset(roamers); // again, now with the solution
    saved = slurpfile(savefile);
    besttime = context.levelset.levels[0].besttime;
    ASSERT_EQ(besttime, 64);
    std::size_t seen = 0;
    EXPECT_EQ(watch(tap(SCREEN_SELECT, SDLK_TAB) + tap(SCREEN_SCORE, SDLK_RETURN, 100), seen),
              "select replay score");
    EXPECT_EQ(elapsed(), besttime);
    unchanged();
}

// A record the decoder refuses is not played: a notice, and the file stays.
TEST_F(WatchBestRun, ADamagedRecordGivesTheNoticeWithoutPlaying)
{
    ASSERT_NO_FATAL_FAILURE(win());
    mv::shutdowngamestate();
    mv::freeseriesdata(&context.levelset);
    // The file: an 8-byte header, the set-name record, then level 1's,
    // whose bytes 12-15 hold its time. A time no run can have is damage.
    std::string bytes = saved;
    std::size_t level = 8 + 4 + (uint8_t(bytes[8]) | uint8_t(bytes[9]) << 8) + 4;
    ASSERT_GT(bytes.size(), level + 16);
    for (std::size_t i = 0; i < 4; ++i)
        bytes[level + 12 + i] = char(i == 3 ? 0x7F : 0xFE);
    std::ofstream(savefile, std::ios::binary) << bytes;
    saved = bytes;
    loadset(walk(ruleset));
    besttime = context.levelset.levels[0].besttime;
    ASSERT_NE(besttime, INT_MAX);
    std::size_t seen = 0;
    testing::internal::CaptureStderr();
    EXPECT_EQ(watch(tap(SCREEN_SELECT, SDLK_TAB) + tap(SCREEN_NOTICE, SDLK_RETURN, 100), seen),
              "select notice");
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("level 1: the stored solution cannot be read\n"), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    unchanged();
}

// Without a stored solution the key does nothing (a bell, when heard).
TEST_F(WatchBestRun, WithoutASolutionTheKeyIsIgnored)
{
    loadset(walk(ruleset));
    script(tap(SCREEN_SELECT, SDLK_TAB) + tap(SCREEN_SELECT, SDLK_ESCAPE, 200));
    EXPECT_EQ(mv::runcurrentlevel(&context), 0);
    EXPECT_EQ(pending(), 0u);
    EXPECT_EQ(screenlist(), "blank select");
}

} // namespace
