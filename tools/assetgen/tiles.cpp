// The tile set: every picture the game shows, packed in the separator layout.
// Row 0 and column 0 are separator lines in one colour; a picture of n tiles
// sits below a separator row with a marker pixel at its right end, and a
// marker in column 0 closes each band of pictures.
#include "assetgen.h"
#include "tiles.h"

#include <stdexcept>

namespace assetgen {
namespace {

using namespace tiles;

constexpr rgb SEPARATOR = MAGENTA; // also what the transparent pictures show where nothing is
constexpr rgb MARKER = 0x00FF00;
constexpr int BANDTILES = 32; // pictures never straddle a band

struct picture {
    cels c;
    bool transparent;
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
    single(button(0x1a2668, 0x345ec8, 0x70a6f4));
    single(button(0x1a522c, 0x3a963e, 0x8cd660));
    single(button(0x6e1622, 0xbe2830, 0xee6054));
    single(button(0x482e1e, 0x805632, 0xba8c5a));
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
    single(iczaza());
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
    auto creature4 = [&](auto draw) {
        cels c;
        for (int d = 0; d < 4; ++d)
            c.push_back(draw(d));
        p.push_back({std::move(c), true});
    };
    creature4([](int d) { return lumo(d, false); });
    creature4([](int d) { return lumo(d, true); });
    transp(block());
    for (int k = 0; k < 9; ++k)
        creature4([k](int d) { return creature(k, d); });
    p.push_back({splash(), true});
    p.push_back({bombexplosion(), true});
    p.push_back({explosion(), true});
    if (p.size() != 75)
        throw std::runtime_error("tile set has " + std::to_string(p.size()) + " pictures, not 75");
    return p;
}

} // namespace

void maketiles(const std::string& resdir)
{
    std::vector<picture> pics = pictures();
    // Pack into bands of at most BANDTILES tiles, in order.
    std::vector<std::vector<const picture*>> bands(1);
    int used = 0;
    for (const picture& p : pics) {
        int n = static_cast<int>(p.c.size());
        if (n > BANDTILES)
            throw std::runtime_error("a picture is wider than a band");
        if (used + n > BANDTILES) {
            bands.emplace_back();
            used = 0;
        }
        bands.back().push_back(&p);
        used += n;
    }
    int W = 1 + BANDTILES * T, H = static_cast<int>(bands.size()) * (T + 1) + 1;
    image img(W, H, SEPARATOR);
    for (size_t b = 0; b < bands.size(); ++b) {
        int row = static_cast<int>(b) * (T + 1);
        img.set(0, row + T + 1, MARKER); // closes this band
        int x = 0;
        for (const picture* p : bands[b]) {
            for (const image& cel : p->c) {
                if (cel.w != T || cel.h != T)
                    throw std::runtime_error("a tile picture is not 24 x 24");
                for (int j = 0; j < T; ++j)
                    for (int i = 0; i < T; ++i) {
                        rgb c = cel.at(i, j);
                        if (c == CLEAR && !p->transparent)
                            throw std::runtime_error("an opaque tile picture has a hole");
                        img.px[(row + 1 + j) * W + x + 1 + i] = c == CLEAR ? SEPARATOR : c;
                    }
                x += T;
            }
            img.set(x, row, MARKER); // the picture's right end
        }
    }
    writepng(resdir + "/" + TILESET, img);
}

} // namespace assetgen
