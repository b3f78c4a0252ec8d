// Arbitrary bytes as an image, read as a tile set and as a font. The first
// byte chooses between a raw surface (any size up to 96x96, any depth, any
// pixels; grid layouts included) and a complete separator-layout tile set
// of 4x4 tiles with pixels overwritten.
#include "../quietstderr.h"
#include "SFont.h"
#include "sdlgen.h"
#include "sdltile.h"
#include "state.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>

namespace {

// A zero mask set leaves the layout to SDL, and at 8 bits the surface has a palette. The caller
// owns the result, which is null when SDL fails.
SDL_Surface* create(int w, int h, int bpp)
{
    if (bpp == 8)
        return SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 8, 0, 0, 0, 0);
    if (bpp == 16)
        return SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 16, 0xF800, 0x07E0, 0x001F, 0);
    return SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, bpp, 0xFF0000, 0xFF00, 0xFF, 0);
}

// The first three bytes give width, height and depth: 40, 20, 1 makes 40x20 at 16 bits. Fewer than
// three bytes give null.
SDL_Surface* rawsurface(const uint8_t* data, size_t size)
{
    if (size < 3)
        return nullptr;
    static const int depths[4] = {8, 16, 24, 32};
    SDL_Surface* s = create(data[0] % 97, data[1] % 97, depths[data[2] & 3]);
    if (!s)
        return nullptr;
    data += 3, size -= 3;
    size_t rowbytes = size_t(s->w) * s->format->BytesPerPixel;
    // Rows are copied one by one because the pitch can be wider than the row's own bytes. When the
    // input runs short, the last copy is cut to what is left.
    for (int y = 0; y < s->h && size && rowbytes; ++y) {
        size_t n = rowbytes < size ? rowbytes : size;
        std::memcpy(static_cast<uint8_t*>(s->pixels) + y * s->pitch, data, n);
        data += n, size -= n;
    }
    return s;
}

// Five bands of sixteen one-tile pictures: every picture of a tile set.
SDL_Surface* edittileset(const uint8_t* data, size_t size)
{
    // One separator column and sixteen tiles make W = 65; five bands of one separator row and four
    // tile rows, closed by a last separator row, make H = 26.
    const int t = 4, W = 1 + 16 * t, H = 5 * (1 + t) + 1;
    SDL_Surface* s = create(W, H, 16);
    SDL_FillRect(s, nullptr, 0);
    auto put = [&](int x, int y, Uint16 v) {
        std::memcpy(static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 2, &v, 2);
    };
    for (int band = 0; band < 5; ++band) {
        int row = band * (1 + t);
        // The mark in column 0 sits on the separator row below the band, so band 0 marks row 5 and
        // band 4 marks row 25, the last.
        put(0, row + 1 + t, 0xFFFF);
        for (int k = 0; k < 16; ++k) {
            put((k + 1) * t, row, 0xFFFF);
            // The picture number, 1 to 80, sets the colour. From 32 on the product exceeds 16 bits
            // and wraps, but as 0x0841 is odd the products still differ.
            for (int y = 0; y < t; ++y)
                for (int x = 0; x < t; ++x)
                    put(1 + k * t + x, row + 1 + y, Uint16(0x0841 * (band * 16 + k + 1) + x));
        }
    }
    // Four bytes overwrite one pixel, separators included: 70, 30, 0x34, 0x12 puts 0x1234 at
    // column 5, row 4. A shorter tail is ignored.
    for (; size >= 4; data += 4, size -= 4)
        put(data[0] % W, data[1] % H, Uint16(data[2] | data[3] << 8));
    return s;
}

void lookeverywhere()
{
    SDL_Rect rect{40, 40, 0, 0};
    for (int top = mv::Empty; top <= mv::ImageTile_3D; ++top)
        mv::_getcellimage(&rect, top, mv::Water, top - 2);
    for (int id = mv::Lumo; id < mv::Lumo_Pushing + 4; ++id)
        mv::_getcellimage(&rect, id, mv::Ice, -1);
    // Ids come in groups of four, one per direction, hence the step of 4.
    for (int id = mv::Lumo; id <= mv::Lumo_Pushing; id += 4)
        for (int d = 0; d < 4; ++d) {
            rect = {40, 40, 0, 0};
            mv::_getcreatureimage(&rect, id, mv::idxdir(d), d * 2, 0);
        }
    for (int id = mv::Splash; id <= mv::Explosion; ++id)
        for (int frame = 0; frame < 12; ++frame) {
            rect = {40, 40, 0, 0};
            mv::_getcreatureimage(&rect, id, mv::EAST, 3, frame);
        }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    quietstderr::init();
    // The older grid layouts announce themselves on standard output.
    if (!std::freopen("/dev/null", "w", stdout))
        return 1;
    mv::sdlg.buffer = create(320, 240, 16);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    SDL_Surface* image = data[0] & 1 ? edittileset(data + 1, size - 1) : rawsurface(data + 1, size - 1);
    if (!image)
        return 0;
    {
        quietstderr::muted quiet;
        // Pictures are looked up only after a successful load, while freetileset() runs either
        // way.
        if (mv::loadtilesetfromimage(image, "fuzz", 1))
            lookeverywhere();
        mv::freetileset();
    }
    // The conversion makes a new surface, so image still belongs to this function and is freed
    // below.
    mv::SFont_Font* font = mv::SFont_InitFont(SDL_ConvertSurface(image, image->format, SDL_SWSURFACE));
    if (font) {
        static SDL_Surface* target = create(48, 16, 16);
        const char* text = "A B!\x7F\xC8~";
        mv::SFont_TextWidth(font, text);
        // Starting at x 1 to 40 and y -1 on a 48x16 target, the text crosses the edges.
        mv::SFont_Write(target, font, 1 + size % 40, -1, text);
        mv::SFont_WriteCenter(target, font, 2, text);
        mv::SFont_FreeFont(font);
    }
    SDL_FreeSurface(image);
    return 0;
}
