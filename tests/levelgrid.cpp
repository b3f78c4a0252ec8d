/*
 * Turns drawn test levels into the bytes of a data file. buildlevelrecord translates each layer
 * cell by cell and codes it in runs, gathers the optional fields in a buffer of their own, and
 * then joins the parts; builddatafile sets a file header in front and a size before each record.
 * The parts are finished before the record is put together, because their sizes are written ahead
 * of their bytes. A cell found in neither table ends the build with std::invalid_argument.
 */
#include "levelgrid.h"

#include <stdexcept>

namespace {

struct legendentry {
    const char* cell;
    uint8_t code; // the data file's tile code
};

const legendentry legend[] = {
    {"..", 0x00}, {"##", 0x01}, {"cc", 0x02}, {"~~", 0x03}, {"ff", 0x04}, {"iw", 0x05},
    {"w^", 0x06}, {"w<", 0x07}, {"wv", 0x08}, {"w>", 0x09}, {"[]", 0x0A}, {"dd", 0x0B},
    {"ii", 0x0C}, {"fv", 0x0D}, {"K^", 0x0E}, {"K<", 0x0F}, {"Kv", 0x10}, {"K>", 0x11},
    {"f^", 0x12}, {"f>", 0x13}, {"f<", 0x14}, {"xx", 0x15}, {"db", 0x16}, {"dr", 0x17},
    {"dg", 0x18}, {"dy", 0x19}, {"i1", 0x1A}, {"i2", 0x1B}, {"i3", 0x1C}, {"i4", 0x1D},
    {"b?", 0x1E}, {"b#", 0x1F}, {"th", 0x21}, {"so", 0x22}, {"gb", 0x23}, {"rb", 0x24},
    {"t#", 0x25}, {"t.", 0x26}, {"br", 0x27}, {"bb", 0x28}, {"tp", 0x29}, {"bm", 0x2A},
    {"bt", 0x2B}, {"aw", 0x2C}, {"gr", 0x2D}, {"pw", 0x2E}, {"hi", 0x2F}, {"w+", 0x30},
    {"cm", 0x31}, {"f?", 0x32}, {"kb", 0x64}, {"kr", 0x65}, {"kg", 0x66}, {"ky", 0x67},
    {"bw", 0x68}, {"bx", 0x69}, {"bi", 0x6A}, {"bo", 0x6B},
};

// Creature letters and the first code of their group of four (N W S E).
const struct {
    char letter;
    uint8_t code;
} creaturecodes[] = {
    {'S', 0x3C}, {'U', 0x40}, {'F', 0x44}, {'B', 0x48}, {'T', 0x4C}, {'G', 0x50},
    {'D', 0x54}, {'W', 0x58}, {'O', 0x5C}, {'P', 0x60}, {'@', 0x6C},
};

int dirindex(char c)
{
    switch (c) {
    case '^':
        return 0;
    case '<':
        return 1;
    case 'v':
        return 2;
    case '>':
        return 3;
    }
    return -1;
}

// Fixed cells are looked up first, then a letter with a direction: "T>" finds 0x4C in
// creaturecodes and adds 3 for east, which gives 0x4F.
uint8_t cellcode(const std::string& cell)
{
    for (const auto& e : legend)
        if (cell == e.cell)
            return e.code;
    for (const auto& c : creaturecodes)
        if (cell[0] == c.letter && dirindex(cell[1]) >= 0)
            return uint8_t(c.code + dirindex(cell[1]));
    throw std::invalid_argument("unknown grid cell \"" + cell + "\"");
}

// Both ends count: 0x40 is 'U' facing north and 0x63 is 'P' facing east. The 'S' codes 0x3C-0x3F,
// the '@' codes from 0x6C and the block codes 0x0E-0x11 fall outside.
bool ismonstercode(uint8_t code)
{
    return (code >= 0x40 && code <= 0x63); // bug .. paramecium
}

std::vector<uint8_t> layer(const std::vector<std::string>& rows, uint8_t filler)
{
    std::vector<uint8_t> codes(1024, filler);
    // A cell is taken only when both its characters are there, so the odd last one in "##." is
    // ignored. Short rows keep the filler, and anything past 32 rows or columns is not read.
    for (std::size_t y = 0; y < rows.size() && y < 32; ++y)
        for (std::size_t x = 0; 2 * x + 1 < rows[y].size() && x < 32; ++x)
            codes[y * 32 + x] = cellcode(rows[y].substr(2 * x, 2));
    // Plain run-length coding: runs of 4 or more as FF count code.
    std::vector<uint8_t> out;
    for (std::size_t i = 0; i < codes.size();) {
        std::size_t n = 1;
        // The count has to fit one byte, so long runs are split at 255: 1024 equal cells become
        // four runs of 255 and one of 4, 15 bytes in all.
        while (i + n < codes.size() && codes[i + n] == codes[i] && n < 255)
            ++n;
        // A run takes three bytes, so up to three equal codes are written out singly. No tile code
        // in the tables is 0xFF, so that byte can mark a run without doubt.
        if (n >= 4) {
            out.insert(out.end(), {0xFF, uint8_t(n), codes[i]});
        } else {
            for (std::size_t k = 0; k < n; ++k)
                out.push_back(codes[i]);
        }
        i += n;
    }
    return out;
}

// Low byte first: 300 becomes 2C 01. Bits above the lowest sixteen are dropped.
void put16(std::vector<uint8_t>& out, int v)
{
    out.push_back(uint8_t(v & 0xFF));
    out.push_back(uint8_t((v >> 8) & 0xFF));
}

} // namespace

std::vector<uint8_t> buildlevelrecord(const gridlevel& level)
{
    std::vector<uint8_t> top = layer(level.top, 0x01);
    std::vector<uint8_t> bottom = layer(level.bottom, 0x00);
    std::vector<uint8_t> fields;
    // Appends type, length and content, so fields stand in the record in the order of these calls.
    // The length is one byte, which holds contents of up to 255 bytes.
    auto field = [&](int type, const std::vector<uint8_t>& content) {
        fields.push_back(uint8_t(type));
        fields.push_back(uint8_t(content.size()));
        fields.insert(fields.end(), content.begin(), content.end());
    };
    field(3, {'T', 'e', 's', 't', 0});
    // The letters are stored XORed with 0x99, but the closing zero stays plain.
    field(6, {'A' ^ 0x99, 'B' ^ 0x99, 'C' ^ 0x99, 'D' ^ 0x99, 0});
    if (!level.traps.empty()) {
        std::vector<uint8_t> c;
        // Ten bytes a trap: four coordinates as 16-bit values with a zero high byte, then a zero
        // word. The cloner entries below lack that last word and take eight.
        for (const auto& w : level.traps)
            c.insert(c.end(), {uint8_t(w.bx), 0, uint8_t(w.by), 0, uint8_t(w.tx), 0, uint8_t(w.ty),
                               0, 0, 0});
        field(4, c);
    }
    if (!level.cloners.empty()) {
        std::vector<uint8_t> c;
        for (const auto& w : level.cloners)
            c.insert(c.end(), {uint8_t(w.bx), 0, uint8_t(w.by), 0, uint8_t(w.tx), 0, uint8_t(w.ty), 0});
        field(5, c);
    }
    std::vector<uint8_t> list;
    // A given list wins even when nocreatures is set; that flag only stops the search of the top
    // layer. If nothing is listed, field 10 is left out altogether.
    if (!level.creatures.empty()) {
        for (auto [x, y] : level.creatures)
            list.insert(list.end(), {uint8_t(x), uint8_t(y)});
    } else if (!level.nocreatures) {
        for (std::size_t y = 0; y < level.top.size(); ++y)
            for (std::size_t x = 0; 2 * x + 1 < level.top[y].size(); ++x)
                if (ismonstercode(cellcode(level.top[y].substr(2 * x, 2))))
                    list.insert(list.end(), {uint8_t(x), uint8_t(y)});
    }
    if (!list.empty())
        field(10, list);

    std::vector<uint8_t> rec;
    put16(rec, level.number);
    put16(rec, level.timelimit);
    put16(rec, level.chips);
    put16(rec, 1);
    put16(rec, int(top.size()));
    rec.insert(rec.end(), top.begin(), top.end());
    put16(rec, int(bottom.size()));
    rec.insert(rec.end(), bottom.begin(), bottom.end());
    put16(rec, int(fields.size()));
    rec.insert(rec.end(), fields.begin(), fields.end());
    return rec;
}

std::vector<uint8_t> builddatafile(const std::vector<gridlevel>& levels, int rulesetcode)
{
    std::vector<uint8_t> out;
    put16(out, 0xAAAC);
    put16(out, rulesetcode);
    put16(out, int(levels.size()));
    for (const auto& l : levels) {
        std::vector<uint8_t> rec = buildlevelrecord(l);
        // The size counts the record alone, not its own two bytes.
        put16(out, int(rec.size()));
        out.insert(out.end(), rec.begin(), rec.end());
    }
    return out;
}
