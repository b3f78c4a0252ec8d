/*
 * Checks how a font image is turned into glyph positions and how those positions then drive text
 * widths and drawing. Each font image is built in memory with chosen glyph and marker widths,
 * handed to SFont_InitFont through an owning wrapper, and judged by the recorded columns, the text
 * widths or the pixels that writing leaves on a small target. The expected numbers follow from the
 * widths given to the image builder, so changing those means recomputing the tables. Pixel reading
 * is checked separately, at four colour depths.
 */
#include "SFont.h"
#include "testart.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testart::surfaceptr;

// Glyph widths for "!" .. "B": "!" 3 wide, then 1, 2, 3, 4, 5, 1, ...
std::vector<int> abwidths()
{
    std::vector<int> w{3};
    for (int c = '"'; c <= 'B'; ++c)
        w.push_back(1 + (c - '"') % 5);
    return w;
}

// Only valid from "!" to "B", since the character indexes the vector unchecked. "A" is entry 32,
// with width 1 + 31 % 5 = 2.
int glyphw(char c) { return abwidths()[c - '!']; }

// Owns a font for one scope. release() gives the surface up to SFont_InitFont, so the smart
// pointer no longer frees it; copying is deleted because two copies would free the same font.
struct fontptr {
    mv::SFont_Font* font;
    explicit fontptr(surfaceptr s) : font(mv::SFont_InitFont(s.release())) {}
    ~fontptr() { mv::SFont_FreeFont(font); }
    fontptr(const fontptr&) = delete;
    fontptr& operator=(const fontptr&) = delete;
};

class SFontTest : public testing::Test {
protected:
    void SetUp() override { testart::startvideo(); }
};

TEST_F(SFontTest, TextWidths)
{
    fontptr f(testart::drawfont(abwidths(), 4));
    const int bang = glyphw('!');
    // Characters without a glyph advance by the width of "!", here 3, so "A B" measures 2 + 3 + 3
    // = 8.
    struct Case {
        const char* name;
        std::string text;
        int width;
    } cases[] = {
        {"empty", "", 0},
        {"one glyph", "A", glyphw('A')},
        {"blank advances like !", "A B", glyphw('A') + bang + glyphw('B')},
        {"below 33", "\t\n\x01", 3 * bang},
        {"above the last glyph", "C~", 2 * bang},
        {"codes above 126", "\x7F\xC8\xFF", 3 * bang},
        {"glyphs", "!\"#", bang + glyphw('"') + glyphw('#')},
    };
    for (const auto& c : cases)
        EXPECT_EQ(mv::SFont_TextWidth(f.font, c.text.c_str()), c.width) << c.name;
    EXPECT_EQ(mv::SFont_TextWidth(f.font, nullptr), 0);
    EXPECT_EQ(mv::SFont_TextHeight(f.font), 4);
}

TEST_F(SFontTest, MarkerRunsGivePositions)
{
    // Each marker run is recorded as a pair: its first column and the column just past it. Glyphs
    // 3 and 1 wide between two-pixel markers put the runs at columns 0-1, 5-6 and 8-9, which gives
    // 0, 2, 5, 7, 8, 10.
    struct Case {
        const char* name;
        std::vector<int> widths;
        int markerwidth;
        std::vector<int> charpos;
        int maxpos;
    } cases[] = {
        // Runs at 0, 4-5, 7-8: the last column is a marker, so the scan
        // ends one past the image.
        {"two glyphs", {3, 1}, 2, {0, 2, 5, 7, 8, 10}, 10},
        {"single-pixel runs", {2}, 1, {0, 1, 3, 4}, 4},
        {"no glyph", {}, 1, {0, 1}, 1},
    };
    for (const auto& c : cases) {
        fontptr f(testart::drawfont(c.widths, 3, c.markerwidth));
        // Stops the test on a wrong count, so the loop below never compares entries that were not
        // recorded.
        ASSERT_EQ(f.font->charposcount, int(c.charpos.size())) << c.name;
        for (size_t i = 0; i < c.charpos.size(); ++i)
            EXPECT_EQ(f.font->charpos[i], c.charpos[i]) << c.name << " charpos[" << i << "]";
        EXPECT_EQ(f.font->maxpos, c.maxpos) << c.name;
    }
}

TEST_F(SFontTest, ImageEndingInGlyphColumnsStopsAtItsLastColumn)
{
    surfaceptr s = testart::drawfont({2, 2}, 3);
    // The two extra columns on the right keep the fill colour, so no marker run closes the image
    // and the three runs drawn before them still give six entries.
    surfaceptr wider = testart::makesurface(s->w + 2, s->h, testart::fontkey);
    SDL_BlitSurface(s.get(), nullptr, wider.get(), nullptr);
    fontptr f(std::move(wider));
    EXPECT_EQ(f.font->maxpos, f.font->surface->w - 1);
    EXPECT_EQ(f.font->charposcount, 6);
}

TEST_F(SFontTest, OnlyTheFirst256RunsAreRecorded)
{
    // 300 glyphs need 301 marker runs, but only 256 pairs are kept, hence 512 entries. The last
    // pair belongs to run 255: 2 * 255 = 510, ending before 511.
    fontptr f(testart::drawfont(std::vector<int>(300, 1), 2));
    ASSERT_EQ(f.font->charposcount, 512);
    // Run k starts at column 2k with one-pixel glyphs and markers.
    EXPECT_EQ(f.font->charpos[510], 510);
    EXPECT_EQ(f.font->charpos[511], 511);
    EXPECT_EQ(mv::SFont_TextWidth(f.font, "\xFF"), 1);
}

TEST_F(SFontTest, FontsWithoutABangGlyphAdvanceBlanksByNothing)
{
    // -1 stands for an image without any marker, 0 for one with a marker run but no glyph.
    for (int glyphs : {-1, 0}) {
        surfaceptr s = glyphs < 0 ? testart::makesurface(5, 3, testart::fontkey)
                                  : testart::drawfont({}, 2);
        fontptr f(std::move(s));
        EXPECT_EQ(mv::SFont_TextWidth(f.font, "A B!"), 0) << glyphs;
        surfaceptr target = testart::makesurface(8, 4, testart::separator);
        // Nothing is compared afterwards: the call only has to return when the font has no glyph
        // to draw.
        mv::SFont_Write(target.get(), f.font, 0, 0, "A B!");
    }
}

TEST_F(SFontTest, EmptyImagesMakeEmptyFonts)
{
    EXPECT_EQ(mv::SFont_InitFont(nullptr), nullptr);
    for (auto [w, h] : {std::pair{0, 0}, std::pair{4, 0}, std::pair{0, 4}}) {
        fontptr f(surfaceptr(SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 16, 0, 0, 0, 0)));
        ASSERT_NE(f.font, nullptr);
        EXPECT_EQ(f.font->charposcount, 0) << w << "x" << h;
        EXPECT_EQ(mv::SFont_TextWidth(f.font, "!!"), 0);
    }
}

// What a line of text leaves on a surface: '.' for the background, 'a' and
// 'b' for the colours of the glyphs of "!" and '"'.
std::vector<std::string> picture(SDL_Surface* s)
{
    std::vector<std::string> rows;
    for (int y = 0; y < s->h; ++y) {
        std::string row;
        for (int x = 0; x < s->w; ++x) {
            // Colours are mapped to the surface's own format before comparing. Any other colour
            // becomes '?', which no expected picture contains, so stray pixels fail the test.
            Uint32 p = testart::pixel(s, x, y);
            row += p == testart::map(s, testart::marker)            ? '.'
                   : p == testart::map(s, testart::glyphcolour(0)) ? 'a'
                   : p == testart::map(s, testart::glyphcolour(1)) ? 'b'
                                                                    : '?';
        }
        rows.push_back(row);
    }
    return rows;
}

TEST_F(SFontTest, WritePutsGlyphsAtTheirPlace)
{
    // "!" 2 wide, '"' 3 wide, 2 high, between marker runs three pixels wide:
    // each glyph is copied with half the runs around it, transparent.
    struct Case {
        const char* name;
        int width, x, y;
        const char* text;
        std::vector<std::string> expected;
    } cases[] = {
        {"two glyphs", 10, 2, 0, "!\"", {"..aabbb...", "..aabbb..."}},
        {"blank between", 10, 2, 1, "\" !", {"..........", "..bbb..aa.", "..bbb..aa."}},
        {"cut at the right edge", 7, 2, 0, "\"\"\"", {"..bbbbb", "..bbbbb"}},
        {"start beyond the edge", 6, 7, 0, "!", {"......", "......"}},
        {"above the last glyph", 10, 2, 0, "!\x7F!", {"..aa..aa..", "..aa..aa.."}},
        // The placement is truncated toward zero: left of column 2 a
        // three-pixel run puts the glyph one column to the right.
        {"at column 1", 6, 1, 0, "\"", {"..bbb.", "..bbb."}},
        {"at column 0", 6, 0, 0, "\"", {".bbb..", ".bbb.."}},
    };
    // Font and target are new for each case, so no drawing carries over. Half of a three-pixel run
    // is 1.5 columns, which is why the truncation shows: starting at column 2 or column 1 puts the
    // glyph at column 2 both times.
    for (const auto& c : cases) {
        fontptr f(testart::drawfont({2, 3}, 2, 3));
        surfaceptr target = testart::makesurface(c.width, int(c.expected.size()), testart::marker);
        mv::SFont_Write(target.get(), f.font, c.x, c.y, c.text);
        EXPECT_EQ(picture(target.get()), c.expected) << c.name;
    }
}

TEST_F(SFontTest, WriteCenterCentresOnTheSurface)
{
    // Markers two pixels wide have a whole-numbered half, so the glyphs land exactly on the
    // computed column.
    fontptr f(testart::drawfont({2, 3}, 2, 2));
    surfaceptr target = testart::makesurface(11, 2, testart::marker);
    // x = 11 / 2 - 5 / 2 = 3
    mv::SFont_WriteCenter(target.get(), f.font, 0, "!\"");
    EXPECT_EQ(picture(target.get()), (std::vector<std::string>{"...aabbb...", "...aabbb..."}));
}

TEST_F(SFontTest, GetPixelReadsEveryDepth)
{
    for (int bpp : {8, 16, 24, 32}) {
        surfaceptr s(SDL_CreateRGBSurface(SDL_SWSURFACE, 3, 2, bpp, 0, 0, 0, 0));
        // Zero masks leave the channel layout to SDL; these two depths get explicit masks instead.
        if (bpp == 24 || bpp == 32)
            s.reset(SDL_CreateRGBSurface(SDL_SWSURFACE, 3, 2, bpp, 0xFF0000, 0xFF00, 0xFF, 0));
        Uint32 v = SDL_MapRGB(s->format, 200, 100, 48);
        // A pixel off both the first row and the first column, so the row pitch and the bytes per
        // pixel both count in finding it. Its left neighbour must still read as the black of a new
        // surface.
        SDL_Rect r{2, 1, 1, 1};
        SDL_FillRect(s.get(), &r, v);
        EXPECT_EQ(mv::GetPixel(s.get(), 2, 1), v) << bpp;
        EXPECT_EQ(mv::GetPixel(s.get(), 1, 1), SDL_MapRGB(s->format, 0, 0, 0)) << bpp;
    }
}

} // namespace
