// Pictures of the display without a window: start the display on SDL's
// dummy video driver and write what is on the screen to an image file.
// SDL-free, for tools.
#pragma once

#include <cstdint>
#include <vector>

namespace mv {

// Selects SDL's video driver (the dummy one unless a bench asks for a real
// window), starts SDL's video and the text, tile and display modules, with
// the images and fonts of res/ under the working directory. 1, or 0 after a
// report.
int startheadlessdisplay(const char* driver = "dummy");
// Frees what startheadlessdisplay loaded and shuts SDL down.
void stopheadlessdisplay();

// Writes the screen's pixels to path as a 24-bit BMP, or as a PNG when the
// name ends in ".png". 1, or 0 after a report naming the file.
int savescreen(const char* path);

// The off-screen buffer (the unscaled picture) as 0xRRGGBB pixels, rows top
// first; width and height in *w and *h. 1, or 0 when there is none.
int grabbuffer(std::vector<uint32_t>& pixels, int* w, int* h);

} // namespace mv
