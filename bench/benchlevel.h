// Level 1 of a bench level file (bench/levels/, in the level-set text
// form), compiled once and kept for repeated starts.
#pragma once

#include "levelset_text.h"
#include "series.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

struct benchlevel {
    std::vector<uint8_t> record;
    mv::levelsetup level{};

    explicit benchlevel(const char* name)
    {
        std::string path = std::string(MORVANE_SOURCE_DIR) + "/bench/levels/" + name;
        std::ifstream in(path);
        std::ostringstream text;
        text << in.rdbuf();
        compile(text.str(), path);
    }
    // A level given as text, named for error messages.
    benchlevel(const std::string& text, const std::string& name) { compile(text, name); }

  private:
    void compile(const std::string& text, const std::string& name)
    {
        std::vector<uint8_t> data;
        std::string error;
        if (!mv::compilelevelset(text, name, data, error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            std::exit(1);
        }
        // The set header is 6 bytes, then the first record's length word.
        std::size_t n = data[6] | (data[7] << 8);
        record.assign(data.begin() + 8, data.begin() + 8 + long(n));
        level.number = 1;
        level.besttime = INT_MAX;
        level.levelsize = int(record.size());
        level.leveldata = record.data();
    }
};
