// Plays one bench case tick by tick, so that callgrind, told to dump after
// every turn, gives the instructions of each single tick (scripts/tickcounts
// runs it and prints the mean and the maximum). A case is a bench level
// (ms-typical, ms-worst, lynx-typical, lynx-worst) or a scaling level
// RULESET-KIND-FLOOR-N: N walkers or blobs spread over an open or an iced
// 32x32 map, e.g. ms-walker-ice-400.
#include "../benchlevel.h"
#include "../lynxworst.h"
#include "levelset_text.h"
#include "lxlogic.h"
#include "mslogic.h"
#include "play.h"
#include "random.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

// A level's creature list holds at most 127 monsters, so the MS scaling
// levels list none and every monster of the map is put into the creature
// list here, in reading order, as a level start does with listed ones.
void listallmsmonsters()
{
    using namespace mv::ms;
    for (int pos = 0; pos < mv::MAPSIZE; ++pos) {
        int top = cellat(pos)->top.id;
        if (!mv::iscreature(top) || isherotile(top) || mv::creatureid(top) == mv::Block)
            continue;
        mv::creature* cr = allocatecreature();
        cr->id = uint8_t(mv::creatureid(top));
        cr->dir = uint8_t(mv::idxdir(mv::creaturedirid(top)));
        cr->pos = int16_t(pos);
        addtocreaturelist(cr);
    }
}

// The hero walled into the top left corner; n monsters spread evenly over
// the other cells, every other cell open floor or ice.
std::string scalinglevel(bool lynx, const std::string& kind, bool ice, int n)
{
    std::string upper(mv::MAPSIZE, ice ? '=' : ' ');
    std::string lower(mv::MAPSIZE, ' ');
    upper[0] = '@';
    upper[1] = upper[mv::CXGRID] = upper[mv::CXGRID + 1] = '#';
    std::vector<int> free;
    for (int pos = 0; pos < mv::MAPSIZE; ++pos)
        if (upper[size_t(pos)] != '@' && upper[size_t(pos)] != '#')
            free.push_back(pos);
    for (int k = 0; k < n; ++k) {
        size_t pos = size_t(free[size_t(long(k) * long(free.size()) / n)]);
        upper[pos] = 'M';
        if (ice)
            lower[pos] = '=';
    }
    std::string text = std::string("ruleset ") + (lynx ? "lynx" : "ms") + "\nlevel 1\n";
    text += "legend M " + std::string(kind == "walker" ? "Walker_East" : "Blob_North") + "\n";
    text += "creatures none\nmap\n";
    for (int y = 0; y < mv::CYGRID; ++y)
        text += upper.substr(size_t(y * mv::CXGRID), mv::CXGRID) + "\n";
    text += "end\nlower\n";
    for (int y = 0; y < mv::CYGRID; ++y)
        text += lower.substr(size_t(y * mv::CXGRID), mv::CXGRID) + "\n";
    text += "end\n";
    return text;
}

[[noreturn]] void usage()
{
    std::fprintf(stderr, "usage: morvane-tickcount CASE TICKS\n"
                         "  CASE: ms-typical, ms-worst, lynx-typical, lynx-worst, or\n"
                         "        ms|lynx-walker|blob-open|ice-N (e.g. ms-walker-ice-400)\n");
    std::exit(2);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
        usage();
    std::string name = argv[1];
    int ticks = std::atoi(argv[2]);
    if (ticks < 1)
        usage();
    bool lynx = name.rfind("lynx-", 0) == 0;
    if (!lynx && name.rfind("ms-", 0) != 0)
        usage();
    std::string rest = name.substr(lynx ? 5 : 3);
    bool scaling = rest != "typical" && rest != "worst";

    std::unique_ptr<benchlevel> bl;
    if (scaling) {
        size_t a = rest.find('-');
        size_t b = a == std::string::npos ? a : rest.find('-', a + 1);
        if (b == std::string::npos)
            usage();
        std::string kind = rest.substr(0, a);
        std::string floor = rest.substr(a + 1, b - a - 1);
        int n = std::atoi(rest.c_str() + b + 1);
        if ((kind != "walker" && kind != "blob") || (floor != "open" && floor != "ice") || n < 1 ||
            n > mv::MAPSIZE - 4)
            usage();
        bl = std::make_unique<benchlevel>(scalinglevel(lynx, kind, floor == "ice", n), name);
    } else {
        bl = std::make_unique<benchlevel>((name + ".txt").c_str());
    }

    int ruleset = lynx ? mv::Ruleset_Lynx : mv::Ruleset_MS;
    // Seeded like the replay tool's default, so that every count repeats.
    auto start = [&] {
        mv::setprngvalue(0);
        mv::initgamestate(&bl->level, ruleset);
        if (scaling && !lynx)
            listallmsmonsters();
        if (lynx && rest == "worst")
            padlynxwithblobs();
    };
    start();
    int tick = 0;
    int restarts = 0;
    for (int i = 0; i < ticks; ++i) {
        if (mv::doturnat(mv::CMD_NONE, tick++)) {
            mv::endgamestate();
            start();
            tick = 0;
            ++restarts;
        }
    }
    int creatures = lynx ? int(mv::lynx::priv->lastcreature - mv::lynx::creatures()) + 1
                         : mv::ms::creaturecount;
    std::printf("creatures %d restarts %d\n", creatures, restarts);
    mv::endgamestate();
    return 0;
}
