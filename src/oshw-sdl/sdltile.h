// Tile images: one image file cut into pictures for every tile, and the
// answers to "which picture shows this cell / this creature". Pictures are
// in the pixel format of sdlg.buffer, which must exist before loading.
// For platform modules only.
#pragma once

#include <SDL.h>

namespace mv {

// Installs the cell and creature picture hooks of sdlg; returns 1.
int _sdltileinitialize();
// Reads the tile set image file; 1 loaded, 0 failed (reports only when
// complain is set). A failed load leaves no tile set. The resource loader
// keeps its own loaded flag and calls this only while it is clear.
int loadtileset(const char* filename, int complain);
// Reads the tile set from an image of any format, converted to
// sdlg.buffer's (the image stays the caller's). filename only names the
// file in reports and may be null. 1 loaded, 0 failed.
int loadtilesetfromimage(SDL_Surface* image, const char* filename, int complain);
// Frees every picture; tile size becomes 0.
void freetileset();
// Sets the tile size (both multiples of 4) and makes the scratch picture.
int settilesize(int width, int height);
// The picture of a map cell: top over bottom at tick timer (-1: first cel).
// rect, when given, gets one tile's size. The picture may be a scratch one,
// overwritten by the next call.
SDL_Surface* _getcellimage(SDL_Rect* rect, int top, int bottom, int timer);
// The picture of a creature; rect holds the cell's screen position and
// gets the picture's position and size.
SDL_Surface* _getcreatureimage(SDL_Rect* rect, int id, int dir, int moving, int frame);

} // namespace mv
