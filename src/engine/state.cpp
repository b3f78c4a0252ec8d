/*
 * Manages growable lists of packed moves and maps tile ids to the counters of keys and boots held
 * in the game state. A move list is set up by initmovelist, grown by addtomovelist and released by
 * destroymovelist. The counters are handed out as pointers into the gamestate, so they last no
 * longer than it does.
 */
#include "state.h"

#include "err.h"

#include <cstdlib>

namespace {
constexpr const char* errmodule = "state";
}

namespace mv {

const int delta[9] = {0, -CXGRID, -1, 0, +CXGRID, 0, 0, 0, +1};

// Reads the old fields first, so a new list must be zeroed beforehand; an existing buffer is kept
// and only the count restarts.
void initmovelist(movelist* list)
{
    if (!list->allocated || !list->list) {
        list->allocated = 16;
        list->list = static_cast<uint32_t*>(std::malloc(list->allocated * sizeof *list->list));
        if (!list->list)
            DIE("out of memory");
    }
    list->count = 0;
}

void addtomovelist(movelist* list, uint32_t move)
{
    if (list->count >= list->allocated) {
        // Doubling keeps appends cheap: 16 entries become 32, then 64. A destroyed list starts
        // again at 16, since realloc of null allocates.
        int n = list->allocated ? list->allocated * 2 : 16;
        void* p = std::realloc(list->list, n * sizeof *list->list);
        if (!p)
            DIE("out of memory");
        list->list = static_cast<uint32_t*>(p);
        list->allocated = n;
    }
    list->list[list->count++] = move;
}

void destroymovelist(movelist* list)
{
    std::free(list->list);
    list->list = nullptr;
    list->allocated = 0;
    list->count = 0;
}

// A door shares its key's counter, and a floor shares that of its boots.
uint16_t* possession(gamestate* state, int id, bool lynxwording)
{
    switch (id) {
    case Key_Red:
    case Door_Red:
        return &state->keys[0];
    case Key_Blue:
    case Door_Blue:
        return &state->keys[1];
    case Key_Yellow:
    case Door_Yellow:
        return &state->keys[2];
    case Key_Green:
    case Door_Green:
        return &state->keys[3];
    case Boots_Ice:
    case Ice:
    case IceCorner_NorthWest:
    case IceCorner_NorthEast:
    case IceCorner_SouthWest:
    case IceCorner_SouthEast:
        return &state->boots[0];
    case Boots_Force:
    case ForceFloor_North:
    case ForceFloor_West:
    case ForceFloor_South:
    case ForceFloor_East:
    case ForceFloor_Random:
        return &state->boots[1];
    case Boots_Fire:
    case Fire:
        return &state->boots[2];
    case Boots_Water:
    case Water:
        return &state->boots[3];
    }
    WARN(lynxwording ? "Invalid object %d handed to possession()\n"
                     : "Invalid object %d handed to possession()",
         id);
    SANITYCHECK(!"possession() called with an invalid object");
    return nullptr;
}

} // namespace mv
