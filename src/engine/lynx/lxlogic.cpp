// The Lynx ruleset: module state, the creature list and level start.
#include "lxlogic.h"

#include "err.h"
#include "play.h"

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace {
// Holds the state the Lynx sources share and turns a freshly loaded map into a playable level.
// lynxlogicstartup allocates the creature array and fills the interface; initgame then builds the
// private area inside the game state, scans the map once, lifts creatures off it into the list and
// leaves only floors behind. The list keeps the hero at index 0 and ends at priv->lastcreature,
// which lookupcreature relies on when it walks it. initgame needs the array from startup, and
// shutdown releases it.
constexpr const char* errmodule = "lxlogic";
constexpr const char* contactaddress = "the Morvane2X developers <bugs@morvane2x.invalid>";
} // namespace

namespace mv::lynx {

gamestate* state = nullptr;
privatearea* priv = nullptr;
creature* creaturearray = nullptr;
uint8_t lastrndslidedir = NORTH;
int laststepping = 0;
int mark = 0;
uint16_t animationsat[MAPSIZE];
int firsthidden = 1;

// initgame constructs privatearea in place inside rulesetdata, so a new field that outgrows that
// storage must stop the build here.
static_assert(sizeof(privatearea) <= sizeof(gamestate::rulesetdata));
static_assert(offsetof(gamestate, rulesetdata) % alignof(privatearea) == 0,
              "the private area must be aligned inside the game state");

void sanityfailed(const char* module, unsigned long line, const char* text)
{
    seterrorigin(module, line);
    _die("internal error: failed sanity check (%s)\nPlease report this error to %s", text,
         contactaddress);
}

uint16_t& possessionof(int id)
{
    // This test guards the dereference at the end: an unknown id goes to sanityfailed, which does
    // not return.
    bool known = isdoor(id) || iskey(id) || isboots(id) || isice(id) || isforcefloor(id) ||
                 id == Fire || id == Water;
    if (!known) {
        // Reported here so that the fatal report ends as every Lynx one does.
        WARN("Invalid object %d handed to possession()\n", id);
        LXCHECK(false, "!\"possession() called with an invalid object\"");
    }
    return *possession(state, id, true);
}

// Returns the first live creature at pos in list order, or null. Hidden entries and animations
// (ids from Splash up) do not count, so a cell holding only a dying creature reads as empty.
creature* lookupcreature(int pos, bool includehero)
{
    // lastcreature is itself a live part of the list, hence the inclusive bounds. With last at
    // index 6 and a start at 1, entries 1 to 4 are tested together, then 5 and 6 singly, because 5
    // + 3 passes the end.
    creature* last = priv->lastcreature;
    creature* cr = creatures() + (includehero ? 0 : 1);
    while (cr <= last) {
        // Most entries stand elsewhere: four at a time are passed over
        // while none of them is at pos.
        if (cr + 3 <= last && cr[0].pos != pos && cr[1].pos != pos && cr[2].pos != pos &&
            cr[3].pos != pos) {
            cr += 4;
            continue;
        }
        if (cr->pos == pos && !cr->hidden && cr->id < Splash)
            return cr;
        ++cr;
    }
    return nullptr;
}

// Every bad wire is reported; a dead wire gets from = -1, which no button
// position matches.
static void checkwiring(wiring* wires, int count, int button, int target, const char* offmap,
                        const char* nobutton, const char* miswired)
{
    int level = state->setup ? state->setup->number : 0;
    for (int i = 0; i < count; ++i) {
        wiring& w = wires[i];
        // The range test has to come first, since floorat indexes the map with these positions.
        if (w.from < 0 || w.from >= MAPSIZE || w.to < 0 || w.to >= MAPSIZE) {
            WARN(offmap, level);
            w.from = -1;
        } else if (floorat(w.from) != button) {
            WARN(nobutton, level, posx(w.from), posy(w.from));
        } else if (floorat(w.to) != target) {
            WARN(miswired, level, posx(w.to), posy(w.to));
            w.from = -1;
        }
    }
}

int initgame(logicinterface* logic)
{
    state = logic->state;
    // Value initialisation zeroes every private field, so no countdown, view shift or pending
    // toggle survives from the level before.
    priv = new (state->rulesetdata) privatearea{};
    // The creature array is reused between levels, so the animation bookkeeping that points into
    // it must be emptied.
    resetanimations();
    // Skips the unused first record. creatures() and hero() read this pointer, so it is set before
    // either is called.
    state->creatures = creaturearray + 1;
    int level = state->setup ? state->setup->number : 0;
    if (pedanticmode && (state->runflags & SF_UNKNOWNTILES))
        state->runflags |= SF_UNPLAYABLE;

    creature* list = creatures();
    int count = 0;
    int heroindex = -1;
    for (int pos = 0; pos < MAPSIZE; ++pos) {
        mapsquare& cell = cellat(pos);
        if (cell.top.id == Block_Static)
            cell.top.id = Block;
        if (cell.bottom.id == Block_Static)
            cell.bottom.id = Block;
        // Pictures of the dead hero and the image tiles play as walls,
        // except 0x3A, which the ending picture is made of.
        if (cell.top.id >= Lumo_Drowned && cell.top.id <= ImageTile_3D &&
            cell.top.id != ImageTile_3A) {
            cell.top.id = Wall;
            if (pedanticmode)
                state->runflags |= SF_UNPLAYABLE;
        }
        if (cell.bottom.id >= Lumo_Drowned && cell.bottom.id <= ImageTile_3D
            && cell.bottom.id != ImageTile_3A) {
            cell.bottom.id = Wall;
            if (pedanticmode)
                state->runflags |= SF_UNPLAYABLE;
        }
        // A lower tile is accepted only if it is a floor (below 0x40) under something from 0x40
        // up; a floor beneath another floor is rejected. Loading still runs to the end, and the
        // flag makes the result 0.
        if (cell.bottom.id != Empty && !(cell.bottom.id < 0x40 && cell.top.id >= 0x40)) {
            WARN("level %d: invalid \"buried\" tile at (%d %d)", level, posx(pos), posy(pos));
            state->runflags |= SF_UNPLAYABLE;
        }
        if (iscreature(cell.top.id)) {
            creature& cr = list[count];
            cr = creature{};
            cr.pos = int16_t(pos);
            cr.id = uint8_t(creatureid(cell.top.id));
            cr.dir = uint8_t(idxdir(creaturedirid(cell.top.id)));
            if (cr.id == Lumo) {
                cr.dir = SOUTH;
                if (heroindex >= 0) {
                    WARN("level %d: multiple Lumos on the map!", level);
                    state->runflags |= SF_UNPLAYABLE;
                }
                heroindex = count;
            } else {
                // The hero's cell is left unmarked. Monsters and blocks test this flag to refuse a
                // cell, so marking the hero's would keep them from ever reaching him.
                cell.top.state |= FS_OCCUPIED;
            }
            ++count;
            // Only the id moves up; the occupied flag just set in top.state stays with the cell.
            cell.top.id = cell.bottom.id;
            cell.bottom.id = Empty;
        }
        // Tested after the lift, so a thin wall that lay under a creature counts too.
        if (pedanticmode && (cell.top.id == Wall_North || cell.top.id == Wall_West))
            state->runflags |= SF_UNPLAYABLE;
    }
    if (heroindex < 0) {
        WARN("level %d: Lumo isn't on the map!", level);
        state->runflags |= SF_UNPLAYABLE;
        creature& cr = list[count];
        cr = creature{};
        cr.id = Lumo;
        cr.dir = SOUTH;
        cr.pos = 0;
        cr.hidden = 1;
        heroindex = count++;
    }
    // At most 1024 cells plus the absent hero: always room for the terminator.
    list[count] = creature{};
    list[count].pos = -1;
    // count is at least 1 here, since a hero entry exists by now, so this never points before the
    // list.
    priv->lastcreature = &list[count - 1];
    // Swaps the hero into index 0. Found at index 2, he trades places with entry 0 while entry 1
    // stays put; with several heroes, the last one scanned is moved.
    if (heroindex != 0) {
        creature t = list[0];
        list[0] = list[heroindex];
        list[heroindex] = t;
    }

    // Wiring is checked after the scan because floorat sees only top tiles: a button or trap under
    // a creature shows up once that creature has been lifted.
    checkwiring(state->traps, state->trapcount < 256 ? state->trapcount : 256, BrownButton,
                BearTrap, "Level %d: ignoring off-map beartrap wiring",
                "Level %d: invalid beartrap wiring: no button at (%d %d)",
                "Level %d: disabling miswired beartrap button at (%d %d)");
    checkwiring(state->cloners, state->clonercount < 256 ? state->clonercount : 256, RedButton,
                CloneMachine, "Level %d: ignoring off-map cloner wiring",
                "Level %d: invalid cloner wiring: no button at (%d %d)",
                "Level %d: disabling miswired cloner button at (%d %d)");

    for (int i = 0; i < 4; ++i)
        state->keys[i] = state->boots[i] = 0;
    priv->leavingcreature = nullptr;
    // Zero would name a real cell, so -1 stands for no target.
    priv->herotarget = -1;
    state->initrndslidedir = lastrndslidedir;
    state->stepping = int8_t(laststepping);

    rescanmap();
    // Needs the hero at index 0 and the zeroed view shifts, so it follows both.
    preparedisplay();
    return (state->runflags & SF_UNPLAYABLE) ? 0 : 1;
}

static int endgame(logicinterface*) { return 1; }

static void shutdown(logicinterface*)
{
    // state->creatures points into this block, so the list must not be used afterwards. The null
    // makes the next startup allocate again.
    std::free(creaturearray);
    creaturearray = nullptr;
}

} // namespace mv::lynx

namespace mv {

// These rules put no range on a command: it reaches them as given.
static int reachabletarget(const logicinterface*, int move) { return move; }

// Hands out the same static interface on each call and allocates only if no array exists. The
// state pointer is not filled in here, yet initgame reads it, so it must be set in between.
logicinterface* lynxlogicstartup()
{
    static logicinterface logic;
    if (!lynx::creaturearray) {
        lynx::creaturearray =
            static_cast<creature*>(std::calloc(lynx::CREATURE_RECORDS, sizeof(creature)));
        if (!lynx::creaturearray)
            DIE("out of memory");
    }
    // Stepping and the random slide direction are reset here and not in initgame, which merely
    // copies them, so they carry over from one level to the next.
    lynx::laststepping = 0;
    lynx::lastrndslidedir = NORTH;
    logic.ruleset = Ruleset_Lynx;
    logic.initgame = lynx::initgame;
    logic.advancegame = lynx::advancegame;
    logic.endgame = lynx::endgame;
    logic.shutdown = lynx::shutdown;
    logic.reachabletarget = reachabletarget;
    return &logic;
}

} // namespace mv
