// Solution files: the compact coding of a run's moves, and the per-set
// file that holds every level's best solution.
#pragma once

#include "series.h"
#include "state.h"

#include <cstdint>

namespace mv {

// A solution in expanded form.
struct expandedsolution {
    movelist moves;
    uint32_t rndseed;
    uint8_t flags;
    uint8_t rndslidedir;
    int8_t stepping;
};

// Set by -r: nothing is ever written.
extern int readonly;

int contractsolution(const expandedsolution* info, levelsetup* level);
// Decodes a level's solution record; 1, or 0 when the record is not valid.
int expandsolution(expandedsolution* info, const levelsetup* level);
// For writing, opens a temporary file beside the solution file, which
// savesolutions puts in its place once the whole file is written.
int opensolutionfile(fileinfo* file, const char* listedname, int writing);
int readsolutions(gameseries* series);
int savesolutions(gameseries* series);
// Why the last save failed when no error number says it, in a few words
// for the score screen ("not a regular file"); "" otherwise.
const char* lastsavefailure();
void clearsolutions(gameseries* series);
int findlevelinseries(const gameseries* series, int number, const char* password);
int loadsolutionsetname(const char* filename, char* buffer);

} // namespace mv
