#include "encoding.h"

#include "err.h"

#include <climits>
#include <cstring>

namespace {
constexpr const char* errmodule = "encoding";
}

namespace mv {

namespace {

// The level file's tile codes 0x00-0x6F; creature groups run north, west,
// south, east.
constexpr uint8_t filetiles[112] = {
    // 0x00
    Empty, Wall, ICZiza, Water, Fire, InvisibleWall, Wall_North, Wall_West,
    Wall_South, Wall_East, Block_Static, Dirt, Ice, ForceFloor_South,
    Block + 0, Block + 1,
    // 0x10
    Block + 2, Block + 3, ForceFloor_North, ForceFloor_East, ForceFloor_West, Exit,
    Door_Blue, Door_Red, Door_Green, Door_Yellow, IceCorner_NorthWest,
    IceCorner_NorthEast, IceCorner_SouthEast, IceCorner_SouthWest, BlueWall_Fake,
    BlueWall_Real,
    // 0x20
    ImageTile_3D, Thief, Socket, GreenButton, RedButton, ToggleWall_Closed,
    ToggleWall_Open, BrownButton, BlueButton, Teleport, Bomb, BearTrap,
    AppearingWall, Gravel, PopupWall, HintButton,
    // 0x30
    Wall_SouthEast, CloneMachine, ForceFloor_Random, Lumo_Drowned, Lumo_Burned,
    ImageTile_39, InvisibleWall, InvisibleWall, InvisibleWall, ImageTile_3A,
    ImageTile_3B, ImageTile_3C, Lumo_Swimming + 0, Lumo_Swimming + 1,
    Lumo_Swimming + 2, Lumo_Swimming + 3,
    // 0x40
    Bug + 0, Bug + 1, Bug + 2, Bug + 3, Fireball + 0, Fireball + 1, Fireball + 2,
    Fireball + 3, Ball + 0, Ball + 1, Ball + 2, Ball + 3, Tank + 0, Tank + 1,
    Tank + 2, Tank + 3,
    // 0x50
    Glider + 0, Glider + 1, Glider + 2, Glider + 3, Teeth + 0, Teeth + 1, Teeth + 2,
    Teeth + 3, Walker + 0, Walker + 1, Walker + 2, Walker + 3, Blob + 0, Blob + 1,
    Blob + 2, Blob + 3,
    // 0x60
    Paramecium + 0, Paramecium + 1, Paramecium + 2, Paramecium + 3, Key_Blue,
    Key_Red, Key_Green, Key_Yellow, Boots_Water, Boots_Fire, Boots_Ice, Boots_Force,
    Lumo + 0, Lumo + 1, Lumo + 2, Lumo + 3,
};

// The picture after the last level: a 9 x 9 image over an exit.
constexpr uint8_t enddisplaydata[139] = {
    0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x6D, 0x00,
    // upper layer, 109 bytes
    0x15, 0x39, 0x39, 0x39, 0x15, 0x39, 0x39, 0x15, 0x39, 0xFF, 0x17, 0x00, 0x39, 0x39, 0x15,
    0x15, 0x15, 0x39, 0x39, 0x15, 0x39, 0xFF, 0x17, 0x00, 0x39, 0x39, 0x15, 0x15, 0x15, 0xFF,
    0x04, 0x39, 0xFF, 0x17, 0x00, 0x15, 0x39, 0x39, 0x39, 0x15, 0x39, 0x39, 0x15, 0x39, 0xFF,
    0x17, 0x00, 0xFF, 0x04, 0x15, 0x6E, 0xFF, 0x04, 0x15, 0xFF, 0x17, 0x00, 0xFF, 0x04, 0x39,
    0x15, 0x39, 0x39, 0x39, 0x15, 0xFF, 0x17, 0x00, 0x15, 0x39, 0x39, 0x15, 0x15, 0x39, 0x39,
    0x15, 0x39, 0xFF, 0x17, 0x00, 0x15, 0x39, 0x39, 0x15, 0x15, 0x39, 0x39, 0x39, 0x15, 0xFF,
    0x17, 0x00, 0xFF, 0x04, 0x39, 0x15, 0x39, 0x39, 0x15, 0x15, 0xFF, 0xFF, 0x00, 0xFF, 0xFF,
    0x00, 0xFF, 0xF9, 0x00,
    // lower layer length and lower layer, 16 bytes
    0x10, 0x00, 0xFF, 0x84, 0x00, 0x15, 0xFF, 0xFF, 0x00, 0xFF, 0xFF, 0x00, 0xFF, 0xFF, 0x00,
    0xFF, 0x7E, 0x00,
    // no optional fields
    0x00, 0x00,
};
static_assert(sizeof enddisplaydata == 139);

int word(const uint8_t* p) { return p[0] | (p[1] << 8); }

uint8_t filetile(int code, gamestate* state)
{
    if (code < int(sizeof filetiles))
        return filetiles[code];
    state->runflags |= SF_UNKNOWNTILES;
    return Wall;
}

// Cell position of a wiring or creature entry. A cell off the map, in
// either coordinate, has no position, so no consumer can index past the map.
int16_t entrypos(int x, int y)
{
    if (x >= CXGRID || y >= CYGRID)
        return NOPOS;
    return int16_t(y * CXGRID + x);
}

// Decodes one run-length coded layer of the record into the top or bottom
// tiles. The layer's bytes are data[start, start + len); end is the
// record's end. A run marker in the last one or two bytes of a layer takes
// its count and tile from the record bytes that follow the layer (the next
// length word), so levels that end a layer that way keep their maps; bytes
// past the record's end are never read, and such a run is dropped.
void expandlayer(gamestate* state, int number, const uint8_t* data, int start, int len,
                 int end, bool upper)
{
    const int stop = start + len;
    int j = start;
    int c = 0;
    while (j < stop && c < MAPSIZE) {
        int n = 1;
        int code = data[j];
        if (code == 0xFF) {
            if (j + 2 < end) {
                n = data[j + 1];
                code = data[j + 2];
            } else {
                n = 0;
                code = 0;
            }
            j += 3;
        } else {
            j += 1;
        }
        // Mapped before the count is looked at: an unknown code in an
        // empty run still marks the level.
        const uint8_t id = filetile(code, state);
        for (; n > 0 && c < MAPSIZE; --n, ++c) {
            layertile& t = upper ? state->map[c].top : state->map[c].bottom;
            t.id = id;
            t.state = 0;
        }
    }
    const char* which = upper ? "upper" : "lower";
    if (j < stop)
        WARN("level %d: %d extra bytes in %s map layer", number, stop - j, which);
    else if (c < MAPSIZE)
        WARN("level %d: %d missing bytes in %s map layer", number, MAPSIZE - c, which);
}

// Reads the wiring entries of a field 4 (size 10) or 5 (size 8) into list.
void readwiring(wiring* list, uint16_t* count, const uint8_t* p, int k, int size)
{
    *count = uint16_t(k / size);
    for (int i = 0; i < *count; ++i, p += size) {
        list[i].from = entrypos(p[0], p[2]);
        list[i].to = entrypos(p[4], p[6]);
    }
}

void readfields(gamestate* state, int number, const uint8_t* data, int pos, int end)
{
    while (pos + 2 < end) {
        const int type = data[pos];
        const uint8_t* p = data + pos + 2;
        int k = data[pos + 1];
        if (k > end - (pos + 2))
            k = end - (pos + 2);
        pos += 2 + k;
        switch (type) {
        case 1:
        case 3:
        case 6:
        case 8:
            break; // read with the level set
        case 2:
            if (k >= 2)
                state->chipsneeded = int16_t(word(p));
            else
                WARN("level %d: ignoring field 2 data of size %d", number, k);
            break;
        case 4:
            readwiring(state->traps, &state->trapcount, p, k, 10);
            if (k % 10)
                WARN("level %d: ignoring %d extra bytes at end of field 4", number, k % 10);
            break;
        case 5:
            readwiring(state->cloners, &state->clonercount, p, k, 8);
            if (k % 8)
                WARN("level %d: ignoring %d extra bytes at end of field 5", number, k % 8);
            break;
        case 7:
            std::memcpy(state->hintmessage, p, size_t(k));
            state->hintmessage[k] = '\0';
            break;
        case 10:
            state->crlistcount = uint16_t(k / 2);
            for (int i = 0; i < state->crlistcount; ++i)
                state->crlist[i] = uint16_t(entrypos(p[2 * i], p[2 * i + 1]));
            if (k % 2)
                WARN("level %d: ignoring extra byte at end of field 10", number);
            break;
        default:
            WARN("level %d: ignoring unrecognized field %d (%d bytes)", number, type, k);
            break;
        }
    }
}

} // namespace

int expandleveldata(gamestate* state)
{
    std::memset(state->map, 0, sizeof state->map);
    state->hintmessage[0] = '\0';
    state->trapcount = 0;
    state->clonercount = 0;
    state->crlistcount = 0;

    const levelsetup* setup = state->setup;
    const int number = setup ? setup->number : 0;
    const uint8_t* data = setup ? setup->leveldata : nullptr;
    const int size = data ? setup->levelsize : 0;

    // The number is the one the set read from the record's first word; the
    // ending display sets it to 1 only so that its record is accepted here.
    if (size < 10 || number == 0 || word(data + 6) > 1) {
        ERRMSG(nullptr, "level %d: invalid data", number);
        return 0;
    }
    const int len1 = word(data + 8);
    if (10 + len1 + 2 > size) {
        ERRMSG(nullptr, "level %d: invalid data", number);
        return 0;
    }
    const int len2 = word(data + 10 + len1);
    const int lower = 12 + len1;
    if (lower + len2 > size) {
        ERRMSG(nullptr, "level %d: invalid data", number);
        return 0;
    }

    state->chipsneeded = int16_t(word(data + 4));
    expandlayer(state, number, data, 10, len1, size, true);
    expandlayer(state, number, data, lower, len2, size, false);

    // A record that ends before its fields' length word has no fields; it
    // gets the same warning as any other length that does not match.
    const int fields = lower + len2 + 2;
    if (fields > size) {
        WARN("level %d: inconsistent metadata", number);
        return 1;
    }
    if (fields + word(data + fields - 2) != size)
        WARN("level %d: inconsistent metadata", number);
    readfields(state, number, data, fields, size);
    return 1;
}

int getenddisplaysetup(gamestate* state)
{
    // Refilled on every call, so nothing a previous display did lingers.
    static uint8_t data[sizeof enddisplaydata];
    static levelsetup enddisplay;
    static leveltext endtext;
    std::memcpy(data, enddisplaydata, sizeof data);
    enddisplay = levelsetup{};
    enddisplay.number = 1;
    enddisplay.timelimit = 0;
    enddisplay.besttime = INT_MAX;
    enddisplay.levelflags = 0;
    enddisplay.levelsize = int(sizeof data);
    enddisplay.leveldata = data;
    endtext = leveltext{"CONGRATULATIONS!"};
    enddisplay.text = &endtext;

    state->setup = &enddisplay;
    int result = expandleveldata(state);
    enddisplay.number = 0;
    return result;
}

} // namespace mv
