/*
 * Moves a colour one place along a fixed dark-to-light ramp, so shading yields only palette
 * colours, and exposes the whole palette as an array.
 */
#include "palette.h"

#include <array>
#include <vector>

namespace assetgen::pal {
namespace {

const std::vector<std::vector<rgb>> ramps = {
    {INK, G1, G2, G3, G4, WHITE},
    {FLOOR0, FLOOR1, G2},
    {R0, R1, R2, PINK},
    {W0, W1, W2, SKIN},
    {O1, O2, Y2},
    {Y0, Y1, Y2},
    {N0, N1, N2, Y2},
    {B0, B1, B2, C2},
    {C1, C2, WHITE},
    {P0, P1, P2, WHITE},
};

rgb step(rgb c, int by)
{
    // The first ramp holding the colour wins, so ramp order matters: Y2 is in three, and
    // darker(Y2) gives O2.
    for (const auto& r : ramps)
        for (size_t i = 0; i < r.size(); ++i)
            if (r[i] == c) {
                // Signed, so that stepping down from index 0 gives -1 and is clamped, not wrapped.
                long j = static_cast<long>(i) + by;
                if (j < 0)
                    j = 0;
                if (j >= static_cast<long>(r.size()))
                    j = static_cast<long>(r.size()) - 1;
                return r[static_cast<size_t>(j)];
            }
    // LEDOFF, which is in no ramp, comes back unchanged.
    return c;
}

constexpr std::array<rgb, 33> every = {INK, G1, G2, G3, G4, WHITE, FLOOR0, FLOOR1, R0, R1, R2,
                                       O1, O2, Y0, Y1, Y2, N0, N1, N2, B0, B1, B2,
                                       C1, C2, P0, P1, P2, W0, W1, W2, SKIN, PINK, LEDOFF};

} // namespace

rgb lighter(rgb c) { return step(c, 1); }
rgb darker(rgb c) { return step(c, -1); }
const rgb* all(int& count)
{
    count = static_cast<int>(every.size());
    return every.data();
}

} // namespace assetgen::pal
