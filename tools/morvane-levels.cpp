// The level-set compiler and checker.
//   morvane-levels compile IN.txt OUT.dat
//   morvane-levels decompile IN.dat OUT.txt
//   morvane-levels check FILE       (a data file or text; one line per finding)
#include "err.h"
#include "levelcheck.h"
#include "levelset_text.h"

#include <cstdio>
#include <cstring>
#include <string>

// Ends with 0 on success, 1 on failure and 2 for a wrong command line. check also ends with 1 when
// it has findings: those go to standard output, while a file that could not be checked is reported
// through _errmsg.
int main(int argc, char** argv)
{
    bool check = argc == 3 && std::strcmp(argv[1], "check") == 0;
    if (!check &&
        (argc != 4 || (std::strcmp(argv[1], "compile") && std::strcmp(argv[1], "decompile")))) {
        std::fprintf(stderr, "usage: %s compile IN.txt OUT.dat\n"
                             "       %s decompile IN.dat OUT.txt\n"
                             "       %s check FILE\n",
                     argv[0], argv[0], argv[0]);
        return 2;
    }
    std::string error;
    if (check) {
        std::vector<mv::levelfinding> findings;
        if (!mv::checklevelsetfile(argv[2], findings, error)) {
            mv::_errmsg(nullptr, "%s", error.c_str());
            return 1;
        }
        for (const mv::levelfinding& f : findings)
            std::printf("%s\n", mv::formatfinding(f).c_str());
        return findings.empty() ? 0 : 1;
    }
    bool compile = std::strcmp(argv[1], "compile") == 0;
    int ok = compile ? mv::compilelevelsetfile(argv[2], argv[3], error)
                     : mv::decompilelevelsetfile(argv[2], argv[3], error);
    if (!ok) {
        mv::_errmsg(nullptr, "%s", error.c_str());
        return 1;
    }
    return 0;
}
