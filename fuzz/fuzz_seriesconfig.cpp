// Arbitrary bytes as a file of the level set directory: a configuration
// file (when it starts with "file") naming a data file that exists, or a
// data file read as far as its header.
#include "quietstderr.h"
#include "serieslist.h"
#include "settings.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {
std::string dir;

void removedir()
{
    std::remove((dir + "/input.dac").c_str());
    std::remove((dir + "/x.dat").c_str());
    rmdir(dir.c_str());
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    quietstderr::init();
    char templ[] = "/tmp/fuzz-seriesconfig-XXXXXX";
    if (!mkdtemp(templ))
        std::abort();
    dir = templ;
    std::atexit(removedir);
    mv::seriesdir = strdup(dir.c_str());
    mv::seriesdatdir = strdup(dir.c_str());
    // A data file for configurations to name: header and one empty record.
    const unsigned char data[] = {0xAC, 0xAA, 0x02, 0x00, 0x01, 0x00, 0x00, 0x00};
    if (std::FILE* f = std::fopen((dir + "/x.dat").c_str(), "wb")) {
        std::fwrite(data, 1, sizeof data, f);
        std::fclose(f);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    std::string path = dir + "/input.dac";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return 0;
    std::fwrite(bytes, 1, size, f);
    std::fclose(f);
    quietstderr::muted quiet;
    mv::serieslist list{nullptr, 0, 0};
    char name[] = "input.dac";
    mv::getseriesfile(name, &list);
    mv::freeserieslist(list.list, list.count);
    return 0;
}
