// Pictures for the generated game files: plain RGB pixels, a transparent
// value for layers, drawing helpers and a PNG writer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

using rgb = uint32_t; // 0xRRGGBB
constexpr rgb CLEAR = 0xFF000000u; // a layer pixel with nothing on it
constexpr rgb MAGENTA = 0xFF00FFu;

struct image {
    int w = 0, h = 0;
    std::vector<rgb> px;

    image() = default;
    image(int width, int height, rgb fillcolour = CLEAR);

    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h; }
    rgb at(int x, int y) const { return inside(x, y) ? px[y * w + x] : CLEAR; }
    void set(int x, int y, rgb c)
    {
        if (inside(x, y) && c != CLEAR)
            px[y * w + x] = c;
    }
    void fill(int x, int y, int fw, int fh, rgb c);
    void frame(int x, int y, int fw, int fh, rgb c);
    void hline(int x0, int x1, int y, rgb c);
    void vline(int x, int y0, int y1, rgb c);
    void line(int x0, int y0, int x1, int y1, rgb c);
    // Filled ellipse centred on (cx, cy) with radii rx, ry (half-pixel centres allowed).
    void ellipse(double cx, double cy, double rx, double ry, rgb c);
    void disc(double cx, double cy, double r, rgb c) { ellipse(cx, cy, r, r, c); }
    // Filled convex or concave polygon (even-odd rule, pixel centres).
    void polygon(const std::vector<std::pair<double, double>>& pts, rgb c);
    // Copies every non-CLEAR pixel of src with its top left at (x, y).
    void blit(const image& src, int x, int y);
    void blit(const image& src, int sx, int sy, int sw, int sh, int x, int y);
    // Layer helpers.
    image rotated(int quarter_turns_ccw) const;
    image mirrored() const;
    void outline(rgb c); // a 1-pixel ring of c around every drawn pixel (4-neighbours)
    void shade();        // light from the top left: lighter upper-left edges, darker lower-right
};

// Writes an 8-bit RGB PNG, filter 0 on every row, zlib at level 9: the same
// picture always gives the same bytes. Throws on a write error.
void writepng(const std::string& path, const image& img);

// Writes bytes to path or throws a one-line error.
void writefile(const std::string& path, const std::vector<uint8_t>& bytes);

} // namespace assetgen
