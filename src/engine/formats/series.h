// Level sets: the records that hold one set and each of its levels, and
// the reader of the level set data file.
#pragma once

#include "fileio.h"

#include <climits>
#include <cstddef>
#include <cstdint>

namespace mv {

// What a level without a title or password shows: the two texts are never
// null.
inline constexpr char noleveltext[] = "";

// levelsetup.levelflags
enum {
    LF_PASSWORDSEEN = 0x01, // the player has reached the level
    LF_REPLACEABLE = 0x02,  // the stored solution is bad; any new one replaces it
    LF_SOLUTIONSEEN = 0x04, // used only while a solution file is read
};

// gameseries.seriesflags
enum {
    GSF_LOADED = 0x01,
    GSF_DONTSAVE = 0x02,
    GSF_NOSOLUTIONFILE = 0x04,
    GSF_NOPASSWORDS = 0x08,
    GSF_LYNXFIX = 0x10,
};

// A level's title, password and unsolvable note: held outside the slot, so
// that a set whose header claims far more levels than its file holds costs
// little per empty slot.
struct leveltext {
    const char* title = noleveltext;
    char password[5] = "";            // 4 characters for a loaded level
    const char* unsolvable = nullptr; // note from the unsolvable list, or null
};

// The ticks of a level's stored solution, INT_MAX for none. Held as its
// XOR with INT_MAX, so that a slot with no solution is all zero bytes: the
// slots of a set come zeroed from calloc, and a header claiming 65,535
// levels leaves the pages of the slots it never fills untouched. Every int
// round-trips, so a time read from a damaged file is kept as read.
class besttimefield {
public:
    constexpr besttimefield() = default;
    constexpr besttimefield(int ticks) : stored(ticks ^ INT_MAX) {}
    constexpr operator int() const { return stored ^ INT_MAX; }

private:
    int stored = 0;
};

// All zero bytes is an empty slot (no data, no solution, no text).
struct levelsetup {
    int number;
    int timelimit;    // seconds, 0 = none
    besttimefield besttime; // ticks of the stored solution, INT_MAX for none
    int levelflags;
    int levelsize;    // bytes of leveldata
    int solutionsize; // bytes of solutiondata
    uint32_t levelhash;
    uint8_t* leveldata;
    uint8_t* solutiondata;
    // Null for no title, no password and no unsolvable note. A loaded set
    // owns its levels' records (leveltextof); any other must outlive the level.
    leveltext* text = nullptr;
};

// The three texts of a level; never null but for the note.
inline const char* leveltitle(const levelsetup* level)
{
    return level->text ? level->text->title : noleveltext;
}
inline const char* levelpassword(const levelsetup* level)
{
    return level->text ? level->text->password : noleveltext;
}
inline const char* levelunsolvable(const levelsetup* level)
{
    return level->text ? level->text->unsolvable : nullptr;
}

struct leveltexts; // the text records and titles a set owns

struct gameseries {
    int count;
    int allocated;
    // At least this many of the last slots were never filled: the header
    // claimed more levels than the file holds. Loops that only look for
    // what a level holds stop before them (filledslots).
    int emptytail;
    int lastlevel;
    int ruleset;
    int seriesflags;
    levelsetup* levels;
    fileinfo datafile;
    char* datafilename;
    fileinfo solutionfile;
    char* usersolutionname;
    int headerword;
    int extraheadersize;
    char listedname[256];
    char name[256];
    uint8_t extraheader[256];
    // Solution records that match no level of the set, each with its 4-byte
    // length in front, exactly as read: written back after the levels so a
    // save never destroys a stored solution.
    uint8_t* unmatched;
    int unmatchedsize;
    leveltexts* texts; // null until a text is kept
};

// The slots that may hold something: all but the empty tail.
inline int filledslots(const gameseries* series) { return series->count - series->emptytail; }

int readseriesheader(gameseries* series);
int readseriesfile(gameseries* series);
// Releases a loaded set and returns the record to its cleared state.
void freeseriesdata(gameseries* series);
// The level's text record, made (and owned by the set until freeseriesdata)
// when it has none.
leveltext* leveltextof(gameseries* series, levelsetup* level);

// CRC-32/BZIP2 of a level record.
uint32_t levelhash(const void* data, unsigned long size);

} // namespace mv
