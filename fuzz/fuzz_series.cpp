// Arbitrary bytes as a level set data file: the header, every record, the
// Lynx conversion and the unsolvable marks (the reader makes them).
#include "quietstderr.h"
#include "series.h"
#include "unslist.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace {
// The number of levels the set has once read, or 0.
int loadset(const uint8_t* data, size_t size, int flags)
{
    mv::gameseries series;
    std::memset(&series, 0, sizeof series);
    std::strcpy(series.name, "fuzz.dat");
    std::strcpy(series.listedname, "fuzz.dat");
    series.seriesflags = flags;
    series.datafile.stream = fmemopen(const_cast<uint8_t*>(data), size, "rb");
    series.datafile.filename = const_cast<char*>("fuzz.dat");
    if (!series.datafile.stream)
        return 0;
    int count = 0;
    if (mv::readseriesheader(&series) && mv::readseriesfile(&series))
        count = series.count;
    mv::fileclose(&series.datafile, nullptr); // the reader may have closed it already
    mv::freeseriesdata(&series);
    return count;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    quietstderr::init();
    quietstderr::muted quiet;
    // A list that names the set, so that marking walks its entries.
    char path[] = "/tmp/fuzz-unslist-XXXXXX";
    int fd = mkstemp(path);
    if (fd >= 0) {
        const char list[] = "[fuzz.dat]\n1: 0010DEADBEEF: note\n2: 00000000\n1: ok\n3: 0000FFFFFFFF\n";
        (void)!write(fd, list, sizeof list - 1);
        close(fd);
        mv::loadunslistfromfile(path);
        unlink(path);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    quietstderr::muted quiet;
    // The Lynx conversion is tried only on a set of its size: for any other
    // the flag changes nothing, and a second read of a header claiming
    // thousands of levels would halve the rate for nothing.
    if (loadset(data, size, 0) == 149)
        loadset(data, size, mv::GSF_LYNXFIX);
    return 0;
}
