// The browser build's own versions of the SDL calls that the browser's SDL
// (a JavaScript emulation of SDL 1.2 drawing on canvases) lacks or makes
// slow. The web build includes this header before every platform source
// (CMake's -include), so the platform code keeps calling SDL by its usual
// names; nothing else in the game knows about it.
//
// All surfaces are kept in memory and drawn by our own code: the browser's
// SDL ignores colour keys and copies a whole canvas back to memory after
// every blit. Only a finished frame is handed to the page's canvas.
#pragma once

#define SDL_UpperBlit browserblit
#define SDL_FillRect browserfill
#define SDL_SetColorKey browsersetcolorkey
#define SDL_SetAlpha browsersetalpha
#define SDL_CreateRGBSurface browsercreatesurface
#define SDL_ConvertSurface browserconvertsurface
#define SDL_DisplayFormat browserdisplayformat
#define SDL_FreeSurface browserfreesurface
#define SDL_LockSurface browserlocksurface
#define SDL_UnlockSurface browserunlocksurface
#define SDL_SetVideoMode browsersetvideomode
#define SDL_Flip browserflip
// The browser's SDL fills in only the canvas's size and leaves the rest of
// what it reports about the screen (its pixel format among it) as whatever
// the memory held: a page has no screen of its own to report.
#define SDL_GetVideoInfo browservideoinfo
// An outlined rectangle: the browser's version draws a blurred line.
#define rectangleRGBA browserrectangle
// The browser reports its key state under the newer name.
#define SDL_GetKeyState SDL_GetKeyboardState
// The browser's SDL starts no subsystem after SDL_Init, so its joystick
// (the page's gamepad) would send no events.
#define SDL_InitSubSystem morvane_initsubsystem
// Files reach the browser's image loader as bytes in memory.
#define SDL_RWFromFP browserrwfromfp
// The page's audio, through MikMod's SDL output, stands where the
// handheld's sound device is.
#define drv_oss drv_sdl
