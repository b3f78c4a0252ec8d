// The game's window: which size, depth and mode it opens with (the copy of
// the picture onto it is sdlenlarge.cpp's).
#include "sdlwindow.h"

#include "err.h"
#include "sdlenlarge.h"
#include "sdlgen.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace mv {

namespace {
constexpr const char* errmodule = "sdlout";

constexpr int PICTUREW = 320, PICTUREH = 240, MAXSCALE = 4;

// What the screen was before the game set a mode: SDL reports the open
// window's size afterwards. Unknown (0) on a driver without a desktop.
struct desktopinfo {
    int w = 0, h = 0, bpp = 0;
    bool known() const { return w > 0 && h > 0; }
};
desktopinfo desktop;
bool framebuffer = false; // the console's frame buffer (the handheld)
int askeddepth = 0;
int refusew = 0, refuseh = 0; // modes larger are refused (tests)

// The open mode: the picture's scale on the screen.
int scale = 1;
int fullscreenon = 0;
int windowedscale = 1; // the window's scale, kept for the way back from full screen

void readdesktop()
{
    // Once a mode is set SDL reports that mode; keep what was read before it.
    if (SDL_GetVideoSurface())
        return;
    desktop = {};
    char name[32] = "";
    framebuffer = SDL_VideoDriverName(name, sizeof name) && std::strcmp(name, "fbcon") == 0;
    const SDL_VideoInfo* info = SDL_GetVideoInfo();
    if (info && info->vfmt)
        desktop = {info->current_w, info->current_h, info->vfmt->BitsPerPixel};
}

// MORVANE_SCALE: 1 to 4, or 0 when unset or unusable (which warns).
int readscalesetting()
{
    const char* text = std::getenv("MORVANE_SCALE");
    if (!text || !*text)
        return 0;
    if (text[1] == '\0' && text[0] >= '1' && text[0] <= '4')
        return text[0] - '0';
    WARN("MORVANE_SCALE must be 1, 2, 3 or 4, not \"%.32s\"; using the scale that fits the "
         "screen",
         text);
    return 0;
}

// The largest scale, 1 to 4, whose picture fits in percent of w x h; 1 when
// none does.
int fittingscale(int w, int h, int percent)
{
    int s = MAXSCALE;
    while (s > 1 && (PICTUREW * s * 100 > w * percent || PICTUREH * s * 100 > h * percent))
        --s;
    return s;
}

int chosenwindowscale()
{
    int asked = readscalesetting();
    if (framebuffer || !desktop.known())
        return asked ? asked : 1;
    if (!asked)
        return fittingscale(desktop.w, desktop.h, 90);
    int fits = fittingscale(desktop.w, desktop.h, 100);
    if (asked > fits) {
        WARN("MORVANE_SCALE=%d needs a %dx%d window, larger than the %dx%d screen; using "
             "scale %d",
             asked, PICTUREW * asked, PICTUREH * asked, desktop.w, desktop.h, fits);
        return fits;
    }
    return asked;
}

int chosendepth()
{
    if (framebuffer)
        return 16;
    int depth = askeddepth ? askeddepth : desktop.known() ? desktop.bpp : 16;
    if (depth == 16 || depth == 24 || depth == 32)
        return depth;
    WARN("a %d-bit screen cannot be drawn on directly; using a 16-bit picture", depth);
    return 16;
}

struct mode {
    int w, h, depth, scale;
    Uint32 flags;
};

SDL_Surface* trymode(const mode& m)
{
    if ((refusew && m.w > refusew) || (refuseh && m.h > refuseh)) {
        SDL_SetError("refused for the test");
        return nullptr;
    }
    SDL_Surface* s = SDL_SetVideoMode(m.w, m.h, m.depth, m.flags);
    // A palette screen would need a conversion of its own.
    if (s && s->format->BytesPerPixel < 2)
        return nullptr;
    return s;
}

// The modes to try, best first: the chosen one, then smaller windows, then
// the same at 16 bits (where SDL converts on its own).
std::vector<mode> candidates(int wantfullscreen)
{
    Uint32 base = SDL_HWSURFACE | SDL_DOUBLEBUF;
    int depth = chosendepth();
    std::vector<mode> list;
    if (framebuffer) {
        list.push_back({PICTUREW * windowedscale, PICTUREH * windowedscale, 16, windowedscale,
                        base | SDL_FULLSCREEN});
        return list;
    }
    for (int d : {depth, 16}) {
        if (wantfullscreen && desktop.known()) {
            int s = desktop.w / PICTUREW < desktop.h / PICTUREH ? desktop.w / PICTUREW
                                                                : desktop.h / PICTUREH;
            list.push_back({desktop.w, desktop.h, d, s < 1 ? 1 : s, base | SDL_FULLSCREEN});
        } else if (wantfullscreen) {
            list.push_back({PICTUREW * windowedscale, PICTUREH * windowedscale, d, windowedscale,
                            base | SDL_FULLSCREEN});
        }
        for (int s = windowedscale; s >= 1; --s)
            list.push_back({PICTUREW * s, PICTUREH * s, d, s, base});
        if (d == 16)
            break;
    }
    return list;
}

void describe(char* text, size_t size, const mode& m)
{
    std::snprintf(text, size, "%s%dx%d at %d bits", m.flags & SDL_FULLSCREEN ? "full screen " : "",
                  m.w, m.h, m.depth);
}

} // namespace

namespace {

int openmode(int wantfullscreen)
{
    std::vector<mode> list = candidates(wantfullscreen);
    SDL_Surface* screen = nullptr;
    size_t got = 0;
    for (; got < list.size() && !screen; ++got)
        screen = trymode(list[got]);
    if (!screen) {
        ERRMSG(nullptr, "cannot open %dx%d display: %s\n", list[0].w, list[0].h, SDL_GetError());
        sdlg.screen = nullptr;
        return 0;
    }
    const mode& m = list[got - 1];
    if (got > 1) {
        char wanted[64], used[64];
        describe(wanted, sizeof wanted, list[0]);
        describe(used, sizeof used, m);
        WARN("the display refused %s; using %s", wanted, used);
    } else if (screen->w != m.w || screen->h != m.h) {
        WARN("requested a %dx%d display, got %dx%d instead", m.w, m.h, screen->w, screen->h);
    }
    sdlg.screen = screen;
    scale = m.scale;
    fullscreenon = (screen->flags & SDL_FULLSCREEN) != 0;
    placepicture(scale, screen->w > PICTUREW * scale ? (screen->w - PICTUREW * scale) / 2 : 0,
                 screen->h > PICTUREH * scale ? (screen->h - PICTUREH * scale) / 2 : 0);
    SDL_FillRect(screen, nullptr, 0);
    if (sdlg.buffer)
        setconversion(sdlg.buffer->format, screen->format);
    SDL_ShowCursor(SDL_DISABLE);
    return 1;
}

} // namespace

int openwindow(int wantfullscreen)
{
    readdesktop();
    // A desktop window names the game in its title bar and task list.
    SDL_WM_SetCaption("Morvane2X", "Morvane2X");
    windowedscale = chosenwindowscale();
    return openmode(wantfullscreen);
}

SDL_Surface* createbuffer()
{
    const SDL_PixelFormat* f = sdlg.screen->format;
    SDL_Surface* b =
        f->BitsPerPixel == 16
            ? SDL_CreateRGBSurface(SDL_SWSURFACE, PICTUREW, PICTUREH, 16, f->Rmask, f->Gmask,
                                   f->Bmask, f->Amask)
            : SDL_CreateRGBSurface(SDL_SWSURFACE, PICTUREW, PICTUREH, 16, 0xF800, 0x07E0, 0x001F,
                                   0);
    if (b)
        setconversion(b->format, f);
    return b;
}

int togglefullscreen()
{
    if (framebuffer || !sdlg.screen)
        return 0;
    int was = fullscreenon;
    if (!openmode(!was))
        return 0;
    if (sdlg.buffer)
        copytowindow(sdlg.buffer);
    return fullscreenon != was;
}

int windowscale() { return scale; }

void setwindowdepth(int bitsperpixel) { askeddepth = bitsperpixel; }

void refusemodesover(int w, int h)
{
    refusew = w;
    refuseh = h;
}

} // namespace mv
