// The solution file reader with the scores it feeds, the set-name probe and
// the move decoder on arbitrary bytes: whatever the input, no crash and no
// access out of bounds.
#include "quietstderr.h"
#include "score.h"
#include "settings.h"
#include "solution.h"

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include <sys/mman.h>
#include <unistd.h>

namespace {

// The input lives in a memory file, named through /proc so that the
// readers open it like any file given by a path; nothing is left behind.
const std::string& inputpath()
{
    static const std::string path = [] {
        int fd = memfd_create("solution", 0);
        if (fd < 0)
            std::abort();
        return "/proc/self/fd/" + std::to_string(fd);
    }();
    return path;
}

int inputfd() { return std::atoi(inputpath().c_str() + std::strlen("/proc/self/fd/")); }

// Levels with numbers and passwords that short inputs can hit, two of them
// sharing a password; most with a time limit, for the scores.
const struct {
    int number;
    const char* password;
    int timelimit;
} levelspecs[] = {{1, "AAAA", 100}, {2, "BBBB", 65535}, {3, "SAME", 0}, {4, "SAME", 1},
                  {0, "\x01\x01\x01\x01", 100}};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    quietstderr::init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    mv::readonly = 1; // the reader only: nothing is ever written
    int fd = inputfd();
    if (ftruncate(fd, 0) != 0 || pwrite(fd, data, size, 0) != ssize_t(size))
        std::abort();

    constexpr int count = sizeof levelspecs / sizeof levelspecs[0];
    mv::levelsetup levels[count] = {};
    mv::leveltext texts[count] = {};
    for (int i = 0; i < count; ++i) {
        levels[i].number = levelspecs[i].number;
        levels[i].besttime = INT_MAX;
        levels[i].timelimit = levelspecs[i].timelimit;
        std::memcpy(texts[i].password, levelspecs[i].password, 4);
        levels[i].text = &texts[i];
    }
    mv::gameseries series{};
    series.count = series.allocated = count;
    series.levels = levels;
    // The file's own ruleset byte picks the set's, so most inputs pass the check.
    series.ruleset = size > 4 && data[4] == 1 ? mv::Ruleset_Lynx : mv::Ruleset_MS;
    std::strcpy(series.listedname, "levels.dat");
    std::strcpy(series.name, "levels");
    series.usersolutionname = const_cast<char*>(inputpath().c_str());

    quietstderr::muted quiet;
    mv::readsolutions(&series);
    // Scores come from the times just read, whatever they are.
    int base, bonus, total;
    mv::getscoresforlevel(&series, 0, &base, &bonus, &total);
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
    mv::loadsolutionsetname(inputpath().c_str(), name);

    mv::clearsolutions(&series);
    return 0;
}
