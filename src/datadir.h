// Level packs: every file of the data directory becomes two level sets, one
// per ruleset, through configuration files in the level set directory.
#pragma once

#include <string>
#include <vector>

namespace mv {

// One configuration file the scan stands for.
struct dataconfig {
    std::string path;    // in seriesdir: stem + "-ms.dac" or "-lynx.dac"
    std::string name;    // the same without the directory
    std::string datname; // the data file's name, as "file=" gives it
    std::string stem;    // datname up to its first "."
    int ruleset;
    bool kept; // exists and is not empty, or is no regular file: never rewritten
};

// Lists the configuration files the data directory (and, installed, the
// game's own data folder) stands for, writing nothing. 1 when a folder held
// at least one entry and could be read.
int listdataconfigs(std::vector<dataconfig>& configs);

// Writes every configuration file that is missing or empty. 1 when the
// data folder held at least one entry and could be read, else 0.
int parsedatadir();

} // namespace mv
