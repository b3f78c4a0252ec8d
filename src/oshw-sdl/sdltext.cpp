/*
 * Draws and measures text with SFont fonts, as one line or broken into several. drawtext copies
 * its text into a local buffer, then either stores the size in the rectangle or aligns or shortens
 * the line and draws it. drawmultilinetext and measuremltext both take their line breaks from
 * breaklines, so measuring and drawing split a text alike. The fonts sit in the shared sdlg
 * record, where _sdltextinitialize also puts the three text functions.
 */
#include "sdltext.h"

#include "err.h"
#include "sdlgen.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <initializer_list>

namespace mv {

namespace {

constexpr const char* errmodule = "sdltext";

// Longest line drawtext accepts.
constexpr int maxline = 499;

// len < 0 means the whole text; a len past its end stops at the end.
int textlength(const char* text, int len)
{
    if (len < 0)
        return static_cast<int>(std::strlen(text));
    return static_cast<int>(strnlen(text, static_cast<size_t>(len)));
}

int charwidth(const SFont_Font* font, char c)
{
    char one[2] = {c, '\0'};
    return SFont_TextWidth(font, one);
}

void advancerect(SDL_Rect* rect, const SFont_Font* font, int linespacing)
{
    int step = SFont_TextHeight(font) + linespacing;
    rect->y = static_cast<Sint16>(rect->y + step);
    rect->h = static_cast<Uint16>(rect->h - step);
}

// The line-breaking scan shared by drawing and measuring: calls line(start,
// length) for every line the text breaks into.
template <typename Line>
void breaklines(const char* text, int len, int width, const SFont_Font* font, Line line)
{
    int start = 0, linewidth = 0;
    int blank = -1, blankwidth = 0; // latest white space of this line
    for (int n = 0; n < len; ++n) {
        int w = charwidth(font, text[n]);
        linewidth += w;
        // The cast matters: isspace is undefined for a negative char. White space never starts a
        // new line itself, so blanks may run past the width.
        if (std::isspace(static_cast<unsigned char>(text[n]))) {
            blank = n;
            blankwidth = linewidth;
            continue;
        }
        if (linewidth <= width)
            continue;
        // Breaks at the latest blank, which belongs to neither line. With width 50 and 10 per
        // character, "ab cdef" overflows at 'e' (60): "ab" goes out, and 60 - 30 leaves 30 for
        // "cde".
        if (blank >= start) {
            line(start, blank - start);
            start = blank + 1;
            linewidth -= blankwidth;
        } else {
            // A word too long for the line is cut before the character that overflowed, which
            // opens the next line.
            line(start, n - start);
            start = n;
            linewidth = w;
        }
        blank = -1;
    }
    if (linewidth > 0)
        line(start, len - start);
}

} // namespace

void drawtext(SDL_Surface* surface, SDL_Rect* rect, const char* text, int len, int flags,
              SFont_Font* font, int linespacing)
{
    if (!text) {
        std::puts("null passed to drawtext");
        return;
    }
    if (len < 0)
        len = static_cast<int>(std::strlen(text));
    // Must come before the copy below, since line has room for maxline characters and the
    // terminator.
    if (len > maxline) {
        ERRMSG(nullptr, "string too large passed to drawtext: sdltext.c");
        return;
    }
    if (linespacing < 0) {
        ERRMSG(nullptr, "cannot pass negative line spacings to drawtext: sdltext.c");
        return;
    }
    char line[maxline + 1];
    // A len past the end of the text stops at its end.
    int n = static_cast<int>(strnlen(text, static_cast<size_t>(len)));
    std::memcpy(line, text, static_cast<size_t>(n));
    line[n] = '\0';
    int width = SFont_TextWidth(font, line);
    if (flags & TEXT_MEASURE) {
        rect->w = static_cast<Uint16>(width);
        rect->h = static_cast<Uint16>(SFont_TextHeight(font) + linespacing);
        return;
    }
    int offset = 0;
    if (width < rect->w) {
        // In a rectangle 100 wide, a text of 60 is shifted by 40 for right and 20 for centre.
        if (flags & TEXT_RIGHT)
            offset = rect->w - width;
        else if (flags & TEXT_CENTRE)
            offset = (rect->w - width) / 2;
    } else {
        // Drops characters from the end until the rest fits; an exact fit loses none.
        while (n > 0 && width > rect->w) {
            line[--n] = '\0';
            width = SFont_TextWidth(font, line);
        }
    }
    SFont_Write(surface, font, rect->x + offset, rect->y, line);
    if (flags & TEXT_ADVANCE)
        advancerect(rect, font, linespacing);
}

int drawmultilinetext(SDL_Surface* surface, SDL_Rect* rect, const char* text, int len, int flags,
                      SFont_Font* font, int linespacing)
{
    // drawtext refuses negative spacing, so it is raised to 0 here.
    if (linespacing < 0)
        linespacing = 0;
    if (flags & TEXT_MEASURE) {
        rect->h = static_cast<Uint16>(measuremltext(text, len, rect->w, font, linespacing));
        return rect->h;
    }
    if (!text)
        return 0;
    len = textlength(text, len);
    // Each drawn line moves this copy down, so the caller's rect changes only with TEXT_ADVANCE.
    SDL_Rect area = *rect;
    breaklines(text, len, rect->w, font, [&](int start, int count) {
        drawtext(surface, &area, text + start, count, flags | TEXT_ADVANCE, font, linespacing);
    });
    // Taken before rect is overwritten, or the difference would be 0.
    int height = area.y - rect->y;
    if (flags & TEXT_ADVANCE)
        *rect = area;
    return height;
}

int measuremltext(const char* text, int len, int width, SFont_Font* font, int linespacing)
{
    if (!text)
        return 0;
    len = textlength(text, len);
    int height = 0;
    breaklines(text, len, width, font,
               [&](int, int) { height += SFont_TextHeight(font) + linespacing; });
    return height;
}

void freefont()
{
    std::puts("freeing fonts..");
    for (SFont_Font** font : {&sdlg.menufont, &sdlg.smallfont, &sdlg.largefont, &sdlg.ledfont}) {
        // Freed slots are set to null, so a repeated call skips them.
        if (*font) {
            SFont_FreeFont(*font);
            *font = nullptr;
        }
    }
}

// The three text hooks are the text module's published entry points in the
// shared record; no screen calls them today, but they are part of the
// module as specified: keep them.
int _sdltextinitialize()
{
    sdlg.puttextfunc = drawtext;
    sdlg.putmltextfunc = drawmultilinetext;
    sdlg.measuremltextfunc = measuremltext;
    return 1;
}

} // namespace mv
