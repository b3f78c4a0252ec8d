// The MS slip list: the creatures moved by ice, force floors and teleports,
// in the order they started sliding. The hero's entry, when he has one, is
// always first (he is the only one added at the front); the others follow in
// order. Every creature finds its own entry through a table, so no operation
// searches the list from its start and the cost of a tick grows linearly
// with the number of sliders. An entry removed while the turn walks the list
// leaves a hole, which keeps the order without shifting the rest; the walk
// finds the k-th entry from where it found the last one, and the list update
// after each move phase squeezes the holes out.
#include "mslogic.h"

#include "err.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {
constexpr const char* errmodule = "mslogic";
}

namespace mv::ms {

namespace {

// Slot of each creature's entry: open addressing over the creature's
// address, so that looking up, adding and removing allocate nothing.
class slotmap {
  public:
    int* find(const creature* key)
    {
        if (cells.empty())
            return nullptr;
        for (size_t i = home(key);; i = (i + 1) & mask()) {
            if (cells[i].key == key)
                return &cells[i].slot;
            if (!cells[i].key)
                return nullptr;
        }
    }
    // key must not be in the table yet.
    void insert(const creature* key, int slot)
    {
        if (2 * (count + 1) > cells.size())
            grow(bits ? bits + 1 : 6);
        size_t i = home(key);
        while (cells[i].key)
            i = (i + 1) & mask();
        cells[i] = {slot, key};
        ++count;
    }
    // Removes the key whose slot find() gave.
    void erase(int* slotofkey)
    {
        size_t i = size_t(reinterpret_cast<cell*>(slotofkey) - cells.data());
        // Pull later cells of the same run back over the gap, so that no
        // lookup stops short at it.
        for (size_t j = (i + 1) & mask(); cells[j].key; j = (j + 1) & mask()) {
            size_t h = home(cells[j].key);
            if (((j - h) & mask()) >= ((j - i) & mask())) {
                cells[i] = cells[j];
                i = j;
            }
        }
        cells[i] = {};
        --count;
    }
    // Room for n keys without growing again.
    void reserve(size_t n)
    {
        int b = bits ? bits : 6;
        while ((size_t(1) << b) < 2 * n)
            ++b;
        if (b != bits)
            grow(b);
    }
    void clear()
    {
        std::fill(cells.begin(), cells.end(), cell{});
        count = 0;
    }
    void release()
    {
        std::vector<cell>().swap(cells);
        count = 0;
        bits = 0;
    }

  private:
    // slot first: a pointer to it is a pointer to its cell (erase).
    struct cell {
        int slot = 0;
        const creature* key = nullptr;
    };
    std::vector<cell> cells;
    size_t count = 0;
    int bits = 0;

    size_t mask() const { return cells.size() - 1; }
    size_t home(const creature* key) const
    {
        uint64_t h = uint64_t(reinterpret_cast<uintptr_t>(key)) * 0x9E3779B97F4A7C15ull;
        return size_t(h >> (64 - bits));
    }
    void grow(int newbits)
    {
        std::vector<cell> old;
        old.swap(cells);
        bits = newbits;
        cells.assign(size_t(1) << bits, cell{});
        count = 0;
        for (const cell& c : old)
            if (c.key)
                insert(c.key, c.slot);
    }
};

slipentry heroentry{};
bool hasheroentry = false;

std::vector<slipentry> slots; // the others, in order; cr null for a hole
int livecount = 0;
slotmap slotof;

// Where the last k-th entry was found: the turn walks the list in order,
// so the next one is found from here in a step or two.
size_t cursorslot = 0;
int cursorbefore = 0; // live entries before cursorslot

// Drops the holes, and with them the entries of creatures that no longer
// slide when dropstopped is set, keeping the order.
void compact(bool dropstopped)
{
    size_t kept = 0;
    for (size_t i = 0; i < slots.size(); ++i) {
        slipentry e = slots[i];
        if (!e.cr)
            continue;
        if (dropstopped && !(e.cr->state & CS_FLOORMOVING)) {
            slotof.erase(slotof.find(e.cr));
            continue;
        }
        if (kept != i) {
            *slotof.find(e.cr) = int(kept);
            slots[kept] = e;
        }
        ++kept;
    }
    slots.resize(kept);
    livecount = int(kept);
    cursorslot = 0;
    cursorbefore = 0;
}

slipentry* entryof(const creature* cr)
{
    if (hasheroentry && heroentry.cr == cr)
        return &heroentry;
    int* slot = slotof.find(cr);
    return slot ? &slots[size_t(*slot)] : nullptr;
}

// The slot of the index-th live entry after the hero's, found by walking
// from the cursor over the holes between.
size_t slotat(int index)
{
    if (int(slots.size()) == livecount)
        return size_t(index);
    size_t s = cursorslot;
    int before = cursorbefore;
    if (index < before) {
        // Each step back that passes an entry lands on it.
        while (before > index)
            before -= slots[--s].cr != nullptr;
    } else {
        for (;; ++s) {
            if (!slots[s].cr)
                continue;
            if (before == index)
                break;
            ++before;
        }
    }
    cursorslot = s;
    cursorbefore = index;
    return s;
}

void append(creature* cr, int dir)
{
    // Holes are squeezed out once they outnumber the entries.
    if (slots.size() > 2 * size_t(livecount) + 16)
        compact(false);
    // Every slider but the hero is a listed creature or a block: room for
    // all of them at once, so that a tick in which they all start sliding
    // grows the list and its table once, not by doubling.
    if (slots.size() == slots.capacity()) {
        size_t most = size_t(creaturecount + blockcount);
        slots.reserve(std::max(2 * slots.capacity(), 2 * most + 17));
        slotof.reserve(most);
    }
    slots.push_back({cr, dir});
    slotof.insert(cr, int(slots.size() - 1));
    ++livecount;
}

} // namespace

int slipcount() { return int(hasheroentry) + livecount; }

slipentry slipat(int index)
{
    if (hasheroentry) {
        if (index == 0)
            return heroentry;
        --index;
    }
    return slots[slotat(index)];
}

// For the state dump only: counts the entries before cr's.
int slipindex(const creature* cr)
{
    if (hasheroentry && heroentry.cr == cr)
        return 0;
    int* slot = slotof.find(cr);
    if (!slot)
        return -1;
    int before = 0;
    for (int i = 0; i < *slot; ++i)
        before += slots[size_t(i)].cr != nullptr;
    return int(hasheroentry) + before;
}

int getslipdir(const creature* cr)
{
    const slipentry* e = entryof(cr);
    return e ? e->dir : NIL;
}

// Gives cr a slip entry with dir: its own if it has one, else a new one at
// the front (the hero) or at the end (anything else).
void setslipdir(creature* cr, int dir, bool atfront)
{
    if (slipentry* e = entryof(cr)) {
        e->dir = dir;
        return;
    }
    if (atfront) {
        SANITYCHECK(!hasheroentry);
        heroentry = {cr, dir};
        hasheroentry = true;
        return;
    }
    append(cr, dir);
}

void endfloormovement(creature* cr)
{
    cr->state &= ~CS_FLOORMOVING;
    if (hasheroentry && heroentry.cr == cr) {
        hasheroentry = false;
        return;
    }
    int* found = slotof.find(cr);
    if (!found)
        return;
    int slot = *found;
    slotof.erase(found);
    slots[size_t(slot)].cr = nullptr;
    if (size_t(slot) < cursorslot)
        --cursorbefore;
    --livecount;
}

// Drops the entries of creatures that no longer slide, and the holes
// that removals left, in one pass that keeps the order.
void updatesliplist()
{
    bool changed = int(slots.size()) != livecount;
    for (size_t i = 0; i < slots.size() && !changed; ++i)
        changed = !(slots[i].cr->state & CS_FLOORMOVING);
    if (changed)
        compact(true);
    if (hasheroentry && !(heroentry.cr->state & CS_FLOORMOVING))
        hasheroentry = false;
}

void resetsliplist()
{
    hasheroentry = false;
    slots.clear();
    slotof.clear();
    livecount = 0;
    cursorslot = 0;
    cursorbefore = 0;
}

void freesliplist()
{
    resetsliplist();
    std::vector<slipentry>().swap(slots);
    slotof.release();
}

} // namespace mv::ms
