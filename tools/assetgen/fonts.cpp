// Bitmap-font strips: the glyphs of "!" to "~" side by side, a magenta marker
// run in the top row before every glyph and after the last, the colour-key
// colour in the bottom-left corner.
#include "assetgen.h"
#include "palette.h"

#include <functional>

namespace assetgen {
namespace {

constexpr rgb KEY = 0x000000; // transparent in the game; no glyph pixel uses it
constexpr int RUN = 2;        // width of a marker run

using glyphpainter = std::function<void(image&, int x0, int ch)>;

image strip(int glyphw, int glyphh, const glyphpainter& paint)
{
    int n = 126 - 33 + 1;
    image img(RUN + n * (glyphw + RUN), glyphh + 1, KEY);
    int x = 0;
    for (int ch = 33; ch <= 126; ++ch) {
        img.fill(x, 0, RUN, 1, MAGENTA);
        x += RUN;
        paint(img, x, ch);
        x += glyphw;
    }
    img.fill(x, 0, RUN, 1, MAGENTA);
    return img;
}

// A console font glyph with a one-pixel shadow below and to the right (kept
// inside the cell, so the advance stays the font's width); rows take their ink
// from the colour ramp top to bottom.
image consolestrip(const psffont& f, const std::vector<rgb>& ramp, int extraw)
{
    int gw = f.width + extraw, gh = f.height + 1;
    return strip(gw, gh, [&](image& img, int x0, int ch) {
        int g = f.glyphfor(static_cast<uint32_t>(ch));
        for (int y = 0; y < f.height; ++y)
            for (int x = 0; x < f.width; ++x)
                if (f.bit(g, x, y) && x + 1 < gw)
                    img.set(x0 + x + 1, 1 + y + 1, pal::INK);
        for (int y = 0; y < f.height; ++y) {
            rgb ink = ramp[static_cast<size_t>(y) * ramp.size() / f.height];
            for (int x = 0; x < f.width; ++x)
                if (f.bit(g, x, y))
                    img.set(x0 + x, 1 + y, ink);
        }
    });
}

// Seven-segment digits: segments a (top), b (upper right), c (lower right),
// d (bottom), e (lower left), f (upper left), g (middle). Unlit segments are
// drawn faintly, as on a real display.
constexpr int LEDW = 18, LEDH = 28, SEG = 3;

void segment(image& img, int which, rgb c)
{
    int top = 2, mid = LEDH / 2, bot = LEDH - 3, left = 2, right = LEDW - 4;
    auto hseg = [&](int y) {
        for (int t = 0; t < SEG; ++t) {
            int inset = std::abs(t - SEG / 2) + 1;
            img.hline(left + inset, right - inset, y - SEG / 2 + t, c);
        }
    };
    auto vseg = [&](int x, int y0, int y1) {
        for (int t = 0; t < SEG; ++t) {
            int inset = std::abs(t - SEG / 2) + 1;
            img.vline(x - SEG / 2 + t, y0 + inset, y1 - inset, c);
        }
    };
    switch (which) {
    case 0: hseg(top); break;
    case 1: vseg(right, top, mid); break;
    case 2: vseg(right, mid, bot); break;
    case 3: hseg(bot); break;
    case 4: vseg(left, mid, bot); break;
    case 5: vseg(left, top, mid); break;
    case 6: hseg(mid); break;
    }
}

image ledstrip(const psffont& f)
{
    // segment masks for 0-9 (bit n = segment n)
    static const int digits[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
    return strip(LEDW, LEDH, [&](image& img, int x0, int ch) {
        int mask = -1;
        if (ch >= '0' && ch <= '9')
            mask = digits[ch - '0'];
        else if (ch == '-')
            mask = 0x40;
        if (mask >= 0) {
            image cell(LEDW, LEDH);
            for (int s = 0; s < 7; ++s)
                segment(cell, s, (mask >> s) & 1 ? pal::R2 : pal::LEDOFF);
            // a bright core on lit segments
            image lit(LEDW, LEDH);
            for (int s = 0; s < 7; ++s)
                if ((mask >> s) & 1)
                    segment(lit, s, pal::R2);
            for (int y = 0; y < LEDH; ++y)
                for (int x = 0; x < LEDW; ++x)
                    if (lit.at(x, y) != CLEAR && lit.at(x - 1, y) != CLEAR && lit.at(x + 1, y) != CLEAR &&
                        lit.at(x, y - 1) != CLEAR && lit.at(x, y + 1) != CLEAR)
                        cell.set(x, y, pal::PINK);
            img.blit(cell, x0, 1);
            return;
        }
        int g = f.glyphfor(static_cast<uint32_t>(ch));
        int ox = (LEDW - f.width) / 2, oy = (LEDH - f.height) / 2;
        for (int y = 0; y < f.height; ++y)
            for (int x = 0; x < f.width; ++x)
                if (f.bit(g, x, y))
                    img.set(x0 + ox + x, 1 + oy + y, pal::R2);
    });
}

} // namespace

fontset loadfonts(const std::string& dir)
{
    return {readpsf(dir + "/spleen-5x8.psfu.gz"), readpsf(dir + "/spleen-6x12.psfu.gz"),
            readpsf(dir + "/spleen-12x24.psfu.gz")};
}

void makefonts(const std::string& resdir, const fontset& fonts)
{
    writepng(resdir + "/font_subatomic.png", consolestrip(fonts.tiny, {pal::WHITE, pal::G4}, 0));
    writepng(resdir + "/font_geekabyte_small.png",
             consolestrip(fonts.small, {pal::WHITE, pal::WHITE, pal::G4}, 0));
    writepng(resdir + "/font_geekabyte_big.png",
             consolestrip(fonts.big, {pal::Y2, pal::Y2, pal::Y1, pal::O2}, 1));
    writepng(resdir + "/font_led_big.png", ledstrip(fonts.big));
}

} // namespace assetgen
