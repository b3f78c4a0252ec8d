// Arbitrary bytes as a data file for the level checker: whatever the
// records claim, it reports and never reads past them.
#include "levelcheck.h"

#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> bytes(data, data + size);
    std::vector<mv::levelfinding> findings;
    std::string error;
    mv::checklevelset(bytes, findings, error);
    for (const auto& f : findings)
        mv::formatfinding(f);
    return 0;
}
