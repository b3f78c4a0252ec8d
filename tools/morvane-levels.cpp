// The level-set compiler: text form <-> level set data file.
//   morvane-levels compile IN.txt OUT.dat
//   morvane-levels decompile IN.dat OUT.txt
#include "err.h"
#include "levelset_text.h"

#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 4 || (std::strcmp(argv[1], "compile") && std::strcmp(argv[1], "decompile"))) {
        std::fprintf(stderr, "usage: %s compile IN.txt OUT.dat\n"
                             "       %s decompile IN.dat OUT.txt\n",
                     argv[0], argv[0]);
        return 2;
    }
    std::string error;
    bool compile = std::strcmp(argv[1], "compile") == 0;
    int ok = compile ? mv::compilelevelsetfile(argv[2], argv[3], error)
                     : mv::decompilelevelsetfile(argv[2], argv[3], error);
    if (!ok) {
        mv::_errmsg(nullptr, "%s", error.c_str());
        return 1;
    }
    return 0;
}
