// The solution file reader, the set-name probe and the move decoder on
// arbitrary bytes: whatever the input, no crash and no access out of bounds.
#include "settings.h"
#include "solution.h"

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <unistd.h>

namespace {

std::string workdir()
{
    static std::string dir = [] {
        char name[] = "/tmp/mvfuzzsolXXXXXX";
        return std::string(mkdtemp(name) ? name : "/tmp");
    }();
    return dir;
}

// Levels with numbers and passwords that short inputs can hit, two of them
// sharing a password.
const struct {
    int number;
    const char* password;
} levelspecs[] = {{1, "AAAA"}, {2, "BBBB"}, {3, "SAME"}, {4, "SAME"}, {0, "\x01\x01\x01\x01"}};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static char* savedir = [] {
        char* p = mv::getpathbuffer();
        std::strcpy(p, workdir().c_str());
        return p;
    }();
    mv::savedir = savedir;
    mv::readonly = 1; // the reader only: nothing is ever written

    std::string path = workdir() + "/levels.mvs";
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }

    constexpr int count = sizeof levelspecs / sizeof levelspecs[0];
    mv::levelsetup levels[count] = {};
    for (int i = 0; i < count; ++i) {
        levels[i].number = levelspecs[i].number;
        levels[i].besttime = INT_MAX;
        std::strcpy(levels[i].password, levelspecs[i].password);
    }
    mv::gameseries series{};
    series.count = series.allocated = count;
    series.levels = levels;
    // The file's own ruleset byte picks the set's, so most inputs pass the check.
    series.ruleset = size > 4 && data[4] == 1 ? mv::Ruleset_Lynx : mv::Ruleset_MS;
    std::strcpy(series.listedname, "levels.dat");
    std::strcpy(series.name, "levels");

    mv::readsolutions(&series);
    mv::expandedsolution solution{};
    for (auto& level : levels)
        mv::expandsolution(&solution, &level);

    // The same bytes as one solution record.
    mv::levelsetup record{};
    record.solutiondata = const_cast<uint8_t*>(data);
    record.solutionsize = int(size > INT_MAX ? INT_MAX : size);
    mv::expandsolution(&solution, &record);
    mv::destroymovelist(&solution.moves);

    char name[256];
    mv::loadsolutionsetname("levels.mvs", name);

    mv::clearsolutions(&series);
    unlink(path.c_str());
    return 0;
}
