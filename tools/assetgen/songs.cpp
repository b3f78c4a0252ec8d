// The five songs: instrument samples synthesised here, note data composed
// from a chord progression per section with seeded (fixed) choices for the
// melody, bass, arpeggios and drums.
#include "assetgen.h"
#include "synth.h"
#include "tracker.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>

namespace assetgen {
namespace {

// --- instruments ---

// Eight-bit sample data, gently saturated: the game mixes its music at a
// fifth of full volume, and rounding the peaks lets the body of each note
// come through louder.
std::vector<int8_t> bytes(const wave& w)
{
    std::vector<int8_t> out;
    const double drive = 2.0;
    for (double v : w)
        out.push_back(static_cast<int8_t>(std::lround(std::tanh(drive * std::clamp(v, -1.0, 1.0)) / std::tanh(drive) * 127)));
    if (out.size() % 2)
        out.push_back(0);
    return out;
}

// Evens out a decaying sound: the envelope (a peak follower) is raised
// towards its peak by `amount` (0 leaves it, 1 would hold it level), so the
// tail of a note carries more of its loudness.
void sustain(wave& w, double amount)
{
    double env = 0, top = 0;
    wave level(w.size());
    for (size_t i = 0; i < w.size(); ++i) {
        env = std::max(std::abs(w[i]), env * 0.999);
        level[i] = env;
        top = std::max(top, env);
    }
    if (top <= 0)
        return;
    for (size_t i = 0; i < w.size(); ++i)
        if (level[i] > 0)
            w[i] *= std::min(8.0, std::pow(level[i] / top, -amount));
}

// A one-shot sample (no loop) from a wave: evened out, scaled to nearly full
// range, with fades of `fade` samples at its ends.
sample oneshot(const std::string& name, wave w, int basenote, int volume, int fade)
{
    sustain(w, 0.5);
    normalise(w, 0.95);
    declick(w, fade);
    sample s;
    s.name = name;
    s.data = bytes(w);
    s.basenote = basenote;
    s.volume = volume;
    return s;
}

// A tone of harmonic partials {amplitude, decay per second} on a cycle of
// 32 samples at `rate`, swelling in over `attack` seconds.
sample partials(const std::string& name, size_t length, double rate, double attack,
                const std::vector<std::pair<double, double>>& parts, int volume, int fade)
{
    const int cycle = 32;
    wave w(length);
    for (size_t i = 0; i < w.size(); ++i) {
        double p = static_cast<double>(i) / cycle, t = static_cast<double>(i) / rate;
        double env = attack > 0 ? std::min(1.0, t / attack) : 1.0;
        for (size_t h = 0; h < parts.size(); ++h)
            w[i] += env * parts[h].first * std::sin(2 * M_PI * (h + 1) * p) * std::exp(-t * parts[h].second);
    }
    return oneshot(name, w, 60, volume, fade);
}

// A looped tone: an attack of `attack` cycles (brighter, fading into the
// sustain) then `loop` cycles of the sustain waveform, all of `cycle` samples.
sample loopedtone(const std::string& name, int cycle, int basenote, int attack, int loop,
                  const std::vector<double>& sustain, const std::vector<double>& bright, int volume)
{
    wave w;
    for (int c = 0; c < attack + loop; ++c)
        for (int i = 0; i < cycle; ++i) {
            double p = static_cast<double>(i) / cycle, v = 0;
            double mixb = c < attack ? 1.0 - static_cast<double>(c) / attack : 0.0;
            for (size_t h = 0; h < sustain.size(); ++h)
                v += sustain[h] * std::sin(2 * M_PI * (h + 1) * p);
            for (size_t h = 0; h < bright.size(); ++h)
                v += mixb * bright[h] * std::sin(2 * M_PI * (h + 1) * p);
            w.push_back(v);
        }
    normalise(w, 0.9);
    sample s;
    s.name = name;
    s.data = bytes(w);
    s.basenote = basenote;
    s.volume = volume;
    s.loopstart = static_cast<size_t>(attack * cycle);
    s.looplength = static_cast<size_t>(loop * cycle);
    return s;
}

// A plucked string: a delay line of exactly one cycle, averaged, so the pitch is exact.
sample pluck(const std::string& name, int cycle, int basenote, size_t length, double damping,
             uint32_t seed, int volume)
{
    lcg r(seed);
    std::vector<double> line(static_cast<size_t>(cycle));
    for (double& v : line)
        v = r.noise();
    // a softened pluck: smoothing the excitation keeps the attack from
    // sounding like a click
    for (int pass = 0; pass < 3; ++pass) {
        std::vector<double> smooth(line.size());
        for (size_t k = 0; k < line.size(); ++k)
            smooth[k] = 0.25 * line[(k + line.size() - 1) % line.size()] + 0.5 * line[k] +
                        0.25 * line[(k + 1) % line.size()];
        line = smooth;
    }
    double mean = 0;
    for (double v : line)
        mean += v / static_cast<double>(line.size());
    for (double& v : line)
        v -= mean;
    wave w(length);
    for (size_t i = 0; i < length; ++i) {
        size_t k = i % line.size();
        double next = line[(k + 1) % line.size()];
        w[i] = line[k];
        line[k] = damping * 0.5 * (line[k] + next);
    }
    lowpass(w, 0.7);
    return oneshot(name, w, basenote, volume, 64);
}

sample bell(const std::string& name, int volume)
{
    return partials(name, 8000, MODRATE, 0, {{1, 2.2}, {0.4, 5}, {0.25, 9}, {0.15, 14}}, volume, 32);
}

// A soft chord voice: swells in, then fades over a bar, so a chord change
// never cuts a loud note.
sample pad(const std::string& name, int volume)
{
    return partials(name, 24000, S3MRATE, 0.12, {{1, 1.4}, {0.25, 1.4}, {0.1, 1.4}}, volume, 256);
}

// Drums are recorded at twice the base rate and played an octave up.
sample drum(const std::string& name, int kind, int volume)
{
    const double rate = 2.0 * MODRATE;
    size_t n = static_cast<size_t>(rate * (kind == 0 ? 0.28 : kind == 1 ? 0.22 : 0.06));
    wave w(n);
    lcg r(100 + static_cast<uint32_t>(kind));
    double phase = 0;
    for (size_t i = 0; i < n; ++i) {
        double t = i / rate;
        if (kind == 0) { // kick
            phase += (45 + 110 * std::exp(-t * 30)) / rate;
            w[i] = std::sin(2 * M_PI * phase) * std::exp(-t * 9);
        } else if (kind == 1) { // snare
            phase += 185 / rate;
            w[i] = (0.5 * std::sin(2 * M_PI * phase) * std::exp(-t * 25) + 0.7 * r.noise() * std::exp(-t * 14));
        } else { // hat
            w[i] = r.noise() * std::exp(-t * 60);
        }
    }
    if (kind == 2)
        highpass(w, 0.6);
    return oneshot(name, w, 60, volume, 8);
}

enum { LEAD = 1, ARP, BASS, KICK, SNARE, HAT, PAD, BELL };

// Lead voices: 0 a round reed, 1 a soft flute (almost only odd harmonics,
// weak), 2 a bright brass-like saw.
sample lead(int timbre)
{
    switch (timbre) {
    case 1:
        return loopedtone("flute", 32, 60, 16, 8, {1, 0.08, 0.12, 0.02, 0.04}, {0.2, 0.3, 0.2}, 48);
    case 2:
        return loopedtone("brass", 32, 60, 8, 8, {1, 0.5, 0.33, 0.25, 0.2, 0.16, 0.14, 0.12, 0.1},
                          {0, 0.3, 0.3, 0.3, 0.2}, 40);
    default:
        return loopedtone("reed", 32, 60, 12, 8, {1, 0.5, 0.33, 0.2, 0.12, 0.06}, {0, 0.4, 0.3, 0.3, 0.2, 0.2, 0.1},
                          44);
    }
}

std::vector<sample> instruments(bool withpad, int timbre)
{
    std::vector<sample> v;
    v.push_back(lead(timbre));
    v.push_back(pluck("pluck", 32, 60, 7000, 0.99, 7, 40));
    v.push_back(pluck("bass", 128, 36, 16000, 0.994, 11, 56));
    v.push_back(drum("kick", 0, 60));
    v.push_back(drum("snare", 1, 40));
    v.push_back(drum("hat", 2, 22));
    if (withpad) {
        v.push_back(pad("pad", 20));
        v.push_back(bell("bell", 46));
    }
    return v;
}

// --- composition ---

struct section {
    int chords[4];  // scale degrees 0-6, one chord a bar
    int melody;     // 0 none, 1 melody, 2 a sparse melody
    int drums;      // 0 none, 1 light, 2 full
    bool arp;
};

struct songplan {
    std::string title, file;
    int key;         // MIDI note of the tonic
    bool minor;
    int speed, tempo;
    uint32_t seed;
    int bassstyle;   // 0 half notes, 1 root-fifth, 2 driving eighths, 3 walking
    int timbre;      // the lead voice (see lead())
    int songlength;  // the position at which the game counts the song as ended
    std::vector<section> sections;
    std::vector<int> order;
};

const int major[7] = {0, 2, 4, 5, 7, 9, 11};
const int minorsc[7] = {0, 2, 3, 5, 7, 8, 10};

struct composer {
    const songplan& plan;
    lcg rnd;
    explicit composer(const songplan& s) : plan(s), rnd(s.seed) {}

    int degree(int d) const // semitones above the tonic of scale degree d (any integer)
    {
        int o = static_cast<int>(std::floor(d / 7.0));
        int i = d - 7 * o;
        return 12 * o + (plan.minor ? minorsc[i] : major[i]);
    }
    // The three chord tones of a chord on degree d, as semitones above the tonic;
    // in minor the chord on the fifth degree is major, to lead home.
    std::vector<int> chord(int d) const
    {
        std::vector<int> c = {degree(d), degree(d + 2), degree(d + 4)};
        if (plan.minor && d % 7 == 4)
            c[1] += 1;
        return c;
    }
    bool inscale(int semis) const
    {
        int m = ((semis % 12) + 12) % 12;
        for (int i = 0; i < 7; ++i)
            if ((plan.minor ? minorsc[i] : major[i]) == m)
                return true;
        return false;
    }
    // The chord tone nearest to `near` (a MIDI note) within [lo, hi].
    int nearestchordtone(int d, int near, int lo, int hi) const
    {
        int best = -1;
        for (int n = lo; n <= hi; ++n)
            for (int t : chord(d))
                if (((n - plan.key - t) % 12 + 12) % 12 == 0 && (best < 0 || std::abs(n - near) < std::abs(best - near)))
                    best = n;
        return best;
    }
    int scalestep(int note, int steps) const
    {
        int dir = steps > 0 ? 1 : -1;
        for (int k = 0; k != steps; k += dir) {
            note += dir;
            while (!inscale(note - plan.key))
                note += dir;
        }
        return note;
    }

    static const char* rhythm(int i)
    {
        static const char* r[] = {"x-x-x---x-x-x---", "x--x--x-x-x-x---", "x-x-x-x-x---x---", "x---x-x-x---x-x-",
                                  "x-xxx---x---x-x-", "x-----x-x-----x-", "x--x--x---x-x---", "x-x---x-x-x-x-x-"};
        return r[i];
    }

    // A section's melody: a two-bar call, then an answer. The variant (a
    // section heard again) keeps the call and answers it differently.
    void melody(pattern& p, int ch, const section& sec, int sectionindex, int variant, int instr, int lo, int hi)
    {
        lcg r(plan.seed * 31u + static_cast<uint32_t>(sectionindex) * 977u);
        int a = static_cast<int>(r.next() % 8), b = static_cast<int>(r.next() % 8);
        const char* bars[4] = {rhythm(a), rhythm(b), rhythm(variant ? (a + 3) % 8 : a), "x-------x-------"};
        if (sec.melody == 2) {
            bars[0] = "x-------x---x---";
            bars[1] = "x-----------x---";
            bars[2] = "x-------x---x---";
            bars[3] = "x---------------";
        }
        int note = nearestchordtone(sec.chords[0], (lo + hi) / 2 + static_cast<int>(r.next() % 5) - 2, lo, hi);
        for (int bar = 0; bar < 4; ++bar) {
            int d = sec.chords[bar];
            if (bar == 2 && variant)
                r = lcg(plan.seed * 31u + static_cast<uint32_t>(sectionindex) * 977u + 7919u);
            for (int s = 0; s < 16; ++s) {
                char c = bars[bar][s];
                int row = bar * 16 + s;
                if (c == 'x') {
                    if (s == 0 || s == 8) {
                        int leap = static_cast<int>(r.next() % 7) - 3;
                        note = nearestchordtone(d, note + leap, lo, hi);
                        if (bar == 3 && s == 8)
                            note = nearestchordtone(d, note, lo, hi);
                    } else {
                        int step = static_cast<int>(r.next() % 5) - 2;
                        if (step == 0)
                            step = 1;
                        if (note > hi - 3)
                            step = -std::abs(step);
                        if (note < lo + 3)
                            step = std::abs(step);
                        note = scalestep(note, step);
                    }
                    p.at(row, ch) = {note, instr, -1};
                } else if (c == '.') {
                    p.at(row, ch) = {NOTEOFF, 0, -1};
                }
            }
        }
        // a breath before the next section
        p.at(63, ch) = {NOTEOFF, 0, -1};
    }

    void bass(pattern& p, int ch, const section& sec)
    {
        for (int bar = 0; bar < 4; ++bar) {
            std::vector<int> c = chord(sec.chords[bar]);
            int root = plan.key - 24 + c[0], fifth = plan.key - 24 + c[2], third = plan.key - 24 + c[1];
            while (root < 36)
                root += 12, fifth += 12, third += 12;
            int next = plan.key - 24 + chord(sec.chords[(bar + 1) % 4])[0];
            while (next < 36)
                next += 12;
            std::vector<std::pair<int, int>> hits; // row in bar, note
            switch (plan.bassstyle) {
            case 0: hits = {{0, root}, {8, root}}; break;
            case 1: hits = {{0, root}, {6, fifth}, {8, root + 12}, {12, fifth}}; break;
            case 2:
                for (int s = 0; s < 16; s += 2)
                    hits.push_back({s, (s % 4 == 2) ? root + 12 : root});
                break;
            default: hits = {{0, root}, {4, third}, {8, fifth}, {12, next + (next > fifth ? -1 : 1)}}; break;
            }
            for (auto [s, n] : hits) {
                while (n > 59)
                    n -= 12;
                while (n < 36)
                    n += 12;
                p.at(bar * 16 + s, ch) = {n, BASS, -1};
            }
        }
    }

    void arp(pattern& p, int ch, const section& sec, int variant, int step, int volume)
    {
        for (int bar = 0; bar < 4; ++bar) {
            std::vector<int> c = chord(sec.chords[bar]);
            std::vector<int> notes;
            for (int t : c) {
                int n = plan.key + t;
                while (n < 60)
                    n += 12;
                while (n > 71)
                    n -= 12;
                notes.push_back(n);
            }
            std::sort(notes.begin(), notes.end());
            notes.push_back(notes[0] + 12);
            static const int pats[2][8] = {{0, 1, 2, 3, 2, 1, 2, 1}, {0, 2, 1, 3, 0, 2, 3, 1}};
            const int* pat = pats[variant % 2];
            for (int s = 0, k = 0; s < 16; s += step, ++k)
                p.at(bar * 16 + s, ch) = {notes[static_cast<size_t>(pat[k % 8])], ARP, volume};
        }
    }

    void pads(pattern& p, int firstch, const section& sec)
    {
        for (int bar = 0; bar < 4; ++bar) {
            std::vector<int> c = chord(sec.chords[bar]);
            for (int v = 0; v < 3; ++v) {
                int n = plan.key + c[static_cast<size_t>(v)];
                while (n < 55)
                    n += 12;
                while (n > 71)
                    n -= 12;
                p.at(bar * 16, firstch + v) = {n, PAD, -1};
            }
        }
    }

    // Drums on one channel (kick, snare and hats share it) or two (hats apart).
    void drums(pattern& p, int ch, int hatch, const section& sec)
    {
        for (int bar = 0; bar < 4; ++bar)
            for (int s = 0; s < 16; ++s) {
                int row = bar * 16 + s;
                int inst = 0, vol = -1;
                if (sec.drums >= 1 && (s == 0 || (s == 8 && sec.drums == 1)))
                    inst = KICK;
                if (sec.drums >= 2 && (s == 0 || s == 8 || (s == 10 && bar % 2 == 1)))
                    inst = KICK;
                if (sec.drums >= 2 && (s == 4 || s == 12))
                    inst = SNARE;
                if (sec.drums >= 2 && bar == 3 && s >= 12)
                    inst = SNARE, vol = 20 + 8 * (s - 12);
                bool hat = sec.drums >= 1 && s % 2 == 0 && (sec.drums >= 2 || s % 4 == 2);
                if (hatch != ch && hat)
                    p.at(row, hatch) = {72, HAT, s % 4 == 0 ? -1 : 14};
                else if (!inst && hat)
                    inst = HAT, vol = s % 4 == 0 ? -1 : 14;
                if (inst)
                    p.at(row, ch) = {72, inst, vol};
            }
    }
};

// The game plays music at a fifth of full volume under full-volume effects:
// every instrument and every note's volume is raised by the song's gain (the
// balance between them kept, up to the formats' ceiling of 64), which lifts
// the quiet parts most. The menu song's eight channels start quieter.
constexpr double GAINS3M = 2.0, GAINMOD = 1.6;

void louder(song& s, double gain)
{
    auto raise = [gain](int v) { return std::min(64, static_cast<int>(std::lround(v * gain))); };
    for (sample& m : s.samples)
        m.volume = raise(m.volume);
    for (pattern& p : s.patterns)
        for (event& e : p.cells)
            if (e.volume > 0)
                e.volume = raise(e.volume);
}

song compose(const songplan& plan, bool s3m)
{
    if (static_cast<int>(plan.order.size()) <= plan.songlength)
        throw std::runtime_error(plan.file + ": the order list must be longer than the song length");
    composer c(plan);
    song s;
    s.title = plan.title;
    s.channels = s3m ? 8 : 4;
    s.speed = plan.speed;
    s.tempo = plan.tempo;
    s.samples = instruments(s3m, plan.timbre);
    // One pattern for each section as first heard, and one for its variant
    // when it comes again.
    std::map<std::pair<int, int>, int> made;
    std::vector<int> heard(plan.sections.size(), 0);
    for (int sectionindex : plan.order) {
        int variant = heard.at(static_cast<size_t>(sectionindex))++ % 2;
        if (made.count({sectionindex, variant}))
            continue;
        const section& sec = plan.sections[static_cast<size_t>(sectionindex)];
        pattern p(s.channels);
        if (sec.melody)
            c.melody(p, 0, sec, sectionindex, variant, s3m ? BELL : LEAD, s3m ? 67 : 64, s3m ? 86 : 81);
        if (sec.arp)
            c.arp(p, 1, sec, variant, 2, s3m ? 26 : 30);
        c.bass(p, 2, sec);
        if (s3m) {
            c.pads(p, 3, sec);
            c.drums(p, 6, 7, sec);
        } else {
            c.drums(p, 3, 3, sec);
        }
        made[{sectionindex, variant}] = static_cast<int>(s.patterns.size());
        s.patterns.push_back(p);
    }
    std::fill(heard.begin(), heard.end(), 0);
    for (int sectionindex : plan.order)
        s.order.push_back(made.at({sectionindex, heard.at(static_cast<size_t>(sectionindex))++ % 2}));
    louder(s, s3m ? GAINS3M : GAINMOD);
    return s;
}

// Degrees: 0 I, 1 ii, 2 iii, 3 IV, 4 V, 5 vi, 6 vii.
const std::vector<songplan> songs = {
    {"Morvane2X menu", "menu.s3m", 60, false, 6, 100, 1, 0, 1, 10,
     {{{0, 5, 3, 4}, 0, 0, true},
      {{0, 5, 3, 4}, 1, 1, true},
      {{0, 5, 1, 4}, 1, 1, true},
      {{3, 4, 2, 5}, 1, 1, true},
      {{5, 3, 0, 4}, 1, 2, true},
      {{3, 4, 0, 0}, 2, 1, true}},
     {0, 1, 2, 3, 1, 4, 3, 2, 5, 0, 0}},
    {"Morvane2X game 1", "game1.mod", 55, false, 5, 125, 2, 1, 0, 12,
     {{{0, 3, 0, 4}, 0, 1, true},
      {{0, 4, 5, 3}, 1, 2, true},
      {{3, 4, 0, 5}, 1, 2, false},
      {{1, 4, 0, 0}, 1, 2, true}},
     {0, 1, 1, 2, 1, 3, 2, 2, 1, 3, 0, 1, 0}},
    {"Morvane2X game 2", "game2.mod", 57, true, 6, 112, 3, 3, 1, 22,
     {{{0, 5, 2, 6}, 0, 0, true},
      {{0, 5, 2, 6}, 2, 1, true},
      {{3, 0, 4, 0}, 1, 1, true},
      {{5, 6, 0, 0}, 1, 2, true},
      {{3, 6, 2, 4}, 1, 2, false},
      {{0, 3, 4, 4}, 2, 1, true}},
     {0, 1, 1, 2, 3, 2, 4, 5, 0, 1, 2, 3, 4, 4, 2, 3, 5, 1, 2, 3, 5, 0, 0}},
    {"Morvane2X game 3", "game3.mod", 53, false, 4, 125, 4, 1, 0, 19,
     {{{0, 3, 4, 0}, 0, 1, true},
      {{0, 3, 4, 0}, 1, 2, true},
      {{5, 1, 4, 0}, 1, 2, true},
      {{3, 0, 1, 4}, 1, 2, false},
      {{0, 5, 3, 4}, 2, 1, true}},
     {0, 1, 2, 1, 3, 2, 4, 1, 2, 3, 3, 1, 2, 4, 0, 1, 3, 2, 4, 0}},
    {"Morvane2X game 4", "game4.mod", 62, true, 5, 135, 5, 2, 2, 23,
     {{{0, 6, 5, 4}, 0, 2, true},
      {{0, 6, 5, 4}, 1, 2, true},
      {{0, 3, 6, 2}, 1, 2, true},
      {{5, 6, 0, 0}, 1, 2, false},
      {{3, 4, 0, 4}, 2, 1, true}},
     {0, 1, 1, 2, 3, 2, 1, 4, 0, 2, 2, 3, 1, 1, 4, 2, 3, 3, 1, 2, 4, 0, 1, 0}},
};

} // namespace

void makemusic(const std::string& musicdir)
{
    for (const songplan& plan : songs) {
        bool s3m = plan.file.ends_with(".s3m");
        song s = compose(plan, s3m);
        writefile(musicdir + "/" + plan.file, s3m ? s3mfile(s) : modfile(s));
    }
}

} // namespace assetgen
