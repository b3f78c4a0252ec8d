/*
 * Draws into a row-by-row array of colours and writes it out as a PNG. The shape methods and blit
 * go through set, which drops pixels outside the picture and ignores CLEAR, so shapes may overhang
 * the edges but cannot erase. rotated, mirrored, outline and shade build their result in a second
 * picture, so no pixel is computed from one already changed. writepng refuses a picture with CLEAR
 * left in it, so layers have to be blitted onto a filled one first.
 */
#include "image.h"

#include "palette.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <zlib.h>

namespace assetgen {

image::image(int width, int height, rgb fillcolour)
    : w(width), h(height), px(static_cast<size_t>(width) * height, fillcolour)
{
}

void image::fill(int x, int y, int fw, int fh, rgb c)
{
    for (int j = y; j < y + fh; ++j)
        for (int i = x; i < x + fw; ++i)
            set(i, j, c);
}

void image::frame(int x, int y, int fw, int fh, rgb c)
{
    hline(x, x + fw - 1, y, c);
    hline(x, x + fw - 1, y + fh - 1, c);
    vline(x, y, y + fh - 1, c);
    vline(x + fw - 1, y, y + fh - 1, c);
}

void image::hline(int x0, int x1, int y, rgb c)
{
    for (int x = std::min(x0, x1); x <= std::max(x0, x1); ++x)
        set(x, y, c);
}

void image::vline(int x, int y0, int y1, rgb c)
{
    for (int y = std::min(y0, y1); y <= std::max(y0, y1); ++y)
        set(x, y, c);
}

void image::line(int x0, int y0, int x1, int y1, rgb c)
{
    // Bresenham's method: dy is kept negative and err tracks the drift from the true line, so one
    // loop serves every slope. From (0, 0) to (3, 1), dx = 3, dy = -1 and err starts at 2, giving
    // (0, 0), (1, 0), (2, 1), (3, 1).
    int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1, err = dx + dy;
    for (;;) {
        set(x0, y0, c);
        if (x0 == x1 && y0 == y1)
            return;
        int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

void image::ellipse(double cx, double cy, double rx, double ry, rgb c)
{
    for (int y = static_cast<int>(std::floor(cy - ry)); y <= static_cast<int>(std::ceil(cy + ry)); ++y)
        for (int x = static_cast<int>(std::floor(cx - rx)); x <= static_cast<int>(std::ceil(cx + rx));
             ++x) {
            // Measured at the pixel's centre and scaled to a unit circle. For cx = cy = rx = ry =
            // 2, pixel (0, 0) gives 0.5625 + 0.5625 and stays out; (0, 1) gives 0.5625 + 0.0625
            // and is drawn.
            double u = (x + 0.5 - cx) / rx, v = (y + 0.5 - cy) / ry;
            if (u * u + v * v <= 1.0)
                set(x, y, c);
        }
}

void image::polygon(const std::vector<std::pair<double, double>>& pts, rgb c)
{
    for (int y = 0; y < h; ++y) {
        double py = y + 0.5;
        for (int x = 0; x < w; ++x) {
            double pxc = x + 0.5;
            bool in = false;
            for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
                auto [xi, yi] = pts[i];
                auto [xj, yj] = pts[j];
                // The first test holds only when the edge crosses this row's centre line, so a
                // horizontal edge never reaches the division by yj - yi.
                if ((yi > py) != (yj > py) && pxc < (xj - xi) * (py - yi) / (yj - yi) + xi)
                    in = !in;
            }
            if (in)
                set(x, y, c);
        }
    }
}

void image::blit(const image& src, int x, int y) { blit(src, 0, 0, src.w, src.h, x, y); }

void image::blit(const image& src, int sx, int sy, int sw, int sh, int x, int y)
{
    for (int j = 0; j < sh; ++j)
        for (int i = 0; i < sw; ++i)
            set(x + i, y + j, src.at(sx + i, sy + j));
}

image image::rotated(int q) const
{
    // % keeps the sign in C++, so -1 becomes 3 here: a clockwise turn is done as three
    // counter-clockwise ones.
    q = ((q % 4) + 4) % 4;
    image out = *this;
    for (int n = 0; n < q; ++n) {
        image r(out.h, out.w);
        // counter-clockwise: (x, y) -> (y, w-1-x)
        for (int y = 0; y < out.h; ++y)
            for (int x = 0; x < out.w; ++x)
                r.px[(out.w - 1 - x) * r.w + y] = out.px[y * out.w + x];
        out = r;
    }
    return out;
}

image image::mirrored() const
{
    image out(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            out.px[y * w + x] = px[y * w + (w - 1 - x)];
    return out;
}

void image::outline(rgb c)
{
    // The ring needs its own picture: drawn in place, its pixels would count as drawn neighbours
    // and spread. It is cut off at the border, so a layer needs a free pixel on each side for a
    // closed ring.
    image ring(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (at(x, y) == CLEAR &&
                (at(x - 1, y) != CLEAR || at(x + 1, y) != CLEAR || at(x, y - 1) != CLEAR ||
                 at(x, y + 1) != CLEAR))
                ring.px[y * w + x] = c;
    blit(ring, 0, 0);
}

void image::shade()
{
    image out = *this;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            rgb c = at(x, y);
            if (c == CLEAR || c == pal::INK)
                continue;
            auto edge = [&](int dx, int dy) {
                rgb n = at(x + dx, y + dy);
                return n == CLEAR || n == pal::INK;
            };
            // This test comes first, so a pixel with edges on opposite sides, as in a one-pixel
            // line, takes the lighter branch. at gives CLEAR outside the picture, so border pixels
            // count as edges too.
            if (edge(-1, 0) || edge(0, -1))
                out.px[y * w + x] = pal::lighter(c);
            else if (edge(1, 0) || edge(0, 1))
                out.px[y * w + x] = pal::darker(c);
        }
    *this = out;
}

namespace {

void put32(std::vector<uint8_t>& v, uint32_t x)
{
    // Highest byte first, as PNG requires: 320 becomes 0, 0, 1, 64.
    for (int s = 24; s >= 0; s -= 8)
        v.push_back(static_cast<uint8_t>(x >> s));
}

void chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data)
{
    put32(out, static_cast<uint32_t>(data.size()));
    std::vector<uint8_t> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    // The length written above counts only data, but the CRC covers the type too: IEND has length
    // 0 and a CRC over four bytes.
    put32(out, static_cast<uint32_t>(crc32(0, body.data(), static_cast<uInt>(body.size()))));
}

} // namespace

void writefile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        throw std::runtime_error(path + ": cannot open for writing");
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose is evaluated first so that the file is closed even after a short write; it also
    // flushes the buffer, so a write error may first appear here.
    ok = (std::fclose(f) == 0) && ok;
    if (!ok)
        throw std::runtime_error(path + ": write error");
}

void writepng(const std::string& path, const image& img)
{
    std::vector<uint8_t> raw;
    raw.reserve(static_cast<size_t>(img.h) * (img.w * 3 + 1));
    for (int y = 0; y < img.h; ++y) {
        raw.push_back(0); // filter type 0 on every row
        for (int x = 0; x < img.w; ++x) {
            rgb c = img.px[y * img.w + x];
            // Without this check CLEAR would lose its top byte and come out as black. The throw
            // comes before writefile, so path is left untouched.
            if (c == CLEAR)
                throw std::runtime_error(path + ": picture has an undrawn pixel at (" +
                                         std::to_string(x) + " " + std::to_string(y) + ")");
            raw.push_back(static_cast<uint8_t>(c >> 16));
            raw.push_back(static_cast<uint8_t>(c >> 8));
            raw.push_back(static_cast<uint8_t>(c));
        }
    }
    uLongf zlen = compressBound(static_cast<uLong>(raw.size()));
    std::vector<uint8_t> z(zlen);
    if (compress2(z.data(), &zlen, raw.data(), static_cast<uLong>(raw.size()), 9) != Z_OK)
        throw std::runtime_error(path + ": compression failed");
    z.resize(zlen);

    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<uint8_t> ihdr;
    put32(ihdr, static_cast<uint32_t>(img.w));
    put32(ihdr, static_cast<uint32_t>(img.h));
    ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0}); // 8-bit RGB, deflate, filter 0, no interlace
    chunk(out, "IHDR", ihdr);
    chunk(out, "IDAT", z);
    chunk(out, "IEND", {});
    writefile(path, out);
}

} // namespace assetgen
