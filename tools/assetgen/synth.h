// Small synthesis kit for the sound effects and the instrument samples.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

constexpr int RATE = 22050;
using wave = std::vector<double>;

// A fixed-seed generator: the same numbers on every run and machine.
struct lcg {
    uint32_t s;
    explicit lcg(uint32_t seed) : s(seed) {}
    uint32_t next()
    {
        s = s * 1664525u + 1013904223u;
        return s;
    }
    double uniform() { return (next() >> 8) / 16777216.0; } // 0..1
    double noise() { return uniform() * 2.0 - 1.0; }        // -1..1
};

double sine(double phase);   // phase in cycles
double square(double phase, double duty = 0.5);
double triangle(double phase);
double saw(double phase);

// Scales to the given peak (a silent wave stays silent).
void normalise(wave& w, double peak);
// Short fades at both ends so a one-shot starts and stops without a click.
void declick(wave& w, int samples = 64);
// One-pole filters over the whole wave (coefficient 0..1: higher lets more through).
void lowpass(wave& w, double a);
void highpass(wave& w, double a);
// Mixes src into dst from sample offset at (dst grows as needed).
void mixin(wave& dst, const wave& src, size_t at, double gain = 1.0);

// 16-bit signed mono PCM at RATE.
std::vector<uint8_t> wavfile(const wave& w);

} // namespace assetgen
