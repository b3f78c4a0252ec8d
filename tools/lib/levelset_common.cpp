/*
 * Converts between a level layer's 1024 cells and its run-length bytes, and between tile codes and
 * the names the text form uses. encodelayer and decodelayer agree on the form of a run: marker,
 * count, tile. The name tables serve both directions, since tilecodefromname searches by calling
 * tilecodename for one code after another, so a changed name is read and written alike. The tables
 * are constant, and no call depends on an earlier one.
 */
#include "levelset_common.h"
#include "levelset_text.h"

#include <cctype>
#include <cstdio>

namespace mv {
namespace lstext {

// One single character per tile that small test levels use all the time;
// every other code needs a legend line.
const defaultsymbol defaultlegend[] = {
    {' ', 0x00}, {'#', 0x01}, {'c', 0x02}, {'~', 0x03}, {'F', 0x04}, {'i', 0x05},
    {'O', 0x0A}, {'d', 0x0B}, {'=', 0x0C}, {'v', 0x0D}, {'^', 0x12}, {'>', 0x13},
    {'<', 0x14}, {'E', 0x15}, {'B', 0x16}, {'R', 0x17}, {'G', 0x18}, {'Y', 0x19},
    {'$', 0x21}, {'H', 0x22}, {'T', 0x29}, {'*', 0x2A}, {':', 0x2D}, {'?', 0x2F},
    {'&', 0x31}, {'%', 0x32}, {'b', 0x64}, {'r', 0x65}, {'g', 0x66}, {'y', 0x67},
    {'w', 0x68}, {'f', 0x69}, {'k', 0x6A}, {'s', 0x6B}, {'@', 0x6E}, {'x', 0x2B},
    {'-', 0x27}, {'+', 0x24},
};
// Counted here because the header declares the array without its length.
const int defaultlegendsize = sizeof defaultlegend / sizeof defaultlegend[0];

// Fills all 1024 cells even when it returns false, so the caller can use what could be decoded.
bool decodelayer(const uint8_t* bytes, size_t size, uint8_t* cells)
{
    size_t j = 0;
    int c = 0;
    bool clean = true;
    while (j < size && c < MAPCELLS) {
        int n = 1;
        uint8_t t;
        if (bytes[j] == RUNMARKER) {
            if (j + 2 >= size) {
                clean = false; // the run's count or tile lies past the layer
                break;
            }
            // A count of 0 writes nothing and is not treated as an error.
            n = bytes[j + 1];
            t = bytes[j + 2];
            j += 3;
        } else {
            t = bytes[j++];
        }
        for (; n > 0 && c < MAPCELLS; --n)
            cells[c++] = t;
        if (n > 0)
            clean = false; // the run reached past the last cell
    }
    for (int k = c; k < MAPCELLS; ++k)
        cells[k] = 0;
    // Leftover bytes show as j < size, a layer that ended early as c < MAPCELLS.
    return clean && j == size && c == MAPCELLS;
}

std::string defaultpassword(unsigned number)
{
    std::string pw(4, 'A');
    // Filled from the last letter: 28 is 1 * 26 + 2, which gives AABC. Four letters hold 456976
    // values, and larger numbers wrap around.
    for (int i = 3; i >= 0; --i) {
        pw[i] = static_cast<char>('A' + number % 26);
        number /= 26;
    }
    return pw;
}

} // namespace lstext

namespace {
struct namedcode {
    int code;
    const char* name;
};

// Names of the codes 0x00-0x6F; a code of a four-direction group is its
// kind plus the direction (north, west, south, east in code order).
const namedcode tilenames[] = {
    {0x00, "Empty"}, {0x01, "Wall"}, {0x02, "ICZiza"}, {0x03, "Water"}, {0x04, "Fire"},
    {0x05, "InvisibleWall"}, {0x06, "Wall_North"}, {0x07, "Wall_West"}, {0x08, "Wall_South"},
    {0x09, "Wall_East"}, {0x0A, "Block_Static"}, {0x0B, "Dirt"}, {0x0C, "Ice"},
    {0x0D, "ForceFloor_South"}, {0x0E, "Block_North"}, {0x0F, "Block_West"},
    {0x10, "Block_South"}, {0x11, "Block_East"}, {0x12, "ForceFloor_North"},
    {0x13, "ForceFloor_East"}, {0x14, "ForceFloor_West"}, {0x15, "Exit"}, {0x16, "Door_Blue"},
    {0x17, "Door_Red"}, {0x18, "Door_Green"}, {0x19, "Door_Yellow"},
    {0x1A, "IceCorner_NorthWest"}, {0x1B, "IceCorner_NorthEast"},
    {0x1C, "IceCorner_SouthEast"}, {0x1D, "IceCorner_SouthWest"}, {0x1E, "BlueWall_Fake"},
    {0x1F, "BlueWall_Real"}, {0x20, "ImageTile_3D"}, {0x21, "Thief"}, {0x22, "Socket"},
    {0x23, "GreenButton"}, {0x24, "RedButton"}, {0x25, "ToggleWall_Closed"},
    {0x26, "ToggleWall_Open"}, {0x27, "BrownButton"}, {0x28, "BlueButton"}, {0x29, "Teleport"},
    {0x2A, "Bomb"}, {0x2B, "BearTrap"}, {0x2C, "AppearingWall"}, {0x2D, "Gravel"},
    {0x2E, "PopupWall"}, {0x2F, "HintButton"}, {0x30, "Wall_SouthEast"}, {0x31, "CloneMachine"},
    {0x32, "ForceFloor_Random"}, {0x33, "Lumo_Drowned"}, {0x34, "Lumo_Burned"},
    {0x35, "ImageTile_39"}, {0x36, "InvisibleWall_36"}, {0x37, "InvisibleWall_37"},
    {0x38, "InvisibleWall_38"}, {0x39, "ImageTile_3A"}, {0x3A, "ImageTile_3B"},
    {0x3B, "ImageTile_3C"}, {0x64, "Key_Blue"}, {0x65, "Key_Red"}, {0x66, "Key_Green"},
    {0x67, "Key_Yellow"}, {0x68, "Boots_Water"}, {0x69, "Boots_Fire"}, {0x6A, "Boots_Ice"},
    {0x6B, "Boots_Force"},
};

// Each code is the north one of a group of four; 0x41 is one past Bug's 0x40 and so reads
// Bug_West.
const namedcode creaturekinds[] = {
    {0x3C, "Lumo_Swimming"}, {0x40, "Bug"}, {0x44, "Fireball"}, {0x48, "Ball"},
    {0x4C, "Tank"}, {0x50, "Glider"}, {0x54, "Teeth"}, {0x58, "Walker"},
    {0x5C, "Blob"}, {0x60, "Paramecium"}, {0x6C, "Lumo"},
};

const char* const directionnames[4] = {"North", "West", "South", "East"};

// Compares without regard to case. tolower is undefined for negative char values, hence the casts.
bool sameword(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}
} // namespace

std::string tilecodename(int code)
{
    for (const auto& t : tilenames)
        if (t.code == code)
            return t.name;
    for (const auto& k : creaturekinds)
        if (code >= k.code && code < k.code + 4)
            return std::string(k.name) + "_" + directionnames[code - k.code];
    // Codes from 0x70 up have no name. The mask keeps the text at four characters, the form that
    // tilecodefromname reads back.
    char hex[8];
    std::snprintf(hex, sizeof hex, "0x%02X", code & 0xFF);
    return hex;
}

int tilecodefromname(const std::string& name)
{
    // A hexadecimal name is taken first, and it is the one way to reach codes from 0x70 up. Both
    // digits are checked, so stoi cannot throw.
    if (name.size() == 4 && name[0] == '0' && (name[1] == 'x' || name[1] == 'X') &&
        std::isxdigit(static_cast<unsigned char>(name[2])) &&
        std::isxdigit(static_cast<unsigned char>(name[3])))
        return static_cast<int>(std::stoi(name.substr(2), nullptr, 16));
    for (int code = 0; code < 0x70; ++code)
        if (sameword(tilecodename(code), name))
            return code;
    return -1;
}

std::vector<uint8_t> encodelayer(const uint8_t* cells)
{
    // Runs of four or more cost less as a run than as single bytes; a tile
    // code equal to the run marker can only be written as a run.
    std::vector<uint8_t> out;
    int c = 0;
    while (c < lstext::MAPCELLS) {
        int n = 1;
        // A count must fit in one byte, so longer runs are split: 1024 equal cells become four
        // runs of 255 and one of 4, 15 bytes in all. No cell costs more than three bytes, which
        // bounds the result at 3072.
        while (c + n < lstext::MAPCELLS && n < 255 && cells[c + n] == cells[c])
            ++n;
        if (n >= 4 || cells[c] == lstext::RUNMARKER) {
            out.push_back(lstext::RUNMARKER);
            out.push_back(static_cast<uint8_t>(n));
            out.push_back(cells[c]);
        } else {
            for (int k = 0; k < n; ++k)
                out.push_back(cells[c]);
        }
        c += n;
    }
    return out;
}

} // namespace mv
