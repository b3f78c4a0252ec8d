// Where the game's folders are when neither an option nor "MORVANEDIR"
// names them: a game folder that runs where it is, or an installed game.
#pragma once

#include <string>

namespace mv {

// The default of each folder; pack is empty unless installed.
struct defaultdirs {
    std::string res, sets, data, save, music, pack;
    std::string user; // installed: the user's data folder, to be made
    int installed = 0;
};

// A game folder copied anywhere (the handheld's way) keeps everything
// under one root: "MORVANEDIR", else the working folder.
defaultdirs portabledirs(const std::string& root);

// The installed layout when the program runs installed: the read-only
// files from the installed data folder, the writable ones from the user's
// data folder. 0 (dirs untouched) when the program is not installed.
int installeddirs(defaultdirs* dirs);

// The share folder of an installed game whose program is `exe`: the
// compiled-in path from the program's folder to it, when that holds
// "res/rc". Empty when there is none.
std::string installedshare(const std::string& exe);

// The user's data folder for the game: "$XDG_DATA_HOME/morvane2x", or
// "~/.local/share/morvane2x" when that variable is unset, empty or
// relative (such a value is to be ignored; a relative one is warned of).
// Empty when no home is known.
std::string userdatadir();

// Makes a folder and the folders above it that are missing (mode 0700, as
// the user's data folder asks). 1 when it is a folder at the end.
int makefolders(const std::string& dir);

// An absolute form of a folder's name, for telling the player where it is:
// its real path when it exists, else the name under the working folder.
std::string absolutefolder(const char* dir);

} // namespace mv
