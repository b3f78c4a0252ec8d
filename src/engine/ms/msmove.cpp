// MS ruleset: move legality, block pushing, floors, teleports, and what
// buttons set off: tanks, toggle walls, bear traps and clone machines. The
// step itself is in msstep.cpp.
#include "mslogic.h"

#include "err.h"

#include <initializer_list>

namespace {
constexpr const char* errmodule = "mslogic";
}

namespace mv::ms {

namespace {

// Directions in which each class may enter a tile: hero, block, creature.
struct movelaw {
    uint8_t hero, block, creature;
};
constexpr uint8_t ALL = NORTH | WEST | SOUTH | EAST;
constexpr uint8_t N = NORTH, W = WEST, S = SOUTH, E = EAST;

constexpr movelaw movelaws[0x40] = {
    {0, 0, 0},                         // Nothing
    {ALL, ALL, ALL},                   // Empty
    {ALL, ALL, ALL},                   // ForceFloor_North
    {ALL, ALL, ALL},                   // ForceFloor_West
    {ALL, ALL, ALL},                   // ForceFloor_South
    {ALL, ALL, ALL},                   // ForceFloor_East
    {ALL, ALL, 0},                     // ForceFloor_Random
    {ALL, ALL, ALL},                   // Ice
    {S | E, S | E, S | E},             // IceCorner_SouthEast
    {W | S, W | S, W | S},             // IceCorner_SouthWest
    {N | E, N | E, N | E},             // IceCorner_NorthEast
    {N | W, N | W, N | W},             // IceCorner_NorthWest
    {ALL, ALL, 0},                     // Gravel
    {ALL, 0, 0},                       // Dirt
    {ALL, ALL, ALL},                   // Water
    {ALL, ALL, ALL},                   // Fire
    {ALL, ALL, ALL},                   // Bomb
    {ALL, ALL, ALL},                   // BearTrap
    {ALL, 0, 0},                       // Thief
    {ALL, ALL, ALL},                   // HintButton
    {ALL, ALL, ALL},                   // BlueButton
    {ALL, ALL, ALL},                   // GreenButton
    {ALL, ALL, ALL},                   // RedButton
    {ALL, ALL, ALL},                   // BrownButton
    {ALL, ALL, ALL},                   // Teleport
    {0, 0, 0},                         // Wall
    {N | W | E, N | W | E, N | W | E}, // Wall_North
    {N | W | S, N | W | S, N | W | S}, // Wall_West
    {W | S | E, W | S | E, W | S | E}, // Wall_South
    {N | S | E, N | S | E, N | S | E}, // Wall_East
    {S | E, S | E, S | E},             // Wall_SouthEast
    {0, 0, 0},                         // InvisibleWall
    {ALL, 0, 0},                       // AppearingWall
    {ALL, 0, 0},                       // BlueWall_Real
    {ALL, 0, 0},                       // BlueWall_Fake
    {ALL, ALL, ALL},                   // ToggleWall_Open
    {0, 0, 0},                         // ToggleWall_Closed
    {ALL, 0, 0},                       // PopupWall
    {0, 0, 0},                         // CloneMachine
    {ALL, 0, 0},                       // Door_Red
    {ALL, 0, 0},                       // Door_Blue
    {ALL, 0, 0},                       // Door_Yellow
    {ALL, 0, 0},                       // Door_Green
    {ALL, 0, 0},                       // Socket
    {ALL, ALL, 0},                     // Exit
    {ALL, 0, 0},                       // ICZiza
    {ALL, ALL, ALL},                   // Key_Red
    {ALL, ALL, ALL},                   // Key_Blue
    {ALL, ALL, ALL},                   // Key_Yellow
    {ALL, ALL, ALL},                   // Key_Green
    {ALL, ALL, 0},                     // Boots_Ice
    {ALL, ALL, 0},                     // Boots_Force
    {ALL, ALL, 0},                     // Boots_Fire
    {ALL, ALL, 0},                     // Boots_Water
    {ALL, 0, 0},                       // Block_Static
    // 0x37-0x3F: pictures and ids without a tile.
};

// Creature tiles and animations have no entry: nothing may enter them as floor.
const movelaw& lawof(int id)
{
    static constexpr movelaw none = {0, 0, 0};
    return id < 0x40 ? movelaws[id] : none;
}

// The cell one step from pos along dir; -1 past the map's edge, or for a
// dir that is not one of the four, which steps nowhere.
int stepfrom(int pos, int dir)
{
    if (unsigned(pos) < unsigned(MAPSIZE)) {
        switch (dir) {
        case NORTH:
            return pos >= CXGRID ? pos - CXGRID : -1;
        case WEST:
            return pos % CXGRID ? pos - 1 : -1;
        case SOUTH:
            return pos < MAPSIZE - CXGRID ? pos + CXGRID : -1;
        case EAST:
            return pos % CXGRID != CXGRID - 1 ? pos + 1 : -1;
        default:
            return -1;
        }
    }
    // A broken record off the map: step on the coordinates that division
    // gives it, signs and all.
    if (dir != NORTH && dir != WEST && dir != SOUTH && dir != EAST)
        return -1;
    int x = pos % CXGRID, y = pos / CXGRID;
    if (dir == NORTH)
        --y;
    else if (dir == SOUTH)
        ++y;
    else if (dir == WEST)
        --x;
    else
        ++x;
    if (x < 0 || x >= CXGRID || y < 0 || y >= CYGRID)
        return -1;
    return y * CXGRID + x;
}

// Kept out of line, so that the monsters' path through canmakemove() saves
// no registers for it.
[[gnu::noinline]] int pushblock(creature* cr, int pos, int dir, int flags);

// The hero's part of canmakemove(), f being the floor at pos.
[[gnu::noinline]] int canheroenter(creature* cr, int pos, int dir, int flags, int f)
{
    mapsquare* sq = cellat(pos);
    if (!(lawof(f).hero & dir))
        return 0;
    // A count read as 32768 or more is negative here; such a level
    // needs more chips than it can hold, so its socket stays shut.
    if (f == Socket && state->chipsneeded != 0)
        return 0;
    if (isdoor(f) && !possession(f))
        return 0;
    int t = sq->top.id;
    if (iscreature(t) &&
        (creatureid(t) == Lumo || creatureid(t) == Lumo_Swimming || creatureid(t) == Block))
        return 0;
    if (f == AppearingWall || f == BlueWall_Real) {
        if (!(flags & CAN_KEEPWALLS)) {
            layertile& layer = (t == f) ? sq->top : sq->bottom;
            layer.id = Wall;
        }
        return 0;
    }
    if (f == Block_Static)
        return pushblock(cr, pos, dir, flags);
    return sq->bottom.id != CloneMachine;
}

[[gnu::noinline]] void warnanimation(int f, int pos)
{
    WARN("What the hell is going on here? animation %02X at (%d %d)", f, pos % CXGRID,
         pos / CXGRID);
}

} // namespace

int canmakemove(creature* cr, int dir, int flags)
{
    SANITYCHECK(cr);
    SANITYCHECK(dir != NIL);
    int pos = stepfrom(cr->pos, dir);
    if (pos < 0)
        return 0;

    if (!(flags & CAN_IGNOREFLOOR)) {
        switch (cellat(cr->pos)->bottom.id) {
        case BearTrap:
            if (!(cr->state & CS_RELEASED))
                return 0;
            break;
        case Wall_North:
            if (dir == NORTH)
                return 0;
            break;
        case Wall_West:
            if (dir == WEST)
                return 0;
            break;
        case Wall_South:
            if (dir == SOUTH)
                return 0;
            break;
        case Wall_East:
            if (dir == EAST)
                return 0;
            break;
        case Wall_SouthEast:
            if (dir == SOUTH || dir == EAST)
                return 0;
            break;
        }
    }

    int f = floorat(pos);
    if (isanimation(f)) {
        warnanimation(f, pos);
        return 0;
    }
    if (cr->id == Lumo)
        return canheroenter(cr, pos, dir, flags, f);

    const mapsquare* sq = cellat(pos);
    if (cr->id == Block) {
        int t = sq->top.id;
        if (iscreature(t))
            return isherotile(t);
        if (!(lawof(t).block & dir))
            return 0;
        return sq->bottom.id != CloneMachine;
    }

    int t = sq->top.id;
    if (iscreature(t)) {
        if (!isherotile(t)) {
            if (flags & CAN_SELFSAME)
                return t == cr->id + diridx(cr->dir);
            return 0;
        }
        t = sq->bottom.id;
        if (iscreature(t))
            return isherotile(t);
    }
    if (!(lawof(t).creature & dir))
        return 0;
    if (t == Fire && (cr->id == Walker || cr->id == Bug))
        return 0;
    return sq->bottom.id != CloneMachine;
}

namespace {

// The hero (or the teleport search) pushing the block at pos along dir.
int pushblock(creature* cr, int pos, int dir, int flags)
{
    // A block buried under a key, boots or a creature cannot be reached;
    // the mover treats it as solid rather than pushing what lies on top.
    if (cellat(pos)->top.id != Block_Static &&
        (iscreature(cellat(pos)->top.id) || iskey(cellat(pos)->top.id) ||
         isboots(cellat(pos)->top.id)))
        return 0;
    SANITYCHECK(cellat(pos)->top.id == Block_Static);

    creature* b = lookupblock(pos);
    if (b->state & CS_FLOORMOVING) {
        int s = getslipdir(b);
        if ((dir == s || dir == back(s)) && !(flags & CAN_FORCEPUSH))
            return 0;
    }
    if (flags & CAN_NOPUSH)
        return 0;
    if (!(flags & CAN_FORCEPUSH) && cellat(pos)->bottom.id == Block_Static)
        cellat(pos)->bottom = {Empty, cellat(pos)->bottom.state};

    int moved;
    if (flags & CAN_PUSHNOW) {
        moved = advancecreature(b, dir);
    } else {
        b->state |= CS_DEFERREDPUSH;
        moved = advancecreature(b, dir);
        b->state &= ~CS_DEFERREDPUSH;
    }
    if (!moved) {
        b->state &= ~CS_FLOORMOVING;
        return 0;
    }
    if ((flags & CAN_FORCEPUSH) && floorat(pos) == Block_Static && cellat(pos)->bottom.id == Empty)
        return 1;
    return canmakemove(cr, dir, flags | CAN_NOPUSH);
}

} // namespace

int icewallturn(int floor, int dir)
{
    switch (floor) {
    case IceCorner_SouthEast:
        return dir == SOUTH ? WEST : dir == EAST ? NORTH : dir;
    case IceCorner_SouthWest:
        return dir == SOUTH ? EAST : dir == WEST ? NORTH : dir;
    case IceCorner_NorthEast:
        return dir == NORTH ? WEST : dir == EAST ? SOUTH : dir;
    case IceCorner_NorthWest:
        return dir == NORTH ? EAST : dir == WEST ? SOUTH : dir;
    default:
        return dir;
    }
}

void startfloormovement(creature* cr, int floor)
{
    cr->state &= ~CS_FLOORMOVING;
    int d;
    if (isice(floor))
        d = icewallturn(floor, cr->dir);
    else if (floor == ForceFloor_North)
        d = NORTH;
    else if (floor == ForceFloor_West)
        d = WEST;
    else if (floor == ForceFloor_South)
        d = SOUTH;
    else if (floor == ForceFloor_East)
        d = EAST;
    else if (floor == ForceFloor_Random)
        d = 1 << random4(&state->levelprng);
    else if (floor == Teleport || (floor == BearTrap && cr->id == Block))
        d = cr->dir;
    else
        return;

    if (cr->id == Lumo) {
        cr->state |= isforcefloor(floor) ? CS_SLIDING : CS_SLIPPING;
        setslipdir(cr, d, true);
        cr->dir = uint8_t(d);
        updatecreature(cr);
    } else {
        cr->state |= CS_SLIPPING;
        setslipdir(cr, d, false);
    }
}

int teleportcreature(creature* cr, int pos)
{
    SANITYCHECK(!cr->hidden);
    if (cr->dir == NIL) {
        WARN("%d: directionless creature %02X on teleport at (%d %d)", state->currenttime, cr->id,
             cr->pos % CXGRID, cr->pos / CXGRID);
        return pos; // no search: it stays where it entered
    }
    int origpos = cr->pos;
    for (int p = pos;;) {
        p = p ? p - 1 : MAPSIZE - 1;
        if (p == pos)
            return pos;
        const layertile& top = cellat(p)->top;
        if (top.id != Teleport || (top.state & TS_INERT))
            continue;
        cr->pos = int16_t(p);
        int ok = canmakemove(cr, cr->dir, CAN_TELEPORTSEARCH);
        cr->pos = int16_t(origpos);
        if (ok)
            return p;
    }
}

void turntanks(const creature* mover)
{
    for (int i = 0; i < creaturecount; ++i) {
        creature* cr = creatures[i];
        if (cr->hidden || cr->id != Tank)
            continue;
        cr->dir = uint8_t(back(cr->dir));
        if (!(cr->state & CS_TURNING))
            cr->state |= CS_TURNING | CS_HASMOVED;
        someturning = true;
        if (cr == mover)
            continue;
        layertile& top = cellat(cr->pos)->top;
        if (iscreature(top.id) && creatureid(top.id) == Tank) {
            updatecreature(cr);
        } else {
            // Not on top of its cell: its picture is drawn facing the new
            // way, and it keeps the direction it had.
            top.id = uint8_t(Tank + diridx(cr->dir));
            cr->dir = uint8_t(back(cr->dir));
        }
    }
}

namespace {
// The cells that held a toggle wall when the level started, in map order.
// No rule puts a toggle wall anywhere else: a tile only moves between the
// two layers of its own cell. So a toggle looks at these cells alone.
int16_t togglecells[MAPSIZE];
int togglecount = 0;

bool istogglewall(int id) { return id == ToggleWall_Open || id == ToggleWall_Closed; }
} // namespace

void findtogglewalls()
{
    togglecount = 0;
    for (int pos = 0; pos < MAPSIZE; ++pos) {
        const mapsquare& sq = state->map[pos];
        if (istogglewall(sq.top.id) || istogglewall(sq.bottom.id))
            togglecells[togglecount++] = int16_t(pos);
    }
}

void togglewalls()
{
    for (int i = 0; i < togglecount; ++i) {
        mapsquare& sq = state->map[togglecells[i]];
        for (layertile* l : {&sq.top, &sq.bottom})
            if (istogglewall(l->id) && !(l->state & TS_INERT))
                l->id ^= 7;
    }
}

void springtrap(int buttonpos)
{
    int t = wiredto(buttonpos, state->traps, state->trapcount);
    if (t < 0)
        return;
    if (t >= MAPSIZE) {
        WARN("Off-map trap opening attempted: (%d %d)", t & 31, t >> 5);
        return;
    }
    mapsquare* sq = cellat(t);
    if (sq->top.id == Block_Static ||
        (sq->bottom.id == BearTrap && (sq->bottom.state & TS_HOLDSMUTANT))) {
        lookupblock(t)->state |= CS_RELEASED;
    } else if (iscreature(sq->top.id)) {
        for (int k = 0; k < creaturecount; ++k) {
            if (!creatures[k]->hidden && creatures[k]->pos == t) {
                creatures[k]->state |= CS_RELEASED;
                break;
            }
        }
    }
}

void activatecloner(int buttonpos)
{
    int c = wiredto(buttonpos, state->cloners, state->clonercount);
    if (c < 0 || c >= MAPSIZE)
        return;
    mapsquare* sq = cellat(c);
    if (!iscreature(sq->top.id) || isherotile(sq->top.id))
        return;
    if (creatureid(sq->top.id) == Block) {
        creature* b = lookupblock(c);
        if (b->dir != NIL)
            advancecreature(b, b->dir);
        return;
    }
    if (sq->bottom.state & TS_CLONEWAITING)
        return;
    creature temp{};
    temp.pos = int16_t(c);
    temp.id = uint8_t(creatureid(sq->top.id));
    temp.dir = uint8_t(idxdir(creaturedirid(sq->top.id)));
    if (!canmakemove(&temp, temp.dir, CAN_SELFSAME))
        return;
    int id = sq->top.id;
    if (!iscreature(id) || isherotile(id))
        return;
    creature* cr = allocatecreature();
    cr->id = uint8_t(creatureid(id));
    cr->dir = uint8_t(idxdir(creaturedirid(id)));
    cr->pos = int16_t(c);
    if (cr->id == Block)
        addtoblocklist(cr);
    else
        addtocreaturelist(cr);
    cr->state |= CS_CLONING;
    somecloning = true;
    if (sq->bottom.id == CloneMachine)
        sq->bottom.state |= TS_CLONEWAITING;
}

} // namespace mv::ms
