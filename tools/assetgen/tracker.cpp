/*
 * Turns a song into the bytes of a MOD or an S3M module in memory. Both writers check the song
 * against their format's limits and then append to one byte vector from front to back, so the
 * order of the calls is the file layout. The MOD goes out in one pass with big-endian words. The
 * S3M has little-endian words and pointers to later blocks, so zeros are written first and patched
 * with poke16 once a block's place is known. A song that does not fit throws, and no partial
 * result is returned.
 */
#include "tracker.h"

#include <algorithm>
#include <stdexcept>

namespace assetgen {
namespace {

void be16(std::vector<uint8_t>& b, unsigned v)
{
    b.push_back(static_cast<uint8_t>(v >> 8));
    b.push_back(static_cast<uint8_t>(v));
}
void le16(std::vector<uint8_t>& b, unsigned v)
{
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
void le32(std::vector<uint8_t>& b, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
// Writes exactly n bytes: a longer string is cut and a shorter one filled with zeros, so a string
// of n or more characters gets no terminator.
void text(std::vector<uint8_t>& b, const std::string& s, size_t n)
{
    for (size_t i = 0; i < n; ++i)
        b.push_back(i < s.size() ? static_cast<uint8_t>(s[i]) : 0);
}
// Overwrites two bytes that were already pushed; it does not grow the vector, so at + 1 must lie
// inside it.
void poke16(std::vector<uint8_t>& b, size_t at, unsigned v)
{
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}
// S3M pointers count units of 16 bytes, so a block that one points to has to start on such a
// boundary.
void align16(std::vector<uint8_t>& b)
{
    while (b.size() % 16)
        b.push_back(0);
}

// Periods of the three octaves a MOD holds, C-1 to B-3.
const int periods[36] = {856, 808, 762, 720, 678, 640, 604, 570, 538, 508, 480, 453,
                         428, 404, 381, 360, 339, 320, 302, 285, 269, 254, 240, 226,
                         214, 202, 190, 180, 170, 160, 151, 143, 135, 127, 120, 113};

// The tracker note (0 = C-1) that sounds `pitch` with sample s, where the
// sample's base note plays at C-2.
int trackernote(const song& s, const event& e, int lowest)
{
    // Instruments count from 1, so an instrument of 0 wraps to a huge index and at() throws
    // std::out_of_range. With base note 60, pitch 64 and lowest 12 the result is 16, which is
    // period 339.
    const sample& smp = s.samples.at(static_cast<size_t>(e.instrument - 1));
    return e.pitch - smp.basenote + lowest;
}

} // namespace

std::vector<uint8_t> modfile(const song& s)
{
    if (s.channels != 4 || s.samples.size() > 31 || s.order.empty() || s.order.size() > 128 ||
        s.patterns.size() > 64)
        throw std::runtime_error(s.title + ": does not fit a 4-channel MOD");
    std::vector<uint8_t> b;
    text(b, s.title, 20);
    for (size_t i = 0; i < 31; ++i) {
        if (i < s.samples.size()) {
            const sample& m = s.samples[i];
            // Lengths are stored in words of two bytes, so the size must be even, and 65535 words
            // are 131070 bytes.
            if (m.data.size() % 2 || m.data.size() > 131070)
                throw std::runtime_error(s.title + ": sample " + m.name + " has an odd or too large length");
            text(b, m.name, 22);
            be16(b, static_cast<unsigned>(m.data.size() / 2));
            b.push_back(0);
            b.push_back(static_cast<uint8_t>(m.volume));
            be16(b, static_cast<unsigned>(m.looplength ? m.loopstart / 2 : 0));
            be16(b, static_cast<unsigned>(m.looplength ? m.looplength / 2 : 1));
        } else {
            text(b, "", 22);
            be16(b, 0);
            b.push_back(0);
            b.push_back(0);
            be16(b, 0);
            be16(b, 1);
        }
    }
    b.push_back(static_cast<uint8_t>(s.order.size()));
    b.push_back(127);
    for (size_t i = 0; i < 128; ++i)
        b.push_back(static_cast<uint8_t>(i < s.order.size() ? s.order[i] : 0));
    text(b, "M.K.", 4);
    for (size_t p = 0; p < s.patterns.size(); ++p) {
        const pattern& pat = s.patterns[p];
        for (int r = 0; r < ROWS; ++r) {
            unsigned fx[4] = {}, param[4] = {}, period[4] = {}, ins[4] = {};
            bool used[4] = {};
            for (int c = 0; c < 4; ++c) {
                const event& e = pat.at(r, c);
                if (e.pitch >= 0) {
                    int n = trackernote(s, e, 12);
                    if (n < 0 || n >= 36)
                        throw std::runtime_error(s.title + ": a note is out of the MOD's range");
                    period[c] = static_cast<unsigned>(periods[n]);
                    ins[c] = static_cast<unsigned>(e.instrument);
                }
                // A MOD cell has no note-off, so the note is silenced with effect C, set volume,
                // at 0. A note-off wins over a volume in the same event.
                if (e.pitch == NOTEOFF || e.volume >= 0) {
                    fx[c] = 0xC;
                    param[c] = e.pitch == NOTEOFF ? 0 : static_cast<unsigned>(std::min(e.volume, 64));
                    used[c] = true;
                }
            }
            // speed and tempo at the start of every pattern, in free effect slots
            if (r == 0) {
                unsigned want[2] = {static_cast<unsigned>(s.speed), static_cast<unsigned>(s.tempo)};
                int k = 0;
                // Effect F reads a parameter below 32 as speed and one from 32 up as tempo, so
                // each value needs a slot of its own. Slots are taken from the last channel down:
                // if only channel 3 has a volume here, the speed goes to channel 2 and the tempo
                // to channel 1.
                for (int c = 3; c >= 0 && k < 2; --c)
                    if (!used[c]) {
                        fx[c] = 0xF;
                        param[c] = want[k++];
                    }
                if (k < 2)
                    throw std::runtime_error(s.title + ": no room for the speed at a pattern's start");
            }
            for (int c = 0; c < 4; ++c) {
                // The instrument number is split over the high halves of bytes 0 and 2. Instrument
                // 17 with period 428 (0x1AC) and volume 32 gives 11 AC 1C 20.
                b.push_back(static_cast<uint8_t>((ins[c] & 0xF0) | (period[c] >> 8)));
                b.push_back(static_cast<uint8_t>(period[c] & 0xFF));
                b.push_back(static_cast<uint8_t>(((ins[c] & 0x0F) << 4) | fx[c]));
                b.push_back(static_cast<uint8_t>(param[c]));
            }
        }
    }
    for (const sample& m : s.samples)
        for (int8_t v : m.data)
            b.push_back(static_cast<uint8_t>(v));
    return b;
}

std::vector<uint8_t> s3mfile(const song& s)
{
    if (s.channels < 1 || s.channels > 8 || s.samples.size() > 99 || s.patterns.size() > 100)
        throw std::runtime_error(s.title + ": does not fit the S3M writer");
    std::vector<int> orders = s.order;
    orders.push_back(255); // end of song
    // The end marker counts as an order, and the list is padded to an even length: 3 orders become
    // 4 entries, 4 become 6.
    if (orders.size() % 2)
        orders.push_back(255);
    std::vector<uint8_t> b;
    text(b, s.title, 28);
    b.push_back(0x1A);
    b.push_back(16); // module type
    le16(b, 0);
    le16(b, static_cast<unsigned>(orders.size()));
    le16(b, static_cast<unsigned>(s.samples.size()));
    le16(b, static_cast<unsigned>(s.patterns.size()));
    le16(b, 0);      // flags
    le16(b, 0x1320); // tracker version
    le16(b, 2);      // unsigned samples
    text(b, "SCRM", 4);
    b.push_back(64); // global volume
    b.push_back(static_cast<uint8_t>(s.speed));
    b.push_back(static_cast<uint8_t>(s.tempo));
    b.push_back(0x80 | 48); // stereo, master volume
    b.push_back(16);
    b.push_back(0); // no panning table
    for (int i = 0; i < 8; ++i)
        b.push_back(0);
    le16(b, 0);
    // Values 0-7 are left channels and 8-15 right ones. Four channels give 0, 8, 1, 9 and then 255
    // for each unused one.
    for (int c = 0; c < 32; ++c) // alternate left and right channels
        b.push_back(static_cast<uint8_t>(c < s.channels ? (c % 2 ? 8 + c / 2 : c / 2) : 255));
    for (int o : orders)
        b.push_back(static_cast<uint8_t>(o));
    size_t insptr = b.size();
    for (size_t i = 0; i < s.samples.size() + s.patterns.size(); ++i)
        le16(b, 0);
    align16(b);

    // Sample data comes after the patterns, so the header offsets are kept to fill in the data
    // pointers at the end.
    std::vector<size_t> insat;
    for (size_t i = 0; i < s.samples.size(); ++i) {
        insat.push_back(b.size());
        poke16(b, insptr + 2 * i, static_cast<unsigned>(b.size() / 16));
        const sample& m = s.samples[i];
        b.push_back(1);
        text(b, "", 12);
        b.push_back(0);
        le16(b, 0); // sample data pointer, filled in below
        le32(b, static_cast<uint32_t>(m.data.size()));
        le32(b, static_cast<uint32_t>(m.looplength ? m.loopstart : 0));
        le32(b, static_cast<uint32_t>(m.looplength ? m.loopstart + m.looplength : 0));
        b.push_back(static_cast<uint8_t>(m.volume));
        b.push_back(0);
        b.push_back(0);
        b.push_back(m.looplength ? 1 : 0);
        le32(b, S3MRATE);
        for (int k = 0; k < 12; ++k)
            b.push_back(0);
        text(b, m.name, 28);
        text(b, "SCRS", 4);
        align16(b);
    }
    for (size_t p = 0; p < s.patterns.size(); ++p) {
        poke16(b, insptr + 2 * (s.samples.size() + p), static_cast<unsigned>(b.size() / 16));
        size_t start = b.size();
        // Room for the pattern's packed length, which counts these two bytes too but not the
        // padding.
        le16(b, 0);
        const pattern& pat = s.patterns[p];
        for (int r = 0; r < ROWS; ++r) {
            for (int c = 0; c < s.channels; ++c) {
                const event& e = pat.at(r, c);
                if (e.pitch == -1 && e.volume < 0)
                    continue;
                uint8_t what = static_cast<uint8_t>(c);
                if (e.pitch != -1)
                    what |= 0x20;
                if (e.volume >= 0 && e.pitch != NOTEOFF)
                    what |= 0x40;
                // The low five bits are the channel; 0x20 announces note and instrument bytes,
                // 0x40 a volume byte. At least one of the two is set here, so the byte cannot be
                // mistaken for the zero that ends a row.
                b.push_back(what);
                if (e.pitch == NOTEOFF) {
                    b.push_back(254);
                    b.push_back(0);
                } else if (e.pitch >= 0) {
                    int n = trackernote(s, e, 48); // the base note plays at C-4
                    if (n < 0 || n >= 96)
                        throw std::runtime_error(s.title + ": a note is out of the S3M's range");
                    // Octave in the high half, semitone in the low: n = 52 gives 0x44.
                    b.push_back(static_cast<uint8_t>(((n / 12) << 4) | (n % 12)));
                    b.push_back(static_cast<uint8_t>(e.instrument));
                }
                if (what & 0x40)
                    b.push_back(static_cast<uint8_t>(std::min(e.volume, 64)));
            }
            b.push_back(0);
        }
        poke16(b, start, static_cast<unsigned>(b.size() - start));
        align16(b);
    }
    for (size_t i = 0; i < s.samples.size(); ++i) {
        // The pointer has 24 bits, with the high byte stored first and the low word after it:
        // 0x12345 is written as 01 45 23.
        size_t at = b.size() / 16;
        b[insat[i] + 0x0D] = static_cast<uint8_t>(at >> 16);
        poke16(b, insat[i] + 0x0E, static_cast<unsigned>(at & 0xFFFF));
        for (int8_t v : s.samples[i].data)
            b.push_back(static_cast<uint8_t>(v + 128)); // unsigned
        align16(b);
    }
    return b;
}

} // namespace assetgen
