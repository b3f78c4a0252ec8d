// Floors, walls and the objects that lie on the map.
#include "palette.h"
#include "tiles.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace assetgen::tiles {
using namespace pal;

namespace {

// Takes an angle in whole turns and gives radians, so the callers' phases count periods. Dividing
// by tau(1) does the reverse and turns atan2's result into turns.
double tau(double x) { return 2 * M_PI * x; }
// The plain % keeps the sign of its left operand, so -7 % 12 is -7; adding m and reducing again
// gives 5. The force floor's pattern needs this for its negative positions.
int posmod(int a, int m) { return ((a % m) + m) % m; }

// Finishes an item layer: light from the top left, then a dark outline.
image item(image layer)
{
    layer.shade();
    // Outlining comes after shading so that the ink is not shaded with the item. Details that must
    // keep their exact colour are drawn by the callers once this has returned.
    layer.outline(INK);
    return layer;
}

// A raised rectangle: light top and left edges, dark bottom and right edges.
void bevel(image& img, int x, int y, int w, int h, rgb dark, rgb mid, rgb light, int edge = 2)
{
    img.fill(x, y, w, h, mid);
    for (int e = 0; e < edge; ++e) {
        // Each pass draws a ring one pixel further in. The dark lines come after the light ones,
        // so the top right and bottom left corners end up dark. Callers that swap dark and light
        // get a sunken look.
        img.hline(x + e, x + w - 1 - e, y + e, light);
        img.vline(x + e, y + e, y + h - 1 - e, light);
        img.hline(x + e, x + w - 1 - e, y + h - 1 - e, dark);
        img.vline(x + w - 1 - e, y + e, y + h - 1 - e, dark);
    }
}

} // namespace

image over(const image& background, const image& layer)
{
    image out = background;
    out.blit(layer, 0, 0);
    return out;
}

image floor()
{
    image t(T, T, FLOOR1);
    // Only the bottom and right edges are darkened, so neighbouring floor tiles share a single
    // line rather than a double one.
    t.hline(0, T - 1, T - 1, FLOOR0);
    t.vline(T - 1, 0, T - 1, FLOOR0);
    const int specks[][2] = {{5, 4}, {16, 7}, {9, 15}, {19, 18}, {3, 19}, {13, 11}};
    for (auto& s : specks)
        t.set(s[0], s[1], FLOOR0);
    return t;
}

cels forcefloor(int dir)
{
    // The chevrons repeat every 12 pixels and climb 2 per cel, so 12 cels move them by 24, two
    // whole periods, and the loop closes. The period also divides the tile height, so a run of
    // force floors joins up.
    return sequence(12, [&](int f) {
        image t(T, T, G1);
        for (int y = 0; y < T; ++y)
            for (int x = 0; x < T; ++x) {
                // Distance of the pixel's centre from the middle line. Only columns 3 to 20 carry
                // the pattern; the rest keeps the grey ground.
                double ax = std::fabs(x + 0.5 - 12.0);
                if (ax > 9)
                    continue;
                // Subtracting 0.8 * ax bends each band into a chevron pointing north. The floor
                // must come before the cast, which would round towards zero: at x 12, y 0, cel 0
                // the value is -0.4, which gives -1 and then 11 (ground), where a bare cast would
                // give 0 and widen the bright band.
                int v = posmod(static_cast<int>(std::floor(y + 2 * f - 0.8 * ax)), 12);
                if (v < 2)
                    t.set(x, y, Y2);
                else if (v < 5)
                    t.set(x, y, Y1);
                else if (v < 6)
                    t.set(x, y, Y0);
            }
        t.vline(0, 0, T - 1, Y0);
        t.vline(T - 1, 0, T - 1, INK);
        // All drawing above is for north; turning the finished tile gives the other directions,
        // side lines included.
        return t.rotated(dir);
    });
}

cels forcefloorrandom()
{
    return sequence(16, [&](int f) {
        image t(T, T, G1);
        t.frame(0, 0, T, T, Y0);
        for (int arm = 0; arm < 4; ++arm) {
            image a(T, T);
            // Each arm is lit for four cels in turn: cels 0 to 3 light arm 0, cels 12 to 15 arm 3.
            // Every arm is drawn pointing north on its own layer, because the turn applies to the
            // whole tile.
            rgb c = arm == (f / 4) ? Y2 : Y0;
            a.polygon({{12, 2}, {18, 9}, {14, 9}, {14, 11}, {10, 11}, {10, 9}, {6, 9}}, c);
            t.blit(a.rotated(arm), 0, 0);
        }
        t.disc(12, 12, 2.5, O2);
        return t;
    });
}

image ice()
{
    image t(T, T, C2);
    // The lines lie where x + y is 7, 15, 23, 31 or 39. Their spacing of 8 divides 24, so the
    // diagonals run on into the next ice tile. Some start left of the tile, and only their inner
    // part shows.
    for (int k = -24; k < 24; k += 8)
        t.line(k, 23, k + 23, 0, B2);
    t.line(4, 6, 8, 2, WHITE);
    t.line(14, 16, 17, 13, WHITE);
    t.set(19, 4, WHITE);
    t.set(6, 18, WHITE);
    return t;
}

// The flags choose the walled sides: south or else north, east or else west. The two other sides
// stay open ice.
image icecorner(bool south, bool east)
{
    image t = ice();
    // the walled corner, with a rounded inner edge
    for (int y = 0; y < T; ++y)
        for (int x = 0; x < T; ++x) {
            bool inband = (south ? y >= 18 : y <= 5) || (east ? x >= 18 : x <= 5);
            // The arc is centred in the open quarter, and its radius of 13 makes it meet the inner
            // edges of both wall bands smoothly. With south and east walled, pixel (14, 14) is
            // 12.7 from the centre and stays ice, while (15, 15) is 14.1 away and becomes wall.
            double d = std::hypot(x + 0.5 - (east ? 5.5 : 18.5), y + 0.5 - (south ? 5.5 : 18.5));
            bool incorner = ((east ? x > 5 : x < 18) && (south ? y > 5 : y < 18)) && d > 13;
            if (inband || incorner)
                t.set(x, y, G3);
        }
    // edge shading of the wall part against the ice
    image s = t;
    // Reads come from t and writes go to s. Shading in place would make each new G1 pixel count as
    // ice for its neighbours, and the shade would creep through the wall.
    for (int y = 0; y < T; ++y)
        for (int x = 0; x < T; ++x)
            if (t.at(x, y) == G3) {
                bool nearice = false;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        rgb n = t.at(x + dx, y + dy);
                        // The tile itself has no CLEAR pixels, so CLEAR here can only stand for a
                        // place beyond the edge, which must not count as ice.
                        if (n != G3 && n != CLEAR)
                            nearice = true;
                    }
                if (nearice)
                    s.set(x, y, G1);
            }
    return s;
}

image gravel()
{
    image t(T, T, G2);

    for (int k = 0; k < 40; ++k) {
        // Fixed multipliers scatter the stones without a random source, so every run draws the
        // same picture. For k = 1 the stone lands at (0, 10).
        int x = (k * 37 + 11) % T, y = (k * 53 + 5) % T;
        t.set(x, y, G3);
        t.set(x + 1, y, G3);
        t.set(x, y + 1, G1);
        t.set(x + 1, y + 1, G1);
    }
    return t;
}

image dirt()
{
    image t(T, T, W1);
    for (int k = 0; k < 22; ++k) {
        // The steps 29 and 41 share no factor with 24, so the 22 clods all start at different
        // places. Each is a light strip with a longer dark one beneath it.
        int x = (k * 29 + 3) % T, y = (k * 41 + 9) % T;
        t.fill(x, y, 2, 1, W2);
        t.fill(x, y + 1, 3, 1, W0);
    }
    return t;
}

cels water()
{
    return sequence(16, [&](int f) {
        // The integer division is intended: each picture is held for two cels, so cels 4 and 5
        // both have phase 0.25. Eight phases make one full loop.
        double ph = (f / 2) / 8.0;
        image t(T, T, B1);
        for (int y = 0; y < T; ++y)
            for (int x = 0; x < T; ++x) {
                // Both waves complete whole periods across 24 pixels in x and in y, so water tiles
                // join without seams, and whole periods over the loop, so it closes. The sum stays
                // within 1.6 either way; the brightest colour appears only where both crests
                // nearly meet.
                double w = std::sin(tau(x / 24.0 + y / 12.0 + ph)) +
                           0.6 * std::sin(tau(2 * x / 24.0 - y / 24.0 - 2 * ph));
                if (w > 1.25)
                    t.set(x, y, C2);
                else if (w > 0.7)
                    t.set(x, y, B2);
                else if (w < -1.1)
                    t.set(x, y, B0);
            }
        return t;
    });
}

// Tongues of flame rising through the tile; two layers half a period apart,
// every part periodic in 24 pixels, so a field of fire has no seams.
cels fire()
{
    return sequence(16, [&](int f) {
        double t = (f / 2) / 8.0;
        image img(T, T, R0);
        for (int y = 0; y < T; ++y)
            for (int x = 0; x < T; ++x) {
                double heat = 0;
                for (int layer = 0; layer < 2; ++layer) {
                    // u grows down the tile and wraps to 0 at each whole number. As t advances by
                    // an eighth, the same u is found 3 pixels higher, which makes the flames rise.
                    double u = y / 24.0 + t + 0.5 * layer;
                    u -= std::floor(u);
                    double wobble = 0.1 * std::sin(tau(y / 24.0 + t + 0.3 * layer));
                    // Tongues stand 12 pixels apart, and the second layer's fall between those of
                    // the first. Squaring the value below narrows them.
                    double tongue = 0.5 + 0.5 * std::cos(tau(x / 12.0 + wobble + 0.5 * layer));
                    heat = std::max(heat, std::pow(u, 1.6) * tongue * tongue);
                }
                // The thresholds must stay in falling order, as the first match wins. At u = 0.5
                // in the middle of a tongue the heat is about 0.33, which gives O2.
                rgb c = heat > 0.6 ? Y2 : heat > 0.45 ? Y1 : heat > 0.32 ? O2 : heat > 0.2 ? O1 : heat > 0.08 ? R1 : R0;
                img.set(x, y, c);
            }
        return img;
    });
}

image bomb()
{
    image l(T, T);
    l.disc(11, 13.5, 7.5, G1);
    l.disc(9, 11, 2.5, G2);
    l.set(8, 10, G4);
    l.fill(14, 5, 3, 3, G2); // the cap
    l = item(l);
    // The fuse and its sparks go on after shading and outline; drawn earlier, these thin lines
    // would get an ink border of their own.
    l.line(16, 5, 18, 3, W2);
    l.line(18, 3, 20, 3, W2);
    l.set(21, 2, Y2);
    l.set(20, 1, O2);
    l.set(22, 3, O2);
    l.set(21, 1, Y1);
    return over(floor(), l);
}

image beartrap()
{
    image l(T, T);
    l.ellipse(12, 13, 9.5, 8, W0);
    l.ellipse(12, 13, 7.5, 6, CLEAR); // leaves the ring
    image ring(T, T);
    for (int y = 0; y < T; ++y)
        for (int x = 0; x < T; ++x) {
            // The ring is what lies inside the larger ellipse and outside the smaller one,
            // measured at pixel centres. The hole stays CLEAR so that the floor shows through.
            double u = (x + 0.5 - 12) / 9.5, v = (y + 0.5 - 13) / 8;
            double u2 = (x + 0.5 - 12) / 6.5, v2 = (y + 0.5 - 13) / 5;
            if (u * u + v * v <= 1 && u2 * u2 + v2 * v2 > 1)
                ring.set(x, y, G3);
        }
    // teeth pointing inwards
    for (int k = 0; k < 6; ++k) {
        int x = 6 + 2 * k;
        ring.set(x, 9, G4);
        ring.set(x, 10, G3);
        ring.set(x, 17, G3);
        ring.set(x, 16, G4);
    }
    ring.fill(11, 12, 3, 3, W1); // the trigger plate
    // The teeth and the plate are already on the layer, so they are shaded and outlined along with
    // the ring.
    return over(floor(), item(ring));
}

image thief()
{
    image l(T, T);
    l.ellipse(12, 14, 8, 8.5, W1); // hood
    l.ellipse(12, 15, 5.5, 5, SKIN);
    l.fill(6, 13, 12, 3, INK); // the mask
    l = item(l);
    // The eyes lie on the mask, and like the grin they are set after the finishing step to keep
    // their plain colours.
    l.set(9, 14, Y2);
    l.set(15, 14, Y2);
    l.hline(10, 14, 18, W0); // a thin grin
    return over(floor(), l);
}

image hintbutton()
{
    image t = floor();
    bevel(t, 4, 4, 16, 16, B0, B1, B2);
    // Eight rows of five characters; the loops below rely on exactly these sizes. With its shadow
    // the mark covers x 10 to 15 and y 8 to 16, within the button's face, which spans 6 to 17.
    static const char* q[] = {" ### ", "#   #", "    #", "   # ", "  #  ", "  #  ", "     ", "  #  "};
    // a shadow first, then the mark over it
    for (int pass = 0; pass < 2; ++pass)
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 5; ++x)
                if (q[y][x] == '#')
                    t.set(10 + x + 1 - pass, 8 + y + 1 - pass, pass ? Y2 : B0);
    return t;
}

image button(rgb dark, rgb mid, rgb light)
{
    image t = floor();
    // Larger than the button and one pixel lower, so a dark rim shows around it, widest below.
    t.disc(12, 13, 8, FLOOR0); // the socket it sits in
    image l(T, T);
    l.disc(12, 12, 6.5, mid);
    l.disc(10, 10, 2, light);
    l.shade();
    l.outline(INK);
    t.blit(l, 0, 0);
    t.set(15, 16, dark);
    return t;
}

cels teleport()
{
    return sequence(16, [&](int f) {
        image t = floor();
        bevel(t, 1, 1, 22, 22, G1, G2, G3);
        for (int y = 3; y < 21; ++y)
            for (int x = 3; x < 21; ++x) {
                double dx = x + 0.5 - 12, dy = y + 0.5 - 12;
                double r = std::hypot(dx, dy), a = std::atan2(dy, dx) / tau(1);
                if (r > 9)
                    continue;
                // The angle counts twice per turn, so its jump where atan2 wraps is a whole number
                // and leaves no seam. The cel term reaches 2 after sixteen cels, which closes the
                // loop. Adding 100 keeps the sum positive, since fmod would otherwise return
                // negative values.
                double v = std::fmod(r * 0.5 + a * 2 + f / 16.0 * 2 + 100, 1.0);
                rgb c = v < 0.25 ? C2 : v < 0.5 ? B2 : v < 0.75 ? B1 : B0;
                if (r < 2.5)
                    c = WHITE;
                t.set(x, y, c);
            }
        return t;
    });
}

// A block seen a little from the front: a lit top face and a darker front
// face below it, with the seams of its stones.
image raisedblock(rgb dark, rgb mid, rgb light, rgb top)
{
    // Rows 0 to 17 are the top face and rows 18 to 23 the front. Grey walls, blue walls and closed
    // toggle walls share this shape and differ only in the colours passed in.
    image t(T, T, mid);
    t.fill(0, 0, T, 18, mid);
    t.hline(0, T - 1, 0, top);
    t.vline(0, 0, 17, light);
    t.hline(1, T - 1, 1, light);
    t.vline(T - 1, 1, 17, dark);
    t.fill(0, 18, T, 6, dark); // the front face
    t.hline(0, T - 1, 18, INK);
    t.hline(0, T - 1, T - 1, INK);
    for (int x : {7, 16})
        t.vline(x, 19, 22, mid == G2 ? G1 : dark);
    // a worn texture on the top face
    const int marks[][2] = {{5, 5}, {14, 4}, {18, 10}, {8, 12}, {12, 8}, {3, 14}, {20, 15}};
    for (auto& m : marks) {
        // A light pixel with a dark one diagonally below it makes each mark look chipped. The
        // lowest reaches row 16, so they all stay on the top face.
        t.set(m[0], m[1], light);
        t.set(m[0] + 1, m[1] + 1, dark);
    }
    t.vline(7, 19, 22, INK);
    t.vline(16, 19, 22, INK);
    t.hline(0, 7, 20, dark);
    return t;
}

image wall() { return raisedblock(G1, G2, G3, G4); }

image thinwall(bool north, bool west, bool south, bool east)
{
    image t = floor();
    // This layer holds only the wall tops and serves as a mask: the loop below reads it unchanged
    // while it paints on t.
    image top(T, T);
    if (north)
        top.fill(0, 0, T, 4, G3);
    // The strip ends at row 20, as do the west and east ones, which leaves rows 21 to 23 for the
    // face below it.
    if (south)
        top.fill(0, 18, T, 3, G3);
    if (west)
        top.fill(0, 0, 4, 21, G3);
    if (east)
        top.fill(20, 0, 4, 21, G3);
    // the wall's face shows below its top
    for (int y = 0; y < T; ++y)
        for (int x = 0; x < T; ++x)
            if (top.at(x, y) == G3) {
                // This relies on y running downwards, as lower rows correct what upper ones
                // painted. For a south wall, row 18 puts INK on row 21, then rows 19 and 20
                // replace it with G1; the face ends as G1 on rows 21 and 22 and INK on 23.
                for (int d = 1; d <= 3; ++d)
                    if (top.at(x, y + d) == CLEAR && y + d < T)
                        t.set(x, y + d, d == 3 ? INK : G1);
                // Top pixels with nothing above or to the left are the lit edge. Testing the mask
                // rather than t keeps the floor and the painted faces out of the decision.
                t.set(x, y, (top.at(x, y - 1) == CLEAR || top.at(x - 1, y) == CLEAR) ? G4 : G3);
            }
    return t;
}

image bluewall() { return raisedblock(B0, B1, B2, C2); }

image togglewall(bool closed)
{
    image t = floor();
    if (closed) {
        // The raised block covers the whole tile, so nothing of the floor remains when the wall is
        // closed.
        t = raisedblock(N0, N1, N2, Y2);
        t.frame(5, 4, 14, 11, N0);
    } else {
        for (int k = 0; k < T; ++k)
            if ((k / 3) % 2 == 0) {
                // Dashes of three pixels with gaps of three. The period of 6 divides 24, so the
                // outline runs on evenly between neighbouring open walls.
                t.set(k, 1, N1);
                t.set(k, 22, N1);
                t.set(1, k, N1);
                t.set(22, k, N1);
            }
    }
    return t;
}

image popupwall()
{
    image t = floor();
    // The plate's face has the floor's own colour, so only its one-pixel edges and the groove
    // around them set it apart.
    bevel(t, 4, 4, 16, 16, G1, FLOOR1, G2, 1);
    t.frame(3, 3, 18, 18, FLOOR0);
    // an arrow pointing up: a wall will rise here
    t.polygon({{12, 7}, {16.5, 12}, {13.5, 12}, {13.5, 17}, {10.5, 17}, {10.5, 12}, {7.5, 12}}, G3);
    return t;
}

image clonemachine()
{
    image t(T, T, G2);
    bevel(t, 0, 0, T, T, G1, G2, G4, 3);
    t.fill(4, 4, 16, 16, INK);
    // Grid lines fall at 5, 8, 11, 14 and 17, inside the dark well, which spans 4 to 19.
    for (int k = 5; k < 19; k += 3) {
        t.hline(5, 18, k, G1);
        t.vline(k, 5, 18, G1);
    }
    const int rivets[][2] = {{1, 1}, {21, 1}, {1, 21}, {21, 21}};
    for (auto& r : rivets) {
        t.set(r[0], r[1], WHITE);
        t.set(r[0] + 1, r[1] + 1, G1);
    }
    t.fill(11, 1, 2, 2, R2); // a lamp
    return t;
}

image door(int colour)
{
    // The order red, blue, yellow, green must match keyramps in tiles_creatures.cpp, or a key
    // would no longer have the colour of its door. The index is not checked, so colour must be 0
    // to 3.
    static const rgb ramps[4][3] = {{R0, R1, R2}, {B0, B1, B2}, {Y0, Y1, Y2}, {N0, N1, N2}};
    const rgb* c = ramps[colour];
    image t(T, T, c[1]);
    bevel(t, 0, 0, T, T, c[0], c[1], c[2], 2);
    t.hline(0, T - 1, T - 1, INK);
    t.vline(T - 1, 0, T - 1, INK);
    bevel(t, 4, 4, 16, 16, c[2], c[1], c[0], 1); // a sunken panel
    // the keyhole
    t.disc(12, 10.5, 2.5, INK);
    t.fill(11, 11, 2, 6, INK);
    t.set(10, 9, G1);
    return t;
}

image socket()
{
    image t(T, T, G1);
    // The striped border is three pixels wide. Its diagonals repeat every 6 pixels along x + y,
    // three yellow and three ink, and so continue across tile edges.
    for (int y = 0; y < T; ++y)
        for (int x = 0; x < T; ++x)
            if (x < 3 || y < 3 || x > 20 || y > 20)
                t.set(x, y, posmod(x + y, 6) < 3 ? Y1 : INK);
    t.fill(7, 7, 10, 10, INK);
    for (int k = 0; k < 3; ++k) {
        t.fill(4, 8 + 3 * k, 2, 1, G3);
        t.fill(18, 8 + 3 * k, 2, 1, G3);
    }
    t.frame(6, 6, 12, 12, G2);
    return t;
}

cels exitcels()
{
    // The tile set also picks cels 0, 4 and 8 of this sequence for still pictures, so changing the
    // length or the phase changes those too.
    return sequence(16, [&](int f) {
        image t = floor();
        bevel(t, 0, 0, T, T, G1, G2, G4, 2);
        for (int y = 2; y < 22; ++y)
            for (int x = 2; x < 22; ++x) {
                double dx = x + 0.5 - 12, dy = y + 0.5 - 12;
                double r = std::hypot(dx, dy), a = std::atan2(dy, dx) / tau(1);
                // Three arms, curved by the radius term. Over sixteen cels the pattern turns by a
                // third of a circle, which puts each arm where the next one was, so the loop
                // closes. The 100 again keeps fmod's argument positive.
                double v = std::fmod(a * 3 - r * 0.18 - f / 16.0 + 100, 1.0);
                rgb c = v < 0.3 ? B2 : v < 0.55 ? C1 : B1;
                // These tests run from the rim inwards and later ones win: the white core must
                // come last, because its pixels also satisfy r < 5.
                if (r > 10.5)
                    c = B0;
                if (r < 5)
                    c = v < 0.5 ? C2 : WHITE;
                if (r < 2.5)
                    c = WHITE;
                t.set(x, y, c);
            }
        return t;
    });
}

image ziza(int glint)
{
    image l(T, T);
    l.fill(6, 6, 12, 12, G1);
    l.fill(8, 8, 8, 8, G2);
    l = item(l);
    // Three contacts on each side, at rows 8, 11 and 14, added after the outline so they sit bare
    // against the body. Their dark pixel is on the outer lower corner, hence the shift on the
    // right side.
    for (int k = 0; k < 3; ++k) {
        for (int side = 0; side < 2; ++side) {
            int x = side ? 19 : 3;
            l.fill(x, 8 + 3 * k, 2, 2, Y1);
            l.set(x, 8 + 3 * k, Y2);
            l.set(x + (side ? 1 : 0), 9 + 3 * k, Y0);
        }
    }
    l.fill(10, 10, 4, 4, Y1);
    l.set(10, 10, Y2);
    l.set(13, 13, Y0);
    l.set(8, 8, WHITE);
    // a glint crossing the body from its top left
    if (glint >= 0)
        for (int y = 7; y < 17; ++y)
            for (int x = 7; x < 17; ++x)
                if (x + y == 14 + 5 * glint || x + y == 15 + 5 * glint)
                    l.set(x, y, x + y == 14 + 5 * glint ? WHITE : G4);
    return over(floor(), l);
}

cels zizacels()
{
    // mostly at rest; every sixteen ticks a glint runs across
    return sequence(16, [](int f) { return ziza(f >= 12 ? f - 12 : -1); });
}

} // namespace assetgen::tiles
