/*
 * Draws the screens and panels laid over the game view: level selection, the in-game menu,
 * notices, pause and help. Each function paints onto the shared buffer sdlg.buffer, taking
 * backgrounds and sprites from the images in sdlg, and then calls showbuffer(); drawendnotice()
 * and closeingamemenu() leave that to their caller. Small local helpers skip missing surfaces and
 * fonts, so a screen is drawn with whatever is loaded. The in-game menu alone keeps state between
 * calls, a copy of the view made on opening and given back on closing.
 */
#include "sdlplayscreens.h"

#include "SFont.h"
#include "err.h"
#include "sdlgen.h"
#include "sdlout.h"
#include "sdloutdraw.h"
#include "sdltext.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {
constexpr const char* errmodule = "sdlplayscreens";
}

namespace mv {

// SDL reads only the position of the destination rectangle, so its size can stay 0. A failed copy
// is reported and the drawing goes on.
static void blit(SDL_Surface* from, int sx, int sy, int w, int h, SDL_Surface* to, int x, int y)
{
    if (!from || !to)
        return;
    SDL_Rect src{Sint16(sx), Sint16(sy), Uint16(w), Uint16(h)};
    SDL_Rect dst{Sint16(x), Sint16(y), 0, 0};
    if (SDL_BlitSurface(from, &src, to, &dst) < 0)
        WARN("%s", SDL_GetError());
}

static void write(SFont_Font* font, int x, int y, const char* text)
{
    if (font && sdlg.buffer)
        SFont_Write(sdlg.buffer, font, x, y, text);
}

static void writecentred(SFont_Font* font, int y, const char* text)
{
    if (font && sdlg.buffer)
        SFont_WriteCenter(sdlg.buffer, font, y, text);
}

// Repaints only the band from y 156 to 235 and leaves the picture above it alone. The view and its
// title must not be null.
void showlevelselect(const levelselectview* view)
{
    SDL_Surface* b = sdlg.buffer;
    blit(sdlg.infobg, 4, 156, 312, 80, b, 4, 156);
    if (view->hasprev) {
        blit(sdlg.sprites, 0, 0, 30, 18, b, 12, 160);
        write(sdlg.menufont, 12, 182, "Prev 10");
        blit(sdlg.sprites, 141, 0, 18, 18, b, 65, 160);
        write(sdlg.menufont, 65, 182, "Prev");
    }
    if (view->hasnext) {
        blit(sdlg.sprites, 31, 0, 31, 18, b, 278, 160);
        write(sdlg.menufont, 280, 182, "Next 10");
        blit(sdlg.sprites, 161, 0, 18, 18, b, 237, 160);
        write(sdlg.menufont, 237, 182, "Next");
    }
    blit(sdlg.sprites, 63, 0, 25, 15, b, 147, 164);
    write(sdlg.menufont, 140, 182, "Main Menu");

    // A long title is cut to its first 70 characters, the cut shown inside the quotes.
    std::string title = "\"";
    std::size_t len = std::strlen(view->title);
    // The longest result is 75 characters: 70 of the title, three dots and two quotes.
    if (len >= 70)
        title.append(view->title, 70).append("...");
    else
        title.append(view->title);
    title += '"';
    writecentred(sdlg.menufont, 196, title.c_str());

    write(sdlg.menufont, 55, 216, "LEVEL SOLVED:");
    blit(sdlg.sprites, 113, 0, 13, 14, b, 125, 212);
    // The 11x12 mark goes one pixel inside the 13x14 box drawn just before, so the box must come
    // first.
    if (view->solved) {
        blit(sdlg.sprites, 101, 1, 11, 12, b, 126, 213);
        char line[64];
        std::snprintf(line, sizeof line, "BEST TIME: %d SECONDS REM.", view->besttime);
        write(sdlg.menufont, 180, 216, line);
    } else {
        write(sdlg.menufont, 175, 216, "BEST TIME: ---");
    }
    showbuffer();
}

// The game view as it was when the in-game menu opened.
static SDL_Surface* gameview = nullptr;

// An earlier menu is closed first, which puts its view back into the buffer; the new copy is then
// of the game and not of the old menu. On 0 no copy is held.
int openingamemenu()
{
    closeingamemenu();
    SDL_Surface* b = sdlg.buffer;
    if (!b)
        return 0;
    gameview = surfacelike(b, b->w, b->h);
    if (!gameview) {
        WARN("%s", SDL_GetError());
        return 0;
    }
    blit(b, 0, 0, b->w, b->h, gameview, 0, 0);
    return 1;
}

void drawingamemenu(int selection, int items)
{
    SDL_Surface* b = sdlg.buffer;
    if (!b)
        return;
    // Starting again from the kept view removes the marker and panel of the previous call. Without
    // a copy the menu goes over whatever the buffer holds.
    if (gameview)
        blit(gameview, 0, 0, b->w, b->h, b, 0, 0);
    // In a 240-pixel buffer this gives 46, so the panel covers y 46 to 193. It is joined at x 159
    // from the left and right ends of the background.
    int y = (b->h - 148) / 2;
    blit(sdlg.infobg, 4, 4, 110, 148, b, 49, y);
    blit(sdlg.infobg, 199, 4, 120, 148, b, 159, y);
    static const char* const texts[5] = {"RETURN TO GAME", "RESTART LEVEL", "SELECT NEW LEVEL",
                                         "QUIT TO MAIN MENU", "WATCH BEST RUN"};
    // Five items sit closer, so that the last stays inside the panel.
    int top = items > 4 ? 60 : 65, step = items > 4 ? 26 : 30;
    // Five items put the last at 60 + 26 * 4 = 164, where the wider step would give 185. The limit
    // of 5 keeps i inside texts.
    for (int i = 0; i < items && i < 5; ++i) {
        write(sdlg.smallfont, 75, top + step * i, texts[i]);
        if (i == selection)
            write(sdlg.smallfont, 60, top + step * i, ">");
    }
    showbuffer();
}

// Does nothing when no menu is open, so it can be called twice. The view returns to the buffer
// only; the screen changes at the next showbuffer().
void closeingamemenu()
{
    if (!gameview)
        return;
    if (sdlg.buffer)
        blit(gameview, 0, 0, gameview->w, gameview->h, sdlg.buffer, 0, 0);
    SDL_FreeSurface(gameview);
    gameview = nullptr;
}

void showoops()
{
    SDL_Surface* b = sdlg.buffer;
    if (!b)
        return;
    // Stays 0 without the picture, so the word is still written, near the top edge.
    int top = 0;
    if (sdlg.oopsbg) {
        top = (b->h - sdlg.oopsbg->h) / 2;
        blit(sdlg.oopsbg, 0, 0, sdlg.oopsbg->w, sdlg.oopsbg->h, b, (b->w - sdlg.oopsbg->w) / 2, top);
    }
    writecentred(sdlg.largefont, top + 4, "OOPS");
    showbuffer();
}

void shownotice(const char* text)
{
    SDL_Surface* b = sdlg.buffer;
    if (!b)
        return;
    // Ends at y 151, just above the band that showlevelselect() paints.
    blit(sdlg.infobg, 4, 4, 312, 148, b, 4, 4);
    if (sdlg.smallfont) {
        SDL_Rect area{10, 60, 300, 80};
        drawmultilinetext(b, &area, text, -1, TEXT_CENTRE, sdlg.smallfont, 1);
    }
    showbuffer();
}

void showpaused()
{
    SDL_Surface* b = sdlg.buffer;
    if (!b || !sdlg.largefont)
        return;
    const char* text = "PAUSED";
    int w = SFont_TextWidth(sdlg.largefont, text), h = SFont_TextHeight(sdlg.largefont);
    // The map window: nine cells from (4, 11).
    int cx = 4 + 9 * sdlg.tilewidth / 2, cy = 11 + 9 * sdlg.tileheight / 2;
    // The band is the word's size plus 8 pixels at each side and 4 above and below. With 20-pixel
    // tiles the centre is (94, 101), so an 80x16 word gets a 96x24 band at (46, 89).
    SDL_Rect band{Sint16(cx - w / 2 - 8), Sint16(cy - h / 2 - 4), Uint16(w + 16), Uint16(h + 8)};
    SDL_FillRect(b, &band, SDL_MapRGB(b->format, 0, 0, 0));
    write(sdlg.largefont, cx - w / 2, cy - h / 2, text);
    showbuffer();
}

// Only draws; the caller has to show the buffer.
void drawendnotice(const char* text)
{
    // Below the score block and its record lines, above "Press any button".
    writecentred(sdlg.smallfont, 206, text);
}

// Play has no help of its own on the handheld (no button asks for it); from
// the keyboard F1 or "?" shows this one screen.
static const char* const helptext[] = {
    "-HELP-",
    "KEYBOARD",
    "Arrows: move",
    "Backspace: pause; Q: in-game menu",
    "Ctrl-R, Ctrl-N, Ctrl-P: this, next,",
    "    previous level (its start screen)",
    "V, Shift-V: volume down, up",
    "Shift-Q: leave the game",
    "F11: full screen or window",
    "Tab (start screen): watch the best run",
    "  Space: pause, Right: step or fast",
    "HANDHELD",
    "Pad or face buttons: move",
    "SELECT: in-game menu, volume buttons: volume",
    "Pad down (start screen): watch it",
    "Press any key to go on",
};

void showhelp()
{
    SDL_Surface* b = sdlg.buffer;
    if (!b)
        return;
    SDL_FillRect(b, nullptr, SDL_MapRGB(b->format, 0, 0, 0));
    blit(sdlg.hintbg, 4, 4, 312, 232, b, 4, 4);
    if (sdlg.smallfont) {
        // One rectangle serves all sixteen lines, handed on with TEXT_ADVANCE and not reset, so
        // they share its 226 pixels, about 14 for each. A line added to helptext has to fit in
        // that too.
        SDL_Rect rect{10, 10, 300, 226};
        for (const char* line : helptext)
            drawtext(b, &rect, line, -1, TEXT_CENTRE | TEXT_ADVANCE, sdlg.smallfont, 1);
    }
    showbuffer();
}

} // namespace mv
