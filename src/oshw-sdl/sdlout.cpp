// The display: the screen and its off-screen buffer, the background images
// and fonts, the copy of a finished frame to the screen, and the game view's
// geometry (layout, clipping to the map window, screen point to map cell).
#include "sdlout.h"

#include "SFont.h"
#include "err.h"
#include "fileio.h"
#include "sdlgen.h"
#include "sdlimage.h"
#include "sdlkeyblit.h"
#include "sdloutdraw.h"
#include "sdltext.h"
#include "sdlwindow.h"
#include "state.h"

#include <SDL_image.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <vector>

namespace mv {

namespace {
constexpr const char* errmodule = "sdlout";


// The game view's areas, fixed by creategamedisplay.
SDL_Rect displayloc;  // the map window, 9x9 cells
SDL_Rect inventoryloc; // keys above boots
SDL_Rect hintloc;
SDL_Rect noticeloc;
// The map window's top-left corner in quarter cells, x + 128 y; -1 while no
// game view is on screen.
int mapvieworigin = -1;

// An image of the resource directory as the file holds it; null when it cannot be read,
// after a report that names the file and says why.
SDL_Surface* readimage(const char* path)
{
    SDL_Surface* raw = loadimagefile(path);
    if (!raw && errno != ENOTREGULAR)
        ERRMSG(path, "cannot read image: %s", SDL_GetError());
    return raw;
}

// The image in the buffer's format, replacing the one read (null when it
// cannot be converted).
SDL_Surface* converted(SDL_Surface*& raw)
{
    SDL_Surface* image = SDL_ConvertSurface(raw, sdlg.buffer->format, SDL_SWSURFACE);
    SDL_FreeSurface(raw);
    raw = nullptr;
    return image;
}

struct fontslot {
    SFont_Font* sdlgstate::* font;
    const char* name; // in the resource directory
};
// Loaded in this order.
const fontslot fontslots[] = {
    {&sdlgstate::menufont, "font_subatomic.png"},
    {&sdlgstate::largefont, "font_geekabyte_big.png"},
    {&sdlgstate::smallfont, "font_geekabyte_small.png"},
    {&sdlgstate::ledfont, "font_led_big.png"},
};

// How an image is laid over the buffer: alpha 150 or opaque, with or
// without a magenta colour key.
enum { PLAIN, KEYED, KEYEDALPHA };
struct imageslot {
    SDL_Surface* sdlgstate::* image;
    const char* name; // in the resource directory
    int blending;
};
// Loaded in this order.
const imageslot imageslots[] = {
    {&sdlgstate::menubg, "menubg.png", PLAIN},
    {&sdlgstate::playbg, "playbg.png", PLAIN},
    {&sdlgstate::infobg, "infobg.png", KEYEDALPHA},
    {&sdlgstate::hintbg, "hintbg.png", KEYEDALPHA},
    {&sdlgstate::oopsbg, "oopsbg.png", KEYEDALPHA},
    {&sdlgstate::sprites, "sprites.png", KEYED},
};

void setblending(SDL_Surface* image, int blending)
{
    if (blending == PLAIN)
        return;
    Uint32 magenta = SDL_MapRGB(image->format, 255, 0, 255);
    if (blending == KEYED) {
        SDL_SetColorKey(image, SDL_SRCCOLORKEY, magenta);
    } else {
        SDL_SetColorKey(image, SDL_SRCCOLORKEY | SDL_RLEACCEL, magenta);
        SDL_SetAlpha(image, SDL_SRCALPHA | SDL_RLEACCEL, 150);
    }
}

// A second start-up replaces what the first one loaded.
void freeimagesandfonts()
{
    forgetbackdrops();
    for (const fontslot& slot : fontslots) {
        if (sdlg.*slot.font)
            SFont_FreeFont(sdlg.*slot.font);
        sdlg.*slot.font = nullptr;
    }
    for (const imageslot& slot : imageslots) {
        SDL_FreeSurface(sdlg.*slot.image);
        sdlg.*slot.image = nullptr;
    }
}

// The fonts and the images as read from their files, before any window.
struct readimages {
    SDL_Surface* fonts[std::size(fontslots)] = {};
    SDL_Surface* images[std::size(imageslots)] = {};
    readimages(const readimages&) = delete;
    readimages() = default;
    ~readimages()
    {
        for (SDL_Surface* s : fonts)
            SDL_FreeSurface(s);
        for (SDL_Surface* s : images)
            SDL_FreeSurface(s);
    }
    // Reads them in order; 0 at the first that cannot be read.
    int read()
    {
        for (size_t i = 0; i < std::size(fontslots); ++i)
            if (!(fonts[i] = readimage(resourcefile(fontslots[i].name).c_str()))) {
                std::puts("font_img_sur IMG_Load error");
                return 0;
            }
        for (size_t i = 0; i < std::size(imageslots); ++i) {
            std::string path = resourcefile(imageslots[i].name);
            if (!(images[i] = readimage(path.c_str()))) {
                std::printf("%s IMG_Load error\n", path.c_str());
                return 0;
            }
        }
        return 1;
    }
};

} // namespace

int _sdloutputinitialize(int fullscreen)
{
    sdlg.windowmapposfunc = _windowmappos;
    if (sdlg.buffer)
        SDL_FreeSurface(sdlg.buffer);
    sdlg.buffer = nullptr;
    sdlg.screen = nullptr; // the video surface itself is SDL's
    freeimagesandfonts();
    // A missing or damaged image ends the start before a window shows.
    readimages files;
    if (!files.read())
        return 0;

    // Everything is drawn on a 320x240 16-bit buffer; only the copy to the
    // screen converts and enlarges it.
    if (!openwindow(fullscreen))
        return 0;
    sdlg.buffer = createbuffer();
    if (!sdlg.buffer) {
        ERRMSG(nullptr, "cannot open %dx%d display: %s\n", sdlg.screen->w, sdlg.screen->h,
               SDL_GetError());
        return 0;
    }
    cleardisplay();

    for (size_t i = 0; i < std::size(fontslots); ++i) {
        SDL_Surface* image = converted(files.fonts[i]);
        if (!image) {
            std::puts("font_img_sur IMG_Load error");
            return 0;
        }
        sdlg.*fontslots[i].font = SFont_InitFont(image);
    }
    for (size_t i = 0; i < std::size(imageslots); ++i) {
        SDL_Surface* image = converted(files.images[i]);
        if (!image) {
            std::printf("%s IMG_Load error\n", resourcefile(imageslots[i].name).c_str());
            return 0;
        }
        setblending(image, imageslots[i].blending);
        sdlg.*imageslots[i].image = image;
    }
    return 1;
}

void freedisplay()
{
    freeimagesandfonts();
    SDL_FreeSurface(sdlg.buffer);
    sdlg.buffer = nullptr;
    sdlg.screen = nullptr;
    mapvieworigin = -1;
}

int displayscale() { return windowscale(); }

int showbuffer()
{
    if (!copytowindow(sdlg.buffer)) {
        if (sdlg.screen && sdlg.buffer)
            WARN("%s", SDL_GetError());
        return 0;
    }
    return 1;
}

void cleardisplay()
{
    if (sdlg.buffer)
        SDL_FillRect(sdlg.buffer, nullptr, SDL_MapRGB(sdlg.buffer->format, 0, 0, 0));
    mapvieworigin = -1;
}

void drawfulltile(int x, int y, SDL_Surface* image)
{
    SDL_Rect at{Sint16(x), Sint16(y), 0, 0};
    if (blitpicture(image, nullptr, sdlg.buffer, &at) < 0)
        WARN("%s", SDL_GetError());
}

void drawclippedtile(const SDL_Rect* rect, SDL_Surface* image)
{
    // The source starts at what is cut off on the left and at the top.
    int x = rect->x, y = rect->y, w = rect->w, h = rect->h, sx = 0, sy = 0;
    const SDL_Rect& win = displayloc;
    if (x < win.x) {
        sx = win.x - x;
        w -= sx;
        x = win.x;
    }
    if (y < win.y) {
        sy = win.y - y;
        h -= sy;
        y = win.y;
    }
    if (x + w > win.x + win.w)
        w = win.x + win.w - x;
    if (y + h > win.y + win.h)
        h = win.y + win.h - y;
    if (w <= 0 || h <= 0)
        return;
    SDL_Rect src{Sint16(sx), Sint16(sy), Uint16(w), Uint16(h)};
    SDL_Rect dst{Sint16(x), Sint16(y), 0, 0};
    if (blitpicture(image, &src, sdlg.buffer, &dst) < 0)
        WARN("%s", SDL_GetError());
}

SDL_Surface* surfacelike(const SDL_Surface* model, int w, int h, Uint32 flags)
{
    const SDL_PixelFormat* f = model->format;
    return SDL_CreateRGBSurface(flags, w, h, f->BitsPerPixel, f->Rmask, f->Gmask, f->Bmask,
                                f->Amask);
}

void dimsurface(SDL_Surface* surface, int alpha)
{
    SDL_Surface* dark =
        surfacelike(surface, surface->w, surface->h, SDL_HWSURFACE | SDL_RLEACCEL);
    if (!dark) {
        WARN("%s", SDL_GetError());
        return;
    }
    SDL_FillRect(dark, nullptr, SDL_MapRGB(dark->format, 0, 0, 0));
    SDL_SetAlpha(dark, SDL_SRCALPHA | SDL_RLEACCEL, Uint8(alpha));
    if (SDL_BlitSurface(dark, nullptr, surface, nullptr) < 0)
        WARN("%s", SDL_GetError());
    SDL_FreeSurface(dark);
}

int _windowmappos(int x, int y)
{
    if (mapvieworigin < 0 || x < displayloc.x || y < displayloc.y || sdlg.tilewidth <= 0 ||
        sdlg.tileheight <= 0)
        return -1;
    // Past the window's nine cells is the same as 36 quarter cells or more,
    // tested before the multiplication so that a far point cannot overflow.
    if (x - displayloc.x >= 9 * sdlg.tilewidth || y - displayloc.y >= 9 * sdlg.tileheight)
        return -1;
    int qx = 4 * (x - displayloc.x) / sdlg.tilewidth;
    int qy = 4 * (y - displayloc.y) / sdlg.tileheight;
    int cx = (qx + mapvieworigin % 128) / 4;
    int cy = (qy + mapvieworigin / 128) / 4;
    if (cx < 32 && cy < 32)
        return cx + 32 * cy;
    WARN("mouse moved off the map: (%d %d)", cx, cy);
    return -1;
}

int creategamedisplay()
{
    int tw = sdlg.tilewidth, th = sdlg.tileheight;
    if (tw <= 0 || th <= 0)
        return 0;
    displayloc = {4, 11, Uint16(9 * tw), Uint16(9 * th)};
    inventoryloc = {223, 166, Uint16(4 * tw), Uint16(2 * th)};
    hintloc = {10, 30, 300, 220};
    noticeloc = {10, 10, 300, 132};
    cleardisplay();
    return 1;
}

namespace {

// Three digits with leading zeros, at most 999, or "---" when there is no
// figure to show.
void drawnumber(int y, int value, bool shown)
{
    char text[16];
    if (shown)
        std::snprintf(text, sizeof text, "%03d", value > 999 ? 999 : value);
    else
        std::snprintf(text, sizeof text, "---");
    SFont_Write(sdlg.buffer, sdlg.ledfont, 241, y, text);
}

// The part (4, 4, w x h) of a background laid over the same place.
[[maybe_unused]] void drawbackdrop(SDL_Surface* image, int w, int h)
{
    drawoverlay(image, w, h, nullptr, nullptr);
}

void writenotice(const char* text)
{
    SDL_Rect area = noticeloc;
    drawmultilinetext(sdlg.buffer, &area, text, -1, 0, sdlg.smallfont, 1);
}

void writehint(const char* text)
{
    SFont_WriteCenter(sdlg.buffer, sdlg.smallfont, 10, "-HINT-");
    SDL_Rect area = hintloc;
    drawmultilinetext(sdlg.buffer, &area, text, -1, 0, sdlg.smallfont, 1);
}

void drawnotice(const char* text) { drawoverlay(sdlg.infobg, 312, 148, text, writenotice); }

const char* panelmark = nullptr;

// A red plate over the name at the foot of the panel, the word centred on it.
void drawpanelmark()
{
    SDL_Rect plate{226, 216, 88, 18};
    SDL_FillRect(sdlg.buffer, &plate, SDL_MapRGB(sdlg.buffer->format, 168, 32, 32));
    SDL_Rect area = plate;
    area.y = Sint16(area.y + 3);
    drawtext(sdlg.buffer, &area, panelmark, -1, TEXT_CENTRE, sdlg.smallfont, 1);
}

void drawmap(const gamestate* state)
{
    int tw = sdlg.tilewidth, th = sdlg.tileheight;
    auto clamp = [](int v) { return v < 0 ? 0 : v > 92 ? 92 : v; };
    // The hero stays centred until the window meets an edge of the map.
    int ox = clamp(state->viewx / 2 - 16), oy = clamp(state->viewy / 2 - 16);
    mapvieworigin = ox + 128 * oy;
    int x0 = displayloc.x - ox * tw / 4, y0 = displayloc.y - oy * th / 4;

    // A window between cells shows a tenth row or column, cut at its edge.
    if (sdlg.getcellimagefunc) {
        int timer = state->runflags & SF_STILLMAP ? -1 : state->currenttime;
        for (int cy = oy / 4; cy < (oy + 3) / 4 + 9; ++cy) {
            for (int cx = ox / 4; cx < (ox + 3) / 4 + 9; ++cx) {
                const mapsquare& sq = state->map[cy * CXGRID + cx];
                SDL_Rect rect{Sint16(x0 + cx * tw), Sint16(y0 + cy * th), 0, 0};
                SDL_Surface* image = sdlg.getcellimagefunc(&rect, sq.top.id, sq.bottom.id, timer);
                drawclippedtile(&rect, image);
            }
        }
    }

    // A creature two cells outside may still reach into the window: large
    // pictures and movement offsets span up to two cells.
    if (sdlg.getcreatureimagefunc && state->creatures) {
        int xlo = ox / 4 - 2, xhi = (ox + 3) / 4 + 11;
        int ylo = oy / 4 - 2, yhi = (oy + 3) / 4 + 11;
        for (const creature* cr = state->creatures; cr->id != Nothing; ++cr) {
            if (cr->hidden || cr->pos < 0 || cr->pos >= MAPSIZE)
                continue;
            int cx = cr->pos % CXGRID, cy = cr->pos / CXGRID;
            if (cx < xlo || cx >= xhi || cy < ylo || cy >= yhi)
                continue;
            SDL_Rect rect{Sint16(x0 + cx * tw), Sint16(y0 + cy * th), Uint16(tw), Uint16(th)};
            SDL_Surface* image =
                sdlg.getcreatureimagefunc(&rect, cr->id, cr->dir, cr->moving, cr->frame);
            drawclippedtile(&rect, image);
        }
    }
}

void drawinventory(const gamestate* state)
{
    if (!sdlg.getcellimagefunc)
        return;
    int tw = sdlg.tilewidth, th = sdlg.tileheight;
    for (int i = 0; i < 4; ++i) {
        int key = state->keys[i] ? Key_Red + i : Empty;
        drawfulltile(inventoryloc.x + i * tw, inventoryloc.y,
                     sdlg.getcellimagefunc(nullptr, key, Empty, -1));
        int boots = state->boots[i] ? Boots_Ice + i : Empty;
        drawfulltile(inventoryloc.x + i * tw, inventoryloc.y + th,
                     sdlg.getcellimagefunc(nullptr, boots, Empty, -1));
    }
}

} // namespace

int displaygame(const gamestate* state, int timeleft, int besttime, int showhint)
{
    (void)besttime; // the panel has no place for it
    blitpicture(sdlg.playbg, nullptr, sdlg.buffer, nullptr);
    if (!(state->runflags & SF_MAPHIDDEN))
        drawmap(state);
    drawinventory(state);

    int number = state->setup ? state->setup->number : 0;
    drawnumber(25, number, number >= 1);
    drawnumber(70, timeleft, timeleft >= 0 && timeleft != INT_MAX);
    drawnumber(116, state->chipsneeded, state->chipsneeded >= 0);

    const char* note = state->setup ? levelunsolvable(state->setup) : nullptr;
    if (state->runflags & SF_UNPLAYABLE) {
        drawnotice("Sorry, this level cannot be played with the Lynx ruleset.");
    } else if (state->currenttime < 0 && note) {
        char text[256];
        if (*note)
            std::snprintf(text, 255, "This level is reported to be unsolvable: %s", note);
        else
            std::snprintf(text, 255, "This level is reported to be unsolvable.");
        drawnotice(text);
    } else if (showhint && (state->runflags & SF_ONHINT)) {
        drawoverlay(sdlg.hintbg, 312, 232, state->hintmessage, writehint);
    }
    if (panelmark)
        drawpanelmark();
    showbuffer();
    return 1;
}

void setpanelmark(const char* text) { panelmark = text; }

int displayendmessage(int basescore, int timescore, int totalscore, int completed,
                      int newbesttime)
{
    (void)completed; // the screen looks the same either way
    if (totalscore && sdlg.buffer) {
        SDL_Surface* b = sdlg.buffer;
        int w = b->w, h = b->h;
        int y0 = newbesttime > 0 ? 55 : 95;
        dimsurface(b, 160);
        SDL_Rect title{0, 15, Uint16(w), Uint16(h)};
        drawtext(b, &title, "Level Completed", -1, TEXT_CENTRE, sdlg.largefont, 1);

        static const char* const labels[] = {"Time Bonus", "Level Bonus", "Level Score",
                                             "Total Score"};
        SDL_Rect left{45, Sint16(y0), Uint16(w - 46), Uint16(h - y0 - 1)};
        for (const char* label : labels)
            drawtext(b, &left, label, -1, TEXT_ADVANCE, sdlg.smallfont, 1);
        // The level bonus is the base score; the level score adds the time bonus.
        SDL_Rect right{0, Sint16(y0), Uint16(w - 45), Uint16(h - 45)};
        drawtext(b, &right, decimal(timescore, 4), -1, TEXT_RIGHT | TEXT_ADVANCE, sdlg.smallfont, 1);
        drawtext(b, &right, decimal(basescore, 5), -1, TEXT_RIGHT | TEXT_ADVANCE, sdlg.smallfont, 1);
        drawtext(b, &right, decimal(long(basescore) + timescore, 5), -1, TEXT_RIGHT | TEXT_ADVANCE,
                 sdlg.smallfont, 1);
        drawtext(b, &right, decimal(totalscore, 7), -1, TEXT_RIGHT | TEXT_ADVANCE, sdlg.smallfont,
                 1);

        if (newbesttime > 0) {
            SDL_Rect picture{179, 0, 30, 34};
            SDL_Rect at{47, 142, 0, 0};
            if (SDL_BlitSurface(sdlg.sprites, &picture, b, &at) < 0)
                WARN("%s", SDL_GetError());
            SFont_Write(b, sdlg.smallfont, 100, 153, "NEW RECORD TIME!");
            char text[48];
            std::snprintf(text, sizeof text, "%d SECONDS REMAINING", newbesttime);
            SFont_WriteCenter(b, sdlg.smallfont, 190, text);
        }
        SFont_WriteCenter(b, sdlg.menufont, 226, "Press any button");
    }
    std::printf("displayendmessage newbesttime: %d\n", newbesttime);
    return 1;
}

const char* decimal(long value, int width)
{
    static char text[32];
    // The magnitude as unsigned, so that the most negative value has one too.
    unsigned long magnitude = value < 0 ? 0UL - (unsigned long)value : (unsigned long)value;
    char digits[24];
    int n = 0;
    do {
        digits[n++] = char('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude);
    if (width > 30)
        width = 30;
    char* p = text;
    if (value < 0)
        *p++ = '-';
    for (int i = n; i < width; ++i)
        *p++ = '0';
    while (n)
        *p++ = digits[--n];
    *p = '\0';
    return text;
}

} // namespace mv
