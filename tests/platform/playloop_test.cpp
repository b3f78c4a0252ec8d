// The level play loop driven by keys, on a virtual clock: what follows a
// completed and a lost run, the in-game menu, the ending after the last
// level, frame skipping, and levels that cannot start.
#include "play.h"
#include "playfixture.h"
#include "res.h"
#include "runprogram.h"
#include "sdlin.h"
#include "sdltimer.h"
#include "settings.h"
#include "platform.h"
#include "sdlgen.h"
#include "sdlsfx.h"
#include "soundfixture.h"
#include "testart.h"

#include <sys/resource.h>
#include <sys/stat.h>

#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

// Level 1 is won by walking east, level 2 lost by walking east into water,
// level 3 (the last) won at once. The first level of `closed` has no way
// out, so play there lasts until the test leaves it.
const char* const threelevels = "ruleset ms\n"
                                "level 1\ntime 100\ntitle \"Walk east\"\nmap\n#####\n#@  E\n#####\nend\n"
                                "level 2\nmap\n####\n#@~#\n####\nend\n"
                                "level 3\nmap\n###\n#@E\n###\nend\n";
const char* const closed = "ruleset ms\nlevel 1\ntime 100\nmap\n#####\n#@  #\n#####\nend\n"
                           "level 2\nmap\n###\n#@E\n###\nend\n";

std::vector<keystep> hold(int when, int symbol, int after = 0)
{
    return {{when, after, symbol, 1}};
}
std::vector<keystep> release(int when, int symbol, int after = 0)
{
    return {{when, after, symbol, 0}};
}

std::vector<keystep> operator+(std::vector<keystep> a, const std::vector<keystep>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The screen changes from index `from` on, as names.
std::string kindsfrom(const std::vector<screenchange>& list, std::size_t from)
{
    std::string out;
    for (std::size_t i = from; i < list.size(); ++i)
        out += std::string(out.empty() ? "" : " ") + screenname(list[i].kind);
    return out;
}

std::string solutionfile(const testdir& dir)
{
    for (const auto& entry : std::filesystem::directory_iterator(dir.path / "save"))
        if (entry.path().extension() == ".mvs")
            return entry.path().string();
    return {};
}

} // namespace

using PlayLoop = PlayLoopTest;

TEST_F(PlayLoop, ACompletedLevelIsSavedScoredAndTheNextLevelSelected)
{
    loadset(threelevels);
    script(tap(SCREEN_SELECT, SDLK_RETURN) + hold(SCREEN_PLAY, SDLK_RIGHT) +
           release(SCREEN_SCORE, SDLK_RIGHT) + tap(SCREEN_SCORE, SDLK_RETURN, 100));
    EXPECT_EQ(mv::runcurrentlevel(&context), 1);
    EXPECT_EQ(pending(), 0u);
    EXPECT_EQ(screenlist(), "blank select play score");
    EXPECT_GT(context.outcome, 0);
    EXPECT_NE(context.levelset.levels[0].besttime, INT_MAX);
    EXPECT_TRUE(context.levelset.levels[0].levelflags & mv::LF_PASSWORDSEEN);
    EXPECT_EQ(context.current, 1);
    EXPECT_EQ(context.displaylevelselect, 1);
    ASSERT_NE(solutionfile(dir), "");

    std::size_t seen = screens().size();
    script(tap(SCREEN_SELECT, SDLK_ESCAPE));
    EXPECT_EQ(mv::runcurrentlevel(&context), 0);
    EXPECT_EQ(kindsfrom(screens(), seen), "select");
    EXPECT_EQ(context.current, 1);
}

// Held keys give the driver kept and repeated input (keyboard style under
// MS, joystick style under Lynx); the runner replays what was recorded.
TEST_F(PlayLoop, ALiveRunSavedAsASolutionReplaysToOk)
{
    for (const char* ruleset : {"ms", "lynx"}) {
        loadset(std::string("ruleset ") + ruleset +
                "\nlevel 1\ntime 100\nmap\n#######\n#@    #\n##### #\n#E    #\n#######\nend\n");
        context.displaylevelselect = 1;
        script(tap(SCREEN_SELECT, SDLK_RETURN) + hold(SCREEN_PLAY, SDLK_RIGHT, 100) +
               release(SCREEN_PLAY, SDLK_RIGHT, 1000) + hold(SCREEN_PLAY, SDLK_DOWN, 30) +
               release(SCREEN_PLAY, SDLK_DOWN, 600) + hold(SCREEN_PLAY, SDLK_LEFT) +
               release(SCREEN_SCORE, SDLK_LEFT) + tap(SCREEN_SCORE, SDLK_RETURN, 100));
        ASSERT_EQ(mv::runcurrentlevel(&context), 1) << ruleset;
        ASSERT_EQ(pending(), 0u) << ruleset;
        std::string saved = solutionfile(dir);
        ASSERT_NE(saved, "") << ruleset;
        int besttime = context.levelset.levels[0].besttime;
        ASSERT_NE(besttime, INT_MAX) << ruleset;

        programresult r = runprogram(toolpath("morvane-replay"), {"--solutions", saved, "loop.dat"},
                                     {}, dir.path.string());
        EXPECT_EQ(r.status, 0) << ruleset << ": " << r.out << r.err;
        EXPECT_NE(r.out.find("completed"), std::string::npos) << ruleset << ": " << r.out;
        EXPECT_NE(r.out.find(" stored " + std::to_string(besttime) + " ok\n"), std::string::npos)
            << ruleset << ": " << r.out;
        mv::shutdowngamestate();
        mv::freeseriesdata(&context.levelset);
        std::filesystem::remove(saved);
        context = {};
    }
}

TEST_F(PlayLoop, ALostLevelShowsOopsAndRestartsWithoutTheSelectScreen)
{
    loadset(threelevels);
    context.current = 1;
    script(tap(SCREEN_SELECT, SDLK_RETURN) + tap(SCREEN_PLAY, SDLK_RIGHT));
    EXPECT_EQ(mv::runcurrentlevel(&context), 1);
    EXPECT_LT(context.outcome, 0);
    EXPECT_EQ(context.displaylevelselect, 0);
    EXPECT_EQ(context.current, 1);
    EXPECT_EQ(context.levelset.levels[1].besttime, INT_MAX);

    // The next call plays the same level at once; the menu leaves it.
    script(tap(SCREEN_PLAY, 'q', 100) + tap(SCREEN_MENU, SDLK_DOWN) + tap(SCREEN_MENU, SDLK_DOWN, 250) +
           tap(SCREEN_MENU, SDLK_DOWN, 250) + tap(SCREEN_MENU, SDLK_RETURN, 250));
    EXPECT_EQ(mv::runcurrentlevel(&context), 0);
    EXPECT_EQ(screenlist(), "blank select play oops play menu");
    const std::vector<screenchange>& s = screens();
    // "OOPS" stays 750 ms, then the loop rests 500 ms before the restart.
    unsigned shown = s[4].at - s[3].at;
    EXPECT_GE(shown, 1250u);
    EXPECT_LE(shown, 1270u);
    EXPECT_EQ(context.quittomainmenu, 1);
}

TEST_F(PlayLoop, TheInGameMenuStopsTheClock)
{
    loadset(closed);
    script(tap(SCREEN_SELECT, SDLK_RETURN) + tap(SCREEN_PLAY, 'q', 500) +
           tap(SCREEN_MENU, SDLK_ESCAPE, 3000) + tap(SCREEN_PLAY, 'q', 500) +
           tap(SCREEN_MENU, SDLK_RETURN, 2000) + tap(SCREEN_PLAY, 'q', 500) +
           tap(SCREEN_MENU, SDLK_UP) + tap(SCREEN_MENU, SDLK_RETURN, 250));
    EXPECT_EQ(mv::runcurrentlevel(&context), 0);
    EXPECT_EQ(screenlist(), "blank select play menu play menu play menu");
    const std::vector<screenchange>& s = screens();
    for (std::size_t menu : {3u, 5u}) {
        EXPECT_GE(s[menu + 1].at - s[menu].at, 2000u) << menu;
        // The clock stood while the menu was open: play goes on at that tick.
        EXPECT_EQ(s[menu + 1].tick, s[menu].tick) << menu;
        EXPECT_GT(s[menu].tick, 0) << menu;
    }
    EXPECT_EQ(context.quittomainmenu, 1);
}

// The in-game menu's entries, chosen by moving down from the first.
struct menucase {
    const char* name;
    int downs;
    int result;
    int displaylevelselect;
    int quittomainmenu;
    const char* next; // what the next call shows first
};
void PrintTo(const menucase& c, std::ostream* os) { *os << c.name; }

class PlayLoopMenu : public PlayLoopTest, public testing::WithParamInterface<menucase> {};

const menucase menucases[] = {
    {"Restart", 1, 1, 0, 0, "play"},
    {"SelectNewLevel", 2, 1, 1, 0, "select"},
    {"QuitToMainMenu", 3, 0, 1, 1, ""},
    // Moving up from the first entry wraps to the last.
    {"UpWrapsToQuit", -1, 0, 1, 1, ""},
};

TEST_P(PlayLoopMenu, EntriesLeaveTheRunAsChosen)
{
    const menucase& c = GetParam();
    loadset(closed);
    std::vector<keystep> keys = tap(SCREEN_SELECT, SDLK_RETURN) + tap(SCREEN_PLAY, 'q', 300);
    for (int i = 0; i < std::abs(c.downs); ++i)
        keys = keys + tap(SCREEN_MENU, c.downs < 0 ? SDLK_UP : SDLK_DOWN, 250);
    script(keys + tap(SCREEN_MENU, SDLK_RETURN, 250));
    EXPECT_EQ(mv::runcurrentlevel(&context), c.result);
    EXPECT_EQ(pending(), 0u);
    EXPECT_EQ(context.displaylevelselect, c.displaylevelselect);
    EXPECT_EQ(context.quittomainmenu, c.quittomainmenu);
    EXPECT_EQ(context.current, 0);
    if (!c.result)
        return;
    // A restart plays at once; otherwise the select screen comes first.
    std::size_t seen = screens().size();
    if (std::string(c.next) == "play")
        script(tap(SCREEN_PLAY, 'q', 300) + tap(SCREEN_MENU, SDLK_UP) + tap(SCREEN_MENU, SDLK_RETURN, 250));
    else
        script(tap(SCREEN_SELECT, SDLK_ESCAPE));
    EXPECT_EQ(mv::runcurrentlevel(&context), 0);
    EXPECT_EQ(kindsfrom(screens(), seen).substr(0, std::strlen(c.next)), c.next);
}

INSTANTIATE_TEST_SUITE_P(Entries, PlayLoopMenu, testing::ValuesIn(menucases),
                         [](const testing::TestParamInfo<menucase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(PlayLoop, AfterTheLastLevelTheEndingThenNextStartsAtTheFirstLevel)
{
    loadset(threelevels);
    context.current = 2;
    script(tap(SCREEN_SELECT, SDLK_RETURN) + hold(SCREEN_PLAY, SDLK_RIGHT) +
           release(SCREEN_SCORE, SDLK_RIGHT) + tap(SCREEN_SCORE, SDLK_RETURN, 100));
    EXPECT_EQ(mv::runcurrentlevel(&context), 1);
    EXPECT_EQ(context.showending, 1);
    EXPECT_EQ(context.current, 2);

    // The ending waits for a command: "n" is CMD_NEXT.
    std::size_t seen = screens().size();
    script(tap(-1, 'n', 300));
    EXPECT_EQ(mv::runcurrentlevel(&context), 1);
    EXPECT_EQ(context.showending, 0);
    EXPECT_EQ(context.current, 0);
    EXPECT_EQ(kindsfrom(screens(), seen), "play");

    script(tap(SCREEN_SELECT, SDLK_ESCAPE));
    EXPECT_EQ(mv::runcurrentlevel(&context), 0);
    EXPECT_EQ(context.current, 0);
}

// Every button of the handheld in the play table leaves the ending for the
// main menu, and so does a key that gives another play command. Escape is
// no play command and buttons 10 and 11 are in no entry of the play table:
// the ending waits on through them for the next command.
TEST_F(PlayLoop, AnyOtherCommandAtTheEndingGoesBackToTheMainMenu)
{
    loadset(threelevels);
    struct row {
        const char* name;
        int joystick;
        std::vector<keystep> keys;
        int result, current;
    } rows[] = {
        {"Return", mv::JOYSTICK_NONE, tap(-1, SDLK_RETURN, 300), 0, 2},
        {"button 8", mv::JOYSTICK_HANDHELD, tapbutton(-1, 8, 300), 0, 2},
        {"button 6", mv::JOYSTICK_HANDHELD, tapbutton(-1, 6, 300), 0, 2},
        {"button 9", mv::JOYSTICK_HANDHELD, tapbutton(-1, 9, 300), 0, 2},
        {"Escape, then n", mv::JOYSTICK_NONE, tap(-1, SDLK_ESCAPE, 300) + tap(-1, 'n', 300), 1, 0},
        {"buttons 10 and 11, then 8", mv::JOYSTICK_HANDHELD,
         tapbutton(-1, 10, 300) + tapbutton(-1, 11, 300) + tapbutton(-1, 8, 300), 0, 2},
    };
    for (const row& r : rows) {
        setjoystick(r.joystick);
        context.current = 2;
        context.showending = 1;
        mv::initgamestate(&context.levelset.levels[2], mv::Ruleset_MS);
        script(r.keys);
        EXPECT_EQ(mv::runcurrentlevel(&context), r.result) << r.name;
        EXPECT_EQ(pending(), 0u) << r.name;
        EXPECT_EQ(context.current, r.current) << r.name;
        EXPECT_EQ(context.showending, 0) << r.name;
    }
}

// Frames take 80 ms of a 55 ms tick: every late tick skips its frame,
// unless every frame is wanted.
TEST_F(PlayLoop, FramesAreSkippedWhenBehindUnlessNoFrameSkip)
{
    loadset(closed);
    for (int noframeskip : {0, 1}) {
        mv::noframeskip = noframeskip;
        context.displaylevelselect = 1;
        context.quittomainmenu = 0;
        setframecost(80);
        std::size_t seen = screens().size();
        int before = framesdrawn();
        script(tap(SCREEN_SELECT, SDLK_RETURN) + tap(SCREEN_PLAY, 'q', 3000) +
               tap(SCREEN_MENU, SDLK_UP) + tap(SCREEN_MENU, SDLK_RETURN, 250));
        EXPECT_EQ(mv::runcurrentlevel(&context), 0);
        int ticks = 0;
        for (std::size_t i = seen; i < screens().size(); ++i)
            if (screens()[i].kind == SCREEN_MENU)
                ticks = screens()[i].tick;
        ASSERT_GT(ticks, 20) << noframeskip;
        // Besides the select screen's frame and the one under the menu, one
        // frame per turn (ticks 0 to ticks - 1), or fewer.
        int turnframes = framesdrawn() - before - 2;
        if (noframeskip)
            EXPECT_EQ(turnframes, ticks);
        else
            EXPECT_LT(turnframes, ticks * 3 / 4);
        EXPECT_GT(turnframes, 0) << noframeskip;
    }
}

// On the level select screen keys stand in for the handheld's buttons, and
// the buttons themselves keep their meaning.
struct selectcase {
    const char* name;
    int joystick;
    int start;
    std::vector<keystep> keys;
    int result;
    int current;
    int mode;
};
void PrintTo(const selectcase& c, std::ostream* os) { *os << c.name; }

class PlayLoopSelect : public PlayLoopTest, public testing::WithParamInterface<selectcase> {};

const selectcase selectcases[] = {
    {"RightIsNext", mv::JOYSTICK_NONE, 0, tap(SCREEN_SELECT, SDLK_RIGHT), 1, 1, 0},
    {"LeftIsPrevious", mv::JOYSTICK_NONE, 2, tap(SCREEN_SELECT, SDLK_LEFT), 1, 1, 0},
    {"PageDownJumpsToTheLast", mv::JOYSTICK_NONE, 0, tap(SCREEN_SELECT, SDLK_PAGEDOWN), 1, 2, 0},
    {"PageUpJumpsToTheFirst", mv::JOYSTICK_NONE, 2, tap(SCREEN_SELECT, SDLK_PAGEUP), 1, 0, 0},
    {"EscapeIsTheMainMenu", mv::JOYSTICK_NONE, 1, tap(SCREEN_SELECT, SDLK_ESCAPE), 0, 1, 0},
    // Keys that stand for no button are not taken; the next one is.
    {"OtherKeysWait", mv::JOYSTICK_NONE, 1,
     tap(SCREEN_SELECT, 'x') + tap(SCREEN_SELECT, 'q', 50) + tap(SCREEN_SELECT, SDLK_UP, 50) +
         tap(SCREEN_SELECT, SDLK_ESCAPE, 50),
     0, 1, 0},
    // Nothing before the first level: the bell, and the screen waits on.
    {"LeftAtTheFirstLevelWaits", mv::JOYSTICK_NONE, 0,
     tap(SCREEN_SELECT, SDLK_LEFT) + tap(SCREEN_SELECT, SDLK_PAGEUP, 50) +
         tap(SCREEN_SELECT, SDLK_ESCAPE, 50),
     0, 0, 0},
    {"SpacePlays", mv::JOYSTICK_NONE, 2,
     tap(SCREEN_SELECT, SDLK_SPACE) + hold(SCREEN_PLAY, SDLK_RIGHT) + release(SCREEN_SCORE, SDLK_RIGHT) +
         tap(SCREEN_SCORE, SDLK_RETURN, 50),
     1, 2, 1},
    {"ButtonSixIsNext", mv::JOYSTICK_HANDHELD, 0, tapbutton(SCREEN_SELECT, 6), 1, 1, 0},
    {"ButtonElevenJumpsBack", mv::JOYSTICK_HANDHELD, 2, tapbutton(SCREEN_SELECT, 11), 1, 0, 0},
    {"ButtonNineIsTheMainMenu", mv::JOYSTICK_HANDHELD, 1, tapbutton(SCREEN_SELECT, 9), 0, 1, 0},
    // A button that means nothing here, then a face button plays.
    {"FaceButtonPlays", mv::JOYSTICK_HANDHELD, 2,
     tapbutton(SCREEN_SELECT, 1) + tapbutton(SCREEN_SELECT, 12, 50) +
         std::vector<keystep>{{SCREEN_PLAY, 0, 6, 1, 0, true}, {SCREEN_SCORE, 0, 6, 0, 0, true}} +
         tapbutton(SCREEN_SCORE, 8, 50),
     1, 2, 1},
};

TEST_P(PlayLoopSelect, KeysAndButtonsMoveBetweenLevelsPlayAndLeave)
{
    const selectcase& c = GetParam();
    loadset(threelevels);
    setjoystick(c.joystick);
    context.current = c.start;
    script(c.keys);
    EXPECT_EQ(mv::runcurrentlevel(&context), c.result);
    EXPECT_EQ(pending(), 0u);
    EXPECT_EQ(context.current, c.current);
    EXPECT_EQ(context.mode, c.mode);
}

INSTANTIATE_TEST_SUITE_P(Keys, PlayLoopSelect, testing::ValuesIn(selectcases),
                         [](const testing::TestParamInfo<selectcase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(PlayLoop, TheBellRingsWhenTheLevelCannotChange)
{
    loadset(threelevels);
    mv::silence = 0;
    script(tap(SCREEN_SELECT, SDLK_LEFT) + tap(SCREEN_SELECT, SDLK_ESCAPE, 50));
    testing::internal::CaptureStderr();
    EXPECT_EQ(mv::runcurrentlevel(&context), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "\a");
}

TEST_F(PlayLoop, ALevelThatCannotStartReturnsToTheSelectScreenAndOpensTheNext)
{
    loadset("ruleset ms\nlevel 1\ndetail 2\nmap\n#@E\nend\nlevel 2\nmap\n#@E\nend\n");
    ASSERT_EQ(context.levelset.count, 2);
    script(tap(SCREEN_SELECT, SDLK_RETURN));
    testing::internal::CaptureStderr();
    EXPECT_EQ(mv::runcurrentlevel(&context), 1);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("invalid data"), std::string::npos) << err;
    EXPECT_TRUE(context.levelset.levels[1].levelflags & mv::LF_PASSWORDSEEN);
    EXPECT_EQ(context.displaylevelselect, 1);

    // The next level counts as reached in the saved file too.
    EXPECT_TRUE(savedlevelflags(1) & mv::LF_PASSWORDSEEN);

    // The select screen again, for the same level.
    script(tap(SCREEN_SELECT, SDLK_ESCAPE));
    testing::internal::CaptureStderr();
    EXPECT_EQ(mv::runcurrentlevel(&context), 0);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(screenlist(), "blank select");
    EXPECT_EQ(context.current, 0);
}

// A map layer that ends early leaves cells holding nothing; the level is
// still played with what was decoded, and those cells show as floor.
TEST_F(PlayLoop, ALevelWithMissingMapBytesIsPlayedToItsEnd)
{
    loadset(threelevels);
    // Row 0: a wall, Lumo, the exit, then 97 walls; cells 100-1023 are
    // missing from the upper layer. The lower layer is all floor.
    const std::vector<uint8_t> record = {
        1, 0, 0, 0, 0, 0, 1, 0, 6, 0,                      // number, time, chips, detail, L1
        0x01, 0x6C, 0x15, 0xFF, 97, 0x01,                  // upper layer
        15, 0,                                             // L2
        0xFF, 0xFF, 0, 0xFF, 0xFF, 0, 0xFF, 0xFF, 0, 0xFF, 0xFF, 0, 0xFF, 4, 0, // lower layer
        0, 0};                                             // no optional fields
    mv::levelsetup& level = context.levelset.levels[0];
    std::free(level.leveldata);
    level.leveldata = static_cast<uint8_t*>(std::malloc(record.size()));
    std::memcpy(level.leveldata, record.data(), record.size());
    level.levelsize = int(record.size());

    script(tap(SCREEN_SELECT, SDLK_RETURN) + hold(SCREEN_PLAY, SDLK_RIGHT) +
           release(SCREEN_SCORE, SDLK_RIGHT) + tap(SCREEN_SCORE, SDLK_RETURN, 100));
    testing::internal::CaptureStderr();
    EXPECT_EQ(mv::runcurrentlevel(&context), 1);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("level 1: 924 missing bytes in upper map layer"), std::string::npos) << err;
    EXPECT_EQ(screenlist(), "blank select play score");
    EXPECT_GT(context.outcome, 0);
}

// Sound on (MikMod's no-sound output): WAV files cut short or claiming far
// more data than they hold are refused at the splash and again when the
// level start loads the ruleset's sounds, the level plays to its end, and
// the sounds are freed at the end without a crash.
TEST_F(PlayLoop, DamagedSoundsAreSilentFromTheSplashToTheEnd)
{
    loadset(threelevels);
    std::string wav = soundfixture::wav8(8000);
    std::string huge = soundfixture::wav8(100);
    for (int i = 0; i < 4; ++i)
        huge[40 + size_t(i)] = char((0x7FFFFFF0u >> (8 * i)) & 0xFF);
    dir.write("res/half.wav", wav.substr(0, wav.size() / 2));
    dir.write("res/most.wav", wav.substr(0, wav.size() - 3));
    dir.write("res/head.wav", wav.substr(0, 44));
    dir.write("res/huge.wav", huge);
    dir.write("res/good.wav", wav);
    dir.write("res/rc", std::string("tileimages=tiles.bmp\nlevelcompletesound=half.wav\n"
                                    "ticksound=most.wav\nslidingsound=head.wav\n"
                                    "[ms]\nlevelcompletesound=huge.wav\nbombsound=good.wav\n"));
    setenv("MORVANE_AUDIO", "none", 1);
    // The test's own hook watches the screen; MikMod mixes after it.
    static void (*watch)() = nullptr;
    watch = mv::plat().sound.soundupdate;
    mv::_sdlsfxshutdown();
    ASSERT_EQ(mv::_sdlsfxinitialize(0), 1);
    mv::plat().sound.soundupdate = [] {
        watch();
        mv::_updatesound();
    };
    testing::internal::CaptureStderr();
    ASSERT_EQ(mv::initresources(), 1);
    ASSERT_EQ(mv::loadgameresources(0), 1);
    script(tap(SCREEN_SELECT, SDLK_RETURN) + hold(SCREEN_PLAY, SDLK_RIGHT) +
           release(SCREEN_SCORE, SDLK_RIGHT) + tap(SCREEN_SCORE, SDLK_RETURN, 100));
    EXPECT_EQ(mv::runcurrentlevel(&context), 1);
    mv::freeallresources();
    mv::_sdlsfxshutdown();
    mv::plat().sound.soundupdate = watch;
    unsetenv("MORVANE_AUDIO");
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(screenlist(), "blank select play score");
    EXPECT_GT(context.outcome, 0);
    for (const char* line : {"/res/half.wav: its sound data is cut short\n",
                             "/res/most.wav: its sound data is cut short\n",
                             "/res/head.wav: its sound data is cut short\n",
                             "/res/huge.wav: its sound data is cut short\n"})
        EXPECT_NE(err.find(line), std::string::npos) << line << err;
    EXPECT_EQ(err.find("good.wav"), std::string::npos) << err;
}

// On the level select screen the confirming button and the four face
// buttons start play; the other buttons that neither change the level nor
// leave for the menu do nothing there.
TEST_F(PlayLoop, TheLevelSelectButtonsThatStartPlay)
{
    loadset(threelevels);
    setjoystick(mv::JOYSTICK_HANDHELD);
    const std::vector<keystep> win = hold(SCREEN_PLAY, 6) + release(SCREEN_SCORE, 6) +
                                     tapbutton(SCREEN_SCORE, 8, 100);
    for (int button = 0; button < 19; ++button) {
        if (button == 2 || button == 6 || button == 9 || button == 10 || button == 11)
            continue; // the level changes or the main menu
        bool plays = button == 8 || (button >= 12 && button <= 15);
        context.current = 0;
        context.displaylevelselect = 1;
        std::size_t seen = screens().size();
        std::vector<keystep> keys = tapbutton(SCREEN_SELECT, button);
        for (keystep& k : keys)
            k.button = true;
        if (plays) {
            for (keystep k : win) {
                k.button = true;
                keys.push_back(k);
            }
        } else {
            keys = keys + tapbutton(SCREEN_SELECT, 9, 200);
        }
        script(keys);
        EXPECT_EQ(mv::runcurrentlevel(&context), plays ? 1 : 0) << button;
        EXPECT_EQ(pending(), 0u) << button;
        std::string shown = kindsfrom(screens(), seen);
        EXPECT_EQ(shown.find("play score") != std::string::npos, plays) << button << ": " << shown;
        EXPECT_EQ(shown.find("play") != std::string::npos, plays) << button << ": " << shown;
    }
}

TEST_F(PlayLoop, TheSpeedFactorLengthensEveryTick)
{
    loadset(closed);
    struct row {
        int ruleset, factor, ms;
    } rows[] = {{mv::Ruleset_MS, 1, 55}, {mv::Ruleset_MS, 2, 110}, {mv::Ruleset_Lynx, 2, 100},
                {mv::Ruleset_Lynx, 1, 50}};
    for (const row& r : rows) {
        ASSERT_EQ(mv::setmudsuckingfactor(r.factor), 1);
        mv::setrulesetbehavior(mv::Ruleset_None);
        mv::initgamestate(&context.levelset.levels[0], r.ruleset);
        mv::settimer(-1);
        mv::settimer(1);
        // Waits are whole 10 ms sleeps; over 20 ticks the schedule shows.
        unsigned start = now();
        for (int i = 0; i < 20; ++i)
            mv::waitfortick();
        int elapsed = int(now() - start);
        EXPECT_GE(elapsed, 20 * r.ms) << r.ruleset << " x" << r.factor;
        EXPECT_LT(elapsed, 20 * r.ms + 10) << r.ruleset << " x" << r.factor;
        mv::endgamestate();
    }
    mv::setmudsuckingfactor(1);
}

TEST(PlayLoopLevels, MovingBetweenLevelsIsClampedToTheSet)
{
    std::vector<mv::levelsetup> levels(12);
    for (int i = 0; i < 12; ++i) {
        levels[i].number = i + 1;
        levels[i].besttime = i == 3 ? 600 : INT_MAX;
    }
    mv::playcontext context;
    context.levelset.count = 12;
    context.levelset.levels = levels.data();
    struct row {
        int from, offset, changed, to;
    } rows[] = {{5, -10, 1, 0}, {5, 10, 1, 11}, {0, -1, 0, 0}, {11, 1, 0, 11},
                {4, 0, 0, 4},   {3, 1, 1, 4},   {11, -10, 1, 1}};
    for (const row& r : rows) {
        context.current = r.from;
        EXPECT_EQ(mv::changecurrentgame(&context, r.offset), r.changed) << r.from << r.offset;
        EXPECT_EQ(context.current, r.to) << r.from << r.offset;
    }
    EXPECT_TRUE(mv::issolved(&context, 3));
    EXPECT_FALSE(mv::issolved(&context, 4));
    // The set ends at its last level, or earlier at the level it names.
    EXPECT_TRUE(mv::islastinseries(&context, 11));
    EXPECT_FALSE(mv::islastinseries(&context, 6));
    levels[2].number = 0; // no last level given: a level numbered 0 is none
    EXPECT_FALSE(mv::islastinseries(&context, 2));
    context.levelset.lastlevel = 7;
    EXPECT_TRUE(mv::islastinseries(&context, 6));
    context.levelset.levels = nullptr;
}

TEST_F(PlayLoop, PauseAndHelpStopTheClock)
{
    loadset(closed);
    script(tap(SCREEN_SELECT, SDLK_RETURN) + tap(SCREEN_PLAY, SDLK_BACKSPACE, 300) +
           tap(SCREEN_PLAY, SDLK_BACKSPACE, 3000) + tap(SCREEN_PLAY, SDLK_F1, 300) +
           tap(SCREEN_HELP, 'x', 3000) + tap(SCREEN_PLAY, 'q', 300) + tap(SCREEN_MENU, SDLK_UP) +
           tap(SCREEN_MENU, SDLK_RETURN, 250));
    EXPECT_EQ(mv::runcurrentlevel(&context), 0);
    EXPECT_EQ(screenlist(), "blank select play help play menu");
    const std::vector<screenchange>& s = screens();
    EXPECT_EQ(s[4].tick, s[3].tick);
    EXPECT_GE(s[4].at - s[3].at, 3000u);
    // About 900 ms of play in 6.9 s: the pause did not count either.
    EXPECT_LT(s[5].tick, 30);
    EXPECT_GT(s[5].tick, 10);
}

// A pause shows "PAUSED" on a black band over the map under either
// ruleset: black pixels across the middle of the map window, with the
// letters' pixels among them.
TEST_F(PlayLoop, APauseSaysSoUnderBothRulesets)
{
    for (const char* ruleset : {"ms", "lynx"}) {
        loadset(std::string("ruleset ") + ruleset + "\nlevel 1\ntime 100\nmap\n#####\n#@  #\n#####\nend\n");
        int best = 0, letters = 0;
        virtualclock::onsleep = [&] {
            int cy = 11 + 9 * mv::sdlg.tileheight / 2, cx = 4 + 9 * mv::sdlg.tilewidth / 2;
            SDL_Surface* s = mv::sdlg.screen;
            Uint32 black = SDL_MapRGB(s->format, 0, 0, 0);
            int dark = 0, lit = 0;
            for (int x = cx - 20; x < cx + 20; ++x) {
                (testart::pixel(s, x, cy - 1) == black ? dark : lit)++;
                lit += testart::pixel(s, x, cy + 1) != black;
            }
            if (dark > best) {
                best = dark;
                letters = lit;
            }
        };
        script(tap(SCREEN_SELECT, SDLK_RETURN) + tap(SCREEN_PLAY, SDLK_BACKSPACE, 300) +
               tap(-1, SDLK_BACKSPACE, 300) + tap(SCREEN_PLAY, 'q', 300) + tap(SCREEN_MENU, SDLK_UP) +
               tap(SCREEN_MENU, SDLK_RETURN, 250));
        testing::internal::CaptureStderr();
        EXPECT_EQ(mv::runcurrentlevel(&context), 0) << ruleset;
        testing::internal::GetCapturedStderr();
        virtualclock::onsleep = nullptr;
        EXPECT_GT(best, 10) << ruleset << ": no black band";
        EXPECT_GT(letters, 2) << ruleset << ": no letters on it";
    }
}

TEST_F(PlayLoop, LeavingTheGameEndsTheProcessWithStatusZero)
{
    loadset(closed);
    struct row {
        const char* name;
        std::vector<keystep> keys;
    } rows[] = {
        {"in play", tap(SCREEN_SELECT, SDLK_RETURN) + hold(SCREEN_PLAY, SDLK_LSHIFT, 300) +
                        tap(SCREEN_PLAY, 'q', 50)},
        {"in a pause", tap(SCREEN_SELECT, SDLK_RETURN) + tap(SCREEN_PLAY, SDLK_BACKSPACE, 300) +
                           hold(SCREEN_PLAY, SDLK_LSHIFT, 300) + tap(SCREEN_PLAY, 'q', 50)},
    };
    for (const row& r : rows) {
        EXPECT_EXIT(
            {
                script(r.keys);
                mv::runcurrentlevel(&context);
                std::exit(3);
            },
            testing::ExitedWithCode(0), "")
            << r.name;
    }
}

// The window's close button on every screen of level play.
TEST_F(PlayLoop, TheCloseButtonEndsTheProcessFromEveryScreen)
{
    loadset(threelevels);
    std::vector<keystep> start = tap(SCREEN_SELECT, SDLK_RETURN);
    struct row {
        const char* name;
        int level;
        bool ending;
        std::vector<keystep> keys;
    } rows[] = {
        {"level select", 0, false, closewindow(SCREEN_SELECT, 100)},
        {"play", 0, false, start + closewindow(SCREEN_PLAY, 20)},
        {"pause", 0, false, start + tap(SCREEN_PLAY, SDLK_BACKSPACE, 20) + closewindow(-1, 300)},
        {"help", 0, false, start + tap(SCREEN_PLAY, SDLK_F1, 20) + closewindow(SCREEN_HELP, 300)},
        {"in-game menu", 0, false, start + tap(SCREEN_PLAY, 'q', 20) + closewindow(SCREEN_MENU, 300)},
        {"oops", 1, false, start + hold(SCREEN_PLAY, SDLK_RIGHT) + closewindow(SCREEN_OOPS, 50)},
        {"score", 0, false, start + hold(SCREEN_PLAY, SDLK_RIGHT) + closewindow(SCREEN_SCORE, 100)},
        {"ending", 2, true, closewindow(-1, 300)},
    };
    for (const row& r : rows) {
        context.current = r.level;
        context.showending = r.ending;
        if (r.ending)
            mv::initgamestate(&context.levelset.levels[2], mv::Ruleset_MS);
        // As the main menu calls it: again and again until it returns 0.
        EXPECT_EXIT(
            {
                script(r.keys);
                while (mv::runcurrentlevel(&context))
                    ;
                std::exit(3);
            },
            testing::ExitedWithCode(0), "")
            << r.name;
    }
}

// Every key at every moment of play and of the in-game menu: play goes on.
TEST_F(PlayLoop, NoKeyBreaksPlayOrTheMenu)
{
    loadset(closed);
    std::vector<keystep> keys = tap(SCREEN_SELECT, SDLK_RETURN);
    // Not the keys that leave play for another screen (pause, help, menu),
    // nor Ctrl-C's character code, which leaves the game.
    for (int symbol = 4; symbol < 323; ++symbol)
        if (symbol != SDLK_BACKSPACE && symbol != '?' && symbol != 'q' && symbol != SDLK_F1)
            keys = keys + tap(SCREEN_PLAY, symbol);
    keys = keys + tap(SCREEN_PLAY, 'q', 100);
    for (int symbol = 4; symbol < 323; ++symbol)
        if (symbol != SDLK_ESCAPE && symbol != SDLK_RETURN && symbol != SDLK_KP_ENTER &&
            symbol != SDLK_UP && symbol != SDLK_DOWN)
            keys = keys + tap(SCREEN_MENU, symbol);
    script(keys + tap(SCREEN_MENU, SDLK_UP) + tap(SCREEN_MENU, SDLK_RETURN, 250));
    testing::internal::CaptureStderr();
    EXPECT_EQ(mv::runcurrentlevel(&context), 0);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(pending(), 0u);
    EXPECT_EQ(screenlist(), "blank select play menu");
}

// A save that cannot be written is reported, the file on disk stays as it
// was, and play goes on.
TEST_F(PlayLoop, AFailedSaveKeepsTheOldFile)
{
    loadset(threelevels);
    std::vector<keystep> win = tap(SCREEN_SELECT, SDLK_RETURN) + hold(SCREEN_PLAY, SDLK_RIGHT) +
                               release(SCREEN_SCORE, SDLK_RIGHT) + tap(SCREEN_SCORE, SDLK_RETURN, 100);
    script(win);
    ASSERT_EQ(mv::runcurrentlevel(&context), 1);
    std::string saved = solutionfile(dir);
    ASSERT_NE(saved, "");
    std::string before = slurp(saved);
    ASSERT_GT(before.size(), 16u);

    // No file may grow past 16 bytes: the new file cannot be written.
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit small = old;
    small.rlim_cur = 16;
    auto oldhandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    context.current = 2;
    script(win);
    int r = mv::runcurrentlevel(&context);
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldhandler);

    EXPECT_EQ(r, 1);
    EXPECT_EQ(context.showending, 1);
    EXPECT_NE(context.levelset.levels[2].besttime, INT_MAX);
    EXPECT_EQ(slurp(saved), before);
    EXPECT_EQ(context.saveerror, EFBIG);
    for (const auto& entry : std::filesystem::directory_iterator(dir.path / "save"))
        EXPECT_EQ(entry.path().string(), saved) << "a temporary file was left behind";
}

// The score screen's notice line: empty after a save, written after a save
// that failed; and the level that could not be stored is not solved when
// the set is read again.
TEST_F(PlayLoop, AFailedSaveIsNoticedOnTheScoreScreen)
{
    loadset(threelevels);
    // Glyph pixels in the notice's row while the score screen shows.
    int noticepixels = -1;
    virtualclock::onsleep = [&] {
        if (classifyscreen() != SCREEN_SCORE)
            return;
        SDL_Surface* s = mv::sdlg.screen;
        Uint32 background = testart::pixel(s, 2, 209);
        int n = 0;
        for (int y = 206; y < 216; ++y)
            for (int x = 0; x < 320; ++x)
                n += testart::pixel(s, x, y) != background;
        noticepixels = std::max(noticepixels, n);
    };
    std::vector<keystep> win = tap(SCREEN_SELECT, SDLK_RETURN) + hold(SCREEN_PLAY, SDLK_RIGHT) +
                               release(SCREEN_SCORE, SDLK_RIGHT) + tap(SCREEN_SCORE, SDLK_RETURN, 100);
    script(win);
    ASSERT_EQ(mv::runcurrentlevel(&context), 1);
    EXPECT_EQ(context.saveerror, 0);
    EXPECT_EQ(noticepixels, 0) << "a save that worked has no notice";

    // The save folder is a file now: nothing can be written there.
    std::filesystem::remove_all(dir.path / "save");
    dir.write("save", std::string("in the way"));
    noticepixels = -1;
    context.current = 2;
    script(win);
    testing::internal::CaptureStderr();
    EXPECT_EQ(mv::runcurrentlevel(&context), 1);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err, "") << "the failure is reported on standard error too";
    EXPECT_NE(context.saveerror, 0);
    EXPECT_GT(noticepixels, 20) << "the notice is drawn";
    virtualclock::onsleep = nullptr;

    std::filesystem::remove(dir.path / "save");
    std::filesystem::create_directory(dir.path / "save");
    loadset(threelevels);
    EXPECT_FALSE(mv::issolved(&context, 2));
}

// The score screen's notice names the cause of a failed save also when no
// error number gives one: a solution file that could not be read when the
// set was loaded, or something other than a file in its place.
TEST_F(PlayLoop, TheNoticeOfAFailedSaveNamesItsCause)
{
    std::vector<keystep> win = tap(SCREEN_SELECT, SDLK_RETURN) + hold(SCREEN_PLAY, SDLK_RIGHT) +
                               release(SCREEN_SCORE, SDLK_RIGHT) + tap(SCREEN_SCORE, SDLK_RETURN, 100);
    loadset(threelevels);
    script(win);
    ASSERT_EQ(mv::runcurrentlevel(&context), 1);
    const std::string saved = solutionfile(dir);
    ASSERT_NE(saved, "");
    const struct {
        const char* label;
        void (*spoil)(const std::string& file);
        std::string notice;
    } cases[] = {
        {"a damaged file", [](const std::string& file) { std::ofstream(file) << "not solutions"; },
         "NOT SAVED: its file is unreadable"},
        {"a named pipe",
         [](const std::string& file) {
             std::filesystem::remove(file);
             ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
         },
         "NOT SAVED: not a regular file"},
        {"a folder",
         [](const std::string& file) {
             std::filesystem::remove(file);
             std::filesystem::create_directory(file);
         },
         "NOT SAVED: not a regular file"},
    };
    for (const auto& c : cases) {
        std::filesystem::remove_all(saved);
        c.spoil(saved);
        loadset(threelevels);
        context.current = 2;
        context.showending = 0;
        script(win);
        testing::internal::CaptureStderr();
        EXPECT_EQ(mv::runcurrentlevel(&context), 1) << c.label;
        testing::internal::GetCapturedStderr();
        EXPECT_NE(context.saveerror, 0) << c.label;
        EXPECT_EQ(mv::savenotice(context.saveerror), c.notice) << c.label;
    }
    std::filesystem::remove_all(saved);
}

TEST_F(PlayLoop, ARulesetWithoutTileImagesEndsTheProcess)
{
    loadset(closed);
    dir.write("res/rc", std::string("tileimages=missing.bmp\n"));
    ASSERT_EQ(mv::initresources(), 1);
    EXPECT_EXIT(mv::initgamestate(&context.levelset.levels[0], mv::Ruleset_MS),
                testing::ExitedWithCode(1), "unable to proceed due to previous errors");
}
