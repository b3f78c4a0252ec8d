// The level checker: what a level set's maps get wrong that no rule of the
// game would report (a hero who can walk off the map, an exit out of reach,
// a level that opens under its hint, too few zizas, codes that are no tile).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace mv {

struct levelfinding {
    int level = 0;      // the record's level number, -1 for the file as a whole
    int x = -1, y = -1; // the cell it is about, or -1 for the level as a whole
    std::string what;
};

// "level N (X,Y): what", or "level N: what" without a cell.
std::string formatfinding(const levelfinding& f);

// Checks every level record of a data file's bytes. Returns 0 with error set
// when the bytes have no valid header; a damaged record is a finding.
int checklevelset(const std::vector<uint8_t>& data, std::vector<levelfinding>& findings,
                  std::string& error);

// Reads PATH as a data file (it begins with the data file's signature) or
// else as level-set text, and checks it. Returns 0 with error set to one
// line "PATH: ..." when it cannot be read, compiled or holds no levels.
int checklevelsetfile(const std::string& path, std::vector<levelfinding>& findings,
                      std::string& error);

} // namespace mv
