// Backgrounds, panels and the sprite sheet of the menus and the game view.
#include "assetgen.h"
#include "palette.h"
#include "tiles.h"

#include <cmath>

namespace assetgen {
namespace {
using namespace pal;
constexpr int W = 320, H = 240;

// An ordered 4x4 dither between two palette colours; t in 0..1.
rgb dither(rgb a, rgb b, double t, int x, int y)
{
    static const int bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    return t * 16 > bayer[y & 3][x & 3] + 0.5 ? b : a;
}

void bevelbox(image& img, int x, int y, int w, int h, rgb dark, rgb mid, rgb light, bool sunken)
{
    img.fill(x, y, w, h, mid);
    rgb tl = sunken ? dark : light, br = sunken ? light : dark;
    img.hline(x, x + w - 1, y, tl);
    img.vline(x, y, y + h - 1, tl);
    img.hline(x, x + w - 1, y + h - 1, br);
    img.vline(x + w - 1, y, y + h - 1, br);
}

// A dark panel with a light rim, for the blended overlays.
void panel(image& img, int x, int y, int w, int h, rgb body, rgb rim, rgb inner)
{
    img.fill(x, y, w, h, body);
    img.frame(x, y, w, h, rim);
    img.frame(x + 1, y + 1, w - 2, h - 2, inner);
}

image menubg()
{
    image img(W, H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            double t = y / static_cast<double>(H);
            img.px[y * W + x] = t < 0.5 ? dither(B0, P0, t * 2, x, y) : dither(P0, INK, (t - 0.5) * 2, x, y);
        }
    // a few stars
    for (int k = 0; k < 40; ++k) {
        int x = (k * 97 + 13) % W, y = (k * 61 + 7) % 80;
        img.set(x, y, k % 5 ? G2 : G4);
    }
    // bands framing the game's name (written at y 30)
    for (int x = 30; x < 290; ++x) {
        img.set(x, 25, (x / 2) % 2 ? Y0 : O1);
        img.set(x, 58, (x / 2) % 2 ? Y0 : O1);
    }
    // the panel behind the four menu lines (x 35-200, y 90-190)
    panel(img, 26, 80, 180, 118, INK, B1, B0);
    // a small level beside it: the hero, zizas, a key, a monster and the exit
    using namespace tiles;
    const char* room[5] = {"####", "#@k#", "#cc#", "#bE#", "####"};
    int ox = 214, oy = 80;
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 4; ++c) {
            char ch = room[r][c];
            image t = ch == '#' ? wall() : ch == 'E' ? exitcels()[0] : ch == 'c' ? ziza() : floor();
            if (ch == '@')
                t = over(t, lumo(3, false));
            if (ch == 'k')
                t = over(t, key(1));
            if (ch == 'b')
                t = over(t, creature(1, 3));
            img.blit(t, ox + c * T, oy + r * T - 1);
        }
    img.frame(ox - 1, oy - 2, 4 * T + 2, 5 * T + 2, INK);
    return img;
}

image playbg(const fontset& fonts)
{
    image img(W, H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            img.px[y * W + x] = dither(G1, B0, 0.35 + 0.3 * y / H, x, y);
    // the map window's frame (the map itself covers 4, 11 .. 219, 226)
    bevelbox(img, 0, 7, 224, 224, G1, G2, G4, false);
    bevelbox(img, 3, 10, 218, 218, G4, INK, G1, true);
    // the information panel
    bevelbox(img, 226, 2, 92, 152, G1, G2, G3, false);
    const char* labels[] = {"LEVEL", "TIME", "ZIZAS"};
    const int numbery[] = {25, 70, 116};
    for (int i = 0; i < 3; ++i) {
        int y = numbery[i];
        fonts.tiny.draw(img, 241, y - 11, labels[i], WHITE, INK);
        // the display window behind the three digits (18 pixels each from x 241)
        bevelbox(img, 237, y - 2, 62, 32, G3, INK, G1, true);
    }
    // the inventory: two rows of four tiles at 223, 166
    fonts.tiny.draw(img, 226, 156, "ITEMS", WHITE, INK);
    bevelbox(img, 221, 164, 99, 52, G3, INK, G1, true);
    fonts.tiny.draw(img, 234, 224, "Morvane2X", Y1, INK);
    return img;
}

image infobg()
{
    image img(W, H, MAGENTA);
    panel(img, 4, 4, 312, 148, INK, B2, B1);
    panel(img, 4, 156, 312, 80, INK, B2, B1);
    return img;
}

image hintbg()
{
    image img(W, H, MAGENTA);
    panel(img, 4, 4, 312, 232, INK, Y1, Y0);
    return img;
}

image oopsbg()
{
    image img(W, H, MAGENTA);
    panel(img, 0, 0, W, 34, R0, R2, R1);
    // a red edge round the view
    for (int k = 0; k < 4; ++k)
        img.frame(k, 34 + k, W - 2 * k, H - 34 - 2 * k, k < 2 ? R1 : R0);
    return img;
}

// A round button with a light-from-top-left rim and an arrow glyph.
image arrowbutton(int w, int h, int arrows, bool right)
{
    image l(w, h);
    l.ellipse(w / 2.0, h / 2.0, w / 2.0 - 1, h / 2.0 - 1, B1);
    l.ellipse(w / 2.0 - 1, h / 2.0 - 2, w / 2.0 - 4, h / 2.0 - 5, B2);
    l.shade();
    l.outline(INK);
    for (int a = 0; a < arrows; ++a) {
        double cx = w / 2.0 + (arrows == 2 ? (a ? 4 : -4) : 0);
        double tip = right ? cx + 3.5 : cx - 3.5, back = right ? cx - 3 : cx + 3;
        l.polygon({{tip, h / 2.0}, {back, h / 2.0 - 5}, {back, h / 2.0 + 5}}, Y2);
    }
    return l;
}

image sprites()
{
    image img(210, 34, MAGENTA);
    img.blit(arrowbutton(30, 18, 2, false), 0, 0);
    img.blit(arrowbutton(31, 18, 2, true), 31, 0);
    // main menu: a small house
    image home(25, 15);
    home.polygon({{12.5, 0.5}, {23, 7.5}, {2, 7.5}}, R1);
    home.fill(5, 7, 15, 7, G4);
    home.fill(11, 9, 4, 5, W1);
    home.shade();
    home.outline(INK);
    img.blit(home, 63, 0);
    // tick 11x12 at (101, 1), drawn inside the box
    image tick(11, 12);
    for (int k = 0; k < 3; ++k) {
        tick.line(1, 6 + k - 1, 4, 9 + k - 1, N2);
        tick.line(4, 9 + k - 1, 9, 1 + k, N2);
    }
    tick.outline(N0);
    img.blit(tick, 101, 1);
    // box 13x14 at (113, 0)
    image box(13, 14, INK);
    box.fill(1, 1, 11, 12, G4);
    box.fill(2, 2, 9, 10, WHITE);
    img.blit(box, 113, 0);
    img.blit(arrowbutton(18, 18, 1, false), 141, 0);
    img.blit(arrowbutton(18, 18, 1, true), 161, 0);
    // record time: a stopwatch with a gold rim, 30x34 at (179, 0)
    image watch(30, 34);
    watch.fill(12, 1, 6, 4, Y1);
    watch.disc(15, 19, 13, Y1);
    watch.disc(15, 19, 10.5, WHITE);
    watch.shade();
    watch.outline(INK);
    watch.line(15, 19, 15, 11, INK);
    watch.line(15, 19, 21, 22, R1);
    for (int k = 0; k < 12; ++k) {
        double a = 2 * M_PI * k / 12;
        watch.set(15 + static_cast<int>(std::lround(9 * std::sin(a))),
                  19 - static_cast<int>(std::lround(9 * std::cos(a))), G2);
    }
    img.blit(watch, 179, 0);
    return img;
}

} // namespace

void makescreens(const std::string& resdir, const fontset& fonts)
{
    writepng(resdir + "/menubg.png", menubg());
    writepng(resdir + "/playbg.png", playbg(fonts));
    writepng(resdir + "/infobg.png", infobg());
    writepng(resdir + "/hintbg.png", hintbg());
    writepng(resdir + "/oopsbg.png", oopsbg());
    writepng(resdir + "/sprites.png", sprites());
}

} // namespace assetgen
