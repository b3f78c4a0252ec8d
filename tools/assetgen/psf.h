// Console fonts in the PC Screen Font formats (versions 1 and 2, gzipped or
// not), as the Debian console font packages ship them.
#pragma once

#include "image.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace assetgen {

struct psffont {
    int width = 0, height = 0;
    std::vector<std::vector<uint8_t>> glyphs; // rows of ((width + 7) / 8) bytes each
    std::map<uint32_t, int> unicode;          // code point -> glyph, when the file has a table

    int glyphfor(uint32_t ch) const;          // the glyph of ch (the code itself without a table)
    bool bit(int glyph, int x, int y) const;
    // Draws text with its top left at (x, y); a shadow colour other than CLEAR
    // is drawn one pixel down and right first.
    void draw(image& img, int x, int y, const std::string& text, rgb ink, rgb shadow = CLEAR) const;
};

// Reads a font file (gzipped or plain) or throws a one-line error naming it.
psffont readpsf(const std::string& path);
// Reads a font from its bytes; errors name `name`.
psffont parsepsf(const std::vector<uint8_t>& bytes, const std::string& name);

} // namespace assetgen
