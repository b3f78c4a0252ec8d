/*
 * Draws tile set and font images in memory for picture tests and records where each picture
 * landed. pictureorder() fixes the sequence, drawtileset() packs it into bands of equal picture
 * height and paints tile after tile from one running colour number, and colour() recomputes that
 * number from the stored first one. The painting order and that formula must therefore change
 * together. The drawing functions don't call startvideo() themselves.
 */
#include "testart.h"

#include "state.h"

#include <algorithm>
#include <cstdlib>

namespace testart {

rgb uniquecolour(int k)
{
    // The base-16 digits of k + 1 pick red, green and blue in steps of 16: k = 0 gives (24, 4, 8)
    // and k = 15 gives (8, 20, 8). The offsets 8 and 4 keep black out even when all three digits
    // are 0, as at k = 4095, and k = 4096 repeats k = 0.
    int i = k + 1;
    return {Uint8((i % 16) * 16 + 8), Uint8(((i / 16) % 16) * 16 + 4),
            Uint8(((i / 256) % 16) * 16 + 8)};
}

void startvideo()
{
    // The initialiser of a function static runs once, so later calls do nothing. The variable must
    // be set before SDL_InitSubSystem, which reads it to choose the driver.
    static bool started = [] {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    }();
    (void)started;
}

surfaceptr makesurface(int w, int h, rgb c)
{
    surfaceptr s(SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 32, 0xFF0000, 0xFF00, 0xFF, 0));
    fill(s.get(), 0, 0, w, h, c);
    return s;
}

void fill(SDL_Surface* s, int x, int y, int w, int h, rgb c)
{
    SDL_Rect r{Sint16(x), Sint16(y), Uint16(w), Uint16(h)};
    SDL_FillRect(s, &r, map(s, c));
}

Uint32 map(SDL_Surface* s, rgb c) { return SDL_MapRGB(s->format, c.r, c.g, c.b); }

Uint32 pixel(SDL_Surface* s, int x, int y)
{
    SDL_LockSurface(s);
    // pitch counts bytes and may include padding at the row's end, so the offset is built on a
    // byte pointer.
    const Uint8* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch +
                     x * s->format->BytesPerPixel;
    Uint32 v = 0;
    switch (s->format->BytesPerPixel) {
    case 1:
        v = *p;
        break;
    case 2:
        v = *reinterpret_cast<const Uint16*>(p);
        break;
    case 4:
        v = *reinterpret_cast<const Uint32*>(p);
        break;
    default:
        v = p[0] | (p[1] << 8) | (p[2] << 16);
        break;
    }
    SDL_UnlockSurface(s);
    return v;
}

bool savebmp(SDL_Surface* s, const std::string& path) { return SDL_SaveBMP(s, path.c_str()) == 0; }

namespace {

enum { OPAQUE, TRANSPARENT };

struct item {
    int id;
    int n, m;
    int kind;
};

// The pictures of a complete tile set, in file order.
std::vector<item> pictureorder(const tilesetoptions& o)
{
    std::vector<item> list;
    auto cels = [&](int id) {
        auto it = o.cels.find(id);
        return it == o.cels.end() ? 1 : it->second;
    };
    list.push_back({mv::Empty, 1, 1, OPAQUE});
    for (int id = mv::ForceFloor_North; id <= mv::Wall_SouthEast; ++id)
        list.push_back({id, cels(id), 1, OPAQUE});
    list.push_back({mv::BlueWall_Real, cels(mv::BlueWall_Real), 1, OPAQUE});
    for (int id = mv::ToggleWall_Open; id <= mv::ICZiza; ++id)
        list.push_back({id, cels(id), 1, OPAQUE});
    for (int id = mv::Key_Red; id <= mv::Boots_Water; ++id)
        list.push_back({id, cels(id), 1, TRANSPARENT});
    for (int id : {mv::ImageTile_3B, mv::ImageTile_3C, mv::Lumo_Burned, mv::ImageTile_39,
                   mv::ImageTile_3A, mv::Lumo_Drowned})
        list.push_back({id, cels(id), 1, OPAQUE});
    for (int d = 0; d < 4; ++d)
        list.push_back({mv::Lumo_Swimming + d, cels(mv::Lumo_Swimming + d), 1, OPAQUE});
    for (int id : {mv::Lumo, mv::Lumo_Pushing, mv::Block, mv::Tank, mv::Ball, mv::Glider,
                   mv::Fireball, mv::Bug, mv::Paramecium, mv::Teeth, mv::Blob, mv::Walker}) {
        auto it = o.packing.find(id);
        auto [n, m] = it == o.packing.end() ? std::pair{4, 1} : it->second;
        list.push_back({id, n, m, TRANSPARENT});
    }
    for (int id : {mv::Splash, mv::BombExplosion, mv::Explosion}) {
        auto it = o.animation.find(id);
        auto [n, m] = it == o.animation.end() ? std::pair{4, 1} : it->second;
        list.push_back({id, n, m, TRANSPARENT});
    }
    return list;
}

struct band {
    int m = 0, tiles = 0;
    std::vector<item> items;
};

} // namespace

rgb tilesetart::colour(int id, int col, int row) const
{
    const placed& p = pictures.at(id);
    return uniquecolour(p.firstcolour + row * p.n + col);
}

tilesetart drawtileset(const tilesetoptions& o)
{
    const int tw = o.tilewidth, th = o.tileheight;
    // Pictures of one height side by side, up to bandwidth tiles a band.
    std::vector<band> bands;
    // A change of picture height or an overflow opens a new band: with a bandwidth of 16, a 4-tile
    // picture after 14 tiles starts the next one.
    for (const item& it : pictureorder(o)) {
        if (bands.empty() || bands.back().m != it.m ||
            (bands.back().tiles && bands.back().tiles + it.n > o.bandwidth))
            bands.push_back({it.m, 0, {}});
        bands.back().tiles += it.n;
        bands.back().items.push_back(it);
    }
    // Each band needs one marker row plus its tiles, and one closing row is added: two bands of
    // 8-pixel tiles, one tile high, give 1 + 9 + 9 = 19.
    int widest = 0, height = 1;
    for (const band& b : bands) {
        widest = std::max(widest, b.tiles);
        height += 1 + b.m * th;
    }
    int kept = std::max(0, int(bands.size()) - o.cutbands);
    int keptheight = 1;
    for (int i = 0; i < kept; ++i)
        keptheight += 1 + bands[i].m * th;

    tilesetart art;
    art.tilewidth = tw;
    art.tileheight = th;
    art.surface = makesurface(1 + widest * tw, kept < int(bands.size()) ? keptheight : height,
                              separator);
    SDL_Surface* s = art.surface.get();
    int colour = 0, row = 0;
    for (int bi = 0; bi < int(bands.size()); ++bi) {
        const band& b = bands[bi];
        // Cut pictures get no entry in pictures, so colour() throws for them. With nothing cut,
        // kept equals the band count, this is never true and firstmissing stays -1.
        if (bi == kept) {
            art.firstmissing = b.items.front().id;
            break;
        }
        // Column 0 marks the row after the band's last tile row.
        fill(s, 0, row + 1 + b.m * th, 1, 1, marker);
        int x = 0;
        for (const item& it : b.items) {
            art.pictures[it.id] = {x + 1, row + 1, it.n, it.m, colour};
            for (int r = 0; r < it.m; ++r)
                for (int c = 0; c < it.n; ++c) {
                    int px = x + 1 + c * tw, py = row + 1 + r * th;
                    fill(s, px, py, tw, th, uniquecolour(colour++));
                    if (it.kind == TRANSPARENT)
                        fill(s, px, py, tw / 2, th / 2, separator);
                }
            x += it.n * tw;
            // x is now the last pixel column of the picture just drawn, and the next picture
            // starts at x + 1. A first picture of one 8-pixel tile covers columns 1 to 8 and has
            // its marker above column 8.
            fill(s, x, row, 1, 1, marker);
        }
        row += 1 + b.m * th;
    }
    return art;
}

rgb glyphcolour(int k) { return uniquecolour(k); }

surfaceptr drawfont(const std::vector<int>& widths, int height, int markerwidth,
                    std::vector<int>* glyphx)
{
    int w = markerwidth;
    for (int gw : widths)
        w += gw + markerwidth;
    // Markers lie in row 0 and glyphs start at row 1. Widths {5, 3} with 1-pixel markers give an
    // image 11 pixels wide with glyphs at x = 1 and x = 7.
    surfaceptr s = makesurface(w, height + 1, fontkey);
    fill(s.get(), 0, 0, markerwidth, 1, magenta);
    int x = markerwidth;
    if (glyphx)
        glyphx->clear();
    for (int k = 0; k < int(widths.size()); ++k) {
        if (glyphx)
            glyphx->push_back(x);
        fill(s.get(), x, 1, widths[k], height, glyphcolour(k));
        x += widths[k];
        fill(s.get(), x, 0, markerwidth, 1, magenta);
        x += markerwidth;
    }
    return s;
}

} // namespace testart
