// The parts of the generator: each writes its files into the folder given.
#pragma once

#include "psf.h"

#include <string>

namespace assetgen {

struct fontset {
    psffont tiny;  // menus and small print
    psffont small; // notices, lists, hint
    psffont big;   // titles
};

// Console fonts of the Debian font package, read at build time.
fontset loadfonts(const std::string& fontdir);

void makefonts(const std::string& resdir, const fontset& fonts);
void maketiles(const std::string& resdir);
void makescreens(const std::string& resdir, const fontset& fonts);
void makesounds(const std::string& resdir);
void makerc(const std::string& resdir); // names the tile set and the sounds
void makemusic(const std::string& musicdir);
// The desktop icon, 64 x 64 and 256 x 256 (morvane2x-SIZE.png).
void makeicons(const std::string& icondir);

// The tile set's file name, as the resource file names it.
constexpr const char* TILESET = "tiles.png";

} // namespace assetgen
