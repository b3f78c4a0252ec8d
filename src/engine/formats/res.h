// The resource configuration: the "rc" file in the resource directory names
// the tile images, the sounds and the unsolvable-level list, once for both
// rulesets or per ruleset. Reading it is engine work; loading the named
// files is the platform's, reached through the resource operations of the
// platform record (src/platform/platform.h).
#pragma once

namespace mv {

// Resource keys, in table order; the sounds follow at RES_SOUNDS + n.
enum {
    RES_TILEIMAGES,
    RES_FONT,
    RES_BACKGROUNDCOLOR,
    RES_TEXTCOLOR,
    RES_BOLDTEXTCOLOR,
    RES_DIMTEXTCOLOR,
    RES_UNSOLVABLELIST,
    RES_SOUNDS,
    // the 26 effects of play, then the bell of the menus and screens
    RES_COUNT = RES_SOUNDS + 27
};

// Fills the three blocks with the defaults, reads "rc" from the resource
// directory and loads the unsolvable list the common block names. Returns 1,
// or 0 when "rc" cannot be opened.
int initresources();
// Selects the block of `ruleset` (0 for the common block), loads the tile
// images once and (re)loads the 26 sounds. Returns 0 when no tile images
// could be loaded.
int loadgameresources(int ruleset);
// Releases the fonts, the tile images, the unsolvable list and the sounds.
void freeallresources();

// The value of `key` (a RES_* index) in block `ruleset` (0 common, 1 Lynx,
// 2 MS); an empty text when unset.
const char* getresource(int ruleset, int key);
// The ruleset of the last loadgameresources call.
int getresourceruleset();

} // namespace mv
