// Any bytes through the console font reader of the asset generator: a font
// or a one-line error, never a crash or a read outside the bytes.
#include "psf.h"

#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> bytes(data, data + size);
    try {
        assetgen::psffont f = assetgen::parsepsf(bytes, "fuzz");
        // every printable glyph is there and its bits can be read
        for (uint32_t c = 33; c <= 126; ++c)
            for (int y = 0; y < f.height; ++y)
                for (int x = 0; x < f.width; ++x)
                    (void)f.bit(f.glyphfor(c), x, y);
    } catch (const std::runtime_error& e) {
        if (!*e.what())
            std::abort();
    }
    return 0;
}
