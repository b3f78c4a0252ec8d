// The MS ruleset's own records, lists and helpers, shared by its source
// files (mslogic.cpp: records, lists, level start, turns; msmove.cpp: move
// legality, floors and buttons; msstep.cpp: the step; mschoose.cpp: move
// choice).
#pragma once

#include "state.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace mv::ms {

// Creature state bits.
enum : uint8_t {
    CS_RELEASED = 0x01,     // may leave the bear trap it stands in
    CS_CLONING = 0x02,      // cloned this tick: not moved until the tick ends
    CS_HASMOVED = 0x04,     // hero: moved this period; monster: chooses no move
    CS_TURNING = 0x08,      // shown a quarter turn clockwise from dir
    CS_SLIPPING = 0x10,     // carried by ice or a teleport (or a force floor, not the hero)
    CS_SLIDING = 0x20,      // the hero carried by a force floor
    CS_DEFERREDPUSH = 0x40, // pushed by the hero: buttons wait for his move
    CS_MUTANT = 0x80,       // a block a teleported hero landed on
};
constexpr uint8_t CS_FLOORMOVING = CS_SLIPPING | CS_SLIDING;

// Map tile state bits.
enum : uint8_t {
    TS_BUTTONPENDING = 0x01, // pressed by a pushed block; acts after the hero's move
    TS_CLONEWAITING = 0x02,  // clone machine whose last clone has not left yet
    TS_INERT = 0x04,         // buried at level start: never toggles or teleports
    TS_HOLDSMUTANT = 0x08,   // bear trap holding a mutant block
    TS_LISTED = 0x10,        // level start only: the cell's creature was listed
};

// Flags of canmakemove().
enum {
    CAN_IGNOREFLOOR = 0x01,
    CAN_KEEPWALLS = 0x02,
    CAN_SELFSAME = 0x04,
    CAN_NOPUSH = 0x08,
    CAN_FORCEPUSH = 0x10,
    CAN_PUSHNOW = 0x20,
};
constexpr int CAN_TELEPORTSEARCH = CAN_IGNOREFLOOR | CAN_KEEPWALLS | CAN_FORCEPUSH | CAN_PUSHNOW;

// The ruleset's private area of the game state, in its field order.
struct msprivate {
    uint8_t idlecount;      // periods since the hero last tried to move (max 3)
    uint8_t lumostatus;     // 0 alive, else LUMO_*
    uint8_t lastmonsterdir; // the last direction a monster tried
    uint8_t lastforcedir;   // direction of the hero's last forced step
    uint8_t completed;      // the hero stands on the exit
    int16_t mousegoal;      // target cell of mouse movement, -1 for none
    int8_t viewshiftx;
    int8_t viewshifty;
};
static_assert(sizeof(msprivate) <= sizeof(gamestate::rulesetdata));
static_assert(offsetof(gamestate, rulesetdata) % alignof(msprivate) == 0);

struct slipentry {
    creature* cr;
    int dir;
};

// Module state.
extern gamestate* state;
extern creature** creatures; // entry 0 is always the hero
extern int creaturecount;
extern int creaturesallocated;
extern creature** blocks;
extern int blockcount;
extern int blocksallocated;
extern int laststepping;
extern int mark;
// Set when some tile may hold TS_BUTTONPENDING, so the map is scanned only then.
extern bool buttonspending;
// Set when some listed creature may be CS_TURNING or CS_CLONING, so that the
// passes clearing those bits walk the list only then.
extern bool someturning;
extern bool somecloning;

inline msprivate& priv() { return *reinterpret_cast<msprivate*>(state->rulesetdata); }
inline mapsquare* cellat(int pos) { return &state->map[pos]; }
inline creature* hero() { return creatures[0]; }
inline int chipsneeded() { return state->chipsneeded; }
inline uint16_t& possession(int id) { return *mv::possession(state, id); }
inline void addsoundeffect(int snd) { state->soundeffects |= 1u << snd; }

inline bool isice(int id) { return id >= Ice && id <= IceCorner_NorthWest; }
inline bool isforcefloor(int id) { return id >= ForceFloor_North && id <= ForceFloor_Random; }
inline bool isdoor(int id) { return id >= Door_Red && id <= Door_Green; }
inline bool iskey(int id) { return id >= Key_Red && id <= Key_Green; }
inline bool isboots(int id) { return id >= Boots_Ice && id <= Boots_Water; }
// A tile the hero is shown as (on foot or swimming).
inline bool isherotile(int id)
{
    return iscreature(id) && (creatureid(id) == Lumo || creatureid(id) == Lumo_Swimming);
}

// The floor of a cell: its top tile unless an object or a creature hides it,
// else the bottom one on the same terms, else Empty.
inline int floorat(int pos)
{
    const mapsquare* sq = cellat(pos);
    auto hides = [](int id) { return (id >= Key_Red && id <= Boots_Water) || iscreature(id); };
    if (!hides(sq->top.id))
        return sq->top.id;
    if (!hides(sq->bottom.id))
        return sq->bottom.id;
    return Empty;
}

// Records, lists and map helpers (mslogic.cpp).
creature* allocatecreature();
void resetcreaturepool();
void freecreaturepool();
void addtocreaturelist(creature* cr);
void addtoblocklist(creature* cr);
creature* lookupblock(int pos);
// The slip list (msslips.cpp).
int slipcount();
slipentry slipat(int index);
int slipindex(const creature* cr); // -1 when cr has no entry
int getslipdir(const creature* cr);
void endfloormovement(creature* cr);
void updatesliplist();
void setslipdir(creature* cr, int dir, bool atfront);
void resetsliplist();
void freesliplist();
layertile poptile(int pos);
void pushtile(int pos);
bool istrapbuttondown(int pos);
// Where the first of `count` wires leading from `button` goes: negative
// when none leads from it, or when that wire is cut.
int wiredto(int button, const wiring* wires, int count);
// True when some bear trap wire leads to pos.
bool istrapwired(int pos);
void updatecreature(const creature* cr);
int checkforending();
void preparedisplay();
void dumpstate(std::FILE* out);

// Move legality and movement (msmove.cpp; the step in msstep.cpp).
int canmakemove(creature* cr, int dir, int flags);
// legal: canmakemove(cr, dir, 0) was just true for a monster, with nothing
// changed since, so the step need not be tested again.
int advancecreature(creature* cr, int dir, bool legal = false);
void startfloormovement(creature* cr, int floor);
int teleportcreature(creature* cr, int pos);
int icewallturn(int floor, int dir);
void turntanks(const creature* mover);
// Notes where the level's toggle walls are; at the start of each level.
void findtogglewalls();
void togglewalls();
void springtrap(int buttonpos);
void activatecloner(int buttonpos);

// Move choice (mschoose.cpp); true when a monster's choice was found legal.
bool choosemove(creature* cr);

// A scripted absolute target within the hero's reach (mstarget.cpp).
int reachabletarget(const logicinterface* logic, int move);

} // namespace mv::ms
