// The hero, the creatures, the items and the short animations.
#include "palette.h"
#include "tiles.h"

#include <cmath>

namespace assetgen::tiles {
using namespace pal;

namespace {

double tau(double x) { return 2 * M_PI * x; }

image sprite(image layer)
{
    layer.shade();
    layer.outline(INK);
    return layer;
}

const rgb keyramps[4][3] = {{R0, R1, R2}, {B0, B1, B2}, {Y0, Y1, Y2}, {N0, N1, N2}};

} // namespace

image key(int colour)
{
    const rgb* c = keyramps[colour];
    image l(T, T);
    l.disc(7.5, 12, 5, c[1]);
    l.disc(7.5, 12, 2, CLEAR);
    for (int y = 10; y < 14; ++y)
        for (int x = 5; x < 10; ++x)
            if (std::hypot(x + 0.5 - 7.5, y + 0.5 - 12) < 2.1)
                l.px[y * T + x] = CLEAR;
    l.fill(12, 11, 9, 3, c[1]); // the shaft
    l.fill(16, 14, 2, 3, c[1]); // the bit
    l.fill(19, 14, 2, 4, c[1]);
    l = sprite(l);
    l.set(6, 8, c[2] == Y2 ? WHITE : Y2);
    return l;
}

image boots(int kind)
{
    // ice: pale blue with a blade; force: yellow like the force floors; fire: red; water: blue flippers
    static const rgb ramps[4][3] = {{B2, C2, WHITE}, {Y0, Y1, Y2}, {R0, R1, R2}, {B0, B1, B2}};
    const rgb* c = ramps[kind];
    image l(T, T);
    if (kind == 3) {
        l.polygon({{7, 3}, {13, 3}, {13, 12}, {21, 17}, {21, 21}, {4, 21}, {7, 12}}, c[1]);
        l.line(9, 15, 9, 20, c[0]);
        l.line(14, 15, 15, 20, c[0]);
    } else {
        l.polygon({{7, 3}, {14, 3}, {14, 12}, {20, 14}, {20, 19}, {6, 19}}, c[1]);
        l.fill(7, 5, 7, 2, c[2]); // the cuff
    }
    l = sprite(l);
    if (kind == 0) {
        l.hline(4, 21, 21, G4);
        l.vline(8, 20, 20, G3);
        l.vline(17, 20, 20, G3);
    }
    if (kind == 1)
        l.polygon({{11, 8}, {9, 13}, {12, 13}, {10, 17}, {14, 11}, {11, 11}, {13, 8}}, WHITE);
    if (kind == 2) {
        l.polygon({{9, 16}, {11, 10}, {12, 13}, {14, 9}, {16, 16}}, O2);
        l.polygon({{11, 16}, {12, 13}, {14, 16}}, Y2);
    }
    return l;
}

image lumo(int dir, bool pushing, int frame)
{
    // The hero faces dir; drawn in three views (east mirrors west). Frames
    // 1 and 3 are the two steps of his walk, 0 and 2 the feet together.
    bool mirror = dir == 3;
    int view = dir == 3 ? 1 : dir;
    int step = frame == 3 ? 1 : frame == 1 ? -1 : 0;
    image l(T, T);
    // feet: a lifted foot shows shorter
    if (view == 1) {
        l.fill(9 - 2 * step, 19, 4, 3, B0);
        l.fill(13 + 2 * step, 20, 4, 2, B0);
    } else {
        l.fill(7, 19 + (step > 0 ? -1 : 0), 4, step > 0 ? 2 : 3, B0);
        l.fill(13, 19 + (step < 0 ? -1 : 0), 4, step < 0 ? 2 : 3, B0);
    }
    // body: the yellow suit
    l.ellipse(12, 15.5, 5.5, 4.5, Y1);
    if (view == 0)
        l.fill(11, 12, 2, 7, Y0); // the suit's back seam
    // hands
    if (pushing) {
        if (view == 2) {
            l.disc(8, 20.5, 1.8, SKIN);
            l.disc(16, 20.5, 1.8, SKIN);
        } else if (view == 0) {
            l.disc(5.5, 4.5, 1.8, SKIN);
            l.disc(18.5, 4.5, 1.8, SKIN);
        } else {
            l.disc(3, 12.5, 1.8, SKIN);
            l.disc(3, 16.5, 1.8, SKIN);
            l.fill(3, 12, 4, 1, Y1);
            l.fill(3, 16, 4, 1, Y1);
        }
    } else if (view == 1) {
        l.disc(6.5 + step, 16, 1.8, SKIN);
    } else {
        l.disc(5.5, 15.5 + step, 1.8, SKIN); // arms swing against the feet
        l.disc(18.5, 15.5 - step, 1.8, SKIN);
    }
    // head: helmet above, face below (none seen from behind)
    l.disc(12, 8.5, 6.5, Y1);
    if (view == 2)
        l.ellipse(12, 10.5, 5, 3.5, SKIN);
    if (view == 1)
        l.ellipse(9.5, 10.5, 3.5, 3.5, SKIN);
    l.hline(6, 18, 7, Y0); // the helmet's brim line
    l = sprite(l);
    // lamp and eyes after the outline, so they stay crisp
    if (view == 2) {
        l.set(10, 10, INK);
        l.set(14, 10, INK);
        l.hline(11, 13, 12, R1);
        l.fill(11, 3, 3, 3, WHITE);
        l.set(12, 2, Y2);
    } else if (view == 1) {
        l.set(8, 10, INK);
        l.hline(6, 8, 12, R1);
        l.fill(5, 5, 3, 3, WHITE);
        l.set(4, 6, Y2);
    } else {
        l.hline(9, 15, 4, Y0);
        l.fill(11, 12, 2, 1, Y0);
    }
    return mirror ? l.mirrored() : l;
}

image block()
{
    image l(T, T);
    l.fill(1, 1, 22, 22, W1);
    for (int y : {7, 12, 17})
        l.hline(2, 21, y, W0);
    l.line(2, 21, 21, 2, W2);
    l.frame(2, 2, 20, 20, W2);
    l = sprite(l);
    l.frame(3, 3, 18, 18, W0);
    return l;
}

namespace {

// Each creature is drawn facing north and turned; shading comes after turning
// so the light stays at the top left.
image tank(int f)
{
    image l(T, T);
    l.fill(3, 5, 4, 16, G1);
    l.fill(17, 5, 4, 16, G1);
    for (int y = 6 + (3 - f) % 3; y < 21; y += 3) { // the treads roll
        l.hline(3, 6, y, G3);
        l.hline(17, 20, y, G3);
    }
    l.fill(7, 6, 10, 14, B1);
    l.disc(12, 14, 4, B2);
    l.fill(11, 1, 2, 10, G3);
    return l;
}

image ball(int f)
{
    image l(T, T);
    // squashed flat along its way between bounces
    double squash = f == 2 ? 1.0 : f % 2 ? 0.5 : 0.0;
    l.ellipse(12, 12 + squash, 8.5 + squash, 8.5 - squash, PINK);
    return l;
}

image glider(int f)
{
    image l(T, T);
    double flap = f % 2 ? 1.5 : 0; // the wing tips beat
    l.polygon({{12, 1.5}, {22 - flap, 20 + flap}, {12, 15}, {2 + flap, 20 + flap}}, N1);
    l.line(12, 3, 12, 15, N2);
    return l;
}

image fireball(int f)
{
    image l(T, T);
    double a = (f % 2 ? 1.5 : 0), b = (f % 2 ? 0 : 1.5); // the tongues flicker
    l.polygon({{6, 12}, {7 - a, 22 - b}, {10, 17}, {12, 23 - a}, {14, 17}, {17 + b, 22 - a}, {18, 12}}, R1);
    l.polygon({{8, 12}, {10, 19}, {12, 15}, {14, 19}, {16, 12}}, O1);
    l.disc(12, 10, 6.5, O2);
    l.disc(12, 8.5, 3.5, Y2);
    return l;
}

image bug(int f)
{
    image l(T, T);
    for (int k = 0; k < 3; ++k) {
        int swing = ((k + f) % 2) * 2 - 1; // legs in two sets, stepping in turn
        if (f % 2 == 0)
            swing = 0;
        l.line(6, 10 + 4 * k, 2, 8 + 5 * k + swing, INK);
        l.line(17, 10 + 4 * k, 21, 8 + 5 * k - swing, INK);
    }
    l.line(10, 4, 8, 1, INK);
    l.line(13, 4, 15, 1, INK);
    l.ellipse(12, 14, 6, 7.5, R1);
    l.disc(12, 5.5, 3, R0);
    return l;
}

image paramecium(int f)
{
    image l(T, T);
    l.ellipse(12, 12, 6.5 - (f % 2) * 0.5, 10.5 + (f % 2) * 0.5, W2);
    l.ellipse(11.5, 13, 3, 4, W1);
    l.ellipse(12, 3.5, 2.5, 1.5, W1); // the mouth groove at the front
    return l;
}

image teeth(int f)
{
    image l(T, T);
    l.disc(12, 12.5, 9, G4);
    // open jaws towards the front, snapping as it goes
    double open = f % 2 ? 2.5 : 0;
    l.polygon({{6 - open, 3}, {18 + open, 3}, {12, 12}}, CLEAR);
    l.polygon({{8 - open, 4}, {16 + open, 4}, {12, 11}}, R1);
    return l;
}

image blob(int f)
{
    image l(T, T);
    double w = f % 2 ? 1 : 0, side = f == 1 ? 1 : f == 3 ? -1 : 0; // it wobbles
    l.disc(12, 13, 8, P1);
    l.disc(6.5 - w, 16 + side, 4, P1);
    l.disc(17.5 + w, 16.5 - side, 4, P1);
    l.disc(12, 6 + w, 5 - w * 0.5, P1);
    return l;
}

image walker(int f)
{
    image l(T, T);
    // four long legs ending in feet, splayed out from a round body; the
    // diagonal pairs stride in turn
    int stride = f == 1 ? 1 : f == 3 ? -1 : 0;
    const double feet[4][2] = {{4, 4.5 - stride}, {20, 4.5 + stride}, {4, 19.5 + stride}, {20, 19.5 - stride}};
    for (auto& ft : feet) {
        l.line(12, 12, static_cast<int>(ft[0]), static_cast<int>(ft[1]), G2);
        l.line(12, 13, static_cast<int>(ft[0]), static_cast<int>(ft[1]) + 1, G2);
        l.disc(ft[0], ft[1], 2.2, G3);
    }
    l.disc(12, 12.5, 6.5, C1);
    return l;
}

// Details that must stay sharp (eyes, teeth) go on after shading and outline,
// drawn facing north and turned the same way.
image details(int kind)
{
    image d(T, T);
    switch (kind) {
    case 1: // ball: eyes looking ahead
        d.fill(7, 5, 4, 4, WHITE);
        d.fill(13, 5, 4, 4, WHITE);
        d.fill(8, 5, 2, 2, INK);
        d.fill(14, 5, 2, 2, INK);
        break;
    case 3: // fireball: a bright core
        d.set(11, 7, WHITE);
        d.set(12, 7, WHITE);
        break;
    case 4: // bug: spots and the wing seam
        d.vline(12, 8, 20, R0);
        d.set(9, 12, INK);
        d.set(15, 12, INK);
        d.set(9, 17, INK);
        d.set(15, 17, INK);
        d.set(10, 5, Y2);
        d.set(14, 5, Y2);
        break;
    case 5: // paramecium: cilia beating along its sides
        for (int y = 5; y < 20; y += 3) {
            d.set(3, y, INK);
            d.set(2, y + 1, INK);
            d.set(20, y, INK);
            d.set(21, y + 1, INK);
        }
        d.set(11, 12, Y2);
        d.set(12, 12, Y2);
        break;
    case 6: // teeth: the fangs and the eyes behind them
        for (int k = 0; k < 4; ++k) {
            d.set(8 + k, 5 + k, WHITE);
            d.set(15 - k, 5 + k, WHITE);
        }
        d.set(7, 11, INK);
        d.set(16, 11, INK);
        d.fill(7, 11, 2, 2, INK);
        d.fill(15, 11, 2, 2, INK);
        break;
    case 7: // blob: eyes
        d.fill(9, 5, 2, 3, WHITE);
        d.fill(13, 5, 2, 3, WHITE);
        d.set(9, 5, INK);
        d.set(13, 5, INK);
        d.set(9, 12, P2);
        break;
    case 8: // walker: one big eye
        d.disc(12, 8, 3, WHITE);
        d.fill(11, 6, 2, 2, INK);
        break;
    default:
        break;
    }
    return d;
}

} // namespace

image creature(int kind, int dir, int frame)
{
    image (*const draw[9])(int) = {tank, ball, glider, fireball, bug, paramecium, teeth, blob, walker};
    image l = sprite(draw[kind](frame).rotated(dir));
    l.blit(details(kind).rotated(dir), 0, 0);
    return l;
}

image lumoswimming(int dir)
{
    image t = water()[0];
    image ring(T, T);
    ring.ellipse(12, 13, 10, 7, C2);
    ring.ellipse(12, 13, 8, 5, CLEAR);
    for (int y = 0; y < T; ++y)
        for (int x = 0; x < T; ++x) {
            double u = (x + 0.5 - 12) / 8, v = (y + 0.5 - 13) / 5;
            if (u * u + v * v < 1)
                ring.px[y * T + x] = CLEAR;
        }
    t.blit(ring, 0, 0);
    image hero = lumo(dir, false);
    // only head and shoulders above the water
    for (int y = 14; y < T; ++y)
        for (int x = 0; x < T; ++x)
            hero.px[y * T + x] = CLEAR;
    hero.hline(3, 20, 14, CLEAR);
    t.blit(hero, 0, 1);
    t.hline(5, 18, 15, C2);
    t.disc(4, 13, 1.6, SKIN);
    t.disc(20, 13, 1.6, SKIN);
    return t;
}

image lumoburned(bool onfire)
{
    image t = onfire ? fire()[0] : floor();
    image l(T, T);
    l.ellipse(12, 17, 8, 4, G1);
    l.ellipse(12, 16, 5, 3, G2);
    l.disc(14, 12, 4, Y0); // the scorched helmet
    l = sprite(l);
    t.blit(l, 0, 0);
    // smoke
    t.disc(8, 6, 2.5, G3);
    t.disc(11, 3, 2, G4);
    t.disc(6, 2, 1.5, G3);
    return t;
}

image lumodrowned()
{
    image t = water()[0];
    image l(T, T);
    l.ellipse(12, 14, 6, 3, Y1); // the helmet afloat
    l.ellipse(12, 13, 3, 1.5, Y2);
    l = sprite(l);
    t.blit(l, 0, 0);
    const double bubbles[][3] = {{6, 6, 1.8}, {17, 5, 1.3}, {10, 3, 1}, {19, 19, 1.5}};
    for (auto& b : bubbles) {
        t.disc(b[0], b[1], b[2], C2);
        t.set(static_cast<int>(b[0]) - 1, static_cast<int>(b[1]) - 1, WHITE);
    }
    return t;
}

image lumoinexit() { return over(exitcels()[0], lumo(2, false)); }

cels splash()
{
    return sequence(12, [&](int f) {
        image l(T, T);
        double r = 2 + f * 0.8;
        int drops = 10;
        for (int k = 0; k < drops; ++k) {
            double a = tau(k / static_cast<double>(drops) + f * 0.01);
            double x = 12 + r * std::cos(a), y = 12 + r * 0.8 * std::sin(a) - (f < 6 ? f : 12 - f) * 0.6;
            double size = f < 8 ? 1.6 : 1.0;
            l.disc(x, y, size, k % 3 ? C2 : WHITE);
        }
        if (f < 5)
            l.ellipse(12, 13, 4 - f * 0.6, 3 - f * 0.4, B2);
        l.outline(B0);
        return l;
    });
}

cels bombexplosion()
{
    return sequence(12, [&](int f) {
        image l(T, T);
        if (f < 5) {
            double r = 3 + f * 1.8;
            l.disc(12, 12, r, O1);
            l.disc(12, 12, r * 0.75, O2);
            l.disc(12, 12, r * 0.45, Y2);
        } else {
            double r = 11 - (f - 5) * 1.2;
            for (int k = 0; k < 5; ++k) {
                double a = tau(k / 5.0 + f * 0.03);
                l.disc(12 + 5 * std::cos(a), 12 + 5 * std::sin(a), r * 0.45, f < 8 ? R1 : G2);
            }
            l.disc(12, 12, r * 0.5, f < 8 ? O1 : G3);
        }
        l.outline(INK);
        return l;
    });
}

cels explosion()
{
    return sequence(12, [&](int f) {
        image l(T, T);
        double r = 2 + f * 0.9;
        for (int k = 0; k < 8; ++k) {
            double a = tau(k / 8.0);
            int x0 = static_cast<int>(12 + r * 0.4 * std::cos(a)), y0 = static_cast<int>(12 + r * 0.4 * std::sin(a));
            int x1 = static_cast<int>(12 + r * std::cos(a)), y1 = static_cast<int>(12 + r * std::sin(a));
            l.line(x0, y0, x1, y1, f < 6 ? Y2 : O2);
        }
        if (f < 7)
            l.disc(12, 12, 4 - f * 0.5, WHITE);
        else
            l.disc(12, 12, 2, G3);
        l.outline(f < 6 ? R1 : G1);
        return l;
    });
}

} // namespace assetgen::tiles
