// The tile pictures, 24 x 24 each, and how they are packed into the tile set.
#pragma once

#include "image.h"

#include <vector>

namespace assetgen::tiles {

constexpr int T = 24; // tile width and height

using cels = std::vector<image>;

// The n pictures draw(0) .. draw(n - 1) of a sequence.
template <class F> cels sequence(int n, F draw)
{
    cels out;
    for (int f = 0; f < n; ++f)
        out.push_back(draw(f));
    return out;
}

// Floors, walls and objects (opaque, over their own floor).
image floor();
cels forcefloor(int dir); // 0 north, 1 west, 2 south, 3 east
cels forcefloorrandom();
image ice();
image icecorner(bool south, bool east);
image gravel();
image dirt();
cels water();
cels fire();
image bomb();
image beartrap();
image thief();
image hintbutton();
image button(rgb dark, rgb mid, rgb light);
cels teleport();
image wall();
image raisedblock(rgb dark, rgb mid, rgb light, rgb top);
image thinwall(bool north, bool west, bool south, bool east);
image bluewall();
image togglewall(bool closed);
image popupwall();
image clonemachine();
image door(int colour); // 0 red, 1 blue, 2 yellow, 3 green
image socket();
cels exitcels();
image ziza(int glint = -1); // glint 0-3 across it, -1 none
cels zizacels();

// Items with transparent parts (CLEAR where the floor shows).
image key(int colour);
image boots(int kind); // 0 ice, 1 force, 2 fire, 3 water

// The hero and the creatures, transparent; dir 0 north, 1 west, 2 south, 3
// east; frame 0 at rest, 1-3 the pictures of a step (the game shows frame 3
// first as a creature leaves a cell, and 0 when it has arrived).
image lumo(int dir, bool pushing, int frame = 0);
image lumoswimming(int dir);   // opaque, over water
image lumoburned(bool onfire); // opaque
image lumodrowned();           // opaque
image lumoinexit();            // opaque
image block();
// kinds in tile set order: tank, ball, glider, fireball, bug, paramecium,
// teeth, blob, walker
image creature(int kind, int dir, int frame = 0);
cels splash();
cels bombexplosion();
cels explosion();

// Over a floor: the layer drawn onto a copy of the given background.
image over(const image& background, const image& layer);

} // namespace assetgen::tiles
