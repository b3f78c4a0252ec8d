// Move scripts: the text form of the commands a headless run is given.
//   white space separated TICK:MOVE tokens; '#' starts a comment to the
//   end of the line. MOVE is N W S E NW NE SW SE, K (keep the input), or a
//   decimal move value: 1-15, 16-376, 512-1535, or a command 1536-1576.
#pragma once

#include "run.h"

#include <string>
#include <vector>

namespace mv {

// Parses text into moves in increasing tick order. On failure returns 0
// and puts a one-line description (without a trailing newline) in error.
int parsemovescript(const std::string& text, std::vector<scriptmove>& moves, std::string& error);

// The runner's line for one run: "level N RESULT tick T time E".
std::string formatrunline(int levelnumber, const runoutcome& outcome);

// The command value a MOVE word stands for, or -1 when it stands for none.
int parsemoveword(const std::string& word);

} // namespace mv
