/*
 * Starts the game's platform in-process over a temporary game folder and plays scripted input into
 * it while recording which screens appear. SetUp builds the folder, starts the layers and swaps in
 * two hooks: feed at the sound update and countedframe at the frame drawing. From then on the play
 * loop drives the script itself, as feed classifies the screen, logs a change and pushes the next
 * due step. The script, the log and the counters are file-level variables, because the hooks are
 * plain functions, so SetUp must reset them for each test.
 */
#include "playfixture.h"

#include "fileio.h"
#include "gamefolder.h"
#include "inputfixture.h"
#include "levelset_text.h"
#include "platform.h"
#include "play.h"
#include "res.h"
#include "sdlgen.h"
#include "sdlin.h"
#include "sdloshw.h"
#include "sdlout.h"
#include "sdlplay.h"
#include "sdlres.h"
#include "sdlsfx.h"
#include "sdltext.h"
#include "sdltile.h"
#include "sdltimer.h"
#include "seams.h"
#include "settings.h"
#include "solution.h"
#include "testart.h"

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace {

using testart::rgb;

// The backgrounds, each one colour, so a screen is told by a few pixels.
constexpr rgb playcolour{0, 0, 128};
constexpr rgb infocolour{0, 160, 0};
constexpr rgb oopscolour{200, 0, 0};
constexpr rgb hintcolour{200, 200, 0};
constexpr rgb menucolour{64, 64, 64};

unsigned framecost = 0;
int frames = 0;
std::vector<keystep> steps;
std::size_t nextstep = 0;
// UINT_MAX means the current step's wait has not started; any other value is the virtual time at
// which it did.
unsigned matchedsince = UINT_MAX;
std::vector<screenchange> changes;
PlayLoopTest* running = nullptr;

// Runs at every sound update, that is before every sleep and at every poll:
// notes what the screen shows and pushes the next key when it is due.
void feed()
{
    if (!running)
        return;
    int kind = running->classifyscreen();
    // Logged before the script is looked at, so changes are still noted once the steps have run
    // out. Going from play straight to play adds no entry.
    if (changes.empty() || changes.back().kind != kind)
        changes.push_back({virtualclock::now, kind, mv::gettickcount()});
    if (nextstep >= steps.size())
        return;
    const keystep& s = steps[nextstep];
    // A screen that goes away too early cancels the wait, so the delay has to pass in one unbroken
    // stretch.
    if (s.when >= 0 && s.when != kind) {
        matchedsince = UINT_MAX;
        return;
    }
    if (matchedsince == UINT_MAX)
        matchedsince = virtualclock::now;
    // A key comes while the loop waits, never in the same instant as the
    // screen: a wait first drops what was pressed before it began.
    if (virtualclock::now - matchedsince < unsigned(std::max(s.after, 10)))
        return;
    if (s.close) {
        SDL_Event e{};
        e.type = SDL_QUIT;
        SDL_PushEvent(&e);
    } else if (s.button)
        pushbutton(s.symbol, s.down);
    else
        pushkey(s.symbol, s.down, s.unicode);
    ++nextstep;
    // The next step's delay starts at the following call, not at the time its screen first
    // appeared. With after = 500 on a screen already showing, the step is pushed 500 ms or more
    // after this one.
    matchedsince = UINT_MAX;
}

int countedframe(const mv::gamestate* state, int timeleft, int besttime, int showhint)
{
    ++frames;
    // The cost is charged before drawing, so the loop finds itself late by that much when the call
    // returns.
    virtualclock::now += framecost;
    return mv::displaygame(state, timeleft, besttime, showhint);
}

rgb pixelat(int x, int y)
{
    SDL_Surface* s = mv::sdlg.screen;
    Uint8 r, g, b;
    SDL_GetRGB(testart::pixel(s, x, y), s->format, &r, &g, &b);
    return {r, g, b};
}

char* pathbuffer(const std::string& path)
{
    char* buf = mv::getpathbuffer();
    // Cuts a path longer than 4096 characters. The caller owns the buffer; TearDown releases the
    // two made in SetUp with std::free.
    std::snprintf(buf, 4097, "%s", path.c_str());
    return buf;
}

char* savedresdir = nullptr;
char* savedsavedir = nullptr;

} // namespace

const char* screenname(int kind)
{
    static const char* const names[] = {"blank", "play",  "select", "menu",  "oops",
                                        "score", "help", "replay", "notice"};
    // The names follow the order of screenkind, so a new kind needs its name at the same position
    // and a higher bound here.
    return kind >= 0 && kind < 9 ? names[kind] : "?";
}

std::vector<keystep> tap(int when, int symbol, int after, int unicode)
{
    // The release accepts whatever screen is showing, since the press itself may have changed it.
    // With after = 0 the press still waits the 10 ms minimum, and the release follows at least 20
    // ms later.
    return {{when, after, symbol, 1, unicode}, {-1, 20, symbol, 0, 0}};
}

std::vector<keystep> tapbutton(int when, int button, int after)
{
    return {{when, after, button, 1, 0, true}, {-1, 20, button, 0, 0, true}};
}

std::vector<keystep> closewindow(int when, int after)
{
    keystep s{when, after, 0, 1};
    s.close = true;
    return {s};
}

// Samples six fixed points and returns at the first rule that fits, so the order of the tests
// matters: a later rule relies on the earlier ones having failed. Moving a point or changing a
// background colour means checking the whole chain again.
int PlayLoopTest::classifyscreen() const
{
    if (!mv::sdlg.screen)
        return SCREEN_BLANK;
    rgb corner = pixelat(8, 8), centre = pixelat(160, 160), panel = pixelat(312, 234),
        left = pixelat(60, 180), mark = pixelat(228, 218), notice = pixelat(310, 100);
    constexpr rgb black{0, 0, 0};
    if (corner == black && centre == black && panel == black && left == black)
        return SCREEN_BLANK;
    // A notice is laid over the game view, the panel too (the panel's
    // picture, half see-through, over the blue of the play background).
    if (notice.g > notice.b && notice.g > 40 && notice.r < 60)
        return SCREEN_NOTICE;
    // hintcolour (200, 200, 0) passes, while oopscolour (200, 0, 0) fails on green and is left for
    // the centre test.
    if (corner.r > 100 && corner.g > 100)
        return SCREEN_HELP;
    if (centre.r > 100 && centre.g < 60 && centre.b < 60)
        return SCREEN_OOPS;
    if (panel.g > panel.b)
        return SCREEN_SELECT;
    if (left.g > left.b)
        return SCREEN_MENU;
    // The limit lies between the blue of menucolour, 64, and that of playcolour, 128.
    if (panel.b < 90)
        return SCREEN_SCORE;
    if (mark.r > 100 && mark.g < 60 && mark.b < 60)
        return SCREEN_REPLAY;
    // Play is the fallback, so a picture that no rule recognises is reported as play too.
    return SCREEN_PLAY;
}

void PlayLoopTest::SetUp()
{
    framecost = 0;
    frames = 0;
    fakedevices::kind = mv::JOYSTICK_NONE;
    fakedevices::buttons.fill(0);
    fakedevices::keys.clear();
    steps.clear();
    nextstep = 0;
    matchedsince = UINT_MAX;
    changes.clear();

    oldcwd = std::filesystem::current_path().string();
    gamefolderparts parts;
    parts.images = {{{320, 240, menucolour},
                     {320, 240, playcolour},
                     {320, 240, infocolour},
                     {320, 240, hintcolour},
                     {160, 100, oopscolour},
                     {240, 40, {0, 0, 0}}}};
    parts.sprites = [](SDL_Surface* s) {
        // 24 stripes of 10 pixels fill the 240 by 40 sprite picture, each with its own colour
        // number from 100 to 123.
        for (int i = 0; i < 24; ++i)
            testart::fill(s, i * 10, 0, 10, 40, testart::uniquecolour(100 + i));
    };
    parts.tilesfile = "tiles.bmp";
    parts.rc = "tileimages=tiles.bmp\n";
    parts.levels = nullptr;
    laygamefolder(dir, parts);
    // A fatal assertion inside a helper leaves just that helper, so SetUp has to check and stop by
    // itself.
    if (HasFatalFailure())
        return;
    std::filesystem::create_directories(dir.path / "save");
    ASSERT_EQ(chdir(dir.path.c_str()), 0);

    savedresdir = mv::resdir;
    savedsavedir = mv::savedir;
    mv::resdir = pathbuffer(dir.file("res"));
    mv::savedir = pathbuffer(dir.file("save"));

    // SDL picks its video driver during SDL_Init, so this must be set before that call.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    unsetenv("MORVANE_SCALE");
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    static constexpr mv::inputdevices devices = {fakedevices::joystick, fakedevices::button,
                                                 fakedevices::keydown};
    mv::seams().devices = devices;
    mv::installplatform(mv::gameplatform());
    mv::sdlg.eventupdatefunc = mv::_eventupdate;
    ASSERT_EQ(mv::_sdltimerinitialize(0), 1);
    ASSERT_EQ(mv::_sdltextinitialize(), 1);
    ASSERT_EQ(mv::_sdltileinitialize(), 1);
    ASSERT_EQ(mv::_sdlinputinitialize(), 1);
    ASSERT_EQ(mv::_sdloutputinitialize(0), 1);
    ASSERT_EQ(mv::_sdlsfxinitialize(1), 1);
    ASSERT_EQ(mv::_sdlresinitialize(), 1);
    ASSERT_EQ(mv::initresources(), 1);
    ASSERT_EQ(mv::_sdlplayinitialize(), 1);
    mv::plat().display.displaygame = countedframe;
    mv::plat().sound.soundupdate = feed;
    // Set last: until now feed returns at once, so sound updates during start-up log no screens
    // and use up no steps.
    running = this;

    mv::noframeskip = 0;
    mv::silence = 1;
    mv::setkeyboardinputmode(0);
}

void PlayLoopTest::TearDown()
{
    // Cleared first, so that a sound update during shutdown does not read a screen that is being
    // taken down.
    running = nullptr;
    mv::shutdowngamestate();
    mv::freeseriesdata(&context.levelset);
    mv::freeallresources();
    mv::freedisplay();
    mv::installplatform({});
    mv::seams().devices = {};
    mv::sdlg = mv::sdlgstate{};
    SDL_Quit();
    // These are the buffers SetUp made; the pointers held before the test are put back afterwards.
    std::free(mv::resdir);
    std::free(mv::savedir);
    mv::resdir = savedresdir;
    mv::savedir = savedsavedir;
    mv::noframeskip = 0;
    EXPECT_EQ(chdir(oldcwd.c_str()), 0);
}

namespace {
void readset(mv::gameseries& set, const std::string& path)
{
    std::memset(&set, 0, sizeof set);
    set.datafilename = strdup(path.c_str());
    std::snprintf(set.listedname, sizeof set.listedname, "loop.dat");
    std::snprintf(set.name, sizeof set.name, "loop.dat");
    ASSERT_TRUE(mv::fileopen(&set.datafile, set.datafilename, "rb", "unknown error"));
    ASSERT_TRUE(mv::readseriesheader(&set));
    ASSERT_TRUE(mv::readseriesfile(&set));
    // The result is not asserted, so a test can load a set whose solution file is damaged and go
    // on to play it.
    mv::readsolutions(&set);
}
} // namespace

void PlayLoopTest::loadset(const std::string& source)
{
    std::string error;
    ASSERT_TRUE(mv::writelevelset(source, dir.file("loop.dat"), error)) << error;
    // A test may load another set: the one before is let go.
    mv::freeseriesdata(&context.levelset);
    readset(context.levelset, dir.file("loop.dat"));
}

int PlayLoopTest::savedlevelflags(int index)
{
    // Reads the set and its solutions into a separate series, so the flags come from disk and not
    // from what context holds in memory.
    mv::gameseries set;
    readset(set, dir.file("loop.dat"));
    int flags = index < set.count ? set.levels[index].levelflags : -1;
    mv::freeseriesdata(&set);
    return flags;
}

void PlayLoopTest::script(const std::vector<keystep>& more)
{
    // Appends without rewinding nextstep. A release left over from an earlier run is therefore
    // pushed before the new steps.
    steps.insert(steps.end(), more.begin(), more.end());
}

std::size_t PlayLoopTest::pending() const
{
    // A closewindow step has down = 1 and counts as a press here.
    return std::size_t(std::count_if(steps.begin() + long(nextstep), steps.end(),
                                     [](const keystep& s) { return s.down; }));
}
const std::vector<screenchange>& PlayLoopTest::screens() const { return changes; }

std::string PlayLoopTest::screenlist() const
{
    std::string out;
    for (const screenchange& c : changes)
        out += std::string(out.empty() ? "" : " ") + screenname(c.kind);
    return out;
}

unsigned PlayLoopTest::now() { return virtualclock::now; }
void PlayLoopTest::setjoystick(int kind) { fakedevices::kind = kind; }
void PlayLoopTest::setframecost(unsigned ms) { framecost = ms; }
int PlayLoopTest::framesdrawn() { return frames; }
