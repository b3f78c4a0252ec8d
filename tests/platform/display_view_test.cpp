// The game view: where the map window looks, what it draws and clips, the
// inventory, the panel's numbers and the notices over the map.
#include "displayfixture.h"
#include "testlevels.h"

#include "run.h"
#include "sdltext.h"

#include <cstring>

#include <climits>

using namespace displaytest;
using testart::rgb;

namespace {

// Left and top edge of the map window, and its right and bottom limits.
constexpr int WX = 4, WY = 11, WR = WX + 9 * TW, WB = WY + 9 * TH;

struct GameView : displayfixture {
    // A point in the bottom-right quarter of a tile drawn at (x, y): the
    // part that transparent pictures of the test art cover too.
    rgb inner(int x, int y) { return onscreen(x + TW - 4, y + TH - 4); }
    // For the tanks below, col follows the direction, 0 for north and 3 for east; for animated
    // water it is the cel.
    rgb colour(int id, int col = 0) { return art.colour(id, col); }
};

// The window is 9 cells wide, so its corner lies 4 cells before the hero until the map's edge
// stops it: column 16 gives 16 - 4 = 12, while 29 gives 25, which is cut to 32 - 9 = 23.
TEST_F(GameView, WindowFollowsTheHeroAndStopsAtTheMapEdges)
{
    struct row {
        const char* name;
        int herox, heroy;
        int firstcol, firstrow; // cell shown in the window's top-left corner
    } rows[] = {
        {"corner", 0, 0, 0, 0},
        {"centre", 16, 12, 12, 8},
        {"far corner", 31, 31, 23, 23},
        {"right edge", 29, 3, 23, 0},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        handstate h;
        h.view(r.herox, r.heroy);
        h.cell(r.firstcol, r.firstrow, mv::Ice);
        h.cell(r.firstcol + 8, r.firstrow + 8, mv::Water);
        // A hero in the window's first or last column may share a cell with a corner marker, and
        // Fire would then replace it. The two corner rows therefore skip the hero's cell, while
        // column 29 with first column 23 is marked, 6 cells in.
        bool herocell = r.herox != r.firstcol && r.herox != r.firstcol + 8;
        if (herocell)
            h.cell(r.herox, r.heroy, mv::Fire);
        h.draw();
        EXPECT_EQ(inner(WX, WY), colour(mv::Ice));
        EXPECT_EQ(onscreen(WX, WY), colour(mv::Ice));
        EXPECT_EQ(inner(WX + 8 * TW, WY + 8 * TH), colour(mv::Water));
        if (herocell) {
            EXPECT_EQ(inner(WX + (r.herox - r.firstcol) * TW, WY + (r.heroy - r.firstrow) * TH),
                      colour(mv::Fire));
        }
        EXPECT_EQ(onscreen(WX - 1, WY), bgcolour(BG_PLAY));
        EXPECT_EQ(onscreen(WX, WY - 1), bgcolour(BG_PLAY));
        EXPECT_EQ(onscreen(WR, WY), bgcolour(BG_PLAY));
        EXPECT_EQ(mv::_windowmappos(WX, WY), r.firstcol + 32 * r.firstrow);
        EXPECT_EQ(mv::_windowmappos(WR - 1, WB - 1), r.firstcol + 8 + 32 * (r.firstrow + 8));
    }
}

TEST_F(GameView, WindowBetweenCellsShowsATenthColumnCutAtTheEdges)
{
    handstate h;
    // Six eighths of a cell short of column 13: the window starts a quarter
    // cell (6 pixels) into column 8 and ends 6 pixels into column 17.
    h.view(13, 4, -6);
    h.cell(8, 0, mv::Ice);
    h.cell(17, 0, mv::Water);
    h.cell(18, 0, mv::Fire);
    h.cell(7, 0, mv::Fire);
    h.draw();
    EXPECT_EQ(onscreen(WX, WY), colour(mv::Ice));
    // Column 8 starts at WX - 6, so its last pixel is WX + 17 and column 9 begins at WX + 18.
    // Column 17 begins at WX + 210, leaving 6 pixels before WR.
    EXPECT_EQ(onscreen(WX + TW - 7, WY), colour(mv::Ice));
    EXPECT_NE(onscreen(WX + TW - 6, WY), colour(mv::Ice));
    EXPECT_EQ(onscreen(WR - 6, WY + 5), colour(mv::Water));
    EXPECT_EQ(onscreen(WR - 1, WY + 5), colour(mv::Water));
    EXPECT_EQ(onscreen(WR, WY + 5), bgcolour(BG_PLAY));
    EXPECT_EQ(onscreen(WX - 1, WY + 5), bgcolour(BG_PLAY));
    // Screen points map through the same quarter-cell origin.
    EXPECT_EQ(mv::_windowmappos(WX, WY), 8);
    // Measured from column 8's cut-off left edge, this point is 17 + 6 = 23 pixels in and still
    // column 8; the next is 24 pixels in, which is column 9.
    EXPECT_EQ(mv::_windowmappos(WX + 17, WY), 8);
    EXPECT_EQ(mv::_windowmappos(WX + 18, WY), 9);
    EXPECT_EQ(mv::_windowmappos(WR - 1, WY), 17);
    EXPECT_EQ(mv::_windowmappos(WR, WY), -1);
}

TEST_F(GameView, WindowPositionsOutsideTheViewAreMinusOne)
{
    // Has to come before the first draw: the layout made by start() alone gives no view to map
    // points into.
    EXPECT_EQ(mv::_windowmappos(WX, WY), -1) << "no game view drawn yet";
    handstate h;
    h.view(0, 0);
    h.draw();
    // The right and bottom limits are exclusive: WR gives -1 while WR - 1 is in column 8. One cell
    // right and two down is 1 + 2 * 32 = 65.
    struct row {
        int x, y, expected;
    } rows[] = {
        {-1, -1, -1}, {WX - 1, WY, -1}, {WX, WY - 1, -1}, {WR, WY, -1},
        {WX, WB, -1}, {WR - 1, WB - 1, 8 + 32 * 8}, {WX + TW, WY + 2 * TH, 1 + 64},
        // Far off to the right or below: no arithmetic may overflow on the way.
        {INT_MAX, WY, -1}, {WX, INT_MAX, -1},
    };
    for (const row& r : rows)
        EXPECT_EQ(mv::_windowmappos(r.x, r.y), r.expected) << r.x << "," << r.y;
    mv::cleardisplay();
    EXPECT_EQ(mv::_windowmappos(WX, WY), -1) << "the view is gone after clearing";
    EXPECT_EQ(inbuffer(100, 100), (rgb{0, 0, 0}));
}

TEST_F(GameView, CreaturesAreDrawnOffsetByTheirMovementAndClipped)
{
    handstate h;
    h.view(4, 4);
    // Window origin cell (0, 0). A tank moving east with 4 eighths still to
    // go sits half a cell behind (west of) its cell; one at column -1's
    // neighbour is clipped at the left edge.
    mv::creature east{};
    east.pos = 3 + 32 * 2;
    east.id = mv::Tank;
    east.dir = mv::EAST;
    // Four eighths of a 24 pixel cell are 12 pixels, so the tank covers x from WX + 60 to WX + 83,
    // while its cell begins at WX + 72.
    east.moving = 4;
    mv::creature north{};
    north.pos = 5 + 32 * 5;
    north.id = mv::Tank;
    north.dir = mv::NORTH;
    north.moving = 0;
    // A copy of the north tank in a cell of its own, so that the hidden flag is what keeps it from
    // showing.
    mv::creature hidden = north;
    hidden.pos = 6 + 32 * 6;
    hidden.hidden = 1;
    // In column 0 and half a cell short of it, so the picture starts at WX - 12 and its left half
    // must be cut at the window's edge.
    mv::creature entering{};
    entering.pos = 0 + 32 * 7;
    entering.id = mv::Tank;
    entering.dir = mv::EAST;
    entering.moving = 4;
    h.list({east, north, hidden, entering});
    h.draw();
    int x = WX + 3 * TW - TW / 2, y = WY + 2 * TH;
    EXPECT_EQ(inner(x, y), colour(mv::Tank, 3));
    EXPECT_EQ(onscreen(x + TW + 10, y + 20), colour(mv::Empty))
        << "the cell's right half shows the floor";
    EXPECT_EQ(inner(WX + 5 * TW, WY + 5 * TH), colour(mv::Tank, 0));
    EXPECT_EQ(inner(WX + 6 * TW, WY + 6 * TH), colour(mv::Empty)) << "hidden entries are skipped";
    EXPECT_EQ(onscreen(WX, WY + 7 * TH + 20), colour(mv::Tank, 3));
    EXPECT_EQ(onscreen(WX - 1, WY + 7 * TH + 20), bgcolour(BG_PLAY));
}

TEST_F(GameView, ALynxRunDrawsAMovingCreatureBehindItsCell)
{
    testlevels::textlevel level("ruleset lynx\nlevel 1\nlegend t Tank_East\nmap\n"
                    "##########\n"
                    "#@       #\n"
                    "#t       #\n"
                    "##########\nend\n");
    bool seen = false;
    auto look = [&](const mv::gamestate& st) {
        const mv::creature* tank = nullptr;
        for (const mv::creature* cr = st.creatures; cr->id != mv::Nothing; ++cr)
            if (cr->id == mv::Tank && !cr->hidden)
                tank = cr;
        // One frame is enough: the first state with the tank on the move is drawn and checked, and
        // later ones are passed over.
        if (!tank || tank->moving <= 0 || seen)
            return;
        seen = true;
        mv::displaygame(&st, INT_MAX, INT_MAX, 1);
        // The hero at (1, 1) keeps the window at the map's corner.
        int x = WX + (tank->pos % 32) * TW - tank->moving * TW / 8;
        int y = WY + (tank->pos / 32) * TH;
        // An eighth of a cell is 3 pixels, and pos is already the cell being entered: with 6
        // eighths to go the picture lies 18 pixels west of it. Its last pixel column must be tank
        // and the one after it must not.
        EXPECT_EQ(onscreen(x + TW - 1, y + TH - 1), colour(mv::Tank, 3));
        EXPECT_NE(onscreen(x + TW, y + TH - 1), colour(mv::Tank, 3));
        EXPECT_EQ(onscreen(x + TW / 2, y + TH - 1), colour(mv::Tank, 3));
    };
    mv::runsettings settings;
    settings.lasttick = 12;
    mv::runlevel(level.setup, mv::Ruleset_Lynx, settings, {}, look);
    // Without this the test would pass with nothing checked if the callback found no moving tank.
    EXPECT_TRUE(seen) << "the tank never moved";
}

TEST_F(GameView, InventoryShowsKeysAboveBootsAndEmptyForNone)
{
    handstate h;
    // Counts of 1 and 3 must look the same: a slot shows that there is a key, not how many.
    h.state->keys[0] = 1;
    h.state->keys[2] = 3;
    h.state->boots[1] = 1;
    h.state->boots[3] = 1;
    h.draw();
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        int x = 223 + i * TW;
        // Relies on the four keys, and likewise the four boots, having consecutive ids in the
        // order of the state's arrays.
        rgb key = h.state->keys[i] ? colour(mv::Key_Red + i) : colour(mv::Empty);
        rgb boots = h.state->boots[i] ? colour(mv::Boots_Ice + i) : colour(mv::Empty);
        EXPECT_EQ(inner(x, 166), key);
        EXPECT_EQ(inner(x, 166 + TH), boots);
        EXPECT_EQ(onscreen(x, 166), colour(mv::Empty)) << "transparent corner over Empty";
    }
    EXPECT_EQ(onscreen(222, 166), bgcolour(BG_PLAY));
}

// The panel's numbers against the font's own drawing of the expected text
// on the play background.
struct PanelNumbers : GameView {
    // Writes the text with the same font onto a copy of the play background, then compares the
    // screen with it. The strip reaches 3 pixels past the text on both sides, so a shifted number
    // or a stray digit beside it counts as wrong.
    void expecttext(int y, const char* text)
    {
        testart::surfaceptr ref(SDL_DisplayFormat(mv::sdlg.playbg));
        mv::SFont_Write(ref.get(), mv::sdlg.ledfont, 241, y, text);
        int w = mv::SFont_TextWidth(mv::sdlg.ledfont, text);
        int h = mv::SFont_TextHeight(mv::sdlg.ledfont);
        int wrong = 0;
        for (int yy = y; yy < y + h; ++yy)
            for (int xx = 238; xx < 241 + w + 3; ++xx)
                wrong += !(onscreen(xx, yy) == at(ref.get(), xx, yy));
        EXPECT_EQ(wrong, 0) << "\"" << text << "\" at y " << y;
    }
};

TEST_F(PanelNumbers, ThreeDigitsAtMost999OrDashes)
{
    // Numbers over 999 are held at 999. A negative time or chip count becomes dashes, as does a
    // time of INT_MAX. Zero is dashes for the level but 000 for time and chips.
    struct row {
        int level, timeleft, chips;
        const char *leveltext, *timetext, *chipstext;
    } rows[] = {
        {1, 300, 5, "001", "300", "005"},
        {1000, INT_MAX, -1, "999", "---", "---"},
        {0, -1, 0, "---", "---", "000"},
        {42, 0, 1234, "042", "000", "999"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.leveltext);
        handstate h;
        h.setup.number = r.level;
        h.state->chipsneeded = int16_t(r.chips);
        h.draw(r.timeleft);
        expecttext(25, r.leveltext);
        expecttext(70, r.timetext);
        expecttext(116, r.chipstext);
    }
}

TEST_F(GameView, NoticesOverTheMapInOrderOfPrecedence)
{
    const int hintx = 160 - mv::SFont_TextWidth(mv::sdlg.smallfont, "-HINT-") / 2;
    // Unplayable wins over the hint. The unsolvable notice shows at time -1 and is gone at time 0,
    // which lets the hint through. A showhint of 0 keeps the hint away even with its flag set.
    struct row {
        const char* name;
        uint16_t flags;
        int time;
        const char* note;
        int showhint;
        char noticeglyph; // at (10, 10): 0 for the plain map
        bool hint;
    } rows[] = {
        {"unplayable before the start", mv::SF_UNPLAYABLE, -1, nullptr, 1, 'S', false},
        {"unplayable later on", mv::SF_UNPLAYABLE, 40, nullptr, 1, 'S', false},
        {"unplayable over the hint", mv::SF_UNPLAYABLE | mv::SF_ONHINT, 3, "", 1, 'S', false},
        {"unsolvable before the start", 0, -1, "", 1, 'T', false},
        {"unsolvable with a note", 0, -1, "needs a key", 1, 'T', false},
        {"unsolvable note gone after the start", mv::SF_ONHINT, 0, "", 1, 0, true},
        {"hint", mv::SF_ONHINT, 5, nullptr, 1, 0, true},
        {"hint not allowed", mv::SF_ONHINT, 5, nullptr, 0, 0, false},
        {"plain", 0, 5, nullptr, 1, 0, false},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        handstate h;
        h.view(4, 4);
        h.state->runflags = r.flags;
        h.state->currenttime = r.time;
        h.text.unsolvable = r.note;
        std::snprintf(h.state->hintmessage, sizeof h.state->hintmessage, "Push it.");
        h.draw(INT_MAX, r.showhint);
        if (r.noticeglyph) {
            EXPECT_EQ(onscreen(10, 10), glyph(r.noticeglyph));
        } else {
            EXPECT_NE(onscreen(10, 10), glyph('S'));
        }
        // The backdrops blend over the map: neither the bare floor nor the
        // play background shows through unchanged.
        bool backdrop = r.noticeglyph || r.hint;
        // This point lies to the right of the map, which ends at x 220, so it tells whether the
        // backdrop covers the panel side as well.
        EXPECT_EQ(onscreen(300, 140) != bgcolour(BG_PLAY), backdrop);
        EXPECT_EQ(onscreen(hintx, 10) == glyph('-'), r.hint);
        EXPECT_EQ(onscreen(10, 30) == glyph('P'), r.hint);
        if (!backdrop) {
            EXPECT_EQ(onscreen(WX + 1, WY + 1), colour(mv::Empty));
        }
    }
}

// The backdrop's blend is kept row by row with the view it was laid over;
// each frame must be what a blend from scratch gives.
TEST_F(GameView, AHintFrameIsTheSameAsOneBlendedAfresh)
{
    // Copies the visible bytes of each row and leaves out the padding up to the pitch, which is
    // not part of the picture.
    auto picture = [] {
        SDL_Surface* b = mv::sdlg.buffer;
        std::vector<Uint8> bytes;
        SDL_LockSurface(b);
        for (int y = 0; y < b->h; ++y) {
            const Uint8* row = static_cast<const Uint8*>(b->pixels) + y * b->pitch;
            bytes.insert(bytes.end(), row, row + b->w * b->format->BytesPerPixel);
        }
        SDL_UnlockSurface(b);
        return bytes;
    };
    struct step {
        const char* name;
        int x, y, tile, timeleft;
    } steps[] = {
        {"first", 1, 1, mv::Ice, 100},        {"a cell changes", 2, 3, mv::Water, 100},
        {"nothing changes", 2, 3, mv::Water, 100}, {"the clock changes", 2, 3, mv::Water, 99},
        {"another cell", 8, 8, mv::Fire, 99},
    };
    handstate h;
    h.view(4, 4);
    h.state->runflags = mv::SF_ONHINT;
    std::snprintf(h.state->hintmessage, sizeof h.state->hintmessage, "Push it.");
    mv::forgetbackdrops();
    for (const step& s : steps) {
        SCOPED_TRACE(s.name);
        h.cell(s.x, s.y, s.tile);
        h.draw(s.timeleft, 1);
        // This frame may reuse the blend left by the step before. Forgetting it and drawing the
        // same state again gives the picture it has to match. The cells set so far stay, as all
        // steps share one state.
        std::vector<Uint8> kept = picture();
        mv::forgetbackdrops();
        h.draw(s.timeleft, 1);
        EXPECT_TRUE(kept == picture());
        EXPECT_NE(onscreen(300, 140), bgcolour(BG_PLAY)) << "the backdrop is there";
    }
}

// The hint frame as SDL and the font draw it: the view without the hint,
// the hint's backdrop blitted over it by SDL and its text written on top,
// over views that change from frame to frame and one that does not.
TEST_F(GameView, AHintFrameIsTheViewWithTheBackdropBlittedBySDLAndItsText)
{
    auto picture = [] {
        SDL_Surface* b = mv::sdlg.buffer;
        std::vector<Uint16> pixels(size_t(b->w) * size_t(b->h));
        SDL_LockSurface(b);
        for (int y = 0; y < b->h; ++y)
            std::memcpy(&pixels[size_t(y) * size_t(b->w)],
                        static_cast<const Uint8*>(b->pixels) + y * b->pitch, size_t(b->w) * 2);
        SDL_UnlockSurface(b);
        return pixels;
    };
    auto put = [](const std::vector<Uint16>& pixels) {
        SDL_Surface* b = mv::sdlg.buffer;
        SDL_LockSurface(b);
        for (int y = 0; y < b->h; ++y)
            std::memcpy(static_cast<Uint8*>(b->pixels) + y * b->pitch,
                        &pixels[size_t(y) * size_t(b->w)], size_t(b->w) * 2);
        SDL_UnlockSurface(b);
    };
    const char* message = "Push it. Then walk on.";
    struct step {
        const char* name;
        int x, y, tile;
    } steps[] = {{"first", 1, 1, mv::Ice},        {"a cell changes", 2, 3, mv::Water},
                 {"nothing changes", 2, 3, mv::Water}, {"another cell", 8, 8, mv::Fire},
                 {"a cell at the top", 0, 0, mv::Wall}};
    handstate h;
    h.view(4, 4);
    std::snprintf(h.state->hintmessage, sizeof h.state->hintmessage, "%s", message);
    mv::forgetbackdrops();
    for (const step& s : steps) {
        SCOPED_TRACE(s.name);
        h.cell(s.x, s.y, s.tile);
        // The same cells are drawn twice, first without the hint flag for the view below and then
        // with it for the frame under test.
        h.state->runflags = 0;
        h.draw(100, 1);
        std::vector<Uint16> below = picture();
        h.state->runflags = mv::SF_ONHINT;
        h.draw(100, 1);
        std::vector<Uint16> ours = picture();

        // Goes back to the plain view, so that the reference is blended over it and not over a
        // finished hint frame.
        put(below);
        SDL_Surface* b = mv::sdlg.buffer;
        // The backdrop leaves a margin of 4 pixels on each side, so it is 320 - 8 by 240 - 8. The
        // blit writes the clipped rectangle back into at, so part stays intact for the clip below.
        SDL_Rect part{4, 4, 312, 232}, at = part, old;
        ASSERT_EQ(SDL_BlitSurface(mv::sdlg.hintbg, &part, b, &at), 0);
        SDL_GetClipRect(b, &old);
        // The text area runs down to y 250, past the backdrop's end at 236, so the clip is what
        // bounds the text. The old clip must come back afterwards, or it would cut the next step's
        // drawing.
        SDL_SetClipRect(b, &part);
        mv::SFont_WriteCenter(b, mv::sdlg.smallfont, 10, "-HINT-");
        SDL_Rect area{10, 30, 300, 220};
        mv::drawmultilinetext(b, &area, message, -1, 0, mv::sdlg.smallfont, 1);
        SDL_SetClipRect(b, &old);
        std::vector<Uint16> sdl = picture();
        EXPECT_NE(sdl, below) << "the backdrop changes the view";
        size_t wrong = 0;
        for (size_t i = 0; i < sdl.size(); ++i)
            wrong += sdl[i] != ours[i];
        EXPECT_EQ(wrong, 0u);
    }
}

TEST_F(GameView, HiddenMapLeavesTheBackground)
{
    handstate h;
    // A tile is set in the very cell checked below, so background there shows that the map was
    // left out.
    h.cell(0, 0, mv::Ice);
    h.state->runflags = mv::SF_MAPHIDDEN;
    h.draw();
    EXPECT_EQ(onscreen(WX + 5, WY + 5), bgcolour(BG_PLAY));
}

// The number of cels goes into opts before start(), which writes the tile set from it; set
// afterwards it would not reach the loaded tiles.
struct AnimatedView : GameView {
    void SetUp() override
    {
        opts.cels[mv::Water] = 4;
        start();
    }
};

TEST_F(AnimatedView, CellsAnimateWithTheTickUnlessTheMapIsStill)
{
    // In the moving rows the cel is the time plus one, modulo the 4 cels: -1 gives 0, 0 gives 1,
    // and 5 gives 6 mod 4 = 2. The still map shows cel 0 at that same time 5.
    struct row {
        int time;
        uint16_t flags;
        int cel;
    } rows[] = {{-1, 0, 0}, {0, 0, 1}, {5, 0, 2}, {5, mv::SF_STILLMAP, 0}};
    for (const row& r : rows) {
        handstate h;
        h.cell(0, 0, mv::Water);
        h.state->currenttime = r.time;
        h.state->runflags = r.flags;
        h.draw();
        EXPECT_EQ(inner(WX, WY), colour(mv::Water, r.cel)) << "tick " << r.time;
    }
}

} // namespace
