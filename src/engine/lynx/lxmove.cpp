// The Lynx ruleset: whether a move may be made, and what floors force.
#include "lxlogic.h"

#include "err.h"
#include "play.h"

namespace {
constexpr const char* errmodule = "lxlogic";
}

namespace mv::lynx {

namespace {

// Per floor, for the hero, blocks and other creatures: the low four bits
// are the directions of travel that may enter the floor, the high four
// those that may leave it.
struct movelaw {
    uint8_t hero;
    uint8_t block;
    uint8_t creature;
    uint8_t unused;
};

constexpr uint8_t ALL = 0xFF;   // in and out every way
constexpr uint8_t LEAVE = 0xF0; // out only
constexpr movelaw all{ALL, ALL, ALL, 0};
constexpr movelaw heroonly{ALL, LEAVE, LEAVE, 0};
constexpr movelaw leaveonly{LEAVE, LEAVE, LEAVE, 0};
constexpr movelaw none{0, 0, 0, 0};
constexpr movelaw same(uint8_t m) { return movelaw{m, m, m, 0}; }

constexpr movelaw movelaws[0x40] = {
    none,                    // Nothing
    all,                     // Empty
    all, all, all, all, all, // the five force floors
    all,                     // Ice
    same(0x3C),              // IceCorner_SouthEast: in S E, out N W
    same(0x96),              // IceCorner_SouthWest: in W S, out N E
    same(0x69),              // IceCorner_NorthEast: in N E, out W S
    same(0xC3),              // IceCorner_NorthWest: in N W, out S E
    {ALL, ALL, LEAVE, 0},    // Gravel
    heroonly,                // Dirt
    all, all, all, all,      // Water, Fire, Bomb, BearTrap
    heroonly, heroonly,      // Thief, HintButton
    all, all, all, all,      // the four buttons
    all,                     // Teleport
    leaveonly,               // Wall
    same(0xEB),              // Wall_North: in N W E, out W S E
    same(0xD7),              // Wall_West: in N W S, out N S E
    same(0xBE),              // Wall_South: in W S E, out N W E
    same(0x7D),              // Wall_East: in N S E, out N W S
    same(0x3C),              // Wall_SouthEast: in S E, out N W
    leaveonly,               // InvisibleWall
    heroonly,                // AppearingWall
    heroonly, heroonly,      // BlueWall_Real, BlueWall_Fake
    all,                     // ToggleWall_Open
    leaveonly,               // ToggleWall_Closed
    heroonly,                // PopupWall
    leaveonly,               // CloneMachine
    heroonly, heroonly, heroonly, heroonly, // the four doors
    heroonly, heroonly, heroonly,           // Socket, Exit, ICZiza
    all, all,                               // Key_Red, Key_Blue
    heroonly, heroonly,                     // Key_Yellow, Key_Green
    heroonly, heroonly, heroonly, heroonly, // the four boots
    none,                                   // Block_Static
    none, none, none, none, none, none, none, none, none, // 0x37 to 0x3F
};

// Identifiers from 0x40 up are no floor and permit nothing.
inline uint8_t lawfor(int floor, const creature* cr)
{
    if (floor >= 0x40)
        return 0;
    const movelaw& m = movelaws[floor];
    return ishero(cr) ? m.hero : cr->id == Block ? m.block : m.creature;
}

inline bool mayleave(int floor, const creature* cr, int dir)
{
    return lawfor(floor, cr) & (dir << 4);
}
inline bool mayenter(int floor, const creature* cr, int dir) { return lawfor(floor, cr) & dir; }

// A force floor refuses a step against its own direction.
inline bool againstforce(int from, int dir)
{
    return isforcefloor(from) && getslidedir(from, false) == back(dir);
}

// One step's cells and floors, small enough to be handed over in a
// register.
struct step {
    int16_t target;
    uint8_t from;
    uint8_t to;
    bool offmap;
};

// The step is allowed once an animation in the way has been ended.
[[gnu::noinline]] int clearthenallow(int pos)
{
    stopanimationin(pos);
    return 1;
}

// The hero's and the blocks' tests stay out of line, and a call ends each
// path of the monsters' test, so that the common test saves few registers.
[[gnu::noinline]] int heromove(creature* cr, int dir, int flags, step s)
{
    int from = s.from, to = s.to, target = s.target;
    if (isforcefloor(from) && !hasboots(from) && againstforce(from, dir))
        return 0;
    if (!mayleave(from, cr, dir))
        return 0;
    if (s.offmap) {
        if (flags & MOVE_START)
            priv->offmapstep = 1;
        return 1;
    }
    if (!mayenter(to, cr, dir))
        return 0;
    if (to == Socket && state->chipsneeded > 0)
        return 0;
    if (isdoor(to) && !possessionof(to))
        return 0;
    if (cellat(target).top.state & FS_ANIMATED)
        return 0;
    creature* c = lookupcreature(target, false);
    if (c && c->id == Block) {
        LXCHECK(floorat(c->pos) != CloneMachine, "floorat(block->pos) != CloneMachine");
        int ok = canmakemove(c, dir, flags & ~MOVE_RELEASE);
        bool pushing = flags & (MOVE_PUSHBLOCKS | MOVE_PUSHNOW);
        if (!ok) {
            if (!c->moving && pushing)
                c->dir = uint8_t(dir);
            return 0;
        }
        if (pushing) {
            c->nextdir = uint8_t(dir);
            c->state |= CS_PUSHED;
            c->dir = uint8_t(dir);
            if (flags & MOVE_PUSHNOW)
                advancecreature(c, 0);
        }
    }
    if (to == AppearingWall || to == BlueWall_Real) {
        if (flags & MOVE_START)
            cellat(target).top.id = Wall;
        return 0;
    }
    return 1;
}

[[gnu::noinline]] int blockmove(creature* cr, int dir, int flags, step s)
{
    if (againstforce(s.from, dir))
        return 0;
    if (cr->moving > 0)
        return 0;
    if (!mayleave(s.from, cr, dir))
        return 0;
    if (s.offmap) {
        if (flags & (MOVE_START | MOVE_PUSHNOW))
            priv->offmapstep = 1;
        return 1;
    }
    if (!mayenter(s.to, cr, dir))
        return 0;
    if (cellat(s.target).top.state & FS_OCCUPIED)
        return 0;
    if ((flags & MOVE_CLEARANIMS) && animationsat[s.target])
        return clearthenallow(s.target);
    return 1;
}

inline int monstermove(creature* cr, int dir, int flags, step s)
{
    if (againstforce(s.from, dir))
        return 0;
    if (!mayleave(s.from, cr, dir))
        return 0;
    if (s.offmap) {
        if (flags & MOVE_START)
            priv->offmapstep = 1;
        return 1;
    }
    if (!mayenter(s.to, cr, dir))
        return 0;
    if (cellat(s.target).top.state & FS_OCCUPIED)
        return 0;
    if (s.to == Fire && cr->id != Fireball)
        return 0;
    if ((flags & MOVE_CLEARANIMS) && animationsat[s.target])
        return clearthenallow(s.target);
    return 1;
}

} // namespace

int canmakemove(creature* cr, int dir, int flags)
{
    LXCHECK(cr, "cr");
    LXCHECK(dir != NIL, "dir != NIL");
    int target;
    bool offmap = !stepfrom(cr->pos, dir, &target);
    if (offmap) {
        // The historical machine let the test run on as if toward the
        // creature's own cell; the step itself then kills the hero.
        if (!pedanticmode)
            return 0;
        target = cr->pos;
    }
    int from = floorat(cr->pos);
    int to = floorat(target);
    // A switch pressed earlier this tick already counts.
    if (to == ToggleWall_Open || to == ToggleWall_Closed)
        to ^= priv->pendingtoggle;
    if ((from == CloneMachine || from == BearTrap) && !(flags & MOVE_RELEASE))
        return 0;
    step s{int16_t(target), uint8_t(from), uint8_t(to), offmap};
    if (ishero(cr))
        return heromove(cr, dir, flags, s);
    if (cr->id == Block)
        return blockmove(cr, dir, flags, s);
    return monstermove(cr, dir, flags, s);
}

int getslidedir(int floor, bool advance)
{
    switch (floor) {
    case ForceFloor_North: return NORTH;
    case ForceFloor_West: return WEST;
    case ForceFloor_South: return SOUTH;
    case ForceFloor_East: return EAST;
    case ForceFloor_Random:
        // One direction for every random force floor, turning clockwise.
        if (advance)
            lastrndslidedir = uint8_t(right(lastrndslidedir));
        return lastrndslidedir;
    default: break;
    }
    WARN("Invalid floor %d handed to getslidedir()\n", floor);
    LXCHECK(false, "!\"getslidedir() called with an invalid object\"");
    return NIL;
}

void applyicewallturn(creature* cr)
{
    int dir = cr->dir;
    switch (floorat(cr->pos)) {
    case IceCorner_SouthEast:
        dir = dir == SOUTH ? WEST : dir == EAST ? NORTH : dir;
        break;
    case IceCorner_SouthWest:
        dir = dir == SOUTH ? EAST : dir == WEST ? NORTH : dir;
        break;
    case IceCorner_NorthEast:
        dir = dir == EAST ? SOUTH : dir == NORTH ? WEST : dir;
        break;
    case IceCorner_NorthWest:
        dir = dir == NORTH ? EAST : dir == WEST ? SOUTH : dir;
        break;
    default: break;
    }
    cr->dir = uint8_t(dir);
}

} // namespace mv::lynx
