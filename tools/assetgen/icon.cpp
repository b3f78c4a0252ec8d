// The desktop icon: Lumo on a floor tile inside a dark frame, drawn at 32 x
// 32 and enlarged pixel for pixel to the sizes a desktop asks for.
#include "assetgen.h"
#include "image.h"
#include "tiles.h"

namespace assetgen {

namespace {

image enlarged(const image& src, int factor)
{
    image out(src.w * factor, src.h * factor);
    for (int y = 0; y < out.h; ++y)
        for (int x = 0; x < out.w; ++x)
            out.px[y * out.w + x] = src.at(x / factor, y / factor);
    return out;
}

} // namespace

void makeicons(const std::string& icondir)
{
    image icon(32, 32, 0x101828);
    icon.frame(1, 1, 30, 30, 0x3C5A8C);
    icon.blit(tiles::floor(), 4, 4);
    icon.blit(tiles::lumo(2, false), 4, 4);
    for (int size : {64, 256})
        writepng(icondir + "/morvane2x-" + std::to_string(size) + ".png",
                 enlarged(icon, size / 32));
}

} // namespace assetgen
