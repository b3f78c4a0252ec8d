// Tracker modules: a song as patterns of note events, written out as a
// 4-channel ProTracker MOD or a Scream Tracker 3 S3M.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

constexpr int ROWS = 64;
constexpr int NOTEOFF = -2; // stops the channel's note

struct event {
    int pitch = -1;     // MIDI note number, NOTEOFF, or -1 for none
    int instrument = 0; // 1-based, 0 for none
    int volume = -1;    // 0-64, -1 for the sample's own volume
};

struct pattern {
    int channels;
    std::vector<event> cells; // row-major, ROWS x channels
    explicit pattern(int ch) : channels(ch), cells(static_cast<size_t>(ROWS) * ch) {}
    event& at(int row, int ch) { return cells[static_cast<size_t>(row) * channels + ch]; }
    const event& at(int row, int ch) const { return cells[static_cast<size_t>(row) * channels + ch]; }
};

struct sample {
    std::string name;
    std::vector<int8_t> data;
    int volume = 64;
    size_t loopstart = 0, looplength = 0; // no loop when looplength is 0
    // The MIDI note that plays the sample at its recorded rate (the rate at
    // which middle C of the tracker plays it).
    int basenote = 60;
};

struct song {
    std::string title;
    int channels = 4;
    int speed = 6, tempo = 125;
    std::vector<sample> samples;
    std::vector<pattern> patterns;
    std::vector<int> order;
};

// Both throw on what the format cannot hold (a note out of range, too many patterns).
std::vector<uint8_t> modfile(const song& s);
std::vector<uint8_t> s3mfile(const song& s);

// The rate at which a sample plays its base note in each format.
constexpr int MODRATE = 8287;  // period 428, the tracker's C-2
constexpr int S3MRATE = 8363;  // C-4 at the default C4 speed

} // namespace assetgen
