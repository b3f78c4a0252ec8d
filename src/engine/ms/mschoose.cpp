// MS ruleset: where the hero and each monster want to go this tick.
#include "mslogic.h"

#include "err.h"

#include <cstdlib>

namespace {
// Sets nextdir for one creature at a time and leaves the step itself to the caller. For the hero,
// choosemove() has the pending command turned into a direction or into a mouse goal, which
// steertomouse() follows over later ticks. For a monster it builds an ordered list of directions
// by kind and keeps the first one that canmakemove() accepts. Monsters share lastmonsterdir and
// the level's random generator, so the order in which they are asked changes what they choose.
constexpr const char* errmodule = "mslogic";
}

namespace mv::ms {

namespace {

// Turns the sign of a map offset into a direction: a dx of -3 with WEST and EAST gives WEST, and 0
// gives NIL.
int signdir(int diff, int neg, int pos) { return diff < 0 ? neg : diff > 0 ? pos : NIL; }

// Steering toward the mouse target, on even ticks after the first.
void steertomouse(creature* cr)
{
    msprivate& pv = priv();
    int t = state->currenttime;
    // The goal outlives the ticks skipped here; the hero merely waits.
    if (pv.mousegoal < 0 || t == 0 || (t & 1)) {
        cr->nextdir = NIL;
        return;
    }
    if (pv.mousegoal == cr->pos) {
        pv.mousegoal = -1;
        cr->nextdir = NIL;
        return;
    }
    int dx = pv.mousegoal % CXGRID - cr->pos % CXGRID;
    int dy = pv.mousegoal / CXGRID - cr->pos / CXGRID;
    int primary = signdir(dy, NORTH, SOUTH);
    int secondary = signdir(dx, WEST, EAST);
    // The longer axis is tried first and a tie stays vertical: dx = 5, dy = -2 gives EAST, then
    // NORTH.
    if (std::abs(dx) > std::abs(dy)) {
        int swap = primary;
        primary = secondary;
        secondary = swap;
    }
    // Only the primary direction is tested. The secondary, or a sole remaining axis, is handed on
    // untested.
    if (primary && secondary)
        cr->nextdir = uint8_t(canmakemove(cr, primary, 0) ? primary : secondary);
    else
        cr->nextdir = uint8_t(primary ? primary : secondary);
}

void choosehero(creature* cr)
{
    msprivate& pv = priv();
    cr->nextdir = NIL;
    if (cr->hidden)
        return;
    // A chosen move sets the flag in advancegame(), so a step on tick 5 normally blocks the next
    // until tick 8; moveslippers() may clear it sooner.
    if (state->currenttime % 4 == 0)
        cr->state &= ~CS_HASMOVED;
    if (cr->state & CS_HASMOVED) {
        // A command during the wait cancels the mouse goal, recorded as a mouse move with zero
        // offset.
        if (state->inputcmd && pv.mousegoal >= 0) {
            pv.mousegoal = -1;
            state->recordmove = uint16_t(relativemove(0, 0));
        }
        return;
    }
    // Consumed before the slip test, so a command given while slipping is dropped, not saved for
    // later.
    int cmd = state->inputcmd;
    state->inputcmd = 0;

    if ((cr->state & CS_SLIPPING) || ((cr->state & CS_SLIDING) && cmd == cr->dir)) {
        if (state->currenttime && !(state->currenttime & 1))
            pv.mousegoal = -1;
        return;
    }

    // An absolute goal is recorded as an offset from the hero, hence the range checks on both
    // axes.
    if (cmd >= ABSOLUTEMOVEBASE && cmd < ABSOLUTEMOVEBASE + MAPSIZE) {
        int goal = cmd - ABSOLUTEMOVEBASE;
        int x = goal % CXGRID - cr->pos % CXGRID;
        int y = goal / CXGRID - cr->pos / CXGRID;
        SANITYCHECK(x >= MOUSERANGEMIN && x <= MOUSERANGEMAX);
        SANITYCHECK(y >= MOUSERANGEMIN && y <= MOUSERANGEMAX);
        pv.mousegoal = int16_t(goal);
        state->recordmove = uint16_t(relativemove(x, y));
    } else if (cmd >= RELATIVEMOVEBASE && cmd <= relativemove(MOUSERANGEMAX, MOUSERANGEMAX)) {
        state->recordmove = uint16_t(cmd);
        // Unpacks column and row offsets, each stored less MOUSERANGEMIN so that it is not
        // negative: k = 0 means MOUSERANGEMIN on both axes.
        int k = cmd - RELATIVEMOVEBASE;
        pv.mousegoal = int16_t(cr->pos + (k % MOUSERANGE + MOUSERANGEMIN) +
                               CXGRID * (k / MOUSERANGE + MOUSERANGEMIN));
    } else if (cmd >= 1 && cmd <= 15) {
        int dir = cmd;
        if ((cmd & (NORTH | SOUTH)) && (cmd & (WEST | EAST)))
            dir = cmd & (NORTH | SOUTH); // the vertical part of a diagonal wins
        state->recordmove = uint16_t(dir);
        // North and south (or west and east) together cancel out: recorded,
        // but there is no single direction to step in.
        cr->nextdir = uint8_t(dir == NORTH || dir == SOUTH || dir == WEST || dir == EAST ? dir : NIL);
        // Going on to steertomouse() would overwrite nextdir.
        return;
    }
    // No command, or one this ruleset does not act on (the level loop keeps
    // those for itself): only the mouse target may move the hero.
    steertomouse(cr);
}

[[noreturn]] void unknownkind(const creature* cr)
{
    WARN("Non-creature %02X trying to move", cr->id);
    SANITYCHECK(!"Unknown creature trying to move");
    std::abort(); // not reached: the check above always fails
}

// True when the move chosen was just found legal.
bool choosemonster(creature* cr)
{
    msprivate& pv = priv();
    cr->nextdir = NIL;
    if (cr->state & CS_SLIPPING)
        return false;
    int t = state->currenttime;
    // Of the even ticks on which movemonsters() runs, this leaves the multiples of 4.
    if (cr->hidden || cr->id == Block || (t & 2))
        return false;
    // With stepping 0 these two kinds choose on ticks 8 and 16 but not 4 and 12; with stepping 4
    // it is the other way round.
    if ((cr->id == Blob || cr->id == Teeth) && ((t + state->stepping) & 4))
        return false;
    if (cr->state & CS_TURNING) {
        // Must come before the redraw, as updatecreature() shows another facing while the turning
        // flag is set.
        cr->state &= ~(CS_TURNING | CS_HASMOVED);
        updatecreature(cr);
    }
    if (cr->state & CS_HASMOVED) {
        pv.lastmonsterdir = NIL;
        return false;
    }
    if (cr->state & CS_FLOORMOVING)
        return false;

    int d = cr->dir;
    int f = floorat(cr->pos);
    int choices[4] = {NIL, NIL, NIL, NIL};
    bool confined = f == BearTrap || f == CloneMachine;
    if (confined && cr->id != Blob) {
        switch (cr->id) {
        case Tank:
        case Ball:
        case Glider:
        case Fireball:
        case Walker:
            choices[0] = d;
            break;
        case Teeth:
        case Bug:
        case Paramecium:
            // Follows whatever the monster before it last tried, untested.
            cr->nextdir = pv.lastmonsterdir;
            return false;
        default:
            unknownkind(cr);
        }
    } else {
        switch (cr->id) {
        case Tank:
            choices[0] = d;
            break;
        case Ball:
            choices[0] = d;
            choices[1] = back(d);
            break;
        case Glider:
            choices[0] = d;
            choices[1] = left(d);
            choices[2] = right(d);
            choices[3] = back(d);
            break;
        case Fireball:
            choices[0] = d;
            choices[1] = right(d);
            choices[2] = left(d);
            choices[3] = back(d);
            break;
        case Walker: {
            choices[0] = d;
            int rest[3] = {left(d), back(d), right(d)};
            // Shuffled before the way ahead is tested, so the generator advances even when the
            // walker goes straight on.
            randomp3(&state->levelprng, rest);
            choices[1] = rest[0];
            choices[2] = rest[1];
            choices[3] = rest[2];
            break;
        }
        case Blob:
            choices[0] = d;
            choices[1] = left(d);
            choices[2] = back(d);
            choices[3] = right(d);
            randomp4(&state->levelprng, choices);
            break;
        case Teeth: {
            int hp = hero()->pos;
            int dy = hp / CXGRID - cr->pos / CXGRID;
            int dx = hp % CXGRID - cr->pos % CXGRID;
            int v = signdir(dy, NORTH, SOUTH);
            int h = signdir(dx, WEST, EAST);
            // With dy = -2 and dx = 5 the list is EAST, NORTH, EAST. The repeat leaves
            // lastmonsterdir on the favoured direction when both are refused; a NIL in second
            // place ends the list early.
            if (std::abs(dy) < std::abs(dx)) {
                choices[0] = h;
                choices[1] = v;
                choices[2] = h;
            } else {
                choices[0] = v;
                choices[1] = h;
                choices[2] = v;
            }
            d = choices[0];
            break;
        }
        case Bug:
            choices[0] = left(d);
            choices[1] = d;
            choices[2] = right(d);
            choices[3] = back(d);
            break;
        case Paramecium:
            choices[0] = right(d);
            choices[1] = d;
            choices[2] = left(d);
            choices[3] = back(d);
            break;
        default:
            unknownkind(cr);
        }
    }

    for (int choice : choices) {
        if (choice == NIL)
            break;
        cr->nextdir = uint8_t(choice);
        // Noted even for a refused direction, since a confined monster later in the list may copy
        // it.
        pv.lastmonsterdir = uint8_t(choice);
        if (canmakemove(cr, choice, 0))
            return true;
    }
    // Nothing was legal, yet the caller still gets a direction to attempt; for Teeth it is the
    // favoured one.
    cr->nextdir = uint8_t(d);
    // A blocked tank counts as having moved and is passed over until the flag is cleared, unless
    // it sits unreleased in a trap or clone machine.
    if (cr->id == Tank && !(confined && !(cr->state & CS_RELEASED)))
        cr->state |= CS_HASMOVED;
    return false;
}

} // namespace

// The hero's result is false even when steertomouse() has tested the step.
bool choosemove(creature* cr)
{
    if (cr->id == Lumo) {
        choosehero(cr);
        return false;
    }
    return choosemonster(cr);
}

} // namespace mv::ms
