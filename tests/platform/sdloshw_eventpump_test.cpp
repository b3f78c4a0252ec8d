// The event pump: which callbacks each SDL event reaches, the typed
// character triple, the hidden cursor, waiting, and the quit event.
#include "inputfixture.h"

#include <string>

namespace {

using namespace mv;

// Replaces the pump's key, button and window position callbacks with recorders, so a test can push
// events, call _eventupdate and compare what was called and in which order. The callbacks are
// installed without an object, so they and the records they write to are static.
struct EventPumpTest : InputTest {
    static inline std::string calls;
    static void key(int symbol, int down) { calls += "k" + std::to_string(symbol) + (down ? "+ " : "- "); }
    static void button(int b, int down) { calls += "b" + std::to_string(b) + (down ? "+ " : "- "); }
    static inline int positionasks = 0;
    static int windowmappos(int x, int y)
    {
        EXPECT_EQ(x, -1);
        EXPECT_EQ(y, -1);
        ++positionasks;
        return -1;
    }
    void SetUp() override
    {
        // The base set-up goes first, so that the recorders below stay in place whatever it
        // installs. Static records outlive a test and have to be emptied here.
        InputTest::SetUp();
        calls.clear();
        positionasks = 0;
        sdlg.keyeventcallbackfunc = key;
        sdlg.joybuttoneventcallbackfunc = button;
        sdlg.windowmapposfunc = windowmappos;
    }
};

TEST_F(EventPumpTest, EachEventReachesItsCallback)
{
    struct row {
        std::function<void()> events;
        const char* calls;
        int asks; // of the window position, each hiding the cursor
    };
    // A typed character that differs from the symbol adds a press and a release of its own code:
    // 'a' typed as 'A' gives 97 down, then 65 down and up. The position is asked once for each
    // event, not for each callback, so that row still counts 1, while two button events count 2.
    const std::vector<row> rows = {
        {[] { pushkey('a', 1, 'a'); }, "k97+ ", 1},
        {[] { pushkey('a', 1, 'A'); }, "k97+ k65+ k65- ", 1},
        {[] { pushkey(SDLK_F1, 1, 0); }, "k282+ ", 1},
        {[] { pushkey('a', 0); }, "k97- ", 1},
        {[] { pushbutton(8, 1); pushbutton(8, 0); }, "b8+ b8- ", 2},
        // Not a key or button: dropped without a question.
        {[] {
             SDL_Event e{};
             e.type = SDL_MOUSEMOTION;
             SDL_PushEvent(&e);
             e.type = SDL_ACTIVEEVENT;
             SDL_PushEvent(&e);
             pushhat(SDL_HAT_UP);
             pushaxis(0, -32768);
         },
         "", 0},
    };
    for (const row& r : rows) {
        calls.clear();
        positionasks = 0;
        r.events();
        _eventupdate(0);
        EXPECT_EQ(calls, r.calls);
        EXPECT_EQ(positionasks, r.asks) << r.calls;
    }
}

TEST_F(EventPumpTest, KeyEventHidesTheCursor)
{
    // Shown first, so that a hidden cursor afterwards can only be the pump's doing. SDL_QUERY
    // reads the state without changing it.
    SDL_ShowCursor(SDL_ENABLE);
    pushkey('a', 1, 'a');
    _eventupdate(0);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    // Without a display there is no map under the cursor either.
    sdlg.windowmapposfunc = nullptr;
    SDL_ShowCursor(SDL_ENABLE);
    pushbutton(3, 1);
    _eventupdate(0);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
}

TEST_F(EventPumpTest, WaitFeedsTheSoundUntilAnEventArrives)
{
    // Without waiting, the pump feeds the sound once and returns without a sleep, even though no
    // event is queued.
    _eventupdate(0);
    EXPECT_EQ(virtualclock::log, "sound ");
    virtualclock::log.clear();
    int sleeps = 0;
    virtualclock::onsleep = [&sleeps] {
        if (++sleeps == 2)
            pushbutton(5, 1);
    };
    _eventupdate(1);
    // The button arrives during the second sleep, and the sound is fed once more before the pump
    // returns.
    EXPECT_EQ(virtualclock::log, "sound sleep10 sound sleep10 sound ");
    EXPECT_EQ(calls, "b5+ ");
    virtualclock::log.clear();
    pushbutton(5, 0);
    _eventupdate(1); // already pending: no sleep
    EXPECT_EQ(virtualclock::log, "sound ");
}

// The window's close button and Alt+F4 (with either Alt key); F4 alone is
// an ordinary key.
TEST_F(EventPumpTest, QuitEndsTheProcessWithStatusZero)
{
    // The threadsafe style runs the test program anew for each child, so the child does not carry
    // on from a fork of this process and its SDL state.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct {
        const char* name;
        Uint8 type;
        SDLKey key;
        int mod;
    } quits[] = {
        {"close button", SDL_QUIT, SDLK_UNKNOWN, 0},
        {"left Alt+F4", SDL_KEYDOWN, SDLK_F4, KMOD_LALT},
        {"right Alt+F4", SDL_KEYDOWN, SDLK_F4, KMOD_RALT},
    };
    // The exit with status 3 is reached only if the pump returns, so status 0 proves that the pump
    // itself ended the process.
    for (const auto& q : quits)
        EXPECT_EXIT(
            {
                SDL_Event e{};
                e.type = q.type;
                e.key.keysym.sym = q.key;
                e.key.keysym.mod = SDLMod(q.mod);
                SDL_PushEvent(&e);
                _eventupdate(0);
                std::exit(3);
            },
            ::testing::ExitedWithCode(0), "")
            << q.name;
    // This runs in the test's own process, because here the pump must return and pass the key on;
    // quitting would end the whole test program.
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_F4;
    e.key.keysym.mod = KMOD_LCTRL;
    SDL_PushEvent(&e);
    _eventupdate(0);
    EXPECT_EQ(calls, "k" + std::to_string(SDLK_F4) + "+ ") << "Ctrl+F4 is an ordinary key";
}

} // namespace
