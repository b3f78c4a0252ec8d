// Absolute targets from a move script, kept where these rules accept them.
#include "mslogic.h"

namespace mv::ms {

// The input layer keeps an absolute target within reach of the hero (these
// rules treat a farther one as an impossible state). The hero may still be
// carried one cell before he reads his input, so a target is brought, along
// each axis, to within eight cells of where he stands now.
int reachabletarget(const logicinterface*, int move)
{
    if (move < ABSOLUTEMOVEBASE || move >= ABSOLUTEMOVEBASE + MAPSIZE || creaturecount < 1)
        return move;
    int hpos = hero()->pos;
    int hx = hpos % CXGRID, hy = hpos / CXGRID;
    int x = (move - ABSOLUTEMOVEBASE) % CXGRID, y = (move - ABSOLUTEMOVEBASE) / CXGRID;
    auto clamp = [](int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; };
    x = clamp(x, hx + MOUSERANGEMIN + 1, hx + MOUSERANGEMAX - 1);
    y = clamp(y, hy + MOUSERANGEMIN + 1, hy + MOUSERANGEMAX - 1);
    return absolutemove(y * CXGRID + x);
}

} // namespace mv::ms
