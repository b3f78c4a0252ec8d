/*
 * Composes the menu pictures on private surfaces and copies them through the shared off-screen
 * buffer to the screen. The splash screen and the main menu share one surface, which keeps its
 * last picture; the level pack list has a second one, laid over the first each time it is shown.
 * Each surface must be made before its draw calls, which otherwise return without drawing. Both
 * copy the buffer's size and format, so the buffer has to exist first.
 */
#include "sdlmenus.h"

#include "SFont.h"
#include "err.h"
#include "sdlgen.h"
#include "sdlout.h"
#include "sdloutdraw.h"
#include "sdltext.h"

#include <SDL.h>
#include <SDL_gfxPrimitives.h>

namespace {
constexpr const char* errmodule = "sdlmenus";
}

namespace mv {

namespace {

SDL_Surface* menusurface = nullptr;
SDL_Surface* listsurface = nullptr;

// A surface like the screen's buffer: its size and pixel format.
SDL_Surface* screenlike()
{
    if (!sdlg.buffer)
        return nullptr;
    // The masks and depth come from the buffer, so showing the surface needs no pixel conversion.
    SDL_Surface* s = surfacelike(sdlg.buffer, sdlg.buffer->w, sdlg.buffer->h);
    if (!s)
        ERRMSG(nullptr, "cannot make a menu surface: %s", SDL_GetError());
    return s;
}

void fill(SDL_Surface* s, int x, int y, int w, int h, Uint8 r, Uint8 g, Uint8 b)
{
    SDL_Rect rect{Sint16(x), Sint16(y), Uint16(w), Uint16(h)};
    SDL_FillRect(s, &rect, SDL_MapRGB(s->format, r, g, b));
}

void writecentred(SDL_Surface* s, SFont_Font* font, int y, const char* text)
{
    // Without a font the text is left out and the rest of the picture is still shown.
    if (s && font)
        SFont_WriteCenter(s, font, y, text);
}

void write(SDL_Surface* s, SFont_Font* font, int x, int y, const char* text)
{
    if (s && font)
        SFont_Write(s, font, x, y, text);
}

// The menu surface through the off-screen buffer onto the screen.
void showmenusurface()
{
    if (!menusurface || !sdlg.buffer)
        return;
    SDL_BlitSurface(menusurface, nullptr, sdlg.buffer, nullptr);
    showbuffer();
}

// The list box: (15, 30), 290 x 180, framed in white.
void drawlistbox()
{
    fill(listsurface, 15, 30, 290, 180, 20, 20, 20);
    rectangleRGBA(listsurface, 14, 29, 306, 210, 255, 255, 255, 255);
}

// The list surface over the menu background, through the buffer onto the
// screen.
void showlist()
{
    if (!sdlg.buffer)
        return;
    // The menu goes first: the list's key-coloured pixels are not copied, so without this the
    // buffer's previous contents would show around the box.
    if (menusurface)
        SDL_BlitSurface(menusurface, nullptr, sdlg.buffer, nullptr);
    SDL_BlitSurface(listsurface, nullptr, sdlg.buffer, nullptr);
    showbuffer();
}

} // namespace

int createmenusurface()
{
    freemenusurface();
    menusurface = screenlike();
    if (!menusurface)
        return 0;
    SDL_FillRect(menusurface, nullptr, SDL_MapRGB(menusurface->format, 0, 0, 0));
    return 1;
}

void freemenusurface()
{
    if (menusurface)
        SDL_FreeSurface(menusurface);
    menusurface = nullptr;
}

void showsplash(const menuline* lines, int count)
{
    if (!menusurface)
        return;
    SDL_FillRect(menusurface, nullptr, SDL_MapRGB(menusurface->format, 0, 0, 0));
    for (int i = 0; i < count; ++i)
        writecentred(menusurface, sdlg.menufont, lines[i].y, lines[i].text);
    showmenusurface();
}

void showsplashstatus(const char* text)
{
    if (!menusurface)
        return;
    // Blanks rows 55 to 64 across the full width, so a shorter status leaves no rest of the longer
    // one before it; the other splash lines stay.
    fill(menusurface, 0, 55, 320, 10, 0, 0, 0);
    writecentred(menusurface, sdlg.menufont, 55, text);
    showmenusurface();
}

void drawmainmenu(const char* setline, const char* const items[4], int selection,
                  const char* notice)
{
    if (!menusurface)
        return;
    updatesound();
    if (sdlg.menubg)
        SDL_BlitSurface(sdlg.menubg, nullptr, menusurface, nullptr);
    writecentred(menusurface, sdlg.largefont, 30, "Morvane2X");
    write(menusurface, sdlg.menufont, 3, 230, setline);
    for (int i = 0; i < 4; ++i)
        write(menusurface, sdlg.smallfont, 50, 90 + 30 * i, items[i]);
    // Uses the items' row formula: selection 2 puts the marker at y 150, left of the third item.
    write(menusurface, sdlg.smallfont, 35, 90 + 30 * selection, ">");
    if (notice && sdlg.menufont) {
        SDL_Rect band{4, 198, 312, 30};
        drawmultilinetext(menusurface, &band, notice, -1, TEXT_CENTRE, sdlg.menufont, 0);
    }
    showmenusurface();
}

int openseriesmenu()
{
    closeseriesmenu();
    listsurface = screenlike();
    if (!listsurface)
        return 0;
    Uint32 key = SDL_MapRGB(listsurface->format, 255, 0, 255);
    SDL_SetColorKey(listsurface, SDL_SRCCOLORKEY, key);
    // The whole surface starts as key colour, hence see-through; only what is drawn later covers
    // the menu.
    SDL_FillRect(listsurface, nullptr, key);
    drawlistbox();
    return 1;
}

void drawseriesmenu(const char* const lines[9])
{
    if (!listsurface)
        return;
    int h = sdlg.smallfont ? SFont_TextHeight(sdlg.smallfont) : 0;
    // Repainting the box wipes the previous nine lines. The bar must follow it and precede the
    // text, or it would hide the fifth line.
    drawlistbox();
    // Four text heights below the list's top: with h 14 the bar starts at 36 + 56 + 2 = 94 and is
    // 15 rows high.
    fill(listsurface, 21, 36 + 4 * h + 2, 278, h + 1, 90, 90, 90);
    SDL_Rect area{21, 36, 278, 168};
    for (int i = 0; i < 9; ++i)
        if (sdlg.smallfont)
            drawtext(listsurface, &area, lines[i], -1, TEXT_ADVANCE, sdlg.smallfont, 0);
    // The hint sits above the box, on the key colour: it shows over the menu.
    fill(listsurface, 0, 12, 320, sdlg.menufont ? SFont_TextHeight(sdlg.menufont) : 0, 255, 0,
         255);
    writecentred(listsurface, sdlg.menufont, 12, "Press SELECT to Cancel");
    showlist();
}

void drawseriesmenumessage(const char* text)
{
    if (!listsurface)
        return;
    // Only the box is repainted, so a hint left above it by drawseriesmenu stays visible.
    drawlistbox();
    SDL_Rect area{21, 36, 278, 168};
    if (sdlg.smallfont)
        drawmultilinetext(listsurface, &area, text, -1, TEXT_CENTRE, sdlg.smallfont, 0);
    showlist();
}

void closeseriesmenu()
{
    if (listsurface)
        SDL_FreeSurface(listsurface);
    // Cleared so that a second close, or the one openseriesmenu begins with, does not free the
    // surface again.
    listsurface = nullptr;
}

} // namespace mv
