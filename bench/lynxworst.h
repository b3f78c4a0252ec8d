// The Lynx worst case of the benchmarks. No level can fill the creature
// list by itself (one creature a cell, and moves clear animations away), so
// copies of the level's blobs are stacked onto their cells until the list
// holds this many entries.
#pragma once

#include "lxlogic.h"

constexpr int LYNXWORSTENTRIES = 2000;

inline void padlynxwithblobs()
{
    using namespace mv::lynx;
    mv::creature* list = creatures();
    int count = int(priv->lastcreature - list) + 1;
    int source = 1;
    while (count < LYNXWORSTENTRIES) {
        while (list[source].id != mv::Blob)
            source = source + 1 < count ? source + 1 : 1;
        list[count++] = list[source++];
    }
    list[count] = mv::creature{};
    list[count].pos = -1;
    priv->lastcreature = &list[count - 1];
}
