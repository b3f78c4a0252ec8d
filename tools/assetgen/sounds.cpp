// The 26 sound effects and the bell: short one-shots for events, and eight continuous
// sounds made as exact loops (whole cycles of every component, starting and
// ending at a zero crossing) so that playing them round and round never clicks.
#include "assetgen.h"
#include "synth.h"

#include <cmath>
#include <functional>
#include <stdexcept>

namespace assetgen {
namespace {

double seconds(size_t n) { return static_cast<double>(n) / RATE; }
size_t samples(double s) { return static_cast<size_t>(s * RATE); }

// A tone whose frequency glides exponentially from f0 to f1, with an
// exponential decay (time constant tau seconds) and an optional vibrato.
wave tone(double f0, double f1, double dur, const std::function<double(double)>& osc, double tau,
          double vibhz = 0, double vibdepth = 0)
{
    wave w(samples(dur));
    double phase = 0;
    for (size_t i = 0; i < w.size(); ++i) {
        double t = seconds(i), k = t / dur;
        double f = f0 * std::pow(f1 / f0, k) * (1 + vibdepth * std::sin(2 * M_PI * vibhz * t));
        phase += f / RATE;
        w[i] = osc(phase) * std::exp(-t / tau);
    }
    declick(w, 32);
    return w;
}

wave noiseburst(double dur, double tau, double lp, uint32_t seed)
{
    lcg r(seed);
    wave w(samples(dur));
    for (size_t i = 0; i < w.size(); ++i)
        w[i] = r.noise() * std::exp(-seconds(i) / tau);
    lowpass(w, lp);
    declick(w, 16);
    return w;
}

auto sq(double duty) { return [duty](double p) { return square(p, duty) * 0.6; }; }
double tri(double p) { return triangle(p); }
double sin1(double p) { return sine(p); }

wave seq(const std::vector<std::pair<double, wave>>& parts)
{
    wave w;
    for (const auto& [at, part] : parts)
        mixin(w, part, samples(at));
    return w;
}

// Evens out loudness: the peak given, but no louder on average than the rest.
void level(wave& w, double peak)
{
    normalise(w, peak);
    double sum = 0;
    for (double v : w)
        sum += v * v;
    double rms = std::sqrt(sum / static_cast<double>(w.size()));
    const double most = 0.24;
    if (rms > most)
        for (double& v : w)
            v *= most / rms;
}

wave finish(wave w, double peak = 0.8)
{
    level(w, peak);
    declick(w, 48);
    return w;
}

// --- one-shots ---

wave lumodeath()
{
    return finish(seq({{0.0, tone(392, 370, 0.22, sq(0.3), 0.5, 6, 0.02)},
                       {0.24, tone(349, 330, 0.22, sq(0.3), 0.5, 6, 0.02)},
                       {0.48, tone(311, 196, 0.55, sq(0.3), 0.45, 5, 0.03)}}));
}

wave lumodeathlynx()
{
    wave w = seq({{0.0, noiseburst(0.35, 0.08, 0.35, 11)}, {0.05, tone(523, 98, 0.7, sq(0.25), 0.3)}});
    return finish(w);
}

wave levelcomplete()
{
    const double notes[] = {523.25, 659.25, 783.99, 1046.5, 783.99, 1046.5};
    const double at[] = {0.0, 0.1, 0.2, 0.3, 0.45, 0.55};
    wave w;
    for (int i = 0; i < 6; ++i) {
        double len = i == 5 ? 0.6 : 0.16;
        mixin(w, tone(notes[i], notes[i], len, tri, i == 5 ? 0.35 : 0.12), samples(at[i]));
        mixin(w, tone(notes[i] * 2, notes[i] * 2, len, sin1, 0.08), samples(at[i]), 0.3);
    }
    return finish(w);
}

wave lumodeathbytime()
{
    wave w;
    for (int i = 0; i < 4; ++i)
        mixin(w, tone(1500, 1400, 0.05, sin1, 0.02), samples(0.09 * i));
    mixin(w, tone(220, 110, 0.6, sq(0.5), 0.4, 8, 0.03), samples(0.38), 0.8);
    return finish(w);
}

wave tick()
{
    wave w = tone(1800, 1700, 0.05, sin1, 0.012);
    mixin(w, noiseburst(0.02, 0.004, 0.6, 3), 0, 0.4);
    return finish(w, 0.6);
}

wave derezz()
{
    wave w = tone(1500, 90, 0.6, sq(0.5), 0.3);
    mixin(w, noiseburst(0.6, 0.2, 0.2, 5), 0, 0.6);
    return finish(w);
}

wave blockedmove()
{
    wave w = tone(110, 50, 0.1, sin1, 0.04);
    mixin(w, noiseburst(0.05, 0.012, 0.15, 7), 0, 0.5);
    return finish(w, 0.7);
}

wave pickupchip()
{
    return finish(seq({{0.0, tone(1318.5, 1318.5, 0.06, sq(0.5), 0.08)},
                       {0.06, tone(1760, 1760, 0.12, sq(0.5), 0.06)}}),
                  0.6);
}

wave pickuptool()
{
    return finish(seq({{0.0, tone(659.25, 659.25, 0.08, tri, 0.1)},
                       {0.07, tone(880, 880, 0.08, tri, 0.1)},
                       {0.14, tone(1318.5, 1318.5, 0.2, tri, 0.12)}}),
                  0.7);
}

wave thief()
{
    wave w = tone(660, 330, 0.5, [](double p) { return saw(p) * 0.6; }, 0.35, 7, 0.04);
    lowpass(w, 0.4);
    mixin(w, noiseburst(0.12, 0.05, 0.3, 9), 0, 0.3);
    return finish(w);
}

wave teleport()
{
    wave w = tone(200, 2200, 0.45, sq(0.5), 0.5, 30, 0.08);
    lowpass(w, 0.5);
    return finish(w, 0.65);
}

wave opendoor()
{
    wave w = noiseburst(0.08, 0.02, 0.1, 13);
    mixin(w, tone(140, 90, 0.09, sin1, 0.04), 0, 0.8);
    wave slide = tone(300, 600, 0.18, [](double p) { return saw(p) * 0.5; }, 0.2);
    lowpass(slide, 0.3);
    mixin(w, slide, samples(0.06), 0.5);
    return finish(w, 0.7);
}

wave socket()
{
    wave w = tone(1046.5, 1046.5, 0.6, sin1, 0.18);
    mixin(w, tone(2093, 2093, 0.4, sin1, 0.08), 0, 0.35);
    mixin(w, tone(1568, 1568, 0.5, sin1, 0.12), samples(0.08), 0.5);
    mixin(w, noiseburst(0.01, 0.003, 0.7, 17), 0, 0.4);
    return finish(w, 0.7);
}

wave switchclick()
{
    wave w = tone(2400, 2000, 0.02, sq(0.5), 0.005);
    mixin(w, tone(1600, 1400, 0.03, sq(0.5), 0.006), samples(0.035));
    return finish(w, 0.5);
}

wave tileemptied() { return finish(tone(520, 180, 0.1, sin1, 0.04), 0.6); }

wave wallcreated()
{
    wave w = tone(160, 70, 0.18, sin1, 0.07);
    mixin(w, noiseburst(0.08, 0.02, 0.2, 19), 0, 0.5);
    return finish(w, 0.75);
}

wave trapentered()
{
    wave w;
    const double partials[] = {523, 1347, 2113, 2897};
    for (int i = 0; i < 4; ++i)
        mixin(w, tone(partials[i], partials[i], 0.5, sin1, 0.15 / (1 + i)), 0, 1.0 / (1 + i));
    mixin(w, noiseburst(0.02, 0.004, 0.8, 23), 0, 0.6);
    return finish(w, 0.7);
}

wave bomb()
{
    wave w = noiseburst(0.9, 0.2, 0.12, 29);
    mixin(w, tone(70, 28, 0.7, sin1, 0.25), 0, 1.2);
    mixin(w, noiseburst(0.15, 0.04, 0.6, 31), 0, 0.5);
    return finish(w, 0.9);
}

wave splash(double dur)
{
    wave w = noiseburst(dur, dur / 4, 0.35, 37);
    highpass(w, 0.05);
    lcg r(41);
    for (int i = 0; i < 4; ++i) {
        double f = 400 + 500 * r.uniform();
        mixin(w, tone(f, f * 1.8, 0.06, sin1, 0.03), samples(dur * (0.15 + 0.15 * i)), 0.25);
    }
    return finish(w, 0.75);
}

// --- continuous loops ---
// A loop has a period of P samples; every component repeats a whole number
// of times in P. The period is rotated to begin at a rising zero crossing and
// closed with the period's first sample again (the player loops over all but
// the last sample, so the repetition is exact).

constexpr size_t P = 26460; // 1.2 s; components are multiples of 5/6 Hz
constexpr double BASE = static_cast<double>(RATE) / P;

double harmonic(double f) { return std::round(f / BASE) * BASE; }

wave loopnoise(double lp, double hp, uint32_t seed)
{
    lcg r(seed);
    wave src(P);
    for (double& v : src)
        v = r.noise();
    // Filtering three periods in a row and keeping the last: its start has
    // the state the end left, so the result is periodic.
    wave three;
    for (int k = 0; k < 3; ++k)
        three.insert(three.end(), src.begin(), src.end());
    lowpass(three, lp);
    if (hp > 0)
        highpass(three, hp);
    return wave(three.end() - static_cast<long>(P), three.end());
}

double cyc(size_t i, double cycles) { return std::sin(2 * M_PI * cycles * static_cast<double>(i) / P); }

// Adds a short event (e.g. a step) at sample `at`, wrapping round the period.
void event(wave& loop, const wave& e, size_t at, double gain)
{
    for (size_t i = 0; i < e.size(); ++i)
        loop[(at + i) % P] += gain * e[i];
}

wave closeloop(wave w)
{
    level(w, 0.6);
    // The rising zero crossing nearest to zero; compared after rounding, so
    // the last bits of floating point (which differ between builds) do not
    // move the start.
    size_t best = 0;
    long bestv = 1L << 30;
    for (size_t i = 0; i < P; ++i) {
        double prev = w[(i + P - 1) % P], cur = w[i];
        long v = std::lround(cur * 4096);
        if (prev < 0 && cur >= 0 && v < bestv) {
            bestv = v;
            best = i;
        }
    }
    wave out(P + 1);
    for (size_t i = 0; i < P; ++i)
        out[i] = w[(best + i) % P];
    out[P] = out[0];
    return out;
}

wave blockmoving()
{
    wave w = loopnoise(0.06, 0, 43);
    for (size_t i = 0; i < P; ++i)
        w[i] = w[i] * (0.7 + 0.3 * cyc(i, 15)) + 0.15 * square(harmonic(55) * i / RATE, 0.5) * 0.5;
    lowpass(w, 0.5);
    return closeloop(w);
}

wave skatingforward()
{
    wave w = loopnoise(0.25, 0.08, 47);
    for (size_t i = 0; i < P; ++i)
        w[i] *= 0.8 + 0.2 * cyc(i, 2);
    return closeloop(w);
}

wave skatingturn()
{
    wave w = loopnoise(0.25, 0.08, 53);
    for (size_t i = 0; i < P; ++i)
        w[i] = 0.6 * w[i] + 0.25 * std::sin(2 * M_PI * harmonic(1200) * i / RATE + 2.0 * cyc(i, 18));
    return closeloop(w);
}

wave sliding()
{
    wave w(P);
    for (size_t i = 0; i < P; ++i) {
        double t = static_cast<double>(i) / RATE;
        w[i] = (0.5 * std::sin(2 * M_PI * harmonic(110) * t) + 0.3 * std::sin(2 * M_PI * harmonic(165) * t) +
                0.15 * triangle(harmonic(220) * t)) *
               (0.75 + 0.25 * cyc(i, 12));
    }
    wave n = loopnoise(0.1, 0, 59);
    for (size_t i = 0; i < P; ++i)
        w[i] += 0.2 * n[i];
    return closeloop(w);
}

wave slidewalking()
{
    wave w = sliding();
    w.resize(P);
    wave step = noiseburst(0.03, 0.008, 0.3, 61);
    for (size_t k = 0; k < 6; ++k) // a step every fifth of a second
        event(w, step, k * P / 6, 0.5);
    return closeloop(w);
}

wave icewalking()
{
    wave w = loopnoise(0.5, 0.2, 67);
    for (double& v : w)
        v *= 0.08;
    wave crunch = noiseburst(0.05, 0.015, 0.7, 71);
    highpass(crunch, 0.3);
    for (size_t k = 0; k < 6; ++k)
        event(w, crunch, k * P / 6 + 100, k % 2 ? 0.9 : 1.0);
    return closeloop(w);
}

wave waterwalking()
{
    wave w = loopnoise(0.15, 0.02, 73);
    for (double& v : w)
        v *= 0.3;
    lcg r(79);
    for (int k = 0; k < 18; ++k) {
        double f = 300 + 600 * r.uniform();
        wave bubble = tone(f, f * 2.2, 0.05, sin1, 0.02);
        event(w, bubble, static_cast<size_t>(r.uniform() * P), 0.6);
    }
    return closeloop(w);
}

wave firewalking()
{
    wave w = loopnoise(0.05, 0, 83);
    lcg r(89);
    for (int k = 0; k < 42; ++k) {
        wave pop = noiseburst(0.01, 0.002, 0.8, 97 + k);
        // two draws in two statements: argument order is unspecified
        size_t at = static_cast<size_t>(r.uniform() * P);
        double gain = 0.5 + 0.5 * r.uniform();
        event(w, pop, at, gain);
    }
    return closeloop(w);
}

struct effect {
    const char* key; // the resource key, also the file name with "sound" cut off
    wave (*make)();
};

const effect effects[26] = {
    {"lumodeathsound", lumodeath},
    {"levelcompletesound", levelcomplete},
    {"lumodeathbytimesound", lumodeathbytime},
    {"ticksound", tick},
    {"derezzsound", derezz},
    {"blockedmovesound", blockedmove},
    {"pickupchipsound", pickupchip},
    {"pickuptoolsound", pickuptool},
    {"thiefsound", thief},
    {"teleportsound", teleport},
    {"opendoorsound", opendoor},
    {"socketsound", socket},
    {"switchsound", switchclick},
    {"tileemptiedsound", tileemptied},
    {"wallcreatedsound", wallcreated},
    {"trapenteredsound", trapentered},
    {"bombsound", bomb},
    {"splashsound", [] { return splash(0.45); }},
    {"blockmovingsound", blockmoving},
    {"skatingforwardsound", skatingforward},
    {"skatingturnsound", skatingturn},
    {"slidingsound", sliding},
    {"slidewalkingsound", slidewalking},
    {"icewalkingsound", icewalking},
    {"waterwalkingsound", waterwalking},
    {"firewalkingsound", firewalking},
};

// The bell of the menus and screens (a step past the first or the last
// level): two soft chimes a fourth apart, over in a fifth of a second.
wave bell()
{
    return finish(seq({{0, tone(1320, 1320, 0.09, sin1, 0.04)}, {0.07, tone(990, 990, 0.13, sin1, 0.05)}}), 0.6);
}

std::string filename(const char* key)
{
    std::string k = key;
    return k.substr(0, k.size() - 5) + ".wav";
}

} // namespace

void makesounds(const std::string& resdir)
{
    for (const effect& e : effects)
        writefile(resdir + "/" + filename(e.key), wavfile(e.make()));
    // The Lynx ruleset shows an explosion or a splash picture with these, so
    // its sounds are a burst and a shorter splash.
    writefile(resdir + "/lumodeath-lynx.wav", wavfile(lumodeathlynx()));
    writefile(resdir + "/splash-lynx.wav", wavfile(splash(0.25)));
    writefile(resdir + "/bell.wav", wavfile(bell()));
}

void makerc(const std::string& resdir)
{
    std::string rc = "# Resources of Morvane2X, written by morvane-assetgen.\n"
                     "[all]\n"
                     "tileimages=" +
                     std::string(TILESET) + "\n";
    for (const effect& e : effects)
        rc += std::string(e.key) + "=" + filename(e.key) + "\n";
    rc += "bellsound=bell.wav\n";
    rc += "\n# The Lynx ruleset shows an explosion or a splash as it plays these.\n"
          "[lynx]\n"
          "lumodeathsound=lumodeath-lynx.wav\n"
          "splashsound=splash-lynx.wav\n";
    writefile(resdir + "/rc", std::vector<uint8_t>(rc.begin(), rc.end()));
}

} // namespace assetgen
