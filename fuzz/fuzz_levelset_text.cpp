// Arbitrary bytes as a data file for the decompiler (its text must compile
// back to the same bytes) and as text for the compiler.
#include "levelset_text.h"

#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> bytes(data, data + size);
    std::string text, error;
    if (mv::decompilelevelset(bytes, text, error)) {
        std::vector<uint8_t> again;
        if (!mv::compilelevelset(text, "fuzz", again, error) || again != bytes)
            std::abort();
    }
    std::vector<uint8_t> out;
    mv::compilelevelset(std::string(data, data + size), "fuzz", out, error);
    return 0;
}
