#include "sdltile.h"

#include "err.h"
#include "sdlgen.h"
#include "SFont.h"
#include "state.h"

#include <SDL_image.h>

#include <array>
#include <cstdio>
#include <vector>

namespace mv {

int images_loaded = 0;

namespace {

constexpr const char* errmodule = "sdltile";

// The pictures of one tile identifier.
struct tileimage {
    SDL_Surface* opaque[16];
    SDL_Surface* transp[16];
    uint8_t celcount; // 0: no picture
    uint8_t shape;    // placement of pictures larger than a tile
};
constexpr int maxcels = 16;

enum { SHAPE_LEFT = 0x01, SHAPE_WIDE = 0x02, SHAPE_UP = 0x04, SHAPE_TALL = 0x08, SHAPE_3X3 = 0x0F };

// How a picture of the tile set image is cut up.
enum {
    LAYOUT_NONE = 0,     // not in the file
    LAYOUT_SINGLE = 1,   // one opaque tile
    LAYOUT_OPAQUE = 2,   // a sequence of opaque cels
    LAYOUT_TRANSP = 3,   // a sequence of transparent cels, stored right to left
    LAYOUT_CREATURE = 4, // the four directions of a creature
    LAYOUT_ANIM = 5,     // an animation
};

struct tileidentry {
    int id;
    int layout;
};

// The pictures of the separator layout appear in this order; the entries
// without a picture get theirs from others after loading.
constexpr std::array<tileidentry, 128> maketileidmap()
{
    std::array<tileidentry, 128> map{};
    int n = 0;
    auto add = [&](int id, int layout) { map[n++] = {id, layout}; };
    add(Empty, LAYOUT_SINGLE);
    for (int id = ForceFloor_North; id <= Wall_SouthEast; ++id)
        add(id, LAYOUT_OPAQUE);
    add(InvisibleWall, LAYOUT_NONE);
    add(AppearingWall, LAYOUT_NONE);
    add(BlueWall_Real, LAYOUT_OPAQUE);
    add(BlueWall_Fake, LAYOUT_NONE);
    for (int id = ToggleWall_Open; id <= ICZiza; ++id)
        add(id, LAYOUT_OPAQUE);
    for (int id = Key_Red; id <= Boots_Water; ++id)
        add(id, LAYOUT_TRANSP);
    add(Block_Static, LAYOUT_NONE);
    for (int id : {ImageTile_3B, ImageTile_3C, Lumo_Burned, ImageTile_39, ImageTile_3A, Lumo_Drowned})
        add(id, LAYOUT_SINGLE);
    add(ImageTile_3D, LAYOUT_NONE);
    for (int d = 0; d < 4; ++d)
        add(Lumo_Swimming + d, LAYOUT_SINGLE);
    for (int id : {Lumo, Lumo_Pushing, Block, Tank, Ball, Glider, Fireball, Bug, Paramecium, Teeth,
                   Blob, Walker}) {
        add(id, LAYOUT_CREATURE);
        for (int d = 1; d < 4; ++d)
            add(id + d, LAYOUT_NONE);
    }
    for (int id : {Splash, BombExplosion, Explosion})
        add(id, LAYOUT_ANIM);
    return map;
}
constexpr std::array<tileidentry, 128> tileidmap = maketileidmap();

tileimage tileptr[128];
SDL_Surface* opaquetile = nullptr; // scratch picture for composites over Empty
// Every picture made, so that freetileset can free them all.
std::vector<SDL_Surface*> surfaceheap;

// Reports of the load in progress are made only when its caller asked.
int complainload = 1;
#define LOADWARN(...) (complainload ? (void)WARN(__VA_ARGS__) : (void)0)

SDL_Surface* createpicture(int w, int h)
{
    const SDL_PixelFormat* f = sdlg.buffer->format;
    SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, f->BitsPerPixel, f->Rmask, f->Gmask,
                                          f->Bmask, f->Amask);
    if (!s)
        DIE("couldn't create surface: %s", SDL_GetError());
    if (f->palette)
        SDL_SetColors(s, f->palette->colors, 0, f->palette->ncolors);
    return s;
}

SDL_Surface* newpicture(int w, int h)
{
    SDL_Surface* s = createpicture(w, h);
    surfaceheap.push_back(s);
    return s;
}

void putpixel(SDL_Surface* s, int x, int y, Uint32 v)
{
    Uint8* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel;
    switch (s->format->BytesPerPixel) {
    case 1:
        *p = static_cast<Uint8>(v);
        break;
    case 2:
        *reinterpret_cast<Uint16*>(p) = static_cast<Uint16>(v);
        break;
    case 3: {
        Uint8 r, g, b;
        SDL_GetRGB(v, s->format, &r, &g, &b);
        p[s->format->Rshift / 8] = r;
        p[s->format->Gshift / 8] = g;
        p[s->format->Bshift / 8] = b;
        break;
    }
    default:
        *reinterpret_cast<Uint32*>(p) = v;
        break;
    }
}

// The tile set image being read, locked, in the pictures' pixel format.
struct layoutreader {
    SDL_Surface* image;
    Uint32 separator;
    int w, h; // tile size

    Uint32 pixel(int x, int y) const { return GetPixel(image, x, y); }
    bool marker(int x, int y) const { return pixel(x, y) != separator; }

    // Copies the image's pixels at (sx, sy) onto the whole of pic, leaving
    // out those of the separator colour.
    void copypixels(SDL_Surface* pic, int sx, int sy) const
    {
        SDL_LockSurface(pic);
        for (int y = 0; y < pic->h; ++y)
            for (int x = 0; x < pic->w; ++x) {
                Uint32 v = pixel(sx + x, sy + y);
                if (v != separator)
                    putpixel(pic, x, y, v);
            }
        SDL_UnlockSurface(pic);
    }

    SDL_Surface* opaquecel(int sx, int sy) const
    {
        SDL_Surface* pic = newpicture(w, h);
        if (tileptr[Empty].opaque[0])
            SDL_BlitSurface(tileptr[Empty].opaque[0], nullptr, pic, nullptr);
        copypixels(pic, sx, sy);
        return pic;
    }

    SDL_Surface* transpcel(int sx, int sy, int wtiles, int htiles) const
    {
        SDL_Surface* pic = newpicture(wtiles * w, htiles * h);
        Uint32 magenta = SDL_MapRGB(pic->format, 255, 0, 255);
        SDL_FillRect(pic, nullptr, magenta);
        copypixels(pic, sx, sy);
        SDL_SetColorKey(pic, SDL_SRCCOLORKEY, magenta);
        return pic;
    }
};

// A picture of n x m tiles whose top-left pixel is at (px, py).
struct picture {
    int px, py, n, m;
};

bool cutcreature(const layoutreader& rd, int t, const picture& pic)
{
    auto cel = [&](int col, int row, int wt, int ht) {
        return rd.transpcel(pic.px + col * rd.w, pic.py + row * rd.h, wt, ht);
    };
    auto one = [&](int dir, int col, int row) {
        tileptr[t + dir] = {};
        tileptr[t + dir].transp[0] = cel(col, row, 1, 1);
        tileptr[t + dir].celcount = 1;
    };
    auto same = [&](int dir, int as) { tileptr[t + dir] = tileptr[t + as]; };
    // Four cels of wt x ht tiles, side by side from (col, row).
    auto four = [&](int dir, int col, int row, int wt, int ht, uint8_t shape) {
        tileimage& ti = tileptr[t + dir];
        ti = {};
        for (int k = 0; k < 4; ++k)
            ti.transp[k] = cel(col + k * wt, row, wt, ht);
        ti.celcount = 4;
        ti.shape = shape;
    };
    const int n = pic.n, m = pic.m;
    if (m == 1 && n == 1) {
        one(0, 0, 0), same(1, 0), same(2, 0), same(3, 0);
    } else if (m == 1 && n == 2) {
        one(0, 0, 0), one(1, 1, 0), same(2, 0), same(3, 1);
    } else if (m == 1 && n == 4) {
        one(0, 0, 0), one(1, 1, 0), one(2, 2, 0), one(3, 3, 0);
    } else if (m == 2 && n == 1) {
        one(0, 0, 0), one(1, 0, 1), same(2, 0), same(3, 1);
    } else if (m == 2 && n == 2) {
        one(0, 0, 0), one(1, 1, 0), one(2, 0, 1), one(3, 1, 1);
    } else if (m == 2 && n == 8) {
        four(0, 0, 0, 1, 1, 0), four(1, 4, 0, 1, 1, 0);
        four(2, 0, 1, 1, 1, 0), four(3, 4, 1, 1, 1, 0);
    } else if (m == 2 && n == 16) {
        // Movement pictures: each covers the cell left and the cell entered.
        four(0, 0, 0, 1, 2, SHAPE_TALL), four(2, 4, 0, 1, 2, SHAPE_UP);
        four(1, 8, 0, 2, 1, SHAPE_WIDE), four(3, 8, 1, 2, 1, SHAPE_LEFT);
    } else {
        LOADWARN("invalid packing of creature tiles (%02X=%dx%d)", t, n, m);
        return false;
    }
    return true;
}

bool cutanimation(const layoutreader& rd, int t, const picture& pic)
{
    tileimage& ti = tileptr[t];
    ti = {};
    int count;
    if (pic.m == 2 || (pic.m == 3 && pic.n % 3)) {
        LOADWARN("off-center animation not permitted (%02X=%dx%d)", t, pic.n, pic.m);
        return false;
    }
    int size = pic.m == 3 ? 3 : 1;
    count = pic.n / size;
    // The cel arrays hold 16 pictures.
    if (count > maxcels) {
        LOADWARN("too many cels in tile sequence (%02X=%dx%d)", t, pic.n, pic.m);
        return false;
    }
    for (int k = 0; k < count; ++k)
        ti.transp[k] = rd.transpcel(pic.px + k * size * rd.w, pic.py, size, size);
    if (size == 3)
        ti.shape = SHAPE_3X3;
    // Animations run over 12 frames: shorter ones repeat their cels evenly.
    if (count < 12) {
        for (int i = 11; i >= 0; --i)
            ti.transp[i] = ti.transp[(i * count) / 12];
        count = 12;
    }
    ti.celcount = static_cast<uint8_t>(count);
    return true;
}

bool cutpicture(const layoutreader& rd, const tileidentry& e, const picture& pic)
{
    const int t = e.id, n = pic.n, m = pic.m;
    tileimage& ti = tileptr[t];
    switch (e.layout) {
    case LAYOUT_SINGLE:
        if (n != 1 || m != 1) {
            LOADWARN("outsized single tiles not permitted (%02X=%dx%d)", t, n, m);
            return false;
        }
        ti = {};
        ti.opaque[0] = rd.opaquecel(pic.px, pic.py);
        ti.celcount = 1;
        return true;
    case LAYOUT_OPAQUE:
    case LAYOUT_TRANSP:
        if (m != 1) {
            LOADWARN("outsized map tiles not permitted (%02X=%dx%d)", t, n, m);
            return false;
        }
        if (n > maxcels) {
            LOADWARN("too many cels in tile sequence (%02X=%dx%d)", t, n, m);
            return false;
        }
        ti = {};
        for (int k = 0; k < n; ++k) {
            int sx = pic.px + k * rd.w;
            if (e.layout == LAYOUT_OPAQUE)
                ti.opaque[k] = rd.opaquecel(sx, pic.py);
            else
                ti.transp[n - 1 - k] = rd.transpcel(sx, pic.py, 1, 1);
        }
        ti.celcount = static_cast<uint8_t>(n);
        return true;
    case LAYOUT_CREATURE:
        return cutcreature(rd, t, pic);
    default:
        return cutanimation(rd, t, pic);
    }
}

// Tiles shown with the pictures of others, and the second scratch picture.
void finishtileset()
{
    SDL_Surface* scratch = newpicture(sdlg.tilewidth, sdlg.tileheight);
    SDL_BlitSurface(tileptr[Empty].opaque[0], nullptr, scratch, nullptr);
    tileptr[ImageTile_3D] = {};
    tileptr[ImageTile_3D].opaque[0] = scratch;
    tileptr[ImageTile_3D].celcount = 1;

    tileptr[Block_Static] = {};
    tileptr[Block_Static].transp[0] = tileptr[Block].transp[0];
    tileptr[Block_Static].celcount = 1;
    tileptr[Block_Static].shape = tileptr[Block].shape;

    tileptr[InvisibleWall] = tileptr[Empty];
    tileptr[AppearingWall] = tileptr[Empty];
    tileptr[BlueWall_Fake] = tileptr[BlueWall_Real];
}

// Columns from x to the picture's end marker in the separator row: the
// picture's width in tiles, or 0 when the row has no marker left.
int picturewidth(const layoutreader& rd, int bandrow, int x)
{
    for (int k = 1; x + k * rd.w < rd.image->w; ++k)
        if (rd.marker(x + k * rd.w, bandrow))
            return k;
    return 0;
}

// The height in tiles of the band whose separator row is bandrow: rows to
// the marker in column 0, or 0 when the image ends first.
int bandheight(const layoutreader& rd, int bandrow)
{
    for (int k = 1; bandrow + 1 + k * rd.h < rd.image->h; ++k)
        if (rd.marker(0, bandrow + 1 + k * rd.h))
            return k;
    return 0;
}

int readseparatorlayout(SDL_Surface* image)
{
    freetileset();
    const int W = image->w, H = image->h;
    layoutreader rd{image, 0, 0, 0};
    // The top separator row must hold the separator colour at (1, 0) and a
    // marker after it.
    if (W < 3 || H < 1) {
        LOADWARN("Can't find tile separators");
        return 0;
    }
    rd.separator = rd.pixel(1, 0);
    int x = 2;
    while (x < W && !rd.marker(x, 0))
        ++x;
    if (x == W) {
        LOADWARN("Can't find tile separators");
        return 0;
    }
    rd.w = x;
    int y = 1;
    while (y < H && !rd.marker(0, y))
        ++y;
    rd.h = y - 1;
    if (rd.w % 4) {
        LOADWARN("Tiles must have a width divisible by 4.");
        return 0;
    }
    // A zero height would leave the band search standing still.
    if (rd.h % 4 || rd.h == 0) {
        LOADWARN("Tiles must have a height divisible by 4.");
        return 0;
    }
    if (!settilesize(rd.w, rd.h))
        return 0;

    int bandrow = 0, bandtiles = 1;
    x = 0;
    for (const tileidentry& e : tileidmap) {
        if (e.layout == LAYOUT_NONE)
            continue;
        int n;
        while (!(n = picturewidth(rd, bandrow, x))) {
            bandrow += bandtiles * rd.h + 1;
            bandtiles = bandrow < H ? bandheight(rd, bandrow) : 0;
            if (!bandtiles) {
                LOADWARN("incomplete tile set: missing %02X", e.id);
                freetileset();
                return 0;
            }
            x = 0;
        }
        if (!cutpicture(rd, e, {x + 1, bandrow + 1, n, bandtiles})) {
            freetileset();
            return 0;
        }
        x += n * rd.w;
    }
    finishtileset();
    return 1;
}

int readlayout(SDL_Surface* image, const char* filename)
{
    const int W = image->w, H = image->h;
    if (W % 2) {
        SDL_LockSurface(image);
        int ok = readseparatorlayout(image);
        SDL_UnlockSurface(image);
        return ok;
    }
    // The fixed-grid layouts of older tile sets are not read: the
    // handheld's tile sets all use separators.
    if ((W % 13 == 0 || W % 7 == 0) && H % 16 == 0) {
        if (complainload)
            ERRMSG(filename, "fixed-grid tile sets are not supported (%dx%d)", W, H);
        return 0;
    }
    if (complainload)
        ERRMSG(filename, "image file has invalid dimensions (%dx%d)", W, H);
    return 0;
}

// The one-tile part of a transparent cel that covers its cell.
void drawcelpart(SDL_Surface* cel, uint8_t shape, SDL_Surface* dst)
{
    SDL_Rect src;
    src.x = static_cast<Sint16>(shape & SHAPE_LEFT ? sdlg.tilewidth : 0);
    src.y = static_cast<Sint16>(shape & SHAPE_UP ? sdlg.tileheight : 0);
    src.w = static_cast<Uint16>(sdlg.tilewidth);
    src.h = static_cast<Uint16>(sdlg.tileheight);
    SDL_BlitSurface(cel, &src, dst, nullptr);
}

const tileimage* cellentry(int id)
{
    if (id < 0 || id >= 128 || !tileptr[id].celcount)
        DIE("map element %02X has no suitable image", id);
    return &tileptr[id];
}

// Cel of a cell picture at tick timer (-1 and any earlier tick: the first).
int cellcel(const tileimage* ti, int timer)
{
    int i = (timer + 1) % ti->celcount;
    return i < 0 ? 0 : i;
}

// Empty with the transparent cel i of ti over it, into dst.
void overempty(const tileimage* ti, int i, SDL_Surface* dst)
{
    SDL_BlitSurface(tileptr[Empty].opaque[0], nullptr, dst, nullptr);
    drawcelpart(ti->transp[i], ti->shape, dst);
}

} // namespace

int settilesize(int width, int height)
{
    if (width % 4 || height % 4) {
        LOADWARN("tile dimensions must be divisible by four");
        return 0;
    }
    sdlg.tilewidth = static_cast<int16_t>(width);
    sdlg.tileheight = static_cast<int16_t>(height);
    sdlg.tilearea = width * height;
    if (opaquetile)
        SDL_FreeSurface(opaquetile);
    opaquetile = createpicture(width, height);
    return 1;
}

void freetileset()
{
    for (SDL_Surface* s : surfaceheap)
        SDL_FreeSurface(s);
    surfaceheap.clear();
    for (tileimage& ti : tileptr)
        ti = {};
    if (opaquetile)
        SDL_FreeSurface(opaquetile);
    opaquetile = nullptr;
    sdlg.tilewidth = 0;
    sdlg.tileheight = 0;
    sdlg.tilearea = 0;
}

int loadtilesetfromimage(SDL_Surface* bmp, const char* filename, int complain)
{
    SANITYCHECK(sdlg.buffer);
    if (bmp->format->palette && sdlg.buffer->format->palette) {
        std::puts("This shouldn't happen on GP2X.");
        SDL_SetColors(sdlg.buffer, bmp->format->palette->colors, 0, bmp->format->palette->ncolors);
    }
    SDL_Surface* image = SDL_ConvertSurface(bmp, sdlg.buffer->format, SDL_SWSURFACE);
    if (!image)
        DIE("%s", SDL_GetError());
    complainload = complain;
    int ok = readlayout(image, filename);
    complainload = 1;
    SDL_FreeSurface(image);
    return ok;
}

int loadtileset(const char* filename, int complain)
{
    if (images_loaded)
        return 1;
    SDL_Surface* bmp = IMG_Load(filename);
    if (!bmp) {
        if (complain)
            ERRMSG(filename, "cannot read bitmap: %s", SDL_GetError());
        return 0;
    }
    int ok = loadtilesetfromimage(bmp, filename, complain);
    SDL_FreeSurface(bmp);
    return ok;
}

SDL_Surface* _getcellimage(SDL_Rect* rect, int top, int bottom, int timer)
{
    const tileimage* tp = cellentry(top);
    if (rect) {
        rect->w = static_cast<Uint16>(sdlg.tilewidth);
        rect->h = static_cast<Uint16>(sdlg.tileheight);
    }
    int i = cellcel(tp, timer);
    if (bottom == Nothing || bottom == Empty || !tp->transp[0]) {
        if (tp->opaque[i])
            return tp->opaque[i];
        overempty(tp, i, opaquetile);
        return opaquetile;
    }
    const tileimage* bp = cellentry(bottom);
    int j = cellcel(bp, timer);
    SDL_Surface* dst = tileptr[ImageTile_3D].opaque[0];
    if (bp->opaque[j])
        SDL_BlitSurface(bp->opaque[j], nullptr, dst, nullptr);
    else
        overempty(bp, j, dst);
    drawcelpart(tp->transp[i], tp->shape, dst);
    return dst;
}

SDL_Surface* _getcreatureimage(SDL_Rect* rect, int id, int dir, int moving, int frame)
{
    if (!rect)
        DIE("getcreatureimage() called without a rect");
    int dirindex = diridx(dir & 15);
    int n = isanimation(id) ? id : id + dirindex;
    static const tileimage none{};
    const tileimage& ti = n >= 0 && n < 128 ? tileptr[n] : none;
    if ((!ti.shape || isanimation(id)) && moving > 0) {
        // Drawn back toward the cell the creature is leaving.
        switch (dir) {
        case NORTH:
            rect->y = static_cast<Sint16>(rect->y + moving * sdlg.tileheight / 8);
            break;
        case WEST:
            rect->x = static_cast<Sint16>(rect->x + moving * sdlg.tilewidth / 8);
            break;
        case SOUTH:
            rect->y = static_cast<Sint16>(rect->y - moving * sdlg.tileheight / 8);
            break;
        case EAST:
            rect->x = static_cast<Sint16>(rect->x - moving * sdlg.tilewidth / 8);
            break;
        }
    }
    if (ti.shape & SHAPE_LEFT)
        rect->x = static_cast<Sint16>(rect->x - sdlg.tilewidth);
    if (ti.shape & SHAPE_UP)
        rect->y = static_cast<Sint16>(rect->y - sdlg.tileheight);
    if (ti.celcount == 1)
        frame = 0;
    if (frame < 0 || frame >= ti.celcount)
        DIE("requested cel #%d from a %d-cel sequence (%d+%d)", frame, ti.celcount, id, dirindex);
    SDL_Surface* pic = ti.transp[frame] ? ti.transp[frame] : ti.opaque[frame];
    rect->w = static_cast<Uint16>(pic->w);
    rect->h = static_cast<Uint16>(pic->h);
    return pic;
}

int _sdltileinitialize()
{
    sdlg.getcellimagefunc = _getcellimage;
    sdlg.getcreatureimagefunc = _getcreatureimage;
    return 1;
}

} // namespace mv
