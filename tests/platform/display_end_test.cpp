// The end-of-level screen over the darkened game view, and the number text.
#include "displayfixture.h"

#include <climits>

using namespace displaytest;
using testart::rgb;

namespace {

// A game view is drawn first so that the buffer holds a picture for the end screen to darken.
struct EndScreen : displayfixture {
    void SetUp() override
    {
        start();
        handstate h;
        h.view(4, 4);
        h.draw();
    }
    // Runs displayendmessage, returning what it wrote to standard output.
    std::string end(int base, int time, int total, int newbest)
    {
        testing::internal::CaptureStdout();
        EXPECT_EQ(mv::displayendmessage(base, time, total, 1, newbest), 1);
        return testing::internal::GetCapturedStdout();
    }
    // Figures are right-aligned, so a test finds the left edge of one by subtracting this width
    // from the right edge.
    int width(const char* text) { return mv::SFont_TextWidth(mv::sdlg.smallfont, text); }
};

TEST_F(EndScreen, ScoreBlockWithoutARecordStartsAt95)
{
    // x 300 lies right of the map window, which ends at 220, so this samples the play background
    // away from the text checked below.
    rgb before = inbuffer(300, 5);
    EXPECT_EQ(end(500, 120, 12345, 0), "displayendmessage newbesttime: 0\n");
    // The buffer is darkened, the labels start at x 45 and the figures end
    // 45 pixels short of the right edge, one smallfont line apart.
    rgb after = inbuffer(300, 5);
    EXPECT_LT(after.r + after.g + after.b, before.r + before.g + before.b);
    int line = mv::SFont_TextHeight(mv::sdlg.smallfont) + 1;
    EXPECT_EQ(inbuffer(45, 95), glyph('T'));
    EXPECT_EQ(inbuffer(45, 95 + 3 * line), glyph('T'));
    // The figures end before x 275, that is 320 - 45, so the last glyph starts at 270. "0120" is
    // the time padded to four digits.
    EXPECT_EQ(inbuffer(320 - 45 - GLYPHW, 95), glyph('0')) << "0120";
    EXPECT_EQ(inbuffer(320 - 45 - width("0120"), 95), glyph('0'));
    EXPECT_EQ(inbuffer(320 - 45 - GLYPHW, 95 + line), glyph('0')) << "00500";
    // The third figure is the sum of base and time, 500 + 120. Two glyph widths back from the
    // right edge is its tens digit, 2, which tells it from the 500 above it.
    EXPECT_EQ(inbuffer(320 - 45 - width("00"), 95 + 2 * line), glyph('2')) << "00620";
    EXPECT_EQ(inbuffer(320 - 45 - width("0012345"), 95 + 3 * line), glyph('0'));
    EXPECT_NE(inbuffer(320 - 45, 95), glyph('0'));
    // y 55 is where the block starts when there is a new record, so nothing may be there now.
    EXPECT_NE(inbuffer(45, 55), glyph('T'));
    EXPECT_NE(inbuffer(47, 142), bgcolour(BG_RECORD)) << "no record picture";
    // Centred titles across the whole width.
    int title = mv::SFont_TextWidth(mv::sdlg.largefont, "Level Completed");
    EXPECT_EQ(inbuffer((320 - title) / 2, 15), glyph('L'));
    int press = mv::SFont_TextWidth(mv::sdlg.menufont, "Press any button");
    EXPECT_EQ(inbuffer(160 - press / 2, 226), glyph('P'));
}

TEST_F(EndScreen, ANewRecordMovesTheBlockUpAndShowsTheNotice)
{
    EXPECT_EQ(end(500, 120, 12345, 17), "displayendmessage newbesttime: 17\n");
    EXPECT_EQ(inbuffer(45, 55), glyph('T'));
    EXPECT_NE(inbuffer(45, 95), glyph('T'));
    EXPECT_EQ(inbuffer(47, 142), bgcolour(BG_RECORD));
    // The record picture is 30 by 34 pixels. Its last pixel is at offset (29, 33), and offset 30
    // is the first one past its right edge.
    EXPECT_EQ(inbuffer(47 + 29, 142 + 33), bgcolour(BG_RECORD));
    EXPECT_NE(inbuffer(47 + 30, 142), bgcolour(BG_RECORD));
    EXPECT_EQ(inbuffer(100, 153), glyph('N'));
    EXPECT_EQ(inbuffer(160 - width("17 SECONDS REMAINING") / 2, 190), glyph('1'));
}

TEST_F(EndScreen, ATotalOfZeroDrawsNothingButStillWritesItsLine)
{
    // Sampling every seventh pixel both ways keeps the comparison small and still covers the whole
    // buffer.
    std::vector<rgb> before;
    for (int y = 0; y < 240; y += 7)
        for (int x = 0; x < 320; x += 7)
            before.push_back(inbuffer(x, y));
    EXPECT_EQ(end(0, 0, 0, 0), "displayendmessage newbesttime: 0\n");
    // A base of 10 and a negative record still draw nothing, so it is the total alone that
    // decides.
    EXPECT_EQ(end(10, 0, 0, -3), "displayendmessage newbesttime: -3\n");
    std::vector<rgb> after;
    for (int y = 0; y < 240; y += 7)
        for (int x = 0; x < 320; x += 7)
            after.push_back(inbuffer(x, y));
    EXPECT_EQ(before, after);
}

TEST(Decimal, DigitsPaddedToTheWidthWithTheSignInFront)
{
    // The width counts digits without the sign and is a minimum, so 123456 stays whole at width 4
    // and 0 keeps one digit at width 0. Asking for 60 digits gives the same text as asking for 30,
    // because the padding is capped. LONG_MIN has no positive counterpart in a long, so its digits
    // cannot come from plain negation.
    struct row {
        long value;
        int width;
        const char* text;
    } rows[] = {
        {7, 4, "0007"},
        {-12, 4, "-0012"},
        {123456, 4, "123456"},
        {0, 0, "0"},
        {0, 3, "000"},
        {-5, 0, "-5"},
        {42, 30, "000000000000000000000000000042"},
        {42, 60, "000000000000000000000000000042"},
        {LONG_MIN, 1, "-9223372036854775808"},
    };
    for (const row& r : rows)
        EXPECT_STREQ(mv::decimal(r.value, r.width), r.text) << r.value << " " << r.width;
}

} // namespace
