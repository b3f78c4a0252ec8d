// The Lynx ruleset: moving one creature for one tick, and what the floor
// it arrives on does.
#include "lxlogic.h"

#include "err.h"
#include "play.h"

namespace {
constexpr const char* errmodule = "lxlogic";
}

namespace mv::lynx {

namespace {

// Eighths of a cell per tick; the floor being entered decides.
int speedof(const creature* cr)
{
    int floor = floorat(cr->pos);
    bool fast = isice(floor) || isforcefloor(floor);
    if (ishero(cr) && fast && hasboots(floor))
        fast = false;
    int speed = cr->id == Blob ? 1 : 2;
    return fast ? speed * 2 : speed;
}

// In pedantic mode the machine is found by reading order from the button;
// otherwise through the wiring table.
int findwired(int button, int target, const wiring* wires, int count)
{
    if (pedanticmode) {
        for (int pos = (button + 1) % MAPSIZE; pos != button; pos = (pos + 1) % MAPSIZE)
            if (floorat(pos) == target)
                return pos;
        return -1;
    }
    if (count > 256)
        count = 256;
    for (int i = 0; i < count; ++i)
        if (wires[i].from == button)
            return wires[i].to;
    return -1;
}

// A free entry for a clone: a hidden one, else a new one at the end.
creature* cloneslot()
{
    creature* list = creatures();
    for (creature* cr = list + firsthidden; cr <= priv->lastcreature; ++cr) {
        if (cr->hidden) {
            firsthidden = int(cr - list);
            return cr;
        }
    }
    creature* end = priv->lastcreature + 1;
    int index = int(end - list);
    firsthidden = index;
    if (index >= MAX_CREATURES - 1) {
        WARN("Ran out of room in the creatures array!");
        return nullptr;
    }
    if (pedanticmode && index >= PEDANTIC_MAX_CREATURES)
        return nullptr;
    end[1] = creature{};
    end[1].pos = -1;
    hide(end);
    priv->lastcreature = end;
    return end;
}

void activatecloner(int button)
{
    int target = findwired(button, CloneMachine, state->cloners, state->clonercount);
    if (target < 0)
        return;
    if (target >= MAPSIZE) {
        WARN("Off-map cloning attempted: (%d %d)", posx(target), posy(target));
        return;
    }
    if (floorat(target) != CloneMachine) {
        WARN("Red button not connected to a clone machine at (%d %d)", posx(target), posy(target));
        return;
    }
    creature* c = lookupcreature(target, true);
    if (!c)
        return;
    creature* slot = cloneslot();
    if (!slot) {
        if (advancecreature(c, 1))
            addsound(SND_SWITCH);
        return;
    }
    *slot = *c;
    int r = advancecreature(c, 1);
    if (r <= 0)
        hide(slot);
    else
        addsound(SND_SWITCH);
}

void turntanks()
{
    for (creature* cr = creatures(); cr <= priv->lastcreature; ++cr) {
        if (cr->id != Tank || cr->hidden)
            continue;
        int floor = floorat(cr->pos);
        if (floor == CloneMachine || isice(floor))
            continue;
        cr->state ^= CS_REVERSE;
    }
}

// A: a creature at rest tries to begin a one-cell move.
// Returns 1 to carry on, 0 if refused, -1 if removed, 2 when at rest.
int beginmove(creature* cr, int releasing)
{
    uint8_t savednextdir = 0;
    if (releasing) {
        LXCHECK(cr->dir != NIL, "cr->dir != NIL");
        savednextdir = cr->nextdir;
        cr->nextdir = cr->dir;
    }
    int dir = cr->nextdir;
    if (!dir)
        dir = cr->state & CS_FDIRMASK;
    if (!dir)
        return 2;
    // A single direction bit, the common case, is no diagonal.
    LXCHECK((dir & (dir - 1)) == 0 || !isdiagonal(dir), "!isdiagonal(dir)");
    cr->dir = uint8_t(dir);
    int from = floorat(cr->pos);
    if (ishero(cr)) {
        LXCHECK(!cr->hidden, "!cr->hidden");
        if (!hasboots(ForceFloor_North)) {
            if (isforcefloor(from) && cr->nextdir == NIL)
                cr->state |= CS_SLIDETOKEN;
            else if (!(isice(from) && !hasboots(Ice)))
                cr->state &= uint8_t(~CS_SLIDETOKEN);
        }
    }
    int target;
    bool onmap = stepfrom(cr->pos, dir, &target);
    bool allowed = canmakemove(cr, dir, releasing ? 0x17 : 0x16);
    // A block pushed off the edge (pedantic mode) may have killed the
    // hero pushing it.
    if (isanimation(cr->id))
        return -1;
    // The hero counts as long as he is a Lumo, even hidden after the exit.
    if (allowed && priv->offmapstep && hero()->id == Lumo) {
        removelumo(LUMO_COLLIDED, cr);
        return -1;
    }
    // Pedantic mode lets an off-map step through the test; with no living
    // hero left to kill, the step is refused like any other, so that no
    // creature ever stands off the map.
    if (!onmap)
        allowed = false;
    if (!allowed) {
        if (ishero(cr)) {
            if (!priv->bumpsounded) {
                priv->bumpsounded = 1;
                addsound(SND_BLOCKEDMOVE);
            }
            priv->showpushing = 1;
        }
        if (isice(from) && !(ishero(cr) && hasboots(from))) {
            cr->dir = uint8_t(back(dir));
            applyicewallturn(cr);
        }
        if (releasing)
            cr->nextdir = savednextdir;
        return 0;
    }

    LXCHECK(releasing || (from != BearTrap && from != CloneMachine), "releasing");
    if (ishero(cr)) {
        creature* leaving = priv->leavingcreature;
        if (leaving && !leaving->hidden) {
            // The monster left the hero's target in this very tick: it
            // explodes on the cell it left.
            leaving->moving = 8;
            removelumo(LUMO_COLLIDED, leaving);
            return -1;
        }
    } else {
        cellat(cr->pos).top.state &= uint8_t(~FS_OCCUPIED);
        if (cr->id != Block && cr->pos == priv->herotarget)
            priv->leavingcreature = cr;
    }
    cr->pos = int16_t(target);
    if (!ishero(cr))
        cellat(cr->pos).top.state |= FS_OCCUPIED;
    cr->moving = int8_t(cr->moving + 8);
    if (ishero(cr)) {
        priv->bumpsounded = 0;
        if (creature* c = lookupcreature(cr->pos, false)) {
            removelumo(LUMO_COLLIDED, c);
            return -1;
        }
    } else if (cr->pos == hero()->pos && !hero()->hidden) {
        removelumo(LUMO_COLLIDED, cr);
        return -1;
    }
    if (cr->state & CS_PUSHED) {
        priv->showpushing = 1;
        addsound(SND_BLOCKMOVING);
    }
    cr->nextdir = 0;
    return 1;
}

// C, for the hero: what the floor he arrives on does to him.
int heroarrives(creature* cr, int floor)
{
    switch (floor) {
    case Dirt:
    case BlueWall_Fake:
        cellat(cr->pos).top.id = Empty;
        addsound(SND_TILEEMPTIED);
        break;
    case Water:
        if (!hasboots(Water)) {
            removelumo(LUMO_DROWNED, nullptr);
            return -1;
        }
        break;
    case Fire:
        if (!hasboots(Fire)) {
            removelumo(LUMO_BURNED, nullptr);
            return -1;
        }
        break;
    case Thief:
        for (uint16_t& b : state->boots)
            b = 0;
        addsound(SND_THIEF);
        break;
    case PopupWall:
        cellat(cr->pos).top.id = Wall;
        addsound(SND_WALLCREATED);
        break;
    case Socket:
        // Sockets open at zero chips or below, like the move test.
        LXCHECK(state->chipsneeded <= 0, "chipsneeded() == 0");
        cellat(cr->pos).top.id = Empty;
        addsound(SND_SOCKET);
        break;
    case Exit:
        hide(cr);
        priv->completed = 1;
        addsound(SND_LEVELCOMPLETE);
        break;
    case ICZiza:
        if (state->chipsneeded > 0)
            --state->chipsneeded;
        cellat(cr->pos).top.id = Empty;
        addsound(SND_PICKUPCHIP);
        break;
    default:
        if (isdoor(floor)) {
            uint16_t& keys = possessionof(floor);
            LXCHECK(keys, "possession(floor)");
            if (floor != Door_Green)
                --keys;
            cellat(cr->pos).top.id = Empty;
            addsound(SND_OPENDOOR);
        } else if (iskey(floor) || isboots(floor)) {
            uint16_t& count = possessionof(floor);
            // The historical machine counted keys in one byte.
            if (iskey(floor) && pedanticmode && count == 255)
                count = uint16_t(-1);
            ++count;
            cellat(cr->pos).top.id = Empty;
            addsound(SND_PICKUPTOOL);
        }
        break;
    }
    return 1;
}

// C: the creature has arrived fully on its cell.
int arrive(creature* cr)
{
    int floor = floorat(cr->pos);
    if (!(ishero(cr) && hasboots(Ice)))
        applyicewallturn(cr);
    if (ishero(cr)) {
        if (heroarrives(cr, floor) < 0)
            return -1;
    } else if (cr->id == Block) {
        if (floor == Water) {
            cellat(cr->pos).top.id = Dirt;
            addsound(SND_SPLASH);
            removecreature(cr, Splash);
            return -1;
        }
    } else if (floor == Water && cr->id != Glider) {
        addsound(SND_SPLASH);
        removecreature(cr, Splash);
        return -1;
    }
    if (!ishero(cr) && floor == Key_Blue)
        cellat(cr->pos).top.id = Empty;

    switch (floor) {
    case Bomb:
        cellat(cr->pos).top.id = Empty;
        if (ishero(cr)) {
            removelumo(LUMO_BOMBED, nullptr);
        } else {
            addsound(SND_BOMB);
            removecreature(cr, BombExplosion);
        }
        return -1;
    case BearTrap: addsound(SND_TRAPENTERED); break;
    case BlueButton:
        turntanks();
        addsound(SND_SWITCH);
        break;
    case GreenButton:
        // The walls switch at the start of the next tick.
        priv->pendingtoggle ^= 7;
        addsound(SND_SWITCH);
        break;
    case RedButton: activatecloner(cr->pos); break;
    case BrownButton: addsound(SND_SWITCH); break;
    default: break;
    }
    return 1;
}

} // namespace

int advancecreature(creature* cr, int releasing)
{
    if (cr->moving <= 0) {
        if (isanimation(cr->id))
            return 1;
        int r = beginmove(cr, releasing);
        if (r == 2)
            return 1;
        if (r <= 0)
            return r;
    }
    if (isanimation(cr->id))
        return 1;
    LXCHECK(cr->moving > 0, "cr->moving > 0");
    if (ishero(cr) && priv->stuckonteleport)
        return 1;
    cr->moving = int8_t(cr->moving - speedof(cr));
    cr->frame = int8_t(cr->moving / 2);
    if (cr->moving > 0)
        return 1;
    return arrive(cr);
}

} // namespace mv::lynx
