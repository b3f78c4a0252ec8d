// The one palette every generated picture draws from (33 colours), in ramps
// from dark to light so that shading stays inside the palette.
#pragma once

#include "image.h"

namespace assetgen::pal {

// greys (INK is the outline colour)
constexpr rgb INK = 0x181420, G1 = 0x38364a, G2 = 0x606070, G3 = 0x9294a2, G4 = 0xcccfd8,
              WHITE = 0xf8f8f4;
// floors: low contrast
constexpr rgb FLOOR0 = 0x44485a, FLOOR1 = 0x52566a;
constexpr rgb R0 = 0x6e1622, R1 = 0xbe2830, R2 = 0xee6054;
constexpr rgb O1 = 0xd6701e, O2 = 0xfab040;
constexpr rgb Y0 = 0x967010, Y1 = 0xe8c430, Y2 = 0xfff096;
constexpr rgb N0 = 0x1a522c, N1 = 0x3a963e, N2 = 0x8cd660;
constexpr rgb B0 = 0x1a2668, B1 = 0x345ec8, B2 = 0x70a6f4;
constexpr rgb C1 = 0x38aac8, C2 = 0xa0e4f0;
constexpr rgb P0 = 0x462064, P1 = 0x8c48b8, P2 = 0xc88ce6;
constexpr rgb W0 = 0x482e1e, W1 = 0x805632, W2 = 0xba8c5a;
constexpr rgb SKIN = 0xecb488, PINK = 0xe878b0;
// the unlit segments of the panel's number display
constexpr rgb LEDOFF = 0x30101a;

// Each ramp runs dark to light; lighter/darker step along the ramp.
rgb lighter(rgb c);
rgb darker(rgb c);
// Every palette colour once (for tests of palette discipline and docs).
const rgb* all(int& count);

} // namespace assetgen::pal
