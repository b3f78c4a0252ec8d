// The game model: tiles, directions, the map, creatures, the game state and
// the interface through which the driver runs either ruleset.
#pragma once

#include "random.h"
#include "series.h"

#include <cstdint>

namespace mv {

// Tile identifiers. 0x00-0x3F: floors, walls and objects; 0x40-0x7F:
// creatures (kind | direction index) and animations.
enum : uint8_t {
    Nothing = 0x00,
    Empty = 0x01,
    ForceFloor_North = 0x02,
    ForceFloor_West = 0x03,
    ForceFloor_South = 0x04,
    ForceFloor_East = 0x05,
    ForceFloor_Random = 0x06,
    Ice = 0x07,
    IceCorner_SouthEast = 0x08,
    IceCorner_SouthWest = 0x09,
    IceCorner_NorthEast = 0x0A,
    IceCorner_NorthWest = 0x0B,
    Gravel = 0x0C,
    Dirt = 0x0D,
    Water = 0x0E,
    Fire = 0x0F,
    Bomb = 0x10,
    BearTrap = 0x11,
    Thief = 0x12,
    HintButton = 0x13,
    BlueButton = 0x14,
    GreenButton = 0x15,
    RedButton = 0x16,
    BrownButton = 0x17,
    Teleport = 0x18,
    Wall = 0x19,
    Wall_North = 0x1A,
    Wall_West = 0x1B,
    Wall_South = 0x1C,
    Wall_East = 0x1D,
    Wall_SouthEast = 0x1E,
    InvisibleWall = 0x1F,
    AppearingWall = 0x20,
    BlueWall_Real = 0x21,
    BlueWall_Fake = 0x22,
    ToggleWall_Open = 0x23,
    ToggleWall_Closed = 0x24,
    PopupWall = 0x25,
    CloneMachine = 0x26,
    Door_Red = 0x27,
    Door_Blue = 0x28,
    Door_Yellow = 0x29,
    Door_Green = 0x2A,
    Socket = 0x2B,
    Exit = 0x2C,
    ICZiza = 0x2D,
    Key_Red = 0x2E,
    Key_Blue = 0x2F,
    Key_Yellow = 0x30,
    Key_Green = 0x31,
    Boots_Ice = 0x32,
    Boots_Force = 0x33,
    Boots_Fire = 0x34,
    Boots_Water = 0x35,
    Block_Static = 0x36,
    Lumo_Drowned = 0x37,
    Lumo_Burned = 0x38,
    ImageTile_39 = 0x39,
    ImageTile_3A = 0x3A,
    ImageTile_3B = 0x3B,
    ImageTile_3C = 0x3C,
    ImageTile_3D = 0x3D,

    Lumo = 0x40,
    Block = 0x44,
    Tank = 0x48,
    Ball = 0x4C,
    Glider = 0x50,
    Fireball = 0x54,
    Walker = 0x58,
    Blob = 0x5C,
    Teeth = 0x60,
    Bug = 0x64,
    Paramecium = 0x68,
    Lumo_Swimming = 0x6C,
    Lumo_Pushing = 0x70,

    Splash = 0x7C,
    BombExplosion = 0x7D,
    Explosion = 0x7E,
};

inline constexpr int creatureid(int id) { return id & ~3; }
inline constexpr int creaturedirid(int id) { return id & 3; }
inline constexpr bool iscreature(int id) { return id >= 0x40 && id <= 0x7B; }
inline constexpr bool isanimation(int id) { return id >= Splash && id <= 0x7F; }

// Directions: a 4-bit set.
enum : uint8_t { NIL = 0, NORTH = 1, WEST = 2, SOUTH = 4, EAST = 8 };

// Exactly one vertical and one horizontal bit: 3, 6, 9 or 12.
inline constexpr bool isdiagonal(int d)
{
    int v = d & (NORTH | SOUTH), h = d & (WEST | EAST);
    return (v == NORTH || v == SOUTH) && (h == WEST || h == EAST);
}
inline constexpr int back(int d) { return ((d >> 2) | (d << 2)) & 15; }
inline constexpr int left(int d) { return ((d << 1) | (d >> 3)) & 15; }
inline constexpr int right(int d) { return ((d >> 1) | (d << 3)) & 15; }
// For d in {NORTH, WEST, SOUTH, EAST}: 0, 1, 2, 3.
inline constexpr int diridx(int d) { return (0x30210 >> (2 * d)) & 3; }
inline constexpr int idxdir(int i) { return 1 << (i & 3); }
// Change of map position for a direction value 0..8; 0 for NIL and diagonals.
extern const int delta[9];
// Diagnostic characters of the direction values 0..8.
inline constexpr const char dirchars[] = "-^<?v??" "?>"; // split: no trigraph

// The map: 32 x 32 cells, position y * 32 + x.
constexpr int CXGRID = 32;
constexpr int CYGRID = 32;
constexpr int MAPSIZE = CXGRID * CYGRID;
constexpr int NOPOS = 1024; // written by the decoder for a cell off the map

struct layertile {
    uint8_t id;
    uint8_t state;
};

struct mapsquare {
    layertile top;
    layertile bottom;
};

struct creature {
    int16_t pos;
    uint8_t id;
    uint8_t dir;
    int8_t moving;
    int8_t frame;
    uint8_t hidden;
    uint8_t state;
    uint8_t nextdir;
};

struct wiring {
    int16_t from;
    int16_t to;
};

// runflags
enum : uint16_t {
    SF_CHEATED = 0x01,
    SF_UNPLAYABLE = 0x02,
    SF_UNKNOWNTILES = 0x04,
    SF_ONHINT = 0x08,
    SF_STILLMAP = 0x10,
    SF_MAPHIDDEN = 0x20,
};

// Why the hero died (0: alive).
enum { LUMO_DROWNED = 1, LUMO_BURNED, LUMO_BOMBED, LUMO_OUTOFTIME, LUMO_COLLIDED };

// Sound effects: bit n of soundeffects requests effect n.
enum {
    SND_LUMODEATH,
    SND_LEVELCOMPLETE,
    SND_LUMODEATHBYTIME,
    SND_TICK,
    SND_DEREZZ,
    SND_BLOCKEDMOVE,
    SND_PICKUPCHIP,
    SND_PICKUPTOOL,
    SND_THIEF,
    SND_TELEPORT,
    SND_OPENDOOR,
    SND_SOCKET,
    SND_SWITCH,
    SND_TILEEMPTIED,
    SND_WALLCREATED,
    SND_TRAPENTERED,
    SND_BOMB,
    SND_SPLASH,
    SND_BLOCKMOVING,
    SND_SKATINGFORWARD,
    SND_SKATINGTURN,
    SND_SLIDING,
    SND_SLIDEWALKING,
    SND_ICEWALKING,
    SND_WATERWALKING,
    SND_FIREWALKING,
    SND_COUNT
};
constexpr uint32_t SND_ONESHOT_MASK = 0x3FFFF; // bits 0-17, cleared every tick

enum { Ruleset_None = 0, Ruleset_Lynx = 1, Ruleset_MS = 2, Ruleset_Count };

// Move values: 1-15 directions, 16-376 relative targets, 512-1535 absolute
// targets, then the commands.
constexpr int MOUSERANGEMIN = -9;
constexpr int MOUSERANGEMAX = 9;
constexpr int MOUSERANGE = MOUSERANGEMAX - MOUSERANGEMIN + 1;
constexpr int RELATIVEMOVEBASE = 16;
constexpr int ABSOLUTEMOVEBASE = 512;
inline constexpr int relativemove(int dx, int dy)
{
    return RELATIVEMOVEBASE + (dx - MOUSERANGEMIN) + MOUSERANGE * (dy - MOUSERANGEMIN);
}
inline constexpr int absolutemove(int pos) { return ABSOLUTEMOVEBASE + pos; }

// Commands beyond the move values.
enum {
    CMD_NONE = 0,
    CMD_PREV_LEVEL = 1536,
    CMD_NEXT_LEVEL,
    CMD_SAME_LEVEL,
    CMD_QUIT_LEVEL,
    CMD_GOTO_LEVEL,
    CMD_PREV,
    CMD_NEXT,
    CMD_SAME,
    CMD_PREV_10,
    CMD_NEXT_10,
    CMD_PAUSE,
    CMD_HELP,
    CMD_PLAYBACK,
    CMD_VERIFY,
    CMD_REPLACE_SOLUTION,
    CMD_DELETE_SOLUTION,
    CMD_SCORES,
    CMD_SOLUTION_FILES,
    CMD_VOLUME_UP,
    CMD_VOLUME_DOWN,
    CMD_STEPPING,
    CMD_SUBSTEPPING,
    CMD_PROCEED,
    CMD_DEBUG_1,
    CMD_DEBUG_2,
    CMD_QUIT,
    CMD_KEEP,
    CMD_CHEAT_NORTH,
    CMD_CHEAT_WEST,
    CMD_CHEAT_SOUTH,
    CMD_CHEAT_EAST,
    CMD_CHEAT_HOME,
    CMD_CHEAT_KEY_RED,
    CMD_CHEAT_KEY_BLUE,
    CMD_CHEAT_KEY_YELLOW,
    CMD_CHEAT_KEY_GREEN,
    CMD_CHEAT_BOOTS_ICE,
    CMD_CHEAT_BOOTS_FORCE,
    CMD_CHEAT_BOOTS_FIRE,
    CMD_CHEAT_BOOTS_WATER,
    CMD_CHEAT_ZIZA,
    CMD_COUNT
};
static_assert(CMD_DEBUG_2 == 1560 && CMD_KEEP == 1562 && CMD_CHEAT_ZIZA == 1576);

// A recorded move: bits 0-22 the tick, bits 23-31 the move value.
constexpr uint32_t MOVE_TICKMASK = 0x7FFFFF;
inline constexpr uint32_t makemove(int tick, int move)
{
    return (uint32_t(tick) & MOVE_TICKMASK) | (uint32_t(move) << 23);
}
inline constexpr int movetick(uint32_t m) { return int(m & MOVE_TICKMASK); }
inline constexpr int movedir(uint32_t m) { return int(m >> 23); }

struct movelist {
    int allocated;
    int count;
    uint32_t* list;
};

void initmovelist(movelist* list);
void addtomovelist(movelist* list, uint32_t move);
void destroymovelist(movelist* list);

struct gamestate {
    levelsetup* setup;
    int ruleset;
    int timelimit;   // ticks, 0 = none
    int currenttime; // -1 before the first tick
    int tickadjust;
    uint16_t inputcmd;
    int16_t chipsneeded;
    int16_t viewx;
    int16_t viewy;
    uint16_t keys[4];  // red, blue, yellow, green
    uint16_t boots[4]; // ice, force, fire, water
    uint16_t runflags;
    uint16_t recordmove;
    uint8_t initrndslidedir;
    int8_t stepping;
    uint32_t soundeffects;
    movelist moves;
    prng levelprng;
    creature* creatures;
    uint16_t trapcount;
    uint16_t clonercount;
    uint16_t crlistcount;
    wiring traps[256];
    wiring cloners[256];
    uint16_t crlist[256];
    char hintmessage[256];
    mapsquare map[MAPSIZE];
    alignas(8) uint8_t rulesetdata[256]; // aligned: the rulesets keep pointers in it
};

struct logicinterface {
    int ruleset;
    gamestate* state;
    int (*initgame)(logicinterface* logic);
    int (*advancegame)(logicinterface* logic);
    int (*endgame)(logicinterface* logic);
    void (*shutdown)(logicinterface* logic);
    // The command move as these rules take it from a script: an absolute
    // target may have to be brought within the hero's reach first.
    int (*reachabletarget)(const logicinterface* logic, int move);
};

logicinterface* mslogicstartup();
logicinterface* lynxlogicstartup();

// The counter that governs a key, door, boots or floor; any other id is an
// internal error. The Lynx rules end the warning with a newline of its own.
uint16_t* possession(gamestate* state, int id, bool lynxwording = false);

} // namespace mv
