/*
 * Generates, shapes and mixes waves held as doubles, then packs them as WAV bytes. The oscillators
 * repeat every whole cycle, so a caller's phase may keep growing. Mixing may push samples past 1;
 * only wavfile limits them.
 */
#include "synth.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

double sine(double p) { return std::sin(2.0 * M_PI * p); }
double square(double p, double duty) { return p - std::floor(p) < duty ? 1.0 : -1.0; }
double triangle(double p)
{
    double f = p - std::floor(p);
    // Starts at the trough: phase 0 gives -1, 0.25 gives 0, 0.5 gives 1.
    return f < 0.5 ? 4.0 * f - 1.0 : 3.0 - 4.0 * f;
}
double saw(double p) { return 2.0 * (p - std::floor(p)) - 1.0; }

void normalise(wave& w, double peak)
{
    double m = 0;
    for (double v : w)
        m = std::max(m, std::fabs(v));
    if (m > 0)
        for (double& v : w)
            v *= peak / m;
}

void declick(wave& w, int n)
{
    // At most half the wave, so the two fades never overlap; one sample gives n = 0.
    n = std::min<int>(n, static_cast<int>(w.size()) / 2);
    for (int i = 0; i < n; ++i) {
        double g = static_cast<double>(i) / n;
        w[i] *= g;
        w[w.size() - 1 - i] *= g;
    }
}

void lowpass(wave& w, double a)
{
    double y = 0;
    // y carries the last output: with a = 0.5, inputs 1, 1 give 0.5, 0.75.
    for (double& v : w)
        v = y += a * (v - y);
}

void highpass(wave& w, double a)
{
    double lo = 0;
    for (double& v : w) {
        lo += a * (v - lo);
        v -= lo;
    }
}

void mixin(wave& dst, const wave& src, size_t at, double gain)
{
    // Any gap before at becomes silence.
    if (dst.size() < at + src.size())
        dst.resize(at + src.size(), 0.0);
    for (size_t i = 0; i < src.size(); ++i)
        dst[at + i] += gain * src[i];
}

std::vector<uint8_t> wavfile(const wave& w)
{
    std::vector<uint8_t> b;
    auto put = [&](uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            b.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i)
            b.push_back(static_cast<uint8_t>(t[i]));
    };
    uint32_t data = static_cast<uint32_t>(w.size() * 2);
    tag("RIFF");
    // Bytes after this field: 4 + 24 + 8 = 36, plus the samples.
    put(36 + data, 4);
    tag("WAVE");
    tag("fmt ");
    put(16, 4);
    put(1, 2); // PCM
    put(1, 2); // mono
    put(RATE, 4);
    put(RATE * 2, 4);
    put(2, 2);
    put(16, 2);
    tag("data");
    put(data, 4);
    for (double v : w) {
        // Clamping first keeps the result within int16_t.
        long s = std::lround(std::clamp(v, -1.0, 1.0) * 32767.0);
        put(static_cast<uint32_t>(static_cast<int16_t>(s)), 2);
    }
    return b;
}

} // namespace assetgen
