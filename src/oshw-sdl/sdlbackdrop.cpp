// The translucent backdrops of the hint and the notices, laid over the game
// view with their text, and kept row by row so that a view that stays the
// same is not blended again on every frame.
#include "err.h"
#include "sdlblend.h"
#include "sdlgen.h"
#include "sdloutdraw.h"

#include <cstring>
#include <iterator>
#include <string>
#include <vector>

namespace mv {

namespace {
constexpr const char* errmodule = "sdlout";

// Per row: the view below, and the backdrop and text over it.
struct overlay {
    SDL_Surface* image = nullptr;
    int w = 0, h = 0;
    std::string text;
    std::vector<Uint16> rows; // h rows below, then h rows of the result
    std::vector<bool> kept;   // the row's two copies are filled
    std::vector<bool> fresh;  // made anew in this frame
    backdropblend blend;      // the backdrop laid without SDL, where that applies
    bool ownblend = false;
    void (*write)(const char*) = nullptr;
    // The text's pixels, where the text is the same over any view: per row
    // from textrows[y] to textrows[y + 1], the pixel's place in the row and
    // its value.
    std::vector<Uint16> textat, textvalue;
    std::vector<size_t> textrows;
    bool ownlayer = false;
    Uint16* under(int y) { return rows.data() + size_t(y) * size_t(w); }
    Uint16* result(int y) { return rows.data() + size_t(h + y) * size_t(w); }
};
// The hint's and a notice's.
overlay overlays[2];
int nextoverlay = 0;

// Rows [y, y + n) of the backdrop blitted by SDL over the buffer at (4, 4 + y).
void blendrows(SDL_Surface* image, int y, int n, int w)
{
    SDL_Rect part{4, Sint16(4 + y), Uint16(w), Uint16(n)};
    SDL_Rect at = part;
    if (SDL_BlitSurface(image, &part, sdlg.buffer, &at) < 0)
        WARN("%s", SDL_GetError());
}

// The text's pixels found by writing it twice on a blank picture in place of
// the buffer, over black and over white: a pixel alike in both is the
// text's, one black then white is the view's. Anything else (text that
// mixes with what is below) leaves no layer, and the text is written on
// each frame.
bool maketextlayer(overlay& o)
{
    SDL_Surface* b = sdlg.buffer;
    const SDL_PixelFormat* f = b->format;
    SDL_Surface* blank = SDL_CreateRGBSurface(SDL_SWSURFACE, b->w, b->h, f->BitsPerPixel, f->Rmask,
                                              f->Gmask, f->Bmask, f->Amask);
    if (!blank)
        return false;
    size_t n = size_t(o.w) * size_t(o.h);
    std::vector<Uint16> written[2];
    const Uint32 fills[2] = {0x0000, 0xFFFF};
    for (int k = 0; k < 2; ++k) {
        SDL_FillRect(blank, nullptr, fills[k]);
        sdlg.buffer = blank;
        o.write(o.text.c_str());
        sdlg.buffer = b;
        written[k].resize(n);
        SDL_LockSurface(blank);
        for (int y = 0; y < o.h; ++y)
            std::memcpy(&written[k][size_t(y) * size_t(o.w)],
                        static_cast<Uint8*>(blank->pixels) + (4 + y) * blank->pitch + 4 * 2,
                        size_t(o.w) * 2);
        SDL_UnlockSurface(blank);
    }
    SDL_FreeSurface(blank);
    o.textat.clear();
    o.textvalue.clear();
    o.textrows.assign(size_t(o.h) + 1, 0);
    for (int y = 0; y < o.h; ++y) {
        o.textrows[size_t(y)] = o.textat.size();
        for (int x = 0; x < o.w; ++x) {
            size_t i = size_t(y) * size_t(o.w) + size_t(x);
            if (written[0][i] == written[1][i]) {
                o.textat.push_back(Uint16(x));
                o.textvalue.push_back(written[0][i]);
            } else if (written[0][i] != fills[0] || written[1][i] != fills[1]) {
                return false;
            }
        }
    }
    o.textrows[size_t(o.h)] = o.textat.size();
    return true;
}

overlay& slotfor(SDL_Surface* image, int w, int h, const std::string& text,
                 void (*write)(const char*))
{
    for (overlay& o : overlays)
        if (o.image == image && o.w == w && o.h == h && o.text == text && o.write == write)
            return o;
    // A new one takes the slot filled longest ago.
    overlay& o = overlays[nextoverlay];
    nextoverlay = (nextoverlay + 1) % int(std::size(overlays));
    o.image = image;
    o.w = w;
    o.h = h;
    o.text = text;
    o.rows.assign(size_t(w) * size_t(h) * 2, 0);
    o.kept.assign(size_t(h), false);
    o.fresh.assign(size_t(h), false);
    o.write = write;
    o.ownblend = makebackdropblend(image, 4, 4, w, h, sdlg.buffer->format, o.blend);
    o.ownlayer = write && w <= 65536 && maketextlayer(o);
    return o;
}

} // namespace

void drawoverlay(SDL_Surface* image, int w, int h, const char* text,
                 void (*write)(const char* text))
{
    SDL_Surface* b = sdlg.buffer;
    if (b->format->BytesPerPixel != 2 || w > b->w - 4 || h > b->h - 4) {
        SDL_Rect part{4, 4, Uint16(w), Uint16(h)};
        SDL_Rect at = part;
        if (SDL_BlitSurface(image, &part, b, &at) < 0)
            WARN("%s", SDL_GetError());
        if (write)
            write(text);
        return;
    }
    overlay& o = slotfor(image, w, h, write && text ? text : "", write);
    size_t rowbytes = size_t(w) * 2;
    auto row = [&](int y) { return static_cast<Uint8*>(b->pixels) + (4 + y) * b->pitch + 4 * 2; };
    // Our own blend where it gives SDL's result and the clipping lets all
    // of the backdrop be drawn; it keeps the rows below and the results as
    // it goes.
    SDL_Rect clip;
    SDL_GetClipRect(b, &clip);
    bool own = o.ownblend && clip.x <= 4 && clip.y <= 4 && clip.x + clip.w >= 4 + w &&
               clip.y + clip.h >= 4 + h;
    bool anyfresh = false;
    SDL_LockSurface(b);
    for (int y = 0; y < h; ++y) {
        bool same = o.kept[size_t(y)] && std::memcmp(row(y), o.under(y), rowbytes) == 0;
        if (same) {
            std::memcpy(row(y), o.result(y), rowbytes);
        } else {
            if (!own)
                std::memcpy(o.under(y), row(y), rowbytes);
            anyfresh = true;
        }
        o.fresh[size_t(y)] = !same;
    }
    SDL_UnlockSurface(b);
    if (!anyfresh)
        return;
    if (own) {
        SDL_LockSurface(b);
        for (int y = 0; y < h; ++y)
            if (o.fresh[size_t(y)])
                layrow(o.blend, y, reinterpret_cast<Uint16*>(row(y)), true, o.under(y),
                       o.result(y));
        SDL_UnlockSurface(b);
    } else {
        for (int y = 0; y < h;) {
            int n = 0;
            while (y + n < h && o.fresh[size_t(y + n)])
                ++n;
            if (n)
                blendrows(image, y, n, w);
            y += n ? n : 1;
        }
    }
    if (o.ownlayer) {
        // The text's pixels laid on the rows made anew (and on their kept
        // results, which our own blend has stored already).
        SDL_LockSurface(b);
        for (int y = 0; y < h; ++y) {
            if (!o.fresh[size_t(y)])
                continue;
            Uint16* r = reinterpret_cast<Uint16*>(row(y));
            Uint16* kept = o.result(y);
            for (size_t k = o.textrows[size_t(y)]; k < o.textrows[size_t(y) + 1]; ++k) {
                r[o.textat[k]] = o.textvalue[k];
                kept[o.textat[k]] = o.textvalue[k];
            }
        }
        SDL_UnlockSurface(b);
    } else if (write) {
        // The text is written only where rows were made anew, clipped to
        // the band from the first to the last of them: over a kept row
        // inside that band, which has the text already, the same glyphs
        // give the same pixels.
        int first = 0, last = h - 1;
        while (!o.fresh[size_t(first)])
            ++first;
        while (!o.fresh[size_t(last)])
            --last;
        SDL_Rect band{4, Sint16(4 + first), Uint16(w), Uint16(last - first + 1)};
        SDL_Rect old;
        SDL_GetClipRect(b, &old);
        SDL_SetClipRect(b, &band);
        write(text);
        SDL_SetClipRect(b, &old);
    }
    SDL_LockSurface(b);
    for (int y = 0; y < h && !own; ++y)
        if (o.fresh[size_t(y)])
            std::memcpy(o.result(y), row(y), rowbytes);
    o.kept.assign(size_t(h), true);
    SDL_UnlockSurface(b);
}

void forgetbackdrops()
{
    for (overlay& o : overlays)
        o = {};
    nextoverlay = 0;
}

} // namespace mv
