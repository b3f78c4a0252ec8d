// The Lynx ruleset's private interface, shared by its source files.
// Under these rules the map keeps only floors; every creature, the hero and
// blocks included, lives in one list and glides between cells over ticks.
#pragma once

#include "state.h"

#include <cstdint>

namespace mv::lynx {

// The backing store holds one unused record, then the list proper.
constexpr int CREATURE_RECORDS = 2049;
// Entries of the list, the terminator included.
constexpr int MAX_CREATURES = 2048;
// Pedantic mode stops cloning once the terminator sits at this index.
constexpr int PEDANTIC_MAX_CREATURES = 128;

// creature.state
enum : uint8_t {
    CS_FDIRMASK = 0x0F, // direction forced by the floor this tick
    CS_SLIDETOKEN = 0x10,
    CS_REVERSE = 0x20,
    CS_PUSHED = 0x40,
    CS_TELEPORTED = 0x80,
};

// mapsquare.top.state
enum : uint8_t {
    FS_ANIMATED = 0x20,
    FS_OCCUPIED = 0x40,
    FS_UNDEFINED = 0x80, // never set; reported if found
};

// canmakemove() flags
enum {
    MOVE_RELEASE = 0x01,
    MOVE_CLEARANIMS = 0x02,
    MOVE_START = 0x04,
    MOVE_PUSHBLOCKS = 0x08,
    MOVE_PUSHNOW = 0x10,
};

// The Lynx part of gamestate.rulesetdata, in its fixed field order.
struct privatearea {
    creature* leavingcreature;
    creature* lastcreature;
    int16_t herotarget;
    uint8_t walkerrng1;
    uint8_t walkerrng2;
    int8_t viewshiftx;
    int8_t viewshifty;
    uint8_t endcountdown;
    uint8_t pendingtoggle;
    uint8_t completed;
    uint8_t stuckonteleport;
    uint8_t showpushing;
    uint8_t bumpsounded;
    uint8_t offmapstep;
};

// Module state (lxlogic.cpp).
extern gamestate* state;
extern privatearea* priv; // lives inside state->rulesetdata
extern creature* creaturearray;
extern uint8_t lastrndslidedir;
extern int laststepping;
extern int mark;
// Live animations per cell: lets the frequent "end the animation at this
// cell" test skip the list walk when there is none.
extern uint16_t animationsat[MAPSIZE];
// No list entry below this index, the hero's aside, is hidden: where the
// search for a free entry begins. Lowered by every entry hidden.
extern int firsthidden;

// A state the rules themselves never produce: fatal, with the condition text.
[[noreturn]] void sanityfailed(const char* module, unsigned long line, const char* text);
#define LXCHECK(cond, text)                                                                        \
    ((cond) ? (void)0 : mv::lynx::sanityfailed(errmodule, __LINE__, text))

// Small helpers over the model.
inline creature* creatures() { return state->creatures; }
inline creature* hero() { return state->creatures; }
inline mapsquare& cellat(int pos) { return state->map[pos]; }
inline uint8_t floorat(int pos) { return state->map[pos].top.id; }
inline bool ishero(const creature* cr) { return cr->id == Lumo; }
inline int posx(int pos) { return pos % CXGRID; }
inline int posy(int pos) { return pos / CXGRID; }
inline void addsound(int snd) { state->soundeffects |= 1u << snd; }
inline void stopsound(int snd) { state->soundeffects &= ~(1u << snd); }
// The inventory count that governs a key, door, boots or floor; any other
// identifier is an internal error.
uint16_t& possessionof(int id);

inline bool isice(int f)
{
    return f == Ice || (f >= IceCorner_SouthEast && f <= IceCorner_NorthWest);
}
inline bool isforcefloor(int f) { return f >= ForceFloor_North && f <= ForceFloor_Random; }
inline bool isdoor(int f) { return f >= Door_Red && f <= Door_Green; }
inline bool iskey(int f) { return f >= Key_Red && f <= Key_Green; }
inline bool isboots(int f) { return f >= Boots_Ice && f <= Boots_Water; }
inline bool hasboots(int floor) { return possessionof(floor) != 0; }

// Every entry is hidden through here, so that firsthidden stays true.
inline void hide(creature* cr)
{
    cr->hidden = 1;
    int n = int(cr - creatures());
    if (n > 0 && n < firsthidden)
        firsthidden = n;
}

// The one step from pos (on the map) in a single direction; false if it
// leaves the map. Asked on every move test, so kept to bit tests.
inline bool stepfrom(int pos, int dir, int* to)
{
    switch (dir) {
    case NORTH:
        *to = pos - CXGRID;
        return pos >= CXGRID;
    case WEST:
        *to = pos - 1;
        return (pos & (CXGRID - 1)) != 0;
    case SOUTH:
        *to = pos + CXGRID;
        return pos < MAPSIZE - CXGRID;
    case EAST:
        *to = pos + 1;
        return (pos & (CXGRID - 1)) != CXGRID - 1;
    default:
        *to = pos;
        return true;
    }
}

// lxlogic.cpp: lookups and level start.
creature* lookupcreature(int pos, bool includehero);
int initgame(logicinterface* logic);

// lxremove.cpp: removals, animations and the view.
void removecreature(creature* cr, int animation);
void removeanimation(creature* cr);
int stopanimationin(int pos);
// Ends the first live animation at pos, if any; 1 if one ended.
inline int stopanimationat(int pos) { return animationsat[pos] ? stopanimationin(pos) : 0; }
// Forgets every animation (a level start).
void resetanimations();
// Takes note of the live animations already in the list.
void findanimations();
void removelumo(int reason, creature* other);
void resetfloorsounds(bool includepush);
void preparedisplay();

// lxmove.cpp: move legality and floor forces.
int canmakemove(creature* cr, int dir, int flags);
int getslidedir(int floor, bool advance);
void applyicewallturn(creature* cr);

// Asked of every creature at rest on every tick, so kept inline.
inline int getforcedmove(creature* cr)
{
    cr->state &= uint8_t(~CS_FDIRMASK);
    if (state->currenttime == 0)
        return 0;
    int floor = floorat(cr->pos);
    if (isice(floor)) {
        if (ishero(cr) && hasboots(floor))
            return 0;
        if (cr->dir == NIL)
            return 0;
        cr->state |= cr->dir;
        return 1;
    }
    if (isforcefloor(floor)) {
        if (ishero(cr) && hasboots(floor))
            return 0;
        cr->state |= uint8_t(getslidedir(floor, true));
        // The token lets the hero step off instead of being pushed.
        return (cr->state & CS_SLIDETOKEN) ? 0 : 1;
    }
    if (cr->state & CS_TELEPORTED) {
        cr->state &= uint8_t(~CS_TELEPORTED);
        cr->state |= cr->dir;
        return 1;
    }
    return 0;
}

// lxadvance.cpp: movement and tile effects.
int advancecreature(creature* cr, int releasing);

// lxturn.cpp: the tick.
int advancegame(logicinterface* logic);
// Makes the next tick's diagnostics scan the whole map (a level start).
void rescanmap();

} // namespace mv::lynx
