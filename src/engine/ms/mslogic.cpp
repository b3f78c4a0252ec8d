// MS ruleset: records, lists, map helpers, level start and the turn sequence.
#include "mslogic.h"

#include "err.h"

#include <cstdlib>
#include <cstring>

namespace {
// Runs a level through the callbacks that mslogicstartup() puts in a static table. initgame()
// turns map tiles into creature records, with the hero first; advancegame() then plays one tick at
// a time, moving monsters, then sliding creatures, then the hero, and stops early once
// checkforending() reports a result. endgame() empties the lists but keeps their memory for the
// next level, and shutdown() frees it. The records, the lists and the current state are globals,
// so one level is played at a time.
constexpr const char* errmodule = "mslogic";
}

namespace mv::ms {

// Set on entry to initgame() and advancegame(); the helpers reach the level through it and need it
// set first.
gamestate* state = nullptr;
// The array holds pointers to pool records and does not own them. initgame() adds the hero first,
// and periodstep() relies on that by starting at entry 1.
creature** creatures = nullptr;
int creaturecount = 0;
int creaturesallocated = 0;
creature** blocks = nullptr;
int blockcount = 0;
int blocksallocated = 0;
// Carries the stepping seen on tick 0 of one level over to the next initgame().
int laststepping = 0;
int mark = 0;
bool buttonspending = false;
// These two let a tick skip its clearing loop when there is nothing to clear. Code that sets
// CS_TURNING or CS_CLONING on a record must set the matching one, or the flag stays.
bool someturning = false;
bool somecloning = false;

// A single zeroed record that state->creatures points to; the real list is kept apart from it.
static creature dummycrlist[1];
static logicinterface logic;

// The record pool: chunks of 255 records, linked through their trailers and
// kept for reuse until shutdown, so repeated runs allocate nothing per clone.
namespace {
constexpr int POOLCHUNK = 255;
// A chunk never moves once allocated, so pointers to its records stay good while the lists that
// hold them are reallocated.
struct poolchunk {
    creature records[POOLCHUNK];
    poolchunk* prev; // the trailer
    poolchunk* next;
};
poolchunk* creaturepoolend = nullptr; // the current chunk
creature* creaturepool = nullptr;     // its next free record
} // namespace

creature* allocatecreature()
{
    // The free pointer stands one past the last record when a chunk is full. After a reset, the
    // next chunk may already exist from an earlier run and is then reused.
    if (!creaturepoolend || creaturepool == creaturepoolend->records + POOLCHUNK) {
        poolchunk* chunk = creaturepoolend ? creaturepoolend->next : nullptr;
        if (!chunk) {
            chunk = static_cast<poolchunk*>(std::malloc(sizeof(poolchunk)));
            if (!chunk)
                DIE("out of memory");
            chunk->prev = creaturepoolend;
            chunk->next = nullptr;
            if (creaturepoolend)
                creaturepoolend->next = chunk;
        }
        creaturepoolend = chunk;
        creaturepool = chunk->records;
    }
    creature* cr = creaturepool++;
    *cr = creature{};
    // Off the map until the caller places it.
    cr->pos = -1;
    return cr;
}

// Rewinds without freeing. Records handed out earlier will be given out again, so the lists must
// be emptied along with this, as endgame() does.
void resetcreaturepool()
{
    if (!creaturepoolend)
        return;
    while (creaturepoolend->prev)
        creaturepoolend = creaturepoolend->prev;
    creaturepool = creaturepoolend->records;
}

void freecreaturepool()
{
    // Back to the first chunk, so that following the next links reaches them all.
    resetcreaturepool();
    while (creaturepoolend) {
        poolchunk* next = creaturepoolend->next;
        std::free(creaturepoolend);
        creaturepoolend = next;
    }
    creaturepool = nullptr;
}

// Lists grow to 16 entries first, then double.
template <typename T> static void growlist(T*& list, int count, int& allocated)
{
    if (count < allocated)
        return;
    int n = allocated ? allocated * 2 : 16;
    // A null list makes this a plain allocation. The array may move, so no address of an element
    // may be kept across an add.
    void* p = std::realloc(list, n * sizeof(T));
    if (!p)
        DIE("out of memory");
    list = static_cast<T*>(p);
    allocated = n;
}

void addtocreaturelist(creature* cr)
{
    growlist(creatures, creaturecount, creaturesallocated);
    creatures[creaturecount++] = cr;
}

void addtoblocklist(creature* cr)
{
    growlist(blocks, blockcount, blocksallocated);
    blocks[blockcount++] = cr;
}

// Block records are made on demand: initgame() makes none, and the first lookup at a position
// builds one from the tile there. Later lookups find the same record by its current position,
// unless it has been hidden.
creature* lookupblock(int pos)
{
    for (int i = 0; i < blockcount; ++i)
        if (blocks[i]->pos == pos && !blocks[i]->hidden)
            return blocks[i];

    creature* cr = allocatecreature();
    cr->pos = int16_t(pos);
    cr->id = Block;
    int id = cellat(pos)->top.id;
    // A static block has no facing; other block tiles carry theirs in the tile id.
    if (id == Block_Static)
        cr->dir = NIL;
    else if (iscreature(id) && creatureid(id) == Block)
        cr->dir = uint8_t(idxdir(creaturedirid(id)));
    else
        SANITYCHECK(!"lookupblock() called on blockless location");

    // A block found on a trap that some button is wired to starts out released.
    if (cellat(pos)->bottom.id == BearTrap && istrapwired(pos))
        cr->state |= CS_RELEASED;
    addtoblocklist(cr);
    return cr;
}

// Takes the top tile off and lets the bottom one rise, state bits included, leaving Empty beneath.
// The caller gets the removed tile.
layertile poptile(int pos)
{
    mapsquare* sq = cellat(pos);
    layertile top = sq->top;
    sq->top = sq->bottom;
    sq->bottom = {Empty, 0};
    return top;
}

// Makes room on top for the caller to fill. The old bottom tile is lost.
void pushtile(int pos)
{
    mapsquare* sq = cellat(pos);
    sq->bottom = sq->top;
    sq->top = {Empty, 0};
}

// A button is down when another tile lies on top of it; positions off the map never count as down.
bool istrapbuttondown(int pos)
{
    return pos >= 0 && pos < MAPSIZE && cellat(pos)->top.id != BrownButton;
}

// With several wires from one button the first wins; -1 means none.
int wiredto(int button, const wiring* wires, int count)
{
    for (int i = 0; i < count; ++i)
        if (wires[i].from == button)
            return wires[i].to;
    return -1;
}

bool istrapwired(int pos)
{
    for (int i = 0; i < state->trapcount; ++i)
        if (state->traps[i].to == pos)
            return true;
    return false;
}

// Redraws the top tile from the record, so it must follow a change of direction, state or status
// that should show on the map.
void updatecreature(const creature* cr)
{
    if (cr->hidden)
        return;
    layertile& top = cellat(cr->pos)->top;
    if (cr->id == Block) {
        top.id = (cr->state & CS_MUTANT) ? Lumo : Block_Static;
        return;
    }
    int kind = cr->id;
    if (kind == Lumo) {
        // The death tiles have no facing, so they are settled before a direction is added.
        if (priv().lumostatus == LUMO_DROWNED) {
            top.id = Lumo_Drowned;
            return;
        }
        if (priv().lumostatus == LUMO_BURNED) {
            top.id = Lumo_Burned;
            return;
        }
        if (!priv().lumostatus && cellat(cr->pos)->bottom.id == Water)
            kind = Lumo_Swimming;
    }
    // While turning, the tile shows the facing to the right of dir; periodstep() or
    // choosemonster() later clears the flag and redraws with dir itself.
    int dir = (cr->state & CS_TURNING) ? right(cr->dir) : cr->dir;
    top.id = uint8_t(kind + diridx(dir));
    top.state = 0;
}

// Death is tested first, so a hero who dies and completes the level in the same step has lost.
// Each call that finds an ending adds its sound again, so callers return at the first nonzero
// result.
int checkforending()
{
    if (priv().lumostatus) {
        addsoundeffect(SND_LUMODEATH);
        return -1;
    }
    if (priv().completed) {
        addsoundeffect(SND_LEVELCOMPLETE);
        return 1;
    }
    return 0;
}

void preparedisplay()
{
    int p = hero()->pos;
    // Eight units to a cell: column 10 with no shift gives 80.
    state->viewx = int16_t((p % CXGRID + priv().viewshiftx) * 8);
    state->viewy = int16_t((p / CXGRID + priv().viewshifty) * 8);
    // The hero's own tile is on top, so the hint button is looked for beneath it.
    if (cellat(p)->bottom.id == HintButton)
        state->runflags |= SF_ONHINT;
    else
        state->runflags &= ~SF_ONHINT;
}

// Creature and block lines of the dump, from the slip entry on.
static void dumpcreaturestate(std::FILE* out, const creature* cr)
{
    int k = slipindex(cr);
    if (k >= 0)
        std::fprintf(out, " [%d]", k + 1);
    // Word i belongs to state bit 1 << i, so the order must follow the CS_ values.
    static const char* const words[8] = {" released", " cloning",  " has-moved",     " turning",
                                         " slipping", " sliding",  " deferred-push", " mutant"};
    const char* w[8];
    for (int i = 0; i < 8; ++i)
        w[i] = (cr->state & (1 << i)) ? words[i] : "";
    std::fprintf(out, "%s%s%s%s%s%s%s%s%s", cr->hidden ? " hidden" : "", w[0], w[1], w[2], w[3],
                 w[4], w[5], w[6], w[7]);
    if (k >= 0)
        std::fprintf(out, " %c", dirchars[slipat(k).dir <= 8 ? slipat(k).dir : 3]);
    std::fputc('\n', out);
}

// Out-of-range values use index 3, which is no single direction, to stay inside dirchars.
static char dirchar(int dir) { return dirchars[dir >= 0 && dir <= 8 ? dir : 3]; }

// Each cell shows the top id in lower case and the bottom id in upper case, with a colon on the
// side of a layer whose state is nonzero: ":6e00." is top 6E with state bits over a plain 00.
void dumpstate(std::FILE* out)
{
    for (int y = 0; y < CYGRID; ++y) {
        for (int x = 0; x < CXGRID; ++x) {
            const mapsquare* sq = cellat(y * CXGRID + x);
            std::fprintf(out, "%c%02x%02X%c", sq->top.state ? ':' : '.', sq->top.id, sq->bottom.id,
                         sq->bottom.state ? ':' : '.');
        }
        std::fputc('\n', out);
    }
    std::fputc('\n', out);
    for (int i = 0; i < creaturecount; ++i) {
        const creature* cr = creatures[i];
        std::fprintf(out, "%02X%c (%d %d)", cr->id, dirchar(cr->dir), cr->pos % CXGRID,
                     cr->pos / CXGRID);
        dumpcreaturestate(out, cr);
    }
    for (int i = 0; i < blockcount; ++i) {
        const creature* cr = blocks[i];
        std::fprintf(out, "block %d: (%d %d) %c", i, cr->pos % CXGRID, cr->pos / CXGRID,
                     dirchar(cr->dir));
        dumpcreaturestate(out, cr);
    }
}

static int initgame(logicinterface* lg)
{
    state = lg->state;
    state->runflags &= ~SF_UNKNOWNTILES;
    state->runflags |= SF_STILLMAP;

    // Toggle walls and teleports buried under an object, the hero or a block
    // stay inert for good; those under monsters do not.
    for (int pos = 0; pos < MAPSIZE; ++pos) {
        mapsquare* sq = cellat(pos);
        int top = sq->top.id;
        if (top < 0x40 || creatureid(top) == Lumo || creatureid(top) == Block) {
            int b = sq->bottom.id;
            if (b == ToggleWall_Open || b == ToggleWall_Closed || b == Teleport)
                sq->bottom.state |= TS_INERT;
        }
    }
    findtogglewalls();

    // Position 0 facing south remains if no hero tile is found below.
    creature* h = allocatecreature();
    h->id = Lumo;
    h->dir = SOUTH;
    h->pos = 0;
    addtocreaturelist(h);

    int number = state->setup ? state->setup->number : 0;
    for (int i = 0; i < state->crlistcount && i < 256; ++i) {
        int p = state->crlist[i];
        if (p < 0 || p >= MAPSIZE) {
            WARN("level %d: invalid creature location (%d %d)", number, p % CXGRID, p / CXGRID);
            continue;
        }
        mapsquare* sq = cellat(p);
        if (!iscreature(sq->top.id)) {
            WARN("level %d: no creature at location (%d %d)", number, p % CXGRID, p / CXGRID);
            continue;
        }
        // A listed hero tile is the hero, found below; a monster record of
        // the hero's kind would have no move rules at all.
        if (isherotile(sq->top.id))
            continue;
        // Blocks get their records from lookupblock(), and creatures on a clone machine stay mere
        // tiles; both are still marked as listed.
        if (creatureid(sq->top.id) != Block && sq->bottom.id != CloneMachine) {
            creature* cr = allocatecreature();
            cr->id = uint8_t(creatureid(sq->top.id));
            cr->dir = uint8_t(idxdir(creaturedirid(sq->top.id)));
            cr->pos = int16_t(p);
            addtocreaturelist(cr);
            // The scan below sees only top tiles, so a hero under a listed monster has to be found
            // here.
            if (isherotile(sq->bottom.id)) {
                h->pos = int16_t(p);
                h->dir = uint8_t(idxdir(creaturedirid(sq->bottom.id)));
            }
        }
        sq->top.state |= TS_LISTED;
    }

    // Clears the temporary marks and looks for the hero. Of several hero tiles on top the last in
    // map order wins, also over one found under a monster.
    for (int pos = 0; pos < MAPSIZE; ++pos) {
        mapsquare* sq = cellat(pos);
        if (sq->top.state & TS_LISTED) {
            sq->top.state &= ~TS_LISTED;
        } else if (isherotile(sq->top.id)) {
            h->pos = int16_t(pos);
            h->dir = uint8_t(idxdir(creaturedirid(sq->top.id)));
        }
    }

    dummycrlist[0] = creature{};
    state->creatures = dummycrlist;
    state->initrndslidedir = NORTH;
    for (int i = 0; i < 4; ++i)
        state->keys[i] = state->boots[i] = 0;

    // A trap whose button is covered, or that holds the hero, starts open.
    for (int i = 0; i < state->trapcount && i < 256; ++i)
        if (istrapbuttondown(state->traps[i].from) || state->traps[i].to == h->pos)
            springtrap(state->traps[i].from);

    msprivate& pv = priv();
    pv.idlecount = pv.completed = pv.lumostatus = 0;
    pv.lastmonsterdir = pv.lastforcedir = NIL;
    pv.viewshiftx = pv.viewshifty = 0;
    // Cell 0 is a valid goal, so none is -1.
    pv.mousegoal = -1;
    state->stepping = int8_t(laststepping);
    buttonspending = someturning = somecloning = false;

    preparedisplay();
    return 1;
}

// Reports only. In the quick test the unsigned casts let one comparison cover both ends: id 0x3F
// less 0x40 wraps to a huge number and fails.
static void warnaboutcreatures()
{
    for (int i = 0; i < creaturecount; ++i) {
        const creature* cr = creatures[i];
        // One test for the common case of nothing to report.
        if (unsigned(cr->id - 0x40) < 0x40 && unsigned(cr->pos) < unsigned(MAPSIZE) &&
            cr->dir <= EAST)
            continue;
        if (cr->id < 0x40 || cr->id > 0x7F)
            WARN("%d: Undefined creature %02X at (%d %d)", state->currenttime, cr->id,
                 cr->pos % CXGRID, cr->pos / CXGRID);
        if (!cr->hidden && (cr->pos < 0 || cr->pos >= MAPSIZE))
            WARN("%d: Creature %02X has left the map: (%d %d)", state->currenttime, cr->id,
                 cr->pos % CXGRID, cr->pos / CXGRID);
        if (cr->dir > EAST)
            WARN("%d: Creature %d lacks direction (%d)", state->currenttime, cr->id, cr->dir);
    }
}

// The cheat commands; true when inputcmd was one.
static bool applycheat()
{
    msprivate& pv = priv();
    int cmd = state->inputcmd;
    switch (cmd) {
    case CMD_CHEAT_NORTH:
        --pv.viewshifty;
        break;
    case CMD_CHEAT_WEST:
        --pv.viewshiftx;
        break;
    case CMD_CHEAT_SOUTH:
        ++pv.viewshifty;
        break;
    case CMD_CHEAT_EAST:
        ++pv.viewshiftx;
        break;
    case CMD_CHEAT_HOME:
        pv.viewshiftx = pv.viewshifty = 0;
        break;
    case CMD_CHEAT_KEY_RED:
    case CMD_CHEAT_KEY_BLUE:
    case CMD_CHEAT_KEY_YELLOW:
    case CMD_CHEAT_KEY_GREEN:
        // Indexing by difference needs the key commands to be consecutive and in the order of
        // state->keys; the boots below work the same way.
        ++state->keys[cmd - CMD_CHEAT_KEY_RED];
        break;
    case CMD_CHEAT_BOOTS_ICE:
    case CMD_CHEAT_BOOTS_FORCE:
    case CMD_CHEAT_BOOTS_FIRE:
    case CMD_CHEAT_BOOTS_WATER:
        ++state->boots[cmd - CMD_CHEAT_BOOTS_ICE];
        break;
    case CMD_CHEAT_ZIZA:
        if (state->chipsneeded)
            --state->chipsneeded;
        break;
    default:
        return false;
    }
    // Even a shift of the view marks the run as cheated.
    state->runflags |= SF_CHEATED;
    // Otherwise choosehero() would see the command later in the tick.
    state->inputcmd = 0;
    return true;
}

// Once per 4-tick period: turned monsters show their new direction, and an
// idle hero turns to face the player.
static void periodstep()
{
    for (int i = 1; someturning && i < creaturecount; ++i) {
        creature* cr = creatures[i];
        if (cr->state & CS_TURNING) {
            cr->state &= ~(CS_TURNING | CS_HASMOVED);
            updatecreature(cr);
        }
    }
    someturning = false;
    // Counting from 0, the fourth call reaches 4, is set back to 3 and turns the hero; each later
    // period does so again until the count is lowered.
    if (++priv().idlecount > 3) {
        priv().idlecount = 3;
        hero()->dir = SOUTH;
        updatecreature(hero());
    }
}

static int movemonsters()
{
    priv().lastmonsterdir = NIL;
    // The count is read anew each round, so creatures added meanwhile are reached too, but those
    // flagged as cloning wait until advancegame() clears the flag. The hero moves separately,
    // after the slippers.
    for (int i = 0; i < creaturecount; ++i) {
        creature* cr = creatures[i];
        if (cr->hidden || (cr->state & CS_CLONING) || cr->id == Lumo)
            continue;
        bool legal = choosemove(cr);
        if (cr->nextdir != NIL)
            advancecreature(cr, cr->nextdir, legal);
    }
    return checkforending();
}

static int moveslippers()
{
    for (int i = 0; i < slipcount(); ++i) {
        // A copy, as moving the creature can change the slip list.
        slipentry e = slipat(i);
        creature* cr = e.cr;
        int n = slipcount();
        int d = e.dir;
        if (!(cr->state & CS_FLOORMOVING) || d == NIL)
            continue;
        bool ishero = cr->id == Lumo;
        if (advancecreature(cr, d)) {
            if (ishero) {
                // A forced step does not use up the hero's own move; he may still choose one this
                // tick.
                cr->state &= ~CS_HASMOVED;
                priv().lastforcedir = uint8_t(d);
            }
        } else {
            int f = cellat(cr->pos)->bottom.id;
            if (isice(f) || (ishero && f == Teleport)) {
                // Blocked on ice: the creature tries the reverse of its direction, as turned by
                // the ice floor it is on. For the hero a teleport is handled alike.
                if (advancecreature(cr, icewallturn(f, back(d))) && ishero)
                    cr->state &= ~CS_HASMOVED;
            } else if (isforcefloor(f)) {
                if (ishero)
                    cr->state &= ~CS_HASMOVED;
            }
            if (cr->state & CS_FLOORMOVING) {
                // Still sliding after a failed step, so the slide is ended and begun again from
                // the floor now beneath it.
                endfloormovement(cr);
                startfloormovement(cr, cellat(cr->pos)->bottom.id);
            }
        }
        if (int r = checkforending())
            return r;
        // Adds to the loop's own step and so passes over one entry, when a creature other than the
        // hero stopped sliding and the list is one longer than before: from i = 1 with 3 entries
        // grown to 4, the next is i = 3.
        if (!(cr->state & CS_FLOORMOVING) && !ishero && slipcount() == n + 1)
            ++i;
    }
    return checkforending();
}

static int finish(int r)
{
    preparedisplay();
    return r;
}

// Tick 0 moves no monsters or slippers, and odd ticks leave both out. On tick 2 choosemonster()
// declines, so only slippers move; on tick 4 both do. The hero is asked on each tick that gets
// that far.
static int advancegame(logicinterface* lg)
{
    state = lg->state;
    // Stays at -1 when the level ends among the monsters or slippers; otherwise it is reset before
    // the timer check.
    state->tickadjust = -1;

    if (state->inputcmd == CMD_DEBUG_2) {
        dumpstate(stderr);
        std::fflush(stderr);
        std::exit(0);
    }
    if (state->inputcmd == CMD_DEBUG_1) {
        ++mark;
        WARN("Mark %d (%d).", mark, state->currenttime);
        state->inputcmd = 0;
    }
    warnaboutcreatures();
    applycheat();

    int t = state->currenttime;
    if (t == 0) {
        laststepping = state->stepping;
        periodstep();
    } else if (t % 2 == 0) {
        if (t % 4 == 0)
            periodstep();
        if (int r = movemonsters())
            return finish(r);
        if (int r = moveslippers())
            return finish(r);
    }
    updatesliplist();
    state->tickadjust = 0;

    if (state->timelimit) {
        // Time runs out before the hero's turn, so a step on this tick cannot save him.
        if (t >= state->timelimit) {
            priv().lumostatus = LUMO_OUTOFTIME;
            addsoundeffect(SND_LUMODEATHBYTIME);
            return -1;
        }
        // With a limit of 1000 the ticking starts at 700 and comes every 20 ticks up to 980.
        if (state->timelimit - t <= 300 && t % 20 == 0)
            addsoundeffect(SND_TICK);
    }

    creature* h = hero();
    choosemove(h);
    if (h->nextdir != NIL) {
        if (advancecreature(h, h->nextdir))
            if (int r = checkforending())
                return finish(r);
        // Set even when the step failed, so a blocked attempt also uses up the hero's move.
        h->state |= CS_HASMOVED;
    }

    updatesliplist();
    for (int i = 0; somecloning && i < creaturecount; ++i)
        creatures[i]->state &= ~CS_CLONING;
    somecloning = false;
    return finish(0);
}

static int endgame(logicinterface*)
{
    // The pool and both counts are reset together, since the listed pointers refer to records
    // about to be reused. The arrays keep their capacity.
    resetcreaturepool();
    creaturecount = blockcount = 0;
    resetsliplist();
    return 1;
}

static void shutdown(logicinterface*)
{
    std::free(creatures);
    std::free(blocks);
    freesliplist();
    // Null lists and zero capacities let growlist() start afresh if another level is begun.
    creatures = blocks = nullptr;
    creaturecount = creaturesallocated = 0;
    blockcount = blocksallocated = 0;
    freecreaturepool();
}

} // namespace mv::ms

namespace mv {

// The table is static: the caller must not free it, and a second call returns the same one.
logicinterface* mslogicstartup()
{
    ms::logic.ruleset = Ruleset_MS;
    ms::logic.initgame = ms::initgame;
    ms::logic.advancegame = ms::advancegame;
    ms::logic.endgame = ms::endgame;
    ms::logic.shutdown = ms::shutdown;
    ms::logic.reachabletarget = ms::reachabletarget;
    return &ms::logic;
}

} // namespace mv
