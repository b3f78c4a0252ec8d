// MS ruleset: the one step of a creature. advancecreature() starts it, then
// the hero's, a block's or a monster's arrival decides what the cell it
// enters does to it; buttons pressed on the way act from here too. The
// shared parts are forced inline into the arrivals, so they live in this
// file with them.
#include "mslogic.h"

#include "err.h"

namespace {
constexpr const char* errmodule = "mslogic";
}

namespace mv::ms {

namespace {

void clearpendingbuttons()
{
    if (!buttonspending)
        return;
    for (auto& sq : state->map) {
        sq.top.state &= ~TS_BUTTONPENDING;
        sq.bottom.state &= ~TS_BUTTONPENDING;
    }
    buttonspending = false;
}

bool isbutton(int id) { return id >= BlueButton && id <= BrownButton; }

// What a button does when pressed: pos is its cell, mover the creature that
// pressed it (none for a press that waited for the hero's move). False for
// a tile that is no button.
bool pressbutton(int id, int pos, const creature* mover)
{
    switch (id) {
    case BlueButton:
        turntanks(mover);
        addsoundeffect(SND_SWITCH);
        return true;
    case GreenButton:
        togglewalls();
        return true;
    case RedButton:
        activatecloner(pos);
        addsoundeffect(SND_SWITCH);
        return true;
    case BrownButton:
        springtrap(pos);
        addsoundeffect(SND_SWITCH);
        return true;
    default:
        return false;
    }
}

// The hero's step is done: buttons pressed by the block he pushed act now.
void runpendingbuttons()
{
    if (!buttonspending)
        return;
    buttonspending = false;
    for (int pos = 0; pos < MAPSIZE; ++pos) {
        mapsquare* sq = cellat(pos);
        int id;
        if (sq->top.state & TS_BUTTONPENDING) {
            sq->top.state &= ~TS_BUTTONPENDING;
            id = sq->top.id;
        } else if (sq->bottom.state & TS_BUTTONPENDING) {
            sq->bottom.state &= ~TS_BUTTONPENDING;
            id = sq->bottom.id;
        } else {
            continue;
        }
        if (!pressbutton(id, pos, nullptr))
            WARN("Fooey! Tile %02X is not a button!", id);
    }
}

// The steps below are shared by the three arrivals and forced inline: a
// monster's step is the bulk of a tick, and calls there cost several per
// cent of it.

// A creature entering a bear trap is let go at once when another button
// wired to the trap is held down; the button it came from does not count.
// Stepping onto a trap that was hidden under something (a key it picked
// up) frees it if any wire leads there.
[[gnu::always_inline]] inline void releaseintrap(creature* cr, int from, int arrival)
{
    const int pos = cr->pos;
    if (arrival == BearTrap) {
        for (int i = 0; i < state->trapcount; ++i) {
            const wiring& w = state->traps[i];
            if (w.to == pos && w.from != from && istrapbuttondown(w.from)) {
                cr->state |= CS_RELEASED;
                return;
            }
        }
    } else if (cellat(pos)->bottom.id == BearTrap && istrapwired(pos)) {
        cr->state |= CS_RELEASED;
    }
}

[[gnu::always_inline]] inline void freeclonemachine(int pos)
{
    if (cellat(pos)->bottom.id == CloneMachine)
        cellat(pos)->bottom.state &= ~TS_CLONEWAITING;
}

// The creature is drawn into `to`; the button it arrived on acts, the clone
// machine it left may clone again, and a bear trap may let it go.
[[gnu::always_inline]] inline void settle(creature* cr, int from, int to, int arrival)
{
    cr->pos = int16_t(to);
    if (!cr->hidden) {
        pushtile(to);
        updatecreature(cr);
    }
    if (isbutton(arrival)) {
        if (cr->state & CS_DEFERREDPUSH) {
            // A block the hero pushed: the press acts once his step is done.
            cellat(to)->bottom.state |= TS_BUTTONPENDING;
            buttonspending = true;
            if (arrival != GreenButton)
                addsoundeffect(SND_SWITCH);
        } else {
            // Buttons act with the mover still counted at its old cell.
            cr->pos = int16_t(from);
            pressbutton(arrival, to, cr);
            cr->pos = int16_t(to);
        }
    }
    freeclonemachine(from);
    releaseintrap(cr, from, arrival);
}

// Ice, force floors and teleports carry the creature on (unless boots
// protect the hero); a block sliding into a bear trap slides on through it;
// any other floor ends being carried.
[[gnu::always_inline]] inline void carryon(creature* cr, int floor, bool iceboots, bool forceboots)
{
    if (floor == Teleport || (isice(floor) && !iceboots) ||
        (isforcefloor(floor) && !forceboots)) {
        startfloormovement(cr, floor);
    } else if (floor == BearTrap && cr->id == Block && (cr->state & CS_FLOORMOVING)) {
        startfloormovement(cr, BearTrap);
        if (cr->state & CS_MUTANT)
            cellat(cr->pos)->bottom.state |= TS_HOLDSMUTANT;
    } else {
        cr->state &= ~CS_FLOORMOVING;
    }
}

// What the tile at `to` does to the hero stepping onto it; the tile.
int herotakes(int to)
{
    msprivate& pv = priv();
    mapsquare* dest = cellat(to);
    const int floor = dest->top.id;
    if (floor == Empty || floor == Dirt || floor == BlueWall_Fake) {
        poptile(to);
    } else if (floor == Water) {
        if (!state->boots[3])
            pv.lumostatus = LUMO_DROWNED;
    } else if (floor == Fire) {
        if (!state->boots[2])
            pv.lumostatus = LUMO_BURNED;
    } else if (floor == Bomb) {
        pv.lumostatus = LUMO_BOMBED;
        addsoundeffect(SND_BOMB);
    } else if (floor == Thief) {
        for (auto& b : state->boots)
            b = 0;
        addsoundeffect(SND_THIEF);
    } else if (floor == PopupWall) {
        dest->top.id = Wall;
    } else if (isdoor(floor)) {
        SANITYCHECK(possession(floor));
        if (floor != Door_Green)
            --possession(floor);
        poptile(to);
        addsoundeffect(SND_OPENDOOR);
    } else if (floor == Socket) {
        SANITYCHECK(chipsneeded() == 0);
        poptile(to);
        addsoundeffect(SND_SOCKET);
    } else if (floor == ICZiza) {
        if (state->chipsneeded)
            --state->chipsneeded;
        poptile(to);
        addsoundeffect(SND_PICKUPCHIP);
    } else if (iskey(floor) || isboots(floor)) {
        if (iscreature(dest->bottom.id))
            pv.lumostatus = LUMO_COLLIDED;
        ++possession(floor);
        poptile(to);
        addsoundeffect(SND_PICKUPTOOL);
    } else if (iscreature(floor)) {
        pv.lumostatus = LUMO_COLLIDED;
    }
    return floor;
}

// The hero's step from `from` into `to`. He leaves his cell before the
// teleport search, so that it does not find him in the way.
void heroarrives(creature* cr, int from, int to)
{
    msprivate& pv = priv();
    const int entered = to;
    int arrival = herotakes(to);
    poptile(from);
    if (arrival == Teleport && !(cellat(to)->top.state & TS_INERT)) {
        int p = teleportcreature(cr, to);
        if (p != to) {
            addsoundeffect(SND_TELEPORT);
            if (floorat(p) == Block_Static) {
                if (pv.lastforcedir != NIL) {
                    cr->dir = pv.lastforcedir;
                } else {
                    // The hero lands on the block and the two become one
                    // picture: the block is drawn as the hero from now on.
                    cr->dir = NORTH;
                    lookupblock(p)->state |= CS_MUTANT;
                    cellat(p)->top.id = Lumo;
                    arrival = Empty;
                }
            }
        }
        to = p;
    }
    settle(cr, from, to, arrival);
    if (pv.mousegoal == to)
        pv.mousegoal = -1;
    if (!pv.lumostatus) {
        if (cellat(entered)->bottom.id == Exit)
            pv.completed = 1;
        else
            carryon(cr, arrival, state->boots[0], state->boots[1]);
    }
    runpendingbuttons();
}

// The end of a block's or a monster's step, `arrival` being what it arrived
// on: killed there, or drawn in, and then carried on by the floor or stopped.
[[gnu::always_inline]] inline void finishstep(creature* cr, int from, int entered, int to, int arrival, bool destroyed)
{
    // A clone machine keeps the picture of what left it: the pattern of
    // further clones.
    if (cellat(from)->bottom.id != CloneMachine)
        poptile(from);
    if (destroyed) {
        cr->state &= ~CS_FLOORMOVING;
        cr->hidden = 1;
        freeclonemachine(from);
        return;
    }
    settle(cr, from, to, arrival);
    msprivate& pv = priv();
    if (isherotile(cellat(entered)->bottom.id)) {
        pv.lumostatus = LUMO_COLLIDED;
        return;
    }
    const int wascarried = cr->state & CS_FLOORMOVING;
    carryon(cr, arrival, false, false);
    if (!wascarried && (cr->state & CS_FLOORMOVING))
        pv.lastmonsterdir = uint8_t(getslipdir(cr));
}

// A block arrives by the top tile at `to`: water and bombs take it, an
// active teleport sends it on.
void blockarrives(creature* cr, int from, int to)
{
    mapsquare* dest = cellat(to);
    const int entered = to;
    const int arrival = dest->top.id;
    bool destroyed = false;
    if (arrival == Empty) {
        poptile(to);
    } else if (arrival == Water) {
        dest->top.id = Dirt;
        destroyed = true;
        addsoundeffect(SND_SPLASH);
    } else if (arrival == Bomb) {
        dest->top.id = Empty;
        destroyed = true;
        addsoundeffect(SND_BOMB);
    } else if (arrival == Teleport && !(dest->top.state & TS_INERT)) {
        to = teleportcreature(cr, to);
    }
    finishstep(cr, from, entered, to, arrival, destroyed);
}

// A monster arrives by the floor under the hero, if he is there, else by
// the top tile at `to`: water kills all but gliders, fire all but
// fireballs, a bomb any, and an active teleport sends it on.
void monsterarrives(creature* cr, int from, int to)
{
    mapsquare* dest = cellat(to);
    const int entered = to;
    const layertile& seen = iscreature(dest->top.id) ? dest->bottom : dest->top;
    const int arrival = seen.id;
    bool destroyed = false;
    if (arrival == Water) {
        destroyed = cr->id != Glider;
    } else if (arrival == Fire) {
        destroyed = cr->id != Fireball;
    } else if (arrival == Bomb) {
        dest->top.id = Empty;
        destroyed = true;
        addsoundeffect(SND_BOMB);
    } else if (arrival == Teleport && !(seen.state & TS_INERT)) {
        to = teleportcreature(cr, to);
    }
    finishstep(cr, from, entered, to, arrival, destroyed);
}

// A refused step: the creature turns to face it, unless it is a monster or
// block held by a trap or a clone machine, or carried by the floor.
void refusestep(creature* cr, int dir, int under)
{
    const bool ishero = cr->id == Lumo;
    if (!ishero && (under == BearTrap || under == CloneMachine || (cr->state & CS_SLIPPING)))
        return;
    cr->dir = uint8_t(dir);
    updatecreature(cr);
    if (ishero) {
        addsoundeffect(SND_BLOCKEDMOVE);
        clearpendingbuttons();
        priv().mousegoal = -1;
    }
}

} // namespace

int advancecreature(creature* cr, int dir, bool legal)
{
    if (dir == NIL)
        return 1;
    if (cr->id == Lumo)
        priv().idlecount = 0;

    const int under = cellat(cr->pos)->bottom.id;
    if (!legal && !canmakemove(cr, dir, 0)) {
        refusestep(cr, dir, under);
        return 0;
    }
    if (under == BearTrap) {
        SANITYCHECK(cr->state & CS_RELEASED);
        if (cr->state & CS_MUTANT)
            cellat(cr->pos)->bottom.state &= ~TS_HOLDSMUTANT;
    }

    const int from = cr->pos;
    const int to = from + delta[dir];
    cr->state &= ~CS_RELEASED;
    cr->dir = uint8_t(dir);
    if (cr->id == Lumo)
        heroarrives(cr, from, to);
    else if (cr->id == Block)
        blockarrives(cr, from, to);
    else
        monsterarrives(cr, from, to);
    return 1;
}

} // namespace mv::ms
