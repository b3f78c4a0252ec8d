#include "sdltile.h"

#include "err.h"
#include "fileio.h"
#include "sdlgen.h"
#include "sdlimage.h"
#include "sdlkeyblit.h"
#include "sdloutdraw.h"
#include "SFont.h"
#include "state.h"

#include <SDL_image.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace mv {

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
    // Grid positions (column, row, in tiles) of the fixed-grid layouts, -1
    // for none.
    int8_t xopaque, yopaque, xtransp, ytransp;
    int layout;
};

// The pictures of the separator layout appear in this order; the entries
// without a picture get theirs from others after loading. The fixed-grid
// layouts put a tile's picture where the level file's code for the tile
// would be (column code / 16, row code % 16), and its transparent picture,
// if it has one, three columns further right.
struct idcode {
    int id, code;
};

constexpr std::array<tileidentry, 128> maketileidmap()
{
    std::array<tileidentry, 128> map{};
    int n = 0;
    auto add = [&](int id, int layout, int code, bool transp = false) {
        int8_t x = int8_t(code / 16), y = int8_t(code % 16);
        map[n++] = {id, x, y, int8_t(transp ? x + 3 : -1), int8_t(transp ? y : -1), layout};
    };
    add(Empty, LAYOUT_SINGLE, 0x00);
    constexpr idcode floors[] = {
        {ForceFloor_North, 0x12}, {ForceFloor_West, 0x14}, {ForceFloor_South, 0x0D},
        {ForceFloor_East, 0x13}, {ForceFloor_Random, 0x32}, {Ice, 0x0C},
        {IceCorner_SouthEast, 0x1C}, {IceCorner_SouthWest, 0x1D}, {IceCorner_NorthEast, 0x1B},
        {IceCorner_NorthWest, 0x1A}, {Gravel, 0x2D}, {Dirt, 0x0B}, {Water, 0x03}, {Fire, 0x04},
        {Bomb, 0x2A}, {BearTrap, 0x2B}, {Thief, 0x21}, {HintButton, 0x2F}, {BlueButton, 0x28},
        {GreenButton, 0x23}, {RedButton, 0x24}, {BrownButton, 0x27}, {Teleport, 0x29},
        {Wall, 0x01}, {Wall_North, 0x06}, {Wall_West, 0x07}, {Wall_South, 0x08},
        {Wall_East, 0x09}, {Wall_SouthEast, 0x30},
    };
    for (auto [id, code] : floors)
        add(id, LAYOUT_OPAQUE, code);
    add(InvisibleWall, LAYOUT_NONE, 0x05);
    add(AppearingWall, LAYOUT_NONE, 0x2C);
    add(BlueWall_Real, LAYOUT_OPAQUE, 0x1F);
    add(BlueWall_Fake, LAYOUT_NONE, 0x1E);
    constexpr idcode walls[] = {
        {ToggleWall_Open, 0x26}, {ToggleWall_Closed, 0x25}, {PopupWall, 0x2E},
        {CloneMachine, 0x31}, {Door_Red, 0x17}, {Door_Blue, 0x16}, {Door_Yellow, 0x19},
        {Door_Green, 0x18}, {Socket, 0x22}, {Exit, 0x15}, {ICZiza, 0x02},
    };
    for (auto [id, code] : walls)
        add(id, LAYOUT_OPAQUE, code);
    constexpr idcode items[] = {
        {Key_Red, 0x65}, {Key_Blue, 0x64}, {Key_Yellow, 0x67}, {Key_Green, 0x66},
        {Boots_Ice, 0x6A}, {Boots_Force, 0x6B}, {Boots_Fire, 0x69}, {Boots_Water, 0x68},
    };
    for (auto [id, code] : items)
        add(id, LAYOUT_TRANSP, code, true);
    add(Block_Static, LAYOUT_NONE, 0x0A);
    constexpr idcode singles[] = {
        {ImageTile_3B, 0x3A}, {ImageTile_3C, 0x3B}, {Lumo_Burned, 0x34},
        {ImageTile_39, 0x35}, {ImageTile_3A, 0x39}, {Lumo_Drowned, 0x33},
    };
    for (auto [id, code] : singles)
        add(id, LAYOUT_SINGLE, code);
    add(ImageTile_3D, LAYOUT_NONE, 0x20);
    for (int d = 0; d < 4; ++d)
        add(Lumo_Swimming + d, LAYOUT_SINGLE, 0x3C + d);
    constexpr idcode creatures[] = {
        {Lumo, 0x6C}, {Lumo_Pushing, 0x6C}, {Block, 0x0E}, {Tank, 0x4C}, {Ball, 0x48},
        {Glider, 0x50}, {Fireball, 0x44}, {Bug, 0x40}, {Paramecium, 0x60}, {Teeth, 0x54},
        {Blob, 0x5C}, {Walker, 0x58},
    };
    for (auto [id, code] : creatures) {
        // Transparent copies fill columns 7-9, beside the creature columns
        // 4-6; the block's pictures lie among the floors and have none.
        bool transp = code >= 0x40;
        add(id, LAYOUT_CREATURE, code, transp);
        for (int d = 1; d < 4; ++d)
            add(id + d, LAYOUT_NONE, code + d, transp);
    }
    add(Splash, LAYOUT_ANIM, 0x33);
    add(BombExplosion, LAYOUT_ANIM, 0x36);
    add(Explosion, LAYOUT_ANIM, 0x37);
    return map;
}
// Entries past the named ones are empty.
constexpr int tileidcount = 116;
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
    SDL_Surface* s = surfacelike(sdlg.buffer, w, h);
    if (!s)
        DIE("couldn't create surface: %s", SDL_GetError());
    const SDL_PixelFormat* f = sdlg.buffer->format;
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
    case 2: {
        Uint16 v16 = static_cast<Uint16>(v);
        std::memcpy(p, &v16, 2);
        break;
    }
    case 3: {
        Uint8 r, g, b;
        SDL_GetRGB(v, s->format, &r, &g, &b);
        p[s->format->Rshift / 8] = r;
        p[s->format->Gshift / 8] = g;
        p[s->format->Bshift / 8] = b;
        break;
    }
    default:
        std::memcpy(p, &v, 4);
        break;
    }
}

// The tile set image being read, locked, in the pictures' pixel format.
struct layoutreader {
    SDL_Surface* image;
    Uint32 separator;
    int w, h;       // tile size
    bool separated; // pixels of the separator colour are left out

    Uint32 pixel(int x, int y) const { return GetPixel(image, x, y); }
    bool marker(int x, int y) const { return pixel(x, y) != separator; }

    // Copies the image's pixels at (sx, sy) onto the whole of pic, leaving
    // out those of the separator colour in the separator layout.
    void copypixels(SDL_Surface* pic, int sx, int sy) const
    {
        SDL_LockSurface(pic);
        for (int y = 0; y < pic->h; ++y)
            for (int x = 0; x < pic->w; ++x) {
                Uint32 v = pixel(sx + x, sy + y);
                if (!separated || v != separator)
                    putpixel(pic, x, y, v);
            }
        SDL_UnlockSurface(pic);
    }

    SDL_Surface* opaquecel(int sx, int sy) const
    {
        SDL_Surface* pic = newpicture(w, h);
        if (tileptr[Empty].opaque[0])
            blitpicture(tileptr[Empty].opaque[0], nullptr, pic, nullptr);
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

    // The tile at (sx, sy), transparent where the mask tile at (mx, my) is
    // black.
    SDL_Surface* maskedcel(int sx, int sy, int mx, int my) const
    {
        SDL_Surface* pic = newpicture(w, h);
        Uint32 magenta = SDL_MapRGB(pic->format, 255, 0, 255);
        Uint32 black = SDL_MapRGB(image->format, 0, 0, 0);
        SDL_FillRect(pic, nullptr, magenta);
        SDL_LockSurface(pic);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (pixel(mx + x, my + y) != black)
                    putpixel(pic, x, y, pixel(sx + x, sy + y));
        SDL_UnlockSurface(pic);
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
    if (pic.m == 2 || (pic.m == 3 && pic.n % 3)) {
        LOADWARN("off-center animation not permitted (%02X=%dx%d)", t, pic.n, pic.m);
        return false;
    }
    int size = pic.m == 3 ? 3 : 1;
    int count = pic.n / size;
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
    blitpicture(tileptr[Empty].opaque[0], nullptr, scratch, nullptr);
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
    layoutreader rd{image, 0, 0, 0, true};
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

// The older layouts: one tile per identifier at fixed grid positions,
// 13 columns (with masks) or 7 columns (magenta transparent) by 16 rows.
int readgridlayout(SDL_Surface* image, bool masked)
{
    std::puts("This shouldn't happen on GP2X.");
    freetileset();
    const int columns = masked ? 13 : 7;
    if (!settilesize(image->w / columns, image->h / 16))
        return 0;
    layoutreader rd{image, 0, sdlg.tilewidth, sdlg.tileheight, false};
    std::puts(masked ? "masked tileset is being called when it shoudln't anymore."
                     : "small tileset is being called when it shouldn't anymore.");
    for (int k = 0; k < tileidcount; ++k) {
        const tileidentry& e = tileidmap[k];
        tileimage& ti = tileptr[e.id];
        ti = {};
        const int ox = e.xopaque * rd.w, oy = e.yopaque * rd.h;
        if (masked) {
            if (e.xopaque >= 0)
                ti.opaque[0] = rd.opaquecel(ox, oy);
            if (e.xtransp >= 0) {
                std::puts("extractmaskedtile is being called when it shouldn't anymore.");
                ti.transp[0] = rd.maskedcel(e.xtransp * rd.w, e.ytransp * rd.h,
                                            (e.xtransp + 3) * rd.w, e.ytransp * rd.h);
            }
        } else if (e.xtransp >= 0) {
            ti.transp[0] = rd.transpcel(ox, oy, 1, 1);
        } else if (e.xopaque >= 0) {
            ti.opaque[0] = rd.opaquecel(ox, oy);
        }
        ti.celcount = 1;
    }
    return 1;
}

int readlayout(SDL_Surface* image, const char* filename)
{
    const int W = image->w, H = image->h;
    int ok = 0;
    SDL_LockSurface(image);
    if (W % 2)
        ok = readseparatorlayout(image);
    // An empty image has no grid of tiles to read.
    else if (W > 0 && H > 0 && W % 13 == 0 && H % 16 == 0)
        ok = readgridlayout(image, true);
    else if (W > 0 && H > 0 && W % 7 == 0 && H % 16 == 0)
        ok = readgridlayout(image, false);
    else if (complainload)
        ERRMSG(filename, "image file has invalid dimensions (%dx%d)", W, H);
    SDL_UnlockSurface(image);
    return ok;
}

// The one-tile part of a transparent cel that covers its cell.
void drawcelpart(SDL_Surface* cel, uint8_t shape, SDL_Surface* dst)
{
    SDL_Rect src;
    src.x = static_cast<Sint16>(shape & SHAPE_LEFT ? sdlg.tilewidth : 0);
    src.y = static_cast<Sint16>(shape & SHAPE_UP ? sdlg.tileheight : 0);
    src.w = static_cast<Uint16>(sdlg.tilewidth);
    src.h = static_cast<Uint16>(sdlg.tileheight);
    blitpicture(cel, &src, dst, nullptr);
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
    blitpicture(tileptr[Empty].opaque[0], nullptr, dst, nullptr);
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
    SDL_Surface* bmp = loadimagefile(filename);
    if (!bmp) {
        if (complain && errno != ENOTREGULAR)
            ERRMSG(filename, "cannot read bitmap: %s", SDL_GetError());
        return 0;
    }
    int ok = loadtilesetfromimage(bmp, filename, complain);
    SDL_FreeSurface(bmp);
    return ok;
}

SDL_Surface* _getcellimage(SDL_Rect* rect, int top, int bottom, int timer)
{
    // A map layer that ends early leaves cells holding nothing. The level
    // is still played with what was decoded (the decoder only warns), as
    // the headless tools and the solution check play it, so such a cell is
    // drawn as floor rather than refusing the level in the game alone; the
    // rules let nothing enter it, as at the edge of the map.
    if (top == Nothing)
        top = Empty;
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
        blitpicture(bp->opaque[j], nullptr, dst, nullptr);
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
