// Arbitrary bytes as the "rc" resource file, read into the resource blocks,
// and the unsolvable list it names (which may be the same file).
#include "quietstderr.h"
#include "res.h"
#include "settings.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {
char dirtemplate[] = "/tmp/fuzz-rc-XXXXXX";
std::string rcpath;

void removefiles()
{
    unlink(rcpath.c_str());
    rmdir(dirtemplate);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    quietstderr::init();
    if (!mkdtemp(dirtemplate))
        std::abort();
    rcpath = std::string(dirtemplate) + "/rc";
    std::atexit(removefiles);
    mv::resdir = dirtemplate;
    mv::savedir = dirtemplate;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FILE* f = std::fopen(rcpath.c_str(), "wb");
    if (!f)
        return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    quietstderr::muted quiet;
    if (mv::initresources()) {
        // Every value is a terminated text of at most 255 characters.
        for (int ruleset = 0; ruleset < 3; ++ruleset)
            for (int key = 0; key < mv::RES_COUNT; ++key)
                if (std::strlen(mv::getresource(ruleset, key)) > 255)
                    std::abort();
    }
    mv::freeallresources();
    return 0;
}
