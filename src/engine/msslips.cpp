// The MS slip list: the creatures moved by ice, force floors and teleports,
// in the order they started sliding. The hero's entry, when he has one, is
// always first (he is the only one added at the front); the others follow in
// order. Every creature finds its own entry through a table, and the k-th
// entry is found through a counting tree over the slots, so no operation
// searches the list from its start: the cost of a tick grows linearly with
// the number of sliders. An entry removed while the turn walks the list
// leaves a hole, which keeps the order without shifting the rest; the list
// update after each move phase squeezes the holes out, so that between
// phases the k-th entry is simply the k-th slot.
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
            grow();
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
    void grow()
    {
        std::vector<cell> old;
        old.swap(cells);
        bits = bits ? bits + 1 : 6;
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
std::vector<int> tree;        // counting tree: live slots, sized to the capacity
int livecount = 0;
slotmap slotof;

void treeadd(int slot, int delta)
{
    for (int i = slot + 1; i <= int(tree.size()); i += i & -i)
        tree[size_t(i - 1)] += delta;
}

// Number of live slots before slot.
int treecount(int slot)
{
    int n = 0;
    for (int i = slot; i > 0; i -= i & -i)
        n += tree[size_t(i - 1)];
    return n;
}

// The slot of the k-th (from 0) live entry.
int treefind(int k)
{
    int pos = 0;
    int step = 1;
    while (step * 2 <= int(tree.size()))
        step *= 2;
    for (; step > 0; step /= 2) {
        if (pos + step <= int(tree.size()) && tree[size_t(pos + step - 1)] <= k) {
            pos += step;
            k -= tree[size_t(pos - 1)];
        }
    }
    return pos;
}

// Counts slots [0, kept) as live, in a tree sized for twice as many.
void rebuildtree(size_t kept)
{
    tree.assign(std::max<size_t>(16, 2 * kept), 0);
    // Each node passes its sum on to its parent, the empty tail included.
    for (size_t i = 1; i <= tree.size(); ++i) {
        tree[i - 1] += i <= kept;
        size_t parent = i + (i & -i);
        if (parent <= tree.size())
            tree[parent - 1] += tree[i - 1];
    }
}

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
    rebuildtree(kept);
}

slipentry* entryof(const creature* cr)
{
    if (hasheroentry && heroentry.cr == cr)
        return &heroentry;
    int* slot = slotof.find(cr);
    return slot ? &slots[size_t(*slot)] : nullptr;
}

// The slot of the index-th entry after the hero's: itself while no entry
// has left a hole.
size_t slotat(int index)
{
    return int(slots.size()) == livecount ? size_t(index) : size_t(treefind(index));
}

void append(creature* cr, int dir)
{
    if (slots.size() >= tree.size())
        compact(false);
    int slot = int(slots.size());
    slots.push_back({cr, dir});
    slotof.insert(cr, slot);
    treeadd(slot, 1);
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

int slipindex(const creature* cr)
{
    if (hasheroentry && heroentry.cr == cr)
        return 0;
    int* slot = slotof.find(cr);
    if (!slot)
        return -1;
    int before = int(slots.size()) == livecount ? *slot : treecount(*slot);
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
    treeadd(slot, -1);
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
    std::fill(tree.begin(), tree.end(), 0);
    slotof.clear();
    livecount = 0;
}

void freesliplist()
{
    resetsliplist();
    std::vector<slipentry>().swap(slots);
    std::vector<int>().swap(tree);
    slotof.release();
}

} // namespace mv::ms
