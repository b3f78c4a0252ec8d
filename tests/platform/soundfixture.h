// Tiny sound files written by tests: PCM WAV samples and MOD and S3M
// modules whose every order position is one long row, so a test knows which
// position is playing after how much mixing.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace soundfixture {

inline void put16(std::string& s, unsigned v)
{
    s += char(v & 0xFF);
    s += char((v >> 8) & 0xFF);
}
inline void put32(std::string& s, unsigned long v)
{
    put16(s, v & 0xFFFF);
    put16(s, (v >> 16) & 0xFFFF);
}
inline void put16be(std::string& s, unsigned v)
{
    s += char((v >> 8) & 0xFF);
    s += char(v & 0xFF);
}

// A square wave of `frames` frames at `rate`, mono 8-bit unsigned PCM.
inline std::string wav8(int frames, int rate = 22050, int period = 50, int amplitude = 100)
{
    std::string s = "RIFF";
    put32(s, 36 + frames);
    s += "WAVEfmt ";
    put32(s, 16);
    put16(s, 1);    // PCM
    put16(s, 1);    // mono
    put32(s, rate);
    put32(s, rate); // bytes per second
    put16(s, 1);    // block align
    put16(s, 8);    // bits
    s += "data";
    put32(s, frames);
    for (int i = 0; i < frames; ++i)
        s += char(128 + ((i / (period / 2)) % 2 ? amplitude : -amplitude));
    return s;
}

// The 8-bit signed square wave both module formats play (MOD reads signed
// samples, the S3M below is told they are signed too).
inline std::string squarewave(int length)
{
    std::string s;
    for (int i = 0; i < length; ++i)
        s += char((i / 16) % 2 ? 100 : -100);
    return s;
}

// A 4-channel MOD of `positions` order positions, each its own pattern of
// which only row 0 plays: channel 0 starts a looping note (when `notes`),
// channel 1 sets the speed to 31 ticks a row (0.62 s at 125 BPM), channel 2
// breaks to the next position.
inline std::string mod(int positions, bool notes = true)
{
    std::string s(20, '\0');
    s.replace(0, 4, "test");
    const int samplelength = 512; // bytes
    for (int i = 0; i < 31; ++i) {
        std::string h(22, '\0');
        if (i == 0) {
            put16be(h, samplelength / 2);
            h += char(0);  // finetune
            h += char(64); // volume
            put16be(h, 0); // loop start (words)
            put16be(h, samplelength / 2);
        } else {
            put16be(h, 0);
            h += char(0);
            h += char(0);
            put16be(h, 0);
            put16be(h, 1);
        }
        s += h;
    }
    s += char(positions);
    s += char(127);
    for (int i = 0; i < 128; ++i)
        s += char(i < positions ? i : 0);
    s += "M.K.";
    for (int p = 0; p < positions; ++p) {
        std::string pattern(64 * 4 * 4, '\0');
        auto cell = [&](int row, int ch, int sample, int period, int effect, int param) {
            size_t at = size_t(row * 16 + ch * 4);
            pattern[at] = char((sample & 0xF0) | ((period >> 8) & 0x0F));
            pattern[at + 1] = char(period & 0xFF);
            pattern[at + 2] = char(((sample & 0x0F) << 4) | (effect & 0x0F));
            pattern[at + 3] = char(param);
        };
        if (notes && p == 0)
            cell(0, 0, 1, 428, 0, 0);
        cell(0, 1, 0, 0, 0xF, 31);
        cell(0, 2, 0, 0, 0xD, 0);
        s += pattern;
    }
    s += squarewave(samplelength);
    return s;
}

// An S3M of `positions` orders laid out like mod() above: one instrument,
// one pattern per position, row 0 holding the speed and the break, and on
// position 0 a note on each of the first `notes` channels (at least four
// channels exist).
inline std::string s3m(int positions, int notes = 1)
{
    const int channels = notes > 4 ? notes : 4;
    const int instruments = 1;
    std::string s(28, '\0');
    s.replace(0, 4, "test");
    s += char(0x1A);
    s += char(16);
    put16(s, 0);
    int ordnum = positions + (positions % 2); // an even count, padded with the end marker
    put16(s, ordnum);
    put16(s, instruments);
    put16(s, positions);
    put16(s, 0);      // flags
    put16(s, 0x1320); // tracker version
    put16(s, 1);      // samples are signed
    s += "SCRM";
    s += char(64);    // global volume
    s += char(31);    // speed
    s += char(125);   // tempo
    s += char(0xB0);  // stereo, master volume 48
    s += char(0);     // ultra click
    s += char(0);     // no default panning
    s += std::string(8, '\0');
    put16(s, 0);      // special
    for (int c = 0; c < 32; ++c)
        s += char(c < channels ? (c % 2 ? 8 + c : c) : 255);
    for (int i = 0; i < ordnum; ++i)
        s += char(i < positions ? i : 255);
    // Parapointers are offsets in 16-byte units; lay the parts out after
    // the pointer tables, each aligned to 16.
    size_t tables = s.size() + 2 * (instruments + positions);
    auto align = [](size_t at) { return (at + 15) / 16 * 16; };
    size_t insat = align(tables);
    size_t dataat = align(insat + 80);
    const int samplelength = 512;
    size_t patat = align(dataat + samplelength);
    std::vector<std::string> patterns;
    for (int p = 0; p < positions; ++p) {
        std::string body;
        for (int c = 0; c < channels; ++c) {
            bool note = p == 0 && c < notes;
            int command = c == 1 ? 1 : c == 2 ? 3 : 0; // A: speed 31; C: break to row 0
            if (!note && !command)
                continue;
            body += char(c | (note ? 32 : 0) | (command ? 128 : 0));
            if (note) {
                body += char(0x40); // C-4
                body += char(1);    // instrument 1
            }
            if (command) {
                body += char(command);
                body += char(command == 1 ? 31 : 0);
            }
        }
        body += char(0); // end of row 0
        body += std::string(63, '\0');
        std::string pat;
        put16(pat, unsigned(body.size() + 2));
        patterns.push_back(pat + body);
    }
    std::vector<size_t> patoffsets;
    size_t at = patat;
    for (auto& p : patterns) {
        patoffsets.push_back(at);
        at = align(at + p.size());
    }
    put16(s, unsigned(insat / 16));
    for (size_t o : patoffsets)
        put16(s, unsigned(o / 16));
    s.resize(insat, '\0');
    std::string ins;
    ins += char(1); // a sample
    ins += std::string(12, '\0');
    ins += char(0); // memseg high byte
    put16(ins, unsigned(dataat / 16));
    put32(ins, samplelength);
    put32(ins, 0);             // loop begin
    put32(ins, samplelength);  // loop end
    ins += char(64);           // volume
    ins += char(0);
    ins += char(0);            // not packed
    ins += char(1);            // looped
    put32(ins, 8363);
    ins += std::string(12, '\0');
    ins += std::string(28, '\0');
    ins += "SCRS";
    s += ins;
    s.resize(dataat, '\0');
    s += squarewave(samplelength);
    for (size_t i = 0; i < patterns.size(); ++i) {
        s.resize(patoffsets[i], '\0');
        s += patterns[i];
    }
    return s;
}

// RMS of 16-bit stereo samples in a WAV file's bytes, frames [from, to).
inline double rms(const std::string& wav, size_t from, size_t to)
{
    const size_t header = 44;
    double sum = 0;
    size_t count = 0;
    for (size_t f = from; f < to; ++f) {
        size_t at = header + f * 4;
        if (at + 4 > wav.size())
            break;
        for (int c = 0; c < 2; ++c) {
            auto lo = uint8_t(wav[at + 2 * c]);
            auto hi = uint8_t(wav[at + 2 * c + 1]);
            auto v = int16_t(uint16_t(lo | (hi << 8)));
            sum += double(v) * v;
            ++count;
        }
    }
    return count ? std::sqrt(sum / double(count)) : 0.0;
}

} // namespace soundfixture
