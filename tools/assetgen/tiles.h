// The tile pictures, 24 x 24 each, and how they are packed into the tile set.
#pragma once

#include "image.h"

#include <vector>

namespace assetgen::tiles {

constexpr int T = 24; // tile width and height

using cels = std::vector<image>;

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
image thinwall(bool north, bool west, bool south, bool east);
image bluewall();
image togglewall(bool closed);
image popupwall();
image clonemachine();
image door(int colour); // 0 red, 1 blue, 2 yellow, 3 green
image socket();
cels exitcels();
image iczaza();

// Items with transparent parts (CLEAR where the floor shows).
image key(int colour);
image boots(int kind); // 0 ice, 1 force, 2 fire, 3 water

// The hero and the creatures, transparent; dir 0 north, 1 west, 2 south, 3 east.
image lumo(int dir, bool pushing);
image lumoswimming(int dir);   // opaque, over water
image lumoburned(bool onfire); // opaque
image lumodrowned();           // opaque
image lumoinexit();            // opaque
image block();
image creature(int kind, int dir); // kinds in tile set order: tank, ball, glider, fireball, bug,
                                   // paramecium, teeth, blob, walker
cels splash();
cels bombexplosion();
cels explosion();

// Over a floor: the layer drawn onto a copy of the given background.
image over(const image& background, const image& layer);

} // namespace assetgen::tiles
