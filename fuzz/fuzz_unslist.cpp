// Arbitrary bytes as an unsolvable-level list, then marks on a small set.
#include "quietstderr.h"
#include "series.h"
#include "unslist.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {
std::string listpath;
mv::levelsetup levels[3];
mv::leveltext texts[3]; // the levels' own, so that marking allocates nothing
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    quietstderr::init();
    // The list is read from a file: one name, written and removed on every
    // run, so nothing lasts after the fuzzer.
    char path[] = "/tmp/fuzz-unslist-XXXXXX";
    int fd = mkstemp(path);
    if (fd < 0)
        std::abort();
    close(fd);
    unlink(path);
    listpath = path;
    for (int i = 0; i < 3; ++i) {
        levels[i].number = i + 1;
        levels[i].levelsize = 16 * (i + 1);
        levels[i].levelhash = 0xDEADBEEFu + static_cast<uint32_t>(i);
        levels[i].text = &texts[i];
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FILE* f = std::fopen(listpath.c_str(), "wb");
    if (!f)
        return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    quietstderr::muted quiet;
    mv::loadunslistfromfile(listpath.c_str());
    unlink(listpath.c_str());
    mv::gameseries series;
    std::memset(&series, 0, sizeof series);
    series.levels = levels;
    series.count = 3;
    for (const char* name : {"a", "fuzz.dat", "[x]"}) {
        std::strcpy(series.name, name);
        mv::markunsolvablelevels(&series);
    }
    mv::clearunslist();
    return 0;
}
