// What the compiler and the decompiler of the level-set text form share.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace mv::lstext {

constexpr int MAPCELLS = 1024;
constexpr int MAPWIDTH = 32;
constexpr uint8_t RUNMARKER = 0xFF;

// Field types of the optional part of a level record.
enum {
    FIELD_TIME = 1,
    FIELD_CHIPS = 2,
    FIELD_TITLE = 3,
    FIELD_TRAPS = 4,
    FIELD_CLONES = 5,
    FIELD_PASSWORD = 6,
    FIELD_HINT = 7,
    FIELD_PLAINPASSWORD = 8,
    FIELD_CREATURES = 10,
};

constexpr uint8_t CODE_ICZIZA = 0x02;
constexpr uint8_t CODE_CLONEMACHINE = 0x31;

// The symbols every level knows without a legend line.
struct defaultsymbol {
    char symbol;
    uint8_t code;
};
extern const defaultsymbol defaultlegend[];
extern const int defaultlegendsize;

// Monsters are the codes the default creature list picks up.
inline bool ismonstercode(int code) { return code >= 0x40 && code <= 0x63; }

// Decodes one run-length coded layer the way the game does. Returns true
// when the bytes fill exactly 1024 cells with nothing left over.
bool decodelayer(const uint8_t* bytes, size_t size, uint8_t* cells);

// The level's default password: the level number as four letters in base 26.
std::string defaultpassword(unsigned number);

// Reads a whole file; on failure error is "PATH: reason".
bool readfile(const std::string& path, std::string& out, std::string& error);

inline void putword(std::vector<uint8_t>& out, unsigned value)
{
    out.push_back(static_cast<uint8_t>(value & 0xFF));
    out.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
}

inline unsigned getword(const uint8_t* p) { return p[0] | (p[1] << 8); }

} // namespace mv::lstext
