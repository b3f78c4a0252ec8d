// The record the platform modules share: surfaces, fonts, tile size and the
// hooks through which the modules reach each other. Each module's start-up
// fills its own members; a hook that is still null is never called.
//
// Every header of this directory is the SDL implementation's own, for its
// modules and the programs that test them; the front end and the engine
// reach the platform only through its record (src/platform/platform.h).
#pragma once

#include "platform.h"

#include <SDL.h>

#include <cstdint>
#include <string>

namespace mv {

struct SFont_Font;

struct sdlgstate {
    int16_t tilewidth = 0;
    int16_t tileheight = 0;
    int tilearea = 0;

    SDL_Surface* buffer = nullptr; // off-screen buffer: screen size and format
    SDL_Surface* screen = nullptr; // the video surface
    SDL_Surface* playbg = nullptr;
    SDL_Surface* menubg = nullptr;
    SDL_Surface* infobg = nullptr;
    SDL_Surface* sprites = nullptr;
    SDL_Surface* oopsbg = nullptr;
    SDL_Surface* hintbg = nullptr;

    SDL_Joystick* joystick = nullptr;

    SFont_Font* menufont = nullptr;
    SFont_Font* smallfont = nullptr;
    SFont_Font* largefont = nullptr;
    SFont_Font* ledfont = nullptr;

    // Event pump (wait flag): installed by the platform start-up.
    void (*eventupdatefunc)(int wait) = nullptr;
    // Input callbacks, called by the event pump.
    void (*keyeventcallbackfunc)(int symbol, int down) = nullptr;
    void (*joybuttoneventcallbackfunc)(int button, int down) = nullptr;
    void (*mouseeventcallbackfunc)(int x, int y) = nullptr;
    // Screen point -> map position, or -1.
    int (*windowmapposfunc)(int x, int y) = nullptr;
    // Pictures of a map cell and of a creature (tile module).
    SDL_Surface* (*getcellimagefunc)(SDL_Rect* rect, int top, int bottom, int timer) = nullptr;
    SDL_Surface* (*getcreatureimagefunc)(SDL_Rect* rect, int id, int dir, int moving,
                                         int frame) = nullptr;
    // Text hooks (text module): its published entry points, kept though no
    // screen calls them.
    void (*puttextfunc)(SDL_Surface* surface, SDL_Rect* rect, const char* text, int len,
                        int flags, SFont_Font* font, int linespacing) = nullptr;
    int (*putmltextfunc)(SDL_Surface* surface, SDL_Rect* rect, const char* text, int len,
                         int flags, SFont_Font* font, int linespacing) = nullptr;
    int (*measuremltextfunc)(const char* text, int len, int width, SFont_Font* font,
                             int linespacing) = nullptr;
};

extern sdlgstate sdlg;

// Feeds the music mixer through the platform record, the one sound update
// hook of the program; every wait and long operation calls it.
inline void updatesound() { plat().sound.soundupdate(); }

// A file of the resource directory or of the music folder as settled at
// start-up; a tool or test that settles none gets "res/" or "music/" under
// the working folder.
std::string resourcefile(const char* name);
std::string musicfile(const char* name);

} // namespace mv
