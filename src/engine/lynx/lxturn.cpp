// The Lynx ruleset: the tick. Its passes run in a fixed order, and within
// a pass from the last list entry down to the hero, so that the hero always
// decides and moves last; stored solutions depend on that order.
#include "lxlogic.h"

#include "err.h"
#include "play.h"

#include <bit>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <new>

namespace {
constexpr const char* errmodule = "lxlogic";
}

namespace mv::lynx {

namespace {

void checkcell(int now, int pos)
{
    const layertile& top = cellat(pos).top;
    if (top.id > 0x3F)
        WARN("%d: Undefined floor %d at (%d %d)", now, top.id, posx(pos), posy(pos));
    if (top.state & FS_UNDEFINED)
        WARN("%d: Undefined floor state %02X at (%d %d)", now, top.state, posx(pos), posy(pos));
}

bool isbadcell(int pos)
{
    const layertile& top = cellat(pos).top;
    return top.id > 0x3F || (top.state & FS_UNDEFINED);
}

// Every check of one entry at once, with few branches; an entry failing
// any of them is looked at again one check at a time.
inline bool entrylooksbad(const creature* cr)
{
    bool bad = unsigned(cr->id - 0x40) > 0x3F || unsigned(cr->pos) >= unsigned(MAPSIZE);
    if (isanimation(cr->id))
        return bad || (!cr->hidden && unsigned(int(cr->frame)) > 11);
    return bad | (cr->dir > EAST) | (cr->dir == NIL) | (uint8_t(cr->moving) > 8);
}

[[gnu::noinline]] void reportentry(int now, int n, const creature* cr)
{
    if (cr->id < 0x40 || cr->id > 0x7F)
        WARN("%d: Undefined creature %d:%d at (%d %d)", now, n, cr->id, posx(cr->pos),
             posy(cr->pos));
    if (cr->pos < 0 || cr->pos >= MAPSIZE)
        WARN("%d: Creature %d:%d has left the map: %04X", now, n, cr->id,
             unsigned(uint16_t(cr->pos)));
    if (isanimation(cr->id)) {
        // A live animation counts down from 11; anything else is wrong.
        if (!cr->hidden && (cr->frame < 0 || cr->frame > 11))
            WARN("%d: Too-large animation frame %02X at (%d %d)", now,
                 unsigned(uint8_t(cr->frame)), posx(cr->pos), posy(cr->pos));
        return;
    }
    if (cr->dir > EAST)
        WARN("%d: Creature %d:%d moving in illegal direction (%d)", now, n, cr->id, cr->dir);
    if (cr->dir == NIL)
        WARN("%d: Creature %d:%d lacks direction", now, n, cr->id);
    if (cr->moving > 8)
        WARN("%d: Creature %d:%d has a moving time of %d", now, n, cr->id, cr->moving);
    if (cr->moving < 0)
        WARN("%d: Creature %d:%d has a negative moving time: %d", now, n, cr->id, cr->moving);
}

// The cells found bad by the last look, in map order. A tick writes only
// valid floors (Empty, Wall, Dirt, a toggle wall turned) and the state bits
// FS_ANIMATED and FS_OCCUPIED, so once a level's map has been scanned whole
// no other cell can turn bad: later ticks look at these cells alone.
int16_t badcells[MAPSIZE];
int badcellcount = -1; // -1: the map is yet to be scanned

// Reports what should never be found; changes nothing.
void diagnostics()
{
    int now = state->currenttime;
    if (badcellcount >= 0) {
        int kept = 0;
        for (int k = 0; k < badcellcount; ++k) {
            int pos = badcells[k];
            if (isbadcell(pos)) {
                checkcell(now, pos);
                badcells[kept++] = int16_t(pos);
            }
        }
        badcellcount = kept;
    } else {
        // The map is read sixteen cells (four bytes each) at a time and
        // or-ed together: in the common case no top floor has bit
        // 0x40 or 0x80 set and no top state bit 0x80, and nothing more is
        // read. Else groups of four cells are looked at the same way.
        static_assert(sizeof(mapsquare) == 4 && MAPSIZE % 4 == 0);
        static_assert(std::endian::native == std::endian::little);
        constexpr uint64_t suspect = 0x000080C0000080C0ull;
        const mapsquare* map = state->map;
        badcellcount = 0;
        using block = uint64_t __attribute__((vector_size(16)));
        static_assert(sizeof(state->map) % (4 * sizeof(block)) == 0);
        const char* bytes = reinterpret_cast<const char*>(map);
        block acc0 = {}, acc1 = {}, acc2 = {}, acc3 = {};
        for (size_t at = 0; at < sizeof(state->map); at += 4 * sizeof(block)) {
            block b0, b1, b2, b3;
            std::memcpy(&b0, bytes + at, sizeof b0);
            std::memcpy(&b1, bytes + at + sizeof b0, sizeof b1);
            std::memcpy(&b2, bytes + at + 2 * sizeof b0, sizeof b2);
            std::memcpy(&b3, bytes + at + 3 * sizeof b0, sizeof b3);
            acc0 |= b0;
            acc1 |= b1;
            acc2 |= b2;
            acc3 |= b3;
        }
        block any = acc0 | acc1 | acc2 | acc3;
        uint64_t all = any[0] | any[1];
        for (int pos = 0; pos < MAPSIZE && (all & suspect); pos += 4) {
            uint64_t words[2];
            std::memcpy(words, map + pos, sizeof words);
            if (!((words[0] | words[1]) & suspect))
                continue;
            for (int p = pos; p < pos + 4; ++p) {
                if (isbadcell(p)) {
                    checkcell(now, p);
                    badcells[badcellcount++] = int16_t(p);
                }
            }
        }
    }
    creature* list = creatures();
    for (creature* cr = list, *last = priv->lastcreature; cr <= last; ++cr)
        if (entrylooksbad(cr))
            reportentry(now, int(cr - list), cr);
}

[[noreturn]] void dumpstate()
{
    for (int y = 0; y < CYGRID; ++y) {
        for (int x = 0; x < CXGRID; ++x) {
            const layertile& top = cellat(y * CXGRID + x).top;
            int flag = top.state == 0 ? ' ' : (top.state & FS_OCCUPIED) ? '*' : '.';
            std::fprintf(stderr, "%02X%c", top.id, flag);
        }
        std::fputc('\n', stderr);
    }
    std::fputc('\n', stderr);
    creature* list = creatures();
    for (creature* cr = list; cr <= priv->lastcreature + 1; ++cr) {
        std::fprintf(stderr, "%02X%c%1d (%d %d)%s%s%s\n", cr->id,
                     cr->dir <= 8 ? dirchars[cr->dir] : '?', cr->moving, posx(cr->pos),
                     posy(cr->pos), cr->hidden ? " dead" : "",
                     (cr->state & CS_SLIDETOKEN) ? " slide-token" : "",
                     (cr->state & CS_REVERSE) ? " reversing" : "");
    }
    std::fflush(stderr);
    std::exit(0);
}

// The dump ends the program; the cheats taint the run.
void debugcommands()
{
    int cmd = state->inputcmd;
    if (cmd == CMD_DEBUG_2)
        dumpstate();
    if (cmd == CMD_DEBUG_1) {
        ++mark;
        WARN("Mark %d (%d).", mark, state->currenttime);
        state->inputcmd = 0;
        return;
    }
    if (cmd < CMD_CHEAT_NORTH || cmd > CMD_CHEAT_ZIZA)
        return;
    switch (cmd) {
    case CMD_CHEAT_NORTH: --priv->viewshifty; break;
    case CMD_CHEAT_WEST: --priv->viewshiftx; break;
    case CMD_CHEAT_SOUTH: ++priv->viewshifty; break;
    case CMD_CHEAT_EAST: ++priv->viewshiftx; break;
    case CMD_CHEAT_HOME: priv->viewshiftx = priv->viewshifty = 0; break;
    case CMD_CHEAT_ZIZA:
        if (state->chipsneeded)
            --state->chipsneeded;
        break;
    default:
        if (cmd <= CMD_CHEAT_KEY_GREEN)
            ++state->keys[cmd - CMD_CHEAT_KEY_RED];
        else
            ++state->boots[cmd - CMD_CHEAT_BOOTS_ICE];
        break;
    }
    state->inputcmd = 0;
    state->runflags |= SF_CHEATED;
}

// The walker's own two-byte generator; returns the number of right turns.
int walkerturns()
{
    int a = priv->walkerrng1, b = priv->walkerrng2;
    int t = ((a >> 2) - a) & 0xFF;
    if (!(a & 2))
        t = (t - 1) & 0xFF;
    int na = (b & 0x80) | (a >> 1);
    int nb = ((t & 1) | (b << 1)) & 0xFF;
    priv->walkerrng1 = uint8_t(na);
    priv->walkerrng2 = uint8_t(nb);
    return (na ^ nb) & 3;
}

// Tries each candidate; the first one allowed stays as nextdir.
bool trydirs(creature* cr, const int* dirs, int count)
{
    for (int i = 0; i < count; ++i) {
        cr->nextdir = uint8_t(dirs[i]);
        if (canmakemove(cr, dirs[i], MOVE_CLEARANIMS))
            return true;
    }
    return false;
}

void choosemonstermove(creature* cr)
{
    int d = cr->dir;
    switch (cr->id) {
    case Tank: {
        int dirs[] = {d};
        trydirs(cr, dirs, 1);
        break;
    }
    case Ball: {
        int dirs[] = {d, back(d)};
        trydirs(cr, dirs, 2);
        break;
    }
    case Glider: {
        int dirs[] = {d, left(d), right(d), back(d)};
        trydirs(cr, dirs, 4);
        break;
    }
    case Fireball: {
        int dirs[] = {d, right(d), left(d), back(d)};
        trydirs(cr, dirs, 4);
        break;
    }
    case Bug: {
        int dirs[] = {left(d), d, right(d), back(d)};
        trydirs(cr, dirs, 4);
        break;
    }
    case Paramecium: {
        int dirs[] = {right(d), d, left(d), back(d)};
        trydirs(cr, dirs, 4);
        break;
    }
    case Walker: {
        int dirs[] = {d};
        if (trydirs(cr, dirs, 1))
            break;
        int turned = d;
        for (int k = walkerturns(); k > 0; --k)
            turned = right(turned);
        dirs[0] = turned;
        trydirs(cr, dirs, 1);
        break;
    }
    case Blob: {
        static constexpr int randomdirs[4] = {NORTH, EAST, SOUTH, WEST};
        int dirs[] = {randomdirs[random4(&state->levelprng)]};
        trydirs(cr, dirs, 1);
        break;
    }
    case Teeth: {
        creature* h = hero();
        if (((state->stepping + state->currenttime) & 4) || h->hidden)
            break;
        int dy = posy(h->pos) - posy(cr->pos);
        int dx = posx(h->pos) - posx(cr->pos);
        int vertical = dy < 0 ? NORTH : dy > 0 ? SOUTH : NIL;
        int horizontal = dx < 0 ? WEST : dx > 0 ? EAST : NIL;
        int dirs[2];
        bool horizontalfirst = std::abs(dy) < std::abs(dx);
        dirs[0] = horizontalfirst ? horizontal : vertical;
        dirs[1] = horizontalfirst ? vertical : horizontal;
        int count = dirs[0] == NIL ? 0 : dirs[1] == NIL ? 1 : 2;
        if (!trydirs(cr, dirs, count))
            cr->nextdir = uint8_t(count ? dirs[0] : NIL);
        break;
    }
    default:
        // Kinds without a rule (such as a swimming hero tile) stay put.
        break;
    }
}

void chooseheromove(creature* cr)
{
    int forced = getforcedmove(cr);
    priv->showpushing = 0;
    int in = state->inputcmd;
    state->inputcmd = 0;
    int vertical = in & (NORTH | SOUTH);
    int horizontal = in & (WEST | EAST);
    // Only the four directions and the four diagonals are moves; other bit
    // sets (north and south together, say) cannot come from the buttons
    // and are ignored like any other non-move.
    bool single = in == NORTH || in == WEST || in == SOUTH || in == EAST;
    bool diagonal =
        (vertical == NORTH || vertical == SOUTH) && (horizontal == WEST || horizontal == EAST);
    if (!forced && (single || diagonal)) {
        state->recordmove = uint16_t(in);
        cr->nextdir = uint8_t(in);
        if (single) {
            // Asked only to ready a block in the way.
            canmakemove(cr, in, MOVE_PUSHBLOCKS);
        } else if (vertical != cr->dir && horizontal != cr->dir) {
            cr->nextdir =
                uint8_t(canmakemove(cr, horizontal, MOVE_PUSHBLOCKS) ? horizontal : vertical);
        } else {
            int other = vertical == cr->dir ? horizontal : vertical;
            int a = canmakemove(cr, cr->dir, MOVE_PUSHBLOCKS);
            int b = canmakemove(cr, other, MOVE_PUSHBLOCKS);
            cr->nextdir = uint8_t(!a && b ? other : cr->dir);
        }
    }
    if (!cr->nextdir && !(cr->state & CS_FDIRMASK))
        resetfloorsounds(false);
}

void decisionpass()
{
    priv->leavingcreature = nullptr;
    priv->herotarget = -1;
    for (creature* cr = priv->lastcreature; cr >= creatures(); --cr) {
        cr->state &= uint8_t(~CS_FDIRMASK);
        cr->nextdir = 0;
        if (cr->hidden)
            continue;
        if (isanimation(cr->id)) {
            --cr->frame;
            if (cr->frame < 0)
                removeanimation(cr);
            continue;
        }
        if (cr->moving > 0)
            continue;
        if (ishero(cr)) {
            chooseheromove(cr);
            continue;
        }
        if (getforcedmove(cr))
            continue;
        if (cr->id == Block || (cr->state & CS_FDIRMASK))
            continue;
        int floor = floorat(cr->pos);
        if (floor == BearTrap || floor == CloneMachine) {
            // Waits there for its release.
            cr->nextdir = cr->dir;
            continue;
        }
        LXCHECK(cr->dir != NIL, "dir != NIL");
        choosemonstermove(cr);
    }
}

int findtrap(int button)
{
    if (pedanticmode) {
        for (int pos = (button + 1) % MAPSIZE; pos != button; pos = (pos + 1) % MAPSIZE)
            if (floorat(pos) == BearTrap)
                return pos;
        return -1;
    }
    int count = state->trapcount < 256 ? state->trapcount : 256;
    for (int i = 0; i < count; ++i)
        if (state->traps[i].from == button)
            return state->traps[i].to;
    return -1;
}

void opentrap(int button)
{
    int target = findtrap(button);
    if (target < 0)
        return;
    if (target >= MAPSIZE) {
        WARN("Off-map trap opening attempted: (%d %d)", posx(target), posy(target));
        return;
    }
    if (floorat(target) != BearTrap) {
        WARN("Brown button not connected to a beartrap at (%d %d)", posx(target), posy(target));
        return;
    }
    creature* cr = lookupcreature(target, true);
    if (cr && cr->dir != NIL)
        advancecreature(cr, 1);
}

void movementpass()
{
    for (creature* cr = priv->lastcreature; cr >= creatures(); --cr) {
        if (cr->hidden)
            continue;
        if (advancecreature(cr, 0) < 0)
            continue;
        cr->nextdir = 0;
        cr->state &= uint8_t(~CS_FDIRMASK);
        // A creature standing on a brown button holds its trap open.
        if (cr->moving <= 0 && floorat(cr->pos) == BrownButton)
            opentrap(cr->pos);
    }
}

void teleport(creature* cr)
{
    bool herokind = ishero(cr);
    int start = cr->pos;
    int t = start;
    for (;;) {
        do
            t = t ? t - 1 : MAPSIZE - 1;
        while (floorat(t) != Teleport);
        if (!herokind)
            cellat(cr->pos).top.state &= uint8_t(~FS_OCCUPIED);
        cr->pos = int16_t(t);
        if (!(cellat(t).top.state & FS_OCCUPIED) && canmakemove(cr, cr->dir, 0)) {
            if (herokind)
                addsound(SND_TELEPORT);
            else
                cellat(t).top.state |= FS_OCCUPIED;
            cr->state |= CS_TELEPORTED;
            return;
        }
        if (t == start) {
            // Every teleport was tried.
            if (herokind)
                priv->stuckonteleport = 1;
            else
                cellat(cr->pos).top.state |= FS_OCCUPIED;
            return;
        }
    }
}

void teleportpass()
{
    for (creature* cr = priv->lastcreature; cr >= creatures(); --cr) {
        // Animations stay where they are: carrying one off would leave its
        // cell marked as animated and mark the far teleport as occupied.
        if (cr->hidden || cr->moving != 0 || isanimation(cr->id))
            continue;
        if (floorat(cr->pos) == Teleport)
            teleport(cr);
    }
}

} // namespace

void rescanmap() { badcellcount = -1; }

int advancegame(logicinterface* logic)
{
    state = logic->state;
    priv = std::launder(reinterpret_cast<privatearea*>(state->rulesetdata));

    if (badcellcount < 0) {
        // The first tick takes the list as it finds it: nothing is known
        // about entries written since the level start.
        firsthidden = 1;
        findanimations();
    }
    diagnostics();
    if (state->currenttime == 0) {
        lastrndslidedir = state->initrndslidedir;
        laststepping = state->stepping;
    }
    creature* h = hero();
    if (h->id == Lumo_Pushing)
        h->id = Lumo;
    if (!priv->endcountdown) {
        if (priv->completed) {
            // The exit's countdown begins one tick after the hero arrives.
            priv->endcountdown = 13;
            state->tickadjust = 1;
        } else if (state->timelimit && state->currenttime >= state->timelimit) {
            removelumo(LUMO_OUTOFTIME, nullptr);
        }
    }
    // Tanks told to turn by a blue button turn now if at rest; pushed
    // blocks that came to rest stop their sound. One pass serves both, as
    // each entry only looks at itself.
    for (creature* cr = creatures(), *last = priv->lastcreature; cr <= last; ++cr) {
        if (!(cr->state & (CS_REVERSE | CS_PUSHED)))
            continue;
        if ((cr->state & CS_REVERSE) && !cr->hidden) {
            cr->state &= uint8_t(~CS_REVERSE);
            if (cr->moving <= 0)
                cr->dir = uint8_t(back(cr->dir));
        }
        if ((cr->state & CS_PUSHED) && (cr->hidden || cr->moving <= 0)) {
            cr->state &= uint8_t(~CS_PUSHED);
            stopsound(SND_BLOCKMOVING);
        }
    }
    if (priv->pendingtoggle) {
        for (int pos = 0; pos < MAPSIZE; ++pos) {
            uint8_t& id = cellat(pos).top.id;
            if (id == ToggleWall_Open || id == ToggleWall_Closed)
                id ^= priv->pendingtoggle;
        }
        priv->pendingtoggle = 0;
    }
    debugcommands();

    decisionpass();

    if (state->timelimit) {
        if (state->currenttime >= state->timelimit)
            addsound(SND_LUMODEATHBYTIME);
        else if (state->timelimit - state->currenttime <= 300 && state->currenttime % 20 == 0)
            addsound(SND_TICK);
    }
    h = hero();
    if (!(h->state & CS_FDIRMASK) && !h->nextdir)
        priv->bumpsounded = 0;
    if (h->nextdir)
        priv->herotarget = int16_t(h->pos + delta[h->nextdir]);
    priv->leavingcreature = nullptr;

    movementpass();
    teleportpass();
    preparedisplay();

    if (priv->endcountdown) {
        --state->tickadjust;
        if (--priv->endcountdown == 0) {
            resetfloorsounds(true);
            return priv->completed ? 1 : -1;
        }
    }
    return 0;
}

} // namespace mv::lynx
