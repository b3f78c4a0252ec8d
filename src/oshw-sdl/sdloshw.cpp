#include "sdloshw.h"

#include "err.h"
#include "sdlgen.h"
#include "sdlin.h"
#include "sdlout.h"
#include "sdlpad.h"
#include "sdlplay.h"
#include "sdlres.h"
#include "sdlsfx.h"
#include "sdltext.h"
#include "sdltile.h"
#include "sdltimer.h"
#include "sdlwindow.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
constexpr const char* errmodule = "sdloshw";
}

namespace mv {

namespace {

// Every key or button event hides the mouse cursor: the display is asked
// about the point (-1, -1), which is no map cell. Without a display module
// there is no map either, so the cursor is hidden as well.
void hidecursor()
{
    if (!sdlg.windowmapposfunc || sdlg.windowmapposfunc(-1, -1) < 0)
        SDL_ShowCursor(SDL_DISABLE);
}

void keyevent(int symbol, int down)
{
    if (sdlg.keyeventcallbackfunc)
        sdlg.keyeventcallbackfunc(symbol, down);
}

void buttonevent(int button, int down)
{
    if (joystickkind() == JOYSTICK_PAD)
        _padbuttoneventcallback(button, down);
    else if (sdlg.joybuttoneventcallbackfunc)
        sdlg.joybuttoneventcallbackfunc(button, down);
}

int hatdirections(int value)
{
    return (value & SDL_HAT_UP ? 1 : 0) | (value & SDL_HAT_LEFT ? 2 : 0)
        | (value & SDL_HAT_DOWN ? 4 : 0) | (value & SDL_HAT_RIGHT ? 8 : 0);
}

void dispatch(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_KEYDOWN:
        // Alt+F4 is the close key of most desktops; where no window manager
        // turns it into a close request it ends the game the same way.
        if (event.key.keysym.sym == SDLK_F4 && (event.key.keysym.mod & KMOD_ALT))
            std::exit(0);
        hidecursor();
        // The fullscreen key works on every screen and is no key of the game's.
        if (event.key.keysym.sym == SDLK_F11) {
            togglefullscreen();
            break;
        }
        keyevent(event.key.keysym.sym, 1);
        // A typed character is reported as a press and a release of its code.
        if (int code = int(event.key.keysym.unicode); code && code != int(event.key.keysym.sym)) {
            keyevent(code, 1);
            keyevent(code, 0);
        }
        break;
    case SDL_KEYUP:
        hidecursor();
        if (event.key.keysym.sym == SDLK_F11)
            break;
        keyevent(event.key.keysym.sym, 0);
        break;
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP:
        hidecursor();
        buttonevent(event.jbutton.button, event.type == SDL_JOYBUTTONDOWN);
        break;
    // The handheld has neither hat nor axes to speak of; a desktop pad's
    // direction pad arrives this way.
    case SDL_JOYHATMOTION:
        if (joystickkind() == JOYSTICK_PAD && event.jhat.which == 0 && event.jhat.hat == 0) {
            hidecursor();
            _padhateventcallback(hatdirections(event.jhat.value));
        }
        break;
    case SDL_JOYAXISMOTION:
        if (joystickkind() == JOYSTICK_PAD && event.jaxis.which == 0) {
            hidecursor();
            _padaxiseventcallback(event.jaxis.axis, event.jaxis.value);
        }
        break;
    case SDL_QUIT: // the window's close button, on every screen
        std::exit(0);
    default:
        break;
    }
}

} // namespace

namespace {

// SDL drops a press of a key it believes held. After the fullscreen key has
// switched the window, SDL's reading of the keyboard for the new window can
// leave it believing the key held while its release went to the window that
// was replaced, and the next press did nothing. The game never asks whether
// that key is held, so before each look at the events it counts as released.
void forgetfullscreenkey() { SDL_GetKeyState(nullptr)[SDLK_F11] = SDL_RELEASED; }

} // namespace

void _eventupdate(int wait)
{
    if (wait) {
        for (;;) {
            updatesound();
            forgetfullscreenkey();
            if (SDL_PollEvent(nullptr))
                break;
            timersleep(10);
        }
    } else {
        updatesound();
    }
    forgetfullscreenkey();
    SDL_PumpEvents();
    SDL_Event event;
    while (SDL_PollEvent(&event))
        dispatch(event);
}

namespace {

// Without a video driver named in SDL_VIDEODRIVER, SDL 1.2 falls back to
// drawing in the terminal when it finds no display. The game asks only for
// a real display, in this order: a window, then the console's frame buffer.
const char* const videodrivers[] = {"x11", "fbcon"};

int startvideo()
{
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (asked && *asked)
        return SDL_Init(SDL_INIT_VIDEO) == 0;
    for (const char* driver : videodrivers) {
        setenv("SDL_VIDEODRIVER", driver, 1);
        if (SDL_Init(SDL_INIT_VIDEO) == 0)
            return 1;
    }
    unsetenv("SDL_VIDEODRIVER");
    SDL_SetError("no display found (run under X, or set SDL_VIDEODRIVER)");
    return 0;
}

} // namespace

int oshwinitialize(int silence, int soundbufsize, int showhistogram, int fullscreen)
{
    (void)soundbufsize; // the sound buffer has a fixed size
    sdlg.eventupdatefunc = _eventupdate;
    if (!startvideo()) {
        ERRMSG(nullptr, "Cannot initialize SDL system: %s\n", SDL_GetError());
        return 0;
    }
    SDL_ShowCursor(SDL_DISABLE);
    // Not leftover debugging: this line on standard output is part of the
    // game's start-up as it is specified and tested.
    std::printf("showcursor disable\n");
    std::fflush(stdout);
    return _sdltimerinitialize(showhistogram) && _sdltextinitialize() && _sdltileinitialize()
        && _sdlinputinitialize() && _sdloutputinitialize(fullscreen)
        && _sdlsfxinitialize(silence) && _sdlresinitialize() && _sdlplayinitialize();
}

void oshwclosejoystick()
{
    if (sdlg.joystick && SDL_JoystickOpened(0))
        SDL_JoystickClose(sdlg.joystick);
    sdlg.joystick = nullptr;
}

void oshwquit() { SDL_Quit(); }

} // namespace mv
