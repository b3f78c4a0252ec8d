// The Lynx ruleset: removals, animations, floor sounds and the view.
// Nothing simply vanishes: a dead creature becomes an animation in its own
// list entry, and the animation ends by itself some ticks later.
#include "lxlogic.h"

namespace mv::lynx {

namespace {

// The live animations, in no order, for stopanimationat: the list may hold
// two thousand entries but seldom more than a few animations. slotof[i] is
// one more than entry i's place here, 0 when it is not here.
creature* liveanimations[CREATURE_RECORDS];
int liveanimationcount = 0;
uint16_t slotof[CREATURE_RECORDS];

void addlive(creature* cr)
{
    uint16_t& slot = slotof[cr - creaturearray];
    if (!slot) {
        liveanimations[liveanimationcount++] = cr;
        slot = uint16_t(liveanimationcount);
    }
}

void droplive(creature* cr)
{
    uint16_t& slot = slotof[cr - creaturearray];
    if (!slot)
        return;
    creature* moved = liveanimations[--liveanimationcount];
    liveanimations[slot - 1] = moved;
    slotof[moved - creaturearray] = slot;
    slot = 0;
}

} // namespace

void resetanimations()
{
    for (uint16_t& n : animationsat)
        n = 0;
    for (uint16_t& n : slotof)
        n = 0;
    liveanimationcount = 0;
}

void findanimations()
{
    creature* last = priv->lastcreature;
    creature* cr = creatures();
    while (cr <= last) {
        // Creature kinds all lie below the animations: four at a time are
        // passed over while none of them is an animation.
        if (cr + 3 <= last && cr[0].id < Splash && cr[1].id < Splash && cr[2].id < Splash &&
            cr[3].id < Splash) {
            cr += 4;
            continue;
        }
        if (!cr->hidden && isanimation(cr->id))
            addlive(cr);
        ++cr;
    }
}

void removecreature(creature* cr, int animation)
{
    if (!ishero(cr))
        cellat(cr->pos).top.state &= uint8_t(~FS_OCCUPIED);
    if (cr->state & CS_PUSHED)
        stopsound(SND_BLOCKMOVING);
    cr->id = uint8_t(animation);
    cr->hidden = 0;
    cr->frame = ((state->currenttime + state->stepping) & 1) ? 11 : 10;
    cr->state = 0;
    cr->nextdir = 0;
    // A creature that began its step this very tick dies where it came from.
    if (cr->moving == 8) {
        cr->pos = int16_t(cr->pos - delta[cr->dir]);
        cr->moving = 0;
    }
    cellat(cr->pos).top.state |= FS_ANIMATED;
    ++animationsat[cr->pos];
    addlive(cr);
}

void removeanimation(creature* cr)
{
    hide(cr);
    droplive(cr);
    cellat(cr->pos).top.state &= uint8_t(~FS_ANIMATED);
    if (animationsat[cr->pos])
        --animationsat[cr->pos];
    // Only the last entry is given back; hidden entries below it stay.
    if (cr == priv->lastcreature) {
        cr->id = 0;
        --priv->lastcreature;
    }
}

int stopanimationin(int pos)
{
    // The first one in list order goes, as a walk of the list would find.
    creature* first = nullptr;
    for (int k = 0; k < liveanimationcount; ++k) {
        creature* cr = liveanimations[k];
        if (cr->pos == pos && (!first || cr < first))
            first = cr;
    }
    if (!first)
        return 0;
    removeanimation(first);
    return 1;
}

void removelumo(int reason, creature* other)
{
    creature* h = hero();
    switch (reason) {
    case LUMO_DROWNED:
        addsound(SND_SPLASH);
        removecreature(h, Splash);
        break;
    case LUMO_BURNED:
        addsound(SND_LUMODEATH);
        removecreature(h, Explosion);
        break;
    case LUMO_BOMBED:
        addsound(SND_BOMB);
        removecreature(h, BombExplosion);
        break;
    case LUMO_OUTOFTIME:
        removecreature(h, Explosion);
        break;
    case LUMO_COLLIDED:
        addsound(SND_LUMODEATH);
        removecreature(h, Explosion);
        if (other && other != h)
            removecreature(other, Explosion);
        break;
    default:
        break;
    }
    resetfloorsounds(false);
    // The same countdown follows a death as the exit.
    priv->endcountdown = 13;
    state->tickadjust = 1;
}

void resetfloorsounds(bool includepush)
{
    uint32_t mask = 0;
    for (int snd = SND_SKATINGFORWARD; snd <= SND_FIREWALKING; ++snd)
        mask |= 1u << snd;
    if (includepush)
        mask |= 1u << SND_BLOCKMOVING;
    state->soundeffects &= ~mask;
}

void preparedisplay()
{
    creature* h = hero();
    int floor = floorat(h->pos);
    state->viewx = int16_t((posx(h->pos) + priv->viewshiftx) * 8);
    state->viewy = int16_t((posy(h->pos) + priv->viewshifty) * 8);
    if (h->moving) {
        // The view trails behind the destination of a step in progress.
        switch (h->dir) {
        case NORTH: state->viewy = int16_t(state->viewy + h->moving); break;
        case WEST: state->viewx = int16_t(state->viewx + h->moving); break;
        case SOUTH: state->viewy = int16_t(state->viewy - h->moving); break;
        case EAST: state->viewx = int16_t(state->viewx - h->moving); break;
        default: break;
        }
    }
    if (h->hidden)
        return;
    if (floor == HintButton && h->moving <= 0)
        state->runflags |= SF_ONHINT;
    else
        state->runflags &= uint16_t(~SF_ONHINT);
    if (h->id == Lumo && priv->showpushing)
        h->id = Lumo_Pushing;
    if (h->moving == 0)
        return;
    resetfloorsounds(false);
    if (floor == Fire) {
        if (hasboots(floor))
            addsound(SND_FIREWALKING);
    } else if (floor == Water) {
        if (hasboots(floor))
            addsound(SND_WATERWALKING);
    } else if (isice(floor)) {
        if (hasboots(floor))
            addsound(SND_ICEWALKING);
        else
            addsound(floor == Ice ? SND_SKATINGFORWARD : SND_SKATINGTURN);
    } else if (isforcefloor(floor)) {
        addsound(hasboots(floor) ? SND_SLIDEWALKING : SND_SLIDING);
    }
}

} // namespace mv::lynx
