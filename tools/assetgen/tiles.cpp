// The tile set: every picture the game shows, packed in the separator layout.
// Row 0 and column 0 are separator lines in one colour; a picture of n x m
// tiles sits below a separator row with a marker pixel at its right end, and
// a marker in column 0 closes each band of pictures (all of one height).
#include "assetgen.h"
#include "palette.h"
#include "tiles.h"

#include <algorithm>
#include <stdexcept>

namespace assetgen {
namespace {

using namespace tiles;

constexpr rgb SEPARATOR = MAGENTA; // also what the transparent pictures show where nothing is
constexpr rgb MARKER = 0x00FF00;
constexpr int BANDTILES = 32; // pictures never straddle a band

// A picture of n x m tiles; its cels row by row.
struct picture {
    cels c;
    bool transparent;
    int m = 1;
    int n() const { return static_cast<int>(c.size()) / m; }
};

std::vector<picture> pictures()
{
    std::vector<picture> p;
    auto opaque = [&](cels c) { p.push_back({std::move(c), false}); };
    auto single = [&](image i) { opaque(cels{std::move(i)}); };
    auto transp = [&](image i) { p.push_back({cels{std::move(i)}, true}); };

    single(floor());
    for (int d = 0; d < 4; ++d)
        opaque(forcefloor(d));
    opaque(forcefloorrandom());
    single(ice());
    single(icecorner(true, true));
    single(icecorner(true, false));
    single(icecorner(false, true));
    single(icecorner(false, false));
    single(gravel());
    single(dirt());
    opaque(water());
    opaque(fire());
    single(bomb());
    single(beartrap());
    single(thief());
    single(hintbutton());
    single(button(pal::B0, pal::B1, pal::B2));
    single(button(pal::N0, pal::N1, pal::N2));
    single(button(pal::R0, pal::R1, pal::R2));
    single(button(pal::W0, pal::W1, pal::W2));
    opaque(teleport());
    single(wall());
    single(thinwall(true, false, false, false));
    single(thinwall(false, true, false, false));
    single(thinwall(false, false, true, false));
    single(thinwall(false, false, false, true));
    single(thinwall(false, false, true, true));
    single(bluewall());
    single(togglewall(false));
    single(togglewall(true));
    single(popupwall());
    single(clonemachine());
    for (int c = 0; c < 4; ++c)
        single(door(c));
    single(socket());
    opaque(exitcels());
    opaque(zizacels());
    for (int c = 0; c < 4; ++c)
        transp(key(c));
    for (int b = 0; b < 4; ++b)
        transp(boots(b));
    single(exitcels()[4]);        // picture-only tile 3B: the exit at rest
    single(over(exitcels()[8], lumo(2, false))); // 3C
    single(lumoburned(false));
    single(lumoburned(true));     // 39: burned on fire
    single(lumoinexit());         // 3A
    single(lumodrowned());
    for (int d = 0; d < 4; ++d)
        single(lumoswimming(d));
    // Creatures: two rows of four-cel steps, north and west above, south
    // and east below.
    auto creature = [&](auto draw) {
        cels c;
        for (int row : {0, 2})
            for (int d : {row, row + 1})
                for (int f = 0; f < 4; ++f)
                    c.push_back(draw(d, f));
        p.push_back({std::move(c), true, 2});
    };
    creature([](int d, int f) { return lumo(d, false, f); });
    creature([](int d, int f) { return lumo(d, true, f); });
    p.push_back({cels{block(), block()}, true, 2}); // the same block facing every way
    for (int k = 0; k < 9; ++k)
        creature([k](int d, int f) { return tiles::creature(k, d, f); });
    // The game counts an animation's frame down from 11 to 0 and shows cel
    // `frame`, so the file holds the last picture first.
    for (cels anim : {splash(), bombexplosion(), explosion()}) {
        std::reverse(anim.begin(), anim.end());
        p.push_back({std::move(anim), true});
    }
    if (p.size() != 75)
        throw std::runtime_error("tile set has " + std::to_string(p.size()) + " pictures, not 75");
    return p;
}

} // namespace

void maketiles(const std::string& resdir)
{
    std::vector<picture> pics = pictures();
    // Pack into bands of at most BANDTILES tiles, in order; a band holds
    // pictures of one height only.
    std::vector<std::vector<const picture*>> bands(1);
    int used = 0;
    for (const picture& p : pics) {
        if (p.n() > BANDTILES)
            throw std::runtime_error("a picture is wider than a band");
        if (used + p.n() > BANDTILES || (!bands.back().empty() && bands.back()[0]->m != p.m)) {
            bands.emplace_back();
            used = 0;
        }
        bands.back().push_back(&p);
        used += p.n();
    }
    int W = 1 + BANDTILES * T, H = 1;
    for (const auto& band : bands)
        H += band[0]->m * T + 1;
    image img(W, H, SEPARATOR);
    int row = 0;
    for (const auto& band : bands) {
        int m = band[0]->m;
        img.set(0, row + m * T + 1, MARKER); // closes this band
        int x = 0;
        for (const picture* p : band) {
            for (size_t k = 0; k < p->c.size(); ++k) {
                const image& cel = p->c[k];
                int cx = x + static_cast<int>(k) % p->n() * T, cy = row + static_cast<int>(k) / p->n() * T;
                if (cel.w != T || cel.h != T)
                    throw std::runtime_error("a tile picture is not 24 x 24");
                for (int j = 0; j < T; ++j)
                    for (int i = 0; i < T; ++i) {
                        rgb c = cel.at(i, j);
                        if (c == CLEAR && !p->transparent)
                            throw std::runtime_error("an opaque tile picture has a hole");
                        img.px[(cy + 1 + j) * W + cx + 1 + i] = c == CLEAR ? SEPARATOR : c;
                    }
            }
            x += p->n() * T;
            img.set(x, row, MARKER); // the picture's right end
        }
        row += m * T + 1;
    }
    writepng(resdir + "/" + TILESET, img);
}

} // namespace assetgen
