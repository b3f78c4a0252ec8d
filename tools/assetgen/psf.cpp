/*
 * Turns the bytes of a console font into glyph bitmaps and draws text with them. readpsf loads the
 * file through zlib and hands the bytes to parsepsf, which reads either header version, checks the
 * sizes, cuts out the glyphs and then reads the optional Unicode table. Drawing looks up a glyph
 * for each byte of the text and tests its bits.
 */
#include "psf.h"

#include <stdexcept>
#include <zlib.h>

namespace assetgen {
namespace {

uint32_t le32(const std::vector<uint8_t>& b, size_t at)
{
    // The caller must make sure four bytes are there. The top byte is widened first because
    // shifting it by 24 as an int could reach the sign bit.
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

std::vector<uint8_t> slurpgz(const std::string& path)
{
    gzFile f = gzopen(path.c_str(), "rb");
    if (!f)
        throw std::runtime_error(path + ": cannot open font file");
    std::vector<uint8_t> data;
    uint8_t buf[65536];
    int n;
    // gzread passes plain files through unchanged, so both kinds of font load here. It returns 0
    // at the end and a negative value on error, which is checked after closing.
    while ((n = gzread(f, buf, sizeof buf)) > 0)
        data.insert(data.end(), buf, buf + n);
    gzclose(f);
    if (n < 0)
        throw std::runtime_error(path + ": cannot read font file");
    return data;
}

// Decodes one UTF-8 character at b[i], advancing i; returns 0xFFFFFFFF on a bad byte.
uint32_t utf8(const std::vector<uint8_t>& b, size_t& i, size_t end)
{
    uint8_t c = b[i++];
    int more = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
    if (more < 0)
        return 0xFFFFFFFF;
    // The mask keeps the payload bits of the lead byte. For C3 A9, more = 1 and the mask is 0x1F,
    // leaving 3; the loop then gives (3 << 6) | 0x29 = 0xE9.
    uint32_t cp = more == 0 ? c : c & (0x3F >> more);
    for (int k = 0; k < more; ++k) {
        if (i >= end || (b[i] & 0xC0) != 0x80)
            return 0xFFFFFFFF;
        cp = (cp << 6) | (b[i++] & 0x3F);
    }
    return cp;
}

} // namespace

int psffont::glyphfor(uint32_t ch) const
{
    if (!unicode.empty()) {
        auto it = unicode.find(ch);
        return it == unicode.end() ? -1 : it->second;
    }
    return ch < glyphs.size() ? static_cast<int>(ch) : -1;
}

bool psffont::bit(int glyph, int x, int y) const
{
    if (glyph < 0 || x < 0 || y < 0 || x >= width || y >= height)
        return false;
    int rowbytes = (width + 7) / 8;
    // The leftmost pixel is the highest bit. With width 12 a row takes 2 bytes, so x = 9, y = 3
    // reads bit 6 of byte 7.
    return (glyphs[glyph][y * rowbytes + x / 8] >> (7 - x % 8)) & 1;
}

void psffont::draw(image& img, int x, int y, const std::string& text, rgb ink, rgb shadow) const
{
    // The shadow of the whole text is drawn before any ink, so it cannot cover a neighbouring
    // letter. A character without a glyph leaves its cell blank but still takes up its width.
    for (int pass = shadow == CLEAR ? 1 : 0; pass < 2; ++pass) {
        int off = pass == 0 ? 1 : 0;
        rgb c = pass == 0 ? shadow : ink;
        for (size_t k = 0; k < text.size(); ++k) {
            int g = glyphfor(static_cast<unsigned char>(text[k]));
            for (int j = 0; j < height; ++j)
                for (int i = 0; i < width; ++i)
                    if (bit(g, i, j))
                        img.set(x + static_cast<int>(k) * width + i + off, y + j + off, c);
        }
    }
}

psffont readpsf(const std::string& path) { return parsepsf(slurpgz(path), path); }

psffont parsepsf(const std::vector<uint8_t>& b, const std::string& path)
{
    psffont f;
    size_t count = 0, charsize = 0, offset = 0, tableat = 0;
    bool v2 = false, hastable = false;
    if (b.size() >= 4 && b[0] == 0x36 && b[1] == 0x04) {
        count = (b[2] & 1) ? 512 : 256;
        hastable = (b[2] & 2) != 0;
        charsize = b[3];
        f.width = 8;
        f.height = static_cast<int>(charsize);
        offset = 4;
    } else if (b.size() >= 32 && le32(b, 0) == 0x864ab572) {
        v2 = true;
        offset = le32(b, 8);
        hastable = (le32(b, 12) & 1) != 0;
        count = le32(b, 16);
        charsize = le32(b, 20);
        f.height = static_cast<int>(le32(b, 24));
        f.width = static_cast<int>(le32(b, 28));
    } else {
        throw std::runtime_error(path + ": not a console font");
    }
    // Everything below slices b by these values, so they must agree first: a 12x24 glyph needs
    // charsize 2 * 24 = 48, and the last glyph must end within the data.
    if (f.width < 1 || f.width > 64 || f.height < 1 || f.height > 128 ||
        charsize != static_cast<size_t>((f.width + 7) / 8 * f.height) || count > 65536 ||
        offset + count * charsize > b.size())
        throw std::runtime_error(path + ": damaged console font");
    for (size_t g = 0; g < count; ++g)
        f.glyphs.emplace_back(b.begin() + offset + g * charsize, b.begin() + offset + (g + 1) * charsize);
    tableat = offset + count * charsize;
    if (hastable) {
        size_t i = tableat;
        // The table has one entry per glyph, in glyph order, each closed by a terminator (0xFF, or
        // 0xFFFF in version 1). Code points after a sequence marker are read but not stored, since
        // they stand for combinations. emplace keeps the first glyph that claims a code point.
        for (size_t g = 0; g < count && i < b.size(); ++g) {
            bool sequence = false;
            for (;;) {
                if (v2) {
                    if (i >= b.size())
                        break;
                    if (b[i] == 0xFF) {
                        ++i;
                        break;
                    }
                    if (b[i] == 0xFE) {
                        sequence = true;
                        ++i;
                        continue;
                    }
                    uint32_t cp = utf8(b, i, b.size());
                    if (!sequence && cp != 0xFFFFFFFF)
                        f.unicode.emplace(cp, static_cast<int>(g));
                } else {
                    if (i + 1 >= b.size())
                        break;
                    uint32_t u = b[i] | (b[i + 1] << 8);
                    i += 2;
                    if (u == 0xFFFF)
                        break;
                    if (u == 0xFFFE) {
                        sequence = true;
                        continue;
                    }
                    if (!sequence)
                        f.unicode.emplace(u, static_cast<int>(g));
                }
            }
        }
    }
    // Space is not required, as a missing glyph draws as blank anyway.
    for (uint32_t c = 33; c <= 126; ++c)
        if (f.glyphfor(c) < 0)
            throw std::runtime_error(path + ": console font has no glyph for '" +
                                     std::string(1, static_cast<char>(c)) + "'");
    return f;
}

} // namespace assetgen
