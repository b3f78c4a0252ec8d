// Animated GIF pictures of a run, frame by frame, through giflib. SDL-free:
// frames come in as rows of 0xRRGGBB pixels.
//
// The palette rule: a first pass over the whole movie counts the colours it
// stores (the first frame, then the pixels each frame changes).
// When it has at most 255 (the game's art has far fewer), they form the
// global palette and every frame is exact. Otherwise the global palette
// holds the 255 colours that cover the most pixels, and a frame whose
// changed rectangle uses a colour outside it carries a palette of its own:
// that rectangle's colours (exact when they are at most 255), else its 255
// most used colours with every other pixel given the nearest of them.
// The index after the palette's colours is the transparent "unchanged"
// pixel. Each frame is compressed twice, with its unchanged pixels
// transparent and with them drawn again, and the shorter one is kept: on a
// picture that scrolls the unbroken runs compress better.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

struct GifFileType;

namespace mv {

// How often each colour occurs, over the frames of a movie or a rectangle.
struct colourcount {
    std::unordered_map<uint32_t, uint64_t> counts;
    void add(const uint32_t* pixels, std::size_t n);
    // Only the pixels that differ from the frame before: what a movie stores.
    void addchanged(const uint32_t* pixels, const uint32_t* before, std::size_t n);
};

// At most 255 colours: all of them when they fit, else the most used, the
// more used first (ties by colour value, so the same movie gives the same bytes).
std::vector<uint32_t> choosepalette(const colourcount& colours);

// One GIF being written. It is made in memory, then written to a temporary
// file beside the target (made at the start, so that a folder that cannot
// be written fails at once), which closegif puts in its place.
struct gifwriter {
    GifFileType* gif = nullptr;
    std::vector<uint8_t> bytes; // the file so far
    int fd = -1;
    std::string path, temppath;
    std::string target; // what the file is renamed to: path, or the file a link names
    int width = 0, height = 0, scale = 1;
    std::vector<uint32_t> palette;           // the global palette
    std::unordered_map<uint32_t, int> index; // colour -> global index
    std::vector<uint32_t> previous;          // the picture as shown so far
    int frames = 0;
};

// Starts a movie of width x height frames enlarged scale times, with the
// global palette. 1, or 0 after a report naming path (nothing is left).
int opengif(gifwriter& movie, const char* path, int width, int height, int scale,
            const std::vector<uint32_t>& palette);
// Adds a frame shown for delay hundredths of a second, stored as the
// rectangle that differs from the picture before it (1 x 1 when nothing
// does), the unchanged pixels in it transparent. 1, or 0 after a report.
int putgifframe(gifwriter& movie, const uint32_t* frame, int delay);
// Adds the last frame once more, shown for delay hundredths of a second.
// 1, or 0 after a report (there is no frame yet).
int holdgifframe(gifwriter& movie, int delay);
// Finishes the file and moves it to its name (keep), or removes it. 1, or
// 0 after a report; nothing is left behind on failure.
int closegif(gifwriter& movie, bool keep);

} // namespace mv
