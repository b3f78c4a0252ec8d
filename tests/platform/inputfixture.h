// The input layer on SDL's dummy video driver: events are pushed into SDL's
// queue and reach the input callbacks through the real event pump; what the
// input layer reads from the devices directly comes from a fake.
#pragma once

#include "sdlgen.h"
#include "sdlin.h"
#include "sdloshw.h"
#include "seams.h"
#include "virtualclock.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <set>
#include <vector>

// Feeds the input layer from two sides: the push helpers put synthetic events into SDL's queue, to
// be seen once the event pump runs, while direct device reads are answered from static fields a
// test sets. The two are independent, so pushing a key press does not add it to the fake's held
// keys. The fixture hooks up the fake, resets it before each test and detaches it afterwards.
struct fakedevices {
    static inline int kind = mv::JOYSTICK_NONE;
    static inline std::array<int, 19> buttons{};
    static inline std::set<int> keys;
    static int joystick() { return kind; }
    static int button(int b) { return b >= 0 && b < 19 && buttons[b]; }
    static int keydown(int symbol) { return keys.count(symbol) > 0; }
};

inline void pushkey(int symbol, int down, int unicode = 0)
{
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = static_cast<SDLKey>(symbol);
    // A release carries character 0 even when the caller passed one.
    e.key.keysym.unicode = static_cast<Uint16>(down ? unicode : 0);
    ASSERT_EQ(SDL_PushEvent(&e), 0);
}

inline void pushbutton(int button, int down)
{
    SDL_Event e{};
    e.type = down ? SDL_JOYBUTTONDOWN : SDL_JOYBUTTONUP;
    e.jbutton.button = static_cast<Uint8>(button);
    e.jbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
    ASSERT_EQ(SDL_PushEvent(&e), 0);
}

inline void pushhat(int value)
{
    // A hat event gives the whole position, not a press or release: SDL_HAT_UP | SDL_HAT_RIGHT is
    // 1 | 2 = 3, and 0 is needed to centre it again.
    SDL_Event e{};
    e.type = SDL_JOYHATMOTION;
    e.jhat.value = static_cast<Uint8>(value);
    ASSERT_EQ(SDL_PushEvent(&e), 0);
}

inline void pushaxis(int axis, int value)
{
    SDL_Event e{};
    e.type = SDL_JOYAXISMOTION;
    e.jaxis.axis = static_cast<Uint8>(axis);
    // Values must fit -32768 to 32767 to survive the cast.
    e.jaxis.value = static_cast<Sint16>(value);
    ASSERT_EQ(SDL_PushEvent(&e), 0);
}

struct InputTest : ::testing::Test {
    virtualclock vc;
    // Static because the recorder is installed as a plain function pointer; it outlives each test,
    // so SetUp empties it.
    static inline std::vector<std::pair<int, int>> volume;
    static int recordvolume(int delta, int display)
    {
        volume.emplace_back(delta, display);
        return 0;
    }

    void SetUp() override
    {
        // Must precede SDL_Init, which reads the variable; the 1 overrides a driver already set.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        fakedevices::kind = mv::JOYSTICK_NONE;
        fakedevices::buttons.fill(0);
        fakedevices::keys.clear();
        static constexpr mv::inputdevices devices = {fakedevices::joystick,
                                                     fakedevices::button,
                                                     fakedevices::keydown};
        mv::seams().devices = devices;
        ASSERT_EQ(mv::_sdlinputinitialize(), 1);
        mv::sdlg.eventupdatefunc = mv::_eventupdate;
        volume.clear();
        mv::plat().sound.changevolume = recordvolume;
        mv::setkeyboardinputmode(0);
        mv::setkeyboardarrowsrepeat(0);
        releaseall();
    }
    void TearDown() override
    {
        releaseall();
        mv::installplatform({});
        mv::seams().devices = {};
        mv::sdlg = mv::sdlgstate{};
        SDL_Quit();
    }
    // Every key and button up, whatever a test left pressed.
    static void releaseall()
    {
        // Calls the callbacks directly, so events still queued are not consumed.
        for (int pass = 0; pass < 2; ++pass) {
            for (int b = 0; b < 19; ++b)
                mv::_joybuttoneventcallback(b, 0);
            for (int k = 0; k < 323; ++k)
                mv::_keyeventcallback(k, 0);
        }
    }
    static void style(int joystick) { mv::setkeyboardarrowsrepeat(joystick); }
};
