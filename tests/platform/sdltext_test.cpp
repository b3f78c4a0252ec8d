/*
 * Checks the text drawing functions by reading their pixels back. The fixture builds a font whose
 * glyphs all have one width and each a colour of its own, so the colour found in a target surface
 * tells which character was drawn there. The tests draw, turn rows of the target back into strings
 * and compare those, along with the rectangle that the call may have changed. Refused texts are
 * checked through captured stdout and stderr. The last test covers the function hooks and fonts
 * kept in the global mv::sdlg, which it puts back at the end.
 */
#include "sdlgen.h"
#include "sdltext.h"
#include "testart.h"

#include <gtest/gtest.h>

#include <cstring>
#include <regex>
#include <string>
#include <vector>

namespace {

using testart::surfaceptr;

constexpr int glyphwidth = 4, glyphheight = 5;

// Each test gets its own font and a 64 x 32 target filled with testart::marker. The reading
// helpers depend on that fill differing from every glyph colour: background must come out as -1,
// or blank cells would read as letters.
class TextTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Video comes up before the font and target surfaces are made. release() gives up the
        // smart pointer's hold on the font picture, which then belongs to the font until
        // TearDown() frees it.
        testart::startvideo();
        // Every glyph of "!" .. "~" four pixels wide.
        font = mv::SFont_InitFont(
            testart::drawfont(std::vector<int>(94, glyphwidth), glyphheight, 2).release());
        target = testart::makesurface(64, 32, testart::marker);
    }
    void TearDown() override { mv::SFont_FreeFont(font); }

    // Colour number of the glyph at (x, y) of the target, -1 for none.
    int glyphat(int x, int y)
    {
        // Glyph colours are mapped to the target's own pixel format before comparing, so any
        // rounding hits both sides alike. k counts from '!' (33): 'A' (65) is glyph 32.
        Uint32 p = testart::pixel(target.get(), x, y);
        for (int k = 0; k < 94; ++k)
            if (p == testart::map(target.get(), testart::glyphcolour(k)))
                return k;
        return -1;
    }
    // The text read back from row y, one character per glyph cell from x,
    // '.' where nothing is drawn.
    std::string readrow(int y, int x = 0)
    {
        std::string s;
        // Only whole cells are read, and of each only its left column. A 64-pixel target gives 16
        // characters from x = 0, a 40-pixel one 8 from x = 8.
        for (; x + glyphwidth <= target->w; x += glyphwidth) {
            int k = glyphat(x, y);
            s += k < 0 ? '.' : char(33 + k);
        }
        return s;
    }
    // Leftmost column with anything drawn in row y, or -1.
    int firstink(int y)
    {
        // Steps by single pixels, not by cells, so an alignment that is one pixel off shows. Ink
        // in other rows goes unseen.
        for (int x = 0; x < target->w; ++x)
            if (glyphat(x, y) >= 0)
                return x;
        return -1;
    }

    mv::SFont_Font* font = nullptr;
    surfaceptr target;
};

TEST_F(TextTest, LinesAreAlignedWhenTheyFitAndCutWhenNot)
{
    // "ABC" is 12 pixels wide, so a 20-pixel box leaves 8: right alignment adds them all (8 + 8 =
    // 16), centring adds half (8 + 4 = 12). A text that had to be cut starts at the left edge
    // whatever the flags: 11 pixels hold "AB" with 3 to spare, and it still lands at 8.
    struct Case {
        const char* name;
        int rectw, flags;
        const char* text;
        int x;             // where the first glyph lands (rect.x is 8)
        const char* drawn; // what is read back from x on ('.': nothing)
    } cases[] = {
        {"exact width stays left under centre", 12, mv::TEXT_CENTRE, "ABC", 8, "ABC."},
        {"exact width stays left under right", 12, mv::TEXT_RIGHT, "ABC", 8, "ABC."},
        {"a pixel narrower goes right", 13, mv::TEXT_RIGHT, "ABC", 9, "ABC."},
        {"two pixels narrower is centred", 14, mv::TEXT_CENTRE, "ABC", 9, "ABC."},
        {"centred", 20, mv::TEXT_CENTRE, "ABC", 12, "ABC."},
        {"right wins over centre", 20, mv::TEXT_CENTRE | mv::TEXT_RIGHT, "ABC", 16, "ABC."},
        {"left by default", 20, 0, "ABC", 8, "ABC."},
        {"cut from the end", 11, mv::TEXT_CENTRE, "ABCD", 8, "AB."},
        {"cut to nothing", 3, mv::TEXT_CENTRE, "ABCD", -1, ""},
    };
    for (const auto& c : cases) {
        // Ink left by the case before would mislead firstink(), so each case gets a new target.
        target = testart::makesurface(40, 8, testart::marker);
        SDL_Rect rect{8, 1, Uint16(c.rectw), 10};
        mv::drawtext(target.get(), &rect, c.text, -1, c.flags, font, 0);
        EXPECT_EQ(firstink(1), c.x) << c.name;
        if (c.x >= 0) {
            EXPECT_EQ(readrow(1, c.x).substr(0, std::strlen(c.drawn)), c.drawn) << c.name;
        }
        EXPECT_EQ(rect.y, 1) << c.name;
    }
}

TEST_F(TextTest, LenTakesTheStartOfTheText)
{
    SDL_Rect rect{0, 0, 64, 10};
    mv::drawtext(target.get(), &rect, "ABCDEF", 2, 0, font, 0);
    EXPECT_EQ(readrow(0), "AB..............");
    mv::drawtext(target.get(), &rect, "GH", 9, 0, font, 0); // past the end: all of it
    EXPECT_EQ(readrow(0), "GH..............");
}

TEST_F(TextTest, MeasureAndAdvanceMoveTheRectangle)
{
    SDL_Rect rect{3, 4, 50, 30};
    // Measuring replaces the width and height with those of the text, 20 by 5 + 2 = 7, and draws
    // nothing.
    mv::drawtext(target.get(), &rect, "ABCDE", -1, mv::TEXT_MEASURE, font, 2);
    EXPECT_EQ(rect.w, 5 * glyphwidth);
    EXPECT_EQ(rect.h, glyphheight + 2);
    EXPECT_EQ(firstink(4), -1);

    rect = {3, 4, 50, 30};
    // Advancing moves the top edge down by the line and takes the same 7 pixels off the height, so
    // the bottom edge stays at 34 and a next call can go on below.
    mv::drawtext(target.get(), &rect, "A", -1, mv::TEXT_ADVANCE, font, 2);
    EXPECT_EQ(rect.y, 4 + glyphheight + 2);
    EXPECT_EQ(rect.h, 30 - glyphheight - 2);
    EXPECT_EQ(rect.x, 3);
    EXPECT_EQ(rect.w, 50);
}

// Strips the module and line from a report line.
std::string report(const std::string& line)
{
    // The line number changes whenever the module is edited, so expected texts leave the prefix
    // out. Text without a prefix comes back unchanged.
    return std::regex_replace(line, std::regex(R"(\[sdltext:[0-9]+\] )"), "");
}

TEST_F(TextTest, RefusedTextsReportAndDrawNothing)
{
    // One character more than the length accepted at the end of this test. The cases keep pointers
    // into this string, so it must outlive them.
    std::string longtext(500, 'A');
    struct Case {
        const char* name;
        const char* text;
        int len, linespacing;
        std::string out, err;
    } cases[] = {
        {"500 characters", longtext.c_str(), -1, 0, "",
         "error: string too large passed to drawtext: sdltext.c\n"},
        {"len above 499", longtext.c_str(), 500, 0, "",
         "error: string too large passed to drawtext: sdltext.c\n"},
        {"negative line spacing", "A", -1, -1, "",
         "error: cannot pass negative line spacings to drawtext: sdltext.c\n"},
        {"no text", nullptr, -1, 0, "null passed to drawtext\n", ""},
    };
    for (const auto& c : cases) {
        target = testart::makesurface(64, 8, testart::marker);
        SDL_Rect rect{0, 0, 64, 10};
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        // With TEXT_ADVANCE set, the unchanged rect.y below shows that a refused text does not
        // move the rectangle either.
        mv::drawtext(target.get(), &rect, c.text, c.len, mv::TEXT_ADVANCE, font, c.linespacing);
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.out) << c.name;
        EXPECT_EQ(report(err), c.err) << c.name;
        EXPECT_EQ(firstink(0), -1) << c.name;
        EXPECT_EQ(rect.y, 0) << c.name;
    }
    // 499 characters are drawn, cut to the rectangle.
    SDL_Rect rect{0, 0, 64, 10};
    testing::internal::CaptureStderr();
    mv::drawtext(target.get(), &rect, longtext.c_str(), 499, 0, font, 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(readrow(0), "AAAAAAAAAAAAAAAA");
}

TEST_F(TextTest, MultilineTextBreaksAtTheLastBlankOrInsideLongWords)
{
    const int line = glyphheight + 1;
    struct Case {
        const char* name;
        const char* text;
        int width;
        std::vector<std::string> lines; // read back row by row, 5 cells each
    } cases[] = {
        // The first word, the blank and one more letter fit: the break
        // drops the blank.
        {"two words", "abc def", 20, {"abc..", "def..", "....."}},
        {"last blank of several", "ab cd efgh", 24, {"ab.cd", "efgh.", "....."}},
        {"word wider than the box", "abcdefg", 12, {"abc..", "def..", "g...."}},
        {"blanks never break", "ab    ", 8, {"ab...", ".....", "....."}},
        {"a tab is white space", "abc\tde", 16, {"abc..", "de...", "....."}},
    };
    for (const auto& c : cases) {
        // Three rows of five cells, so readrow() gives exactly five characters to compare. Rows
        // start every 6 pixels: glyph height 5 plus spacing 1.
        target = testart::makesurface(5 * glyphwidth, 3 * line, testart::marker);
        SDL_Rect rect{0, 0, Uint16(c.width), Uint16(3 * line)};
        int h = mv::drawmultilinetext(target.get(), &rect, c.text, -1, 0, font, 1);
        std::vector<std::string> rows;
        for (int r = 0; r < 3; ++r)
            rows.push_back(readrow(r * line));
        EXPECT_EQ(rows, c.lines) << c.name;
        // The expected height is 6 for each row with ink: 12 for "abc def", but only 6 for "ab"
        // with its trailing blanks, which start no line of their own. Drawing and measuring must
        // agree, or space reserved from a measurement would not match the text drawn.
        int used = 0;
        for (const auto& l : c.lines)
            used += l != "....." ? line : 0;
        EXPECT_EQ(h, used) << c.name;
        EXPECT_EQ(mv::measuremltext(c.text, -1, c.width, font, 1), used) << c.name;
        EXPECT_EQ(rect.y, 0) << c.name;
    }
}

TEST_F(TextTest, MultilineMeasureAndAdvance)
{
    SDL_Rect rect{2, 3, 20, 50};
    EXPECT_EQ(mv::drawmultilinetext(target.get(), &rect, "abc def", -1, mv::TEXT_MEASURE, font, 2),
              2 * (glyphheight + 2));
    EXPECT_EQ(rect.h, 2 * (glyphheight + 2));
    EXPECT_EQ(rect.y, 3);
    EXPECT_EQ(firstink(3), -1);

    rect = {0, 3, 20, 50};
    mv::drawmultilinetext(target.get(), &rect, "abc def", -1, mv::TEXT_ADVANCE, font, 2);
    EXPECT_EQ(rect.y, 3 + 2 * (glyphheight + 2));
    EXPECT_EQ(rect.h, 50 - 2 * (glyphheight + 2));
    // Negative spacing counts as 0 for several lines.
    rect = {0, 0, 20, 50};
    // drawtext() refuses a negative spacing, but here the text is laid out as two lines of 5
    // pixels, which moves the top edge to 10.
    mv::drawmultilinetext(target.get(), &rect, "abc def", -1, mv::TEXT_ADVANCE, font, -3);
    EXPECT_EQ(rect.y, 2 * glyphheight);
}

TEST_F(TextTest, MeasuredHeights)
{
    EXPECT_EQ(mv::measuremltext("abc", -1, 64, font, 3), glyphheight + 3);
    EXPECT_EQ(mv::measuremltext("", -1, 64, font, 3), 0);
    // A length of 0 means an empty text, while -1 means the whole one. In the next check only
    // "abc" counts, which fills the 12 pixels on one line; all six letters would need two.
    EXPECT_EQ(mv::measuremltext("abc", 0, 64, font, 3), 0);
    EXPECT_EQ(mv::measuremltext("abcdef", 3, 12, font, 0), glyphheight);
}

TEST_F(TextTest, StartUpInstallsTheHooksAndFreeFontFreesAllFour)
{
    // The calls below write to global state, so a copy is kept and put back. The checks are
    // EXPECTs, which go on after a failure, so the restoring line is still reached.
    mv::sdlgstate saved = mv::sdlg;
    EXPECT_EQ(mv::_sdltextinitialize(), 1);
    EXPECT_EQ(mv::sdlg.puttextfunc, &mv::drawtext);
    EXPECT_EQ(mv::sdlg.putmltextfunc, &mv::drawmultilinetext);
    EXPECT_EQ(mv::sdlg.measuremltextfunc, &mv::measuremltext);

    mv::sdlg.menufont = mv::SFont_InitFont(testart::drawfont({2}, 2).release());
    mv::sdlg.ledfont = mv::SFont_InitFont(testart::drawfont({2}, 2).release());
    testing::internal::CaptureStdout();
    mv::freefont();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "freeing fonts..\n");
    EXPECT_EQ(mv::sdlg.menufont, nullptr);
    EXPECT_EQ(mv::sdlg.ledfont, nullptr);
    mv::sdlg = saved;
}

} // namespace
