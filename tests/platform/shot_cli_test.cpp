// morvane-shot as a program: the frames it writes from a drawn game folder,
// and its refusals.
#include "displayfixture.h"
#include "runprogram.h"
#include "testlevels.h"

#include <SDL_image.h>

#include <algorithm>
#include <filesystem>

using namespace displaytest;
using testart::rgb;

namespace {

using argv = std::vector<std::string>;

// The arguments of a and then those of b.
argv operator+(argv a, const argv& b)
{
    // The left operand is taken by value, so a prefix such as level can be reused in several
    // chains. Order is kept, which matters for an option followed by its value.
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The arguments on one line, for a failure's message.
std::string shown(const argv& args)
{
    std::string line;
    for (const std::string& a : args)
        line += a + " ";
    return line;
}

// Level 1 is a lone hero without a time limit. In level 2 he starts at (1, 1) with two floor cells
// before the exit at (4, 1), so three steps east finish it.
const char twolevels[] = R"(ruleset ms
level 1
map
@
end
level 2
time 90
map
######
#@  E#
######
end
)";

// Each test gets a fresh game folder and a compiled two-level set, runs the real program through
// shot() or run(), then reads the written picture back and compares single pixels. Tests may
// therefore delete or rewrite files in dir without disturbing one another.
struct ShotCli : ::testing::Test {
    testdir dir;
    // Must stay declared after dir: members are initialised in declaration order, and
    // writegamefolder needs the folder to exist.
    testart::tilesetart art = writegamefolder(dir);
    std::string dat;

    void SetUp() override
    {
        std::vector<uint8_t> data;
        std::string error;
        // A fatal failure here keeps the test body from running, so no test sees an empty dat.
        ASSERT_TRUE(mv::compilelevelset(twolevels, "fixture", data, error)) << error;
        dat = dir.write("set.dat", data);
    }
    programresult run(const std::string& tool, const argv& args)
    {
        return runprogram(toolpath(tool), args, {}, "", false, "/dev/null");
    }
    argv outto(const std::string& name) { return {"--out", dir.file(name)}; }
    programresult shot(const argv& args)
    {
        // The fixture's --root goes in front of whatever the test passes. A test that needs
        // another root has to call run() itself.
        return run("morvane-shot", argv{"--root", dir.path.string()} + args);
    }
    // The picture written to name, as a 32-bit surface.
    testart::surfaceptr picture(const std::string& name)
    {
        SDL_Surface* raw = IMG_Load(dir.file(name).c_str());
        if (!raw)
            return nullptr;
        // Both file formats end up in one pixel layout, whatever depth they were stored in. The
        // one-pixel surface lends only its format and lives until the end of this statement, long
        // enough for the conversion, which makes a new surface and leaves raw to be freed.
        testart::surfaceptr s(SDL_ConvertSurface(raw, testart::makesurface(1, 1, {})->format, 0));
        SDL_FreeSurface(raw);
        return s;
    }
    static rgb at(SDL_Surface* s, int x, int y)
    {
        rgb c{};
        SDL_GetRGB(testart::pixel(s, x, y), s->format, &c.r, &c.g, &c.b);
        // Keeps the top 5, 6 and 5 bits of red, green and blue, the precision of a 16-bit surface.
        // Full white (255, 255, 255) becomes (248, 252, 248), and colours differing only in the
        // dropped bits compare equal.
        return {Uint8(c.r & 0xF8), Uint8(c.g & 0xFC), Uint8(c.b & 0xF8)};
    }
    static bool same(SDL_Surface* a, SDL_Surface* b)
    {
        // Sizes are compared first because the loop takes its bounds from a alone and would
        // otherwise read outside a smaller b.
        if (a->w != b->w || a->h != b->h)
            return false;
        for (int y = 0; y < a->h; ++y)
            for (int x = 0; x < a->w; ++x)
                if (!(at(a, x, y) == at(b, x, y)))
                    return false;
        return true;
    }
};

TEST_F(ShotCli, StartFrameAsA24BitBmpAndAsPng)
{
    for (const char* ruleset : {"ms", "lynx"}) {
        SCOPED_TRACE(ruleset);
        programresult r = shot(argv{"--ruleset", ruleset} + outto("f.bmp") + argv{dat});
        ASSERT_EQ(r.status, 0) << r.err;
        std::string bytes = slurp(dir.file("f.bmp"));
        // A BMP's 14-byte file header and 40-byte info header make 54 bytes. The check also guards
        // the index below, where byte 28 is the low byte of the bit depth.
        ASSERT_GE(bytes.size(), 54u);
        EXPECT_EQ(bytes.substr(0, 2), "BM");
        EXPECT_EQ(bytes[28], 24) << "bits per pixel";
        testart::surfaceptr bmp = picture("f.bmp");
        ASSERT_TRUE(bmp);
        EXPECT_EQ(bmp->w, 320);
        EXPECT_EQ(bmp->h, 240);
        // The hero at (0, 0), facing south, in the window's corner; the
        // corner of his picture is transparent over the floor.
        EXPECT_EQ(at(bmp.get(), 4 + TW - 2, 11 + TH - 2), art.colour(mv::Lumo, 2));
        EXPECT_EQ(at(bmp.get(), 4, 11), art.colour(mv::Empty));
        // One pixel left of the map window, whose top-left corner is (4, 11), the panel background
        // must show.
        EXPECT_EQ(at(bmp.get(), 3, 11), bgcolour(BG_PLAY));
        EXPECT_EQ(at(bmp.get(), 241, 25), glyph('0')) << "level 001";

        // Only the output name differs from the first run, so the PNG signature below shows that
        // the extension picks the format.
        r = shot(argv{"--ruleset", ruleset} + outto("f.png") + argv{dat});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(slurp(dir.file("f.png")).substr(0, 8), "\x89PNG\r\n\x1a\n");
        testart::surfaceptr png = picture("f.png");
        ASSERT_TRUE(png);
        EXPECT_TRUE(same(bmp.get(), png.get()));
    }
}

TEST_F(ShotCli, PlaysTheMovesToTheTickAsTheRunnerDoes)
{
    // Each entry is a tick and a direction: one step east at ticks 0, 4 and 8.
    dir.write("moves.txt", "0:E 4:E 8:E\n");
    argv level = {"--level", "2", "--moves", dir.file("moves.txt")};
    // The expected position comes from the replay runner rather than from constants, so the two
    // programs are checked against each other.
    programresult trace = run("morvane-replay", level + argv{"--trace", "--ticks", "3", dat});
    // "tick 3 hero (X Y) ..." from the runner's trace.
    size_t at3 = trace.out.find("tick 3 hero (");
    ASSERT_NE(at3, std::string::npos) << trace.out;
    int hx = 0, hy = 0;
    ASSERT_EQ(std::sscanf(trace.out.c_str() + at3, "tick 3 hero (%d %d)", &hx, &hy), 2);
    // A hero still in his starting column would let the position check below pass without any move
    // having been played.
    ASSERT_NE(hx, 1) << "the hero should have moved by tick 3";

    programresult r = shot(level + argv{"--tick", "3"} + outto("t3.bmp") + argv{dat});
    ASSERT_EQ(r.status, 0) << r.err;
    testart::surfaceptr t3 = picture("t3.bmp");
    ASSERT_TRUE(t3);
    // The sample lies two pixels inside the lower right corner of the hero's cell. With the hero
    // at (2, 1) that is x = 4 + 3 * TW - 2 and y = 11 + 2 * TH - 2. Picture 3 is expected after a
    // step east, where the start frame has 2 for south.
    EXPECT_EQ(at(t3.get(), 4 + hx * TW + TW - 2, 11 + hy * TH + TH - 2), art.colour(mv::Lumo, 3));
    EXPECT_EQ(at(t3.get(), 241, 70), glyph('0')) << "90 seconds: 090";
    EXPECT_EQ(at(t3.get(), 241 + GLYPHW, 70), glyph('9'));

    // Past the level's end: the frame of its last tick.
    programresult done = run("morvane-replay", level + argv{dat});
    int last = -1;
    // The conversion succeeds only if the runner's output begins with the completion line, so a
    // run that did not finish the level stops the test here.
    ASSERT_EQ(std::sscanf(done.out.c_str(), "level 2 completed tick %d", &last), 1) << done.out;
    auto tick = [&](int when, const std::string& name) {
        return shot(level + argv{"--tick", std::to_string(when)} + outto(name) + argv{dat}).status;
    };
    ASSERT_EQ(tick(last, "last.bmp"), 0);
    ASSERT_EQ(tick(5000, "late.bmp"), 0);
    ASSERT_EQ(tick(last - 1, "before.bmp"), 0);
    testart::surfaceptr lastframe = picture("last.bmp"), late = picture("late.bmp"),
                        before = picture("before.bmp");
    ASSERT_TRUE(lastframe && late && before);
    EXPECT_TRUE(same(lastframe.get(), late.get()));
    // The frame one tick earlier has to differ, or the equality above would also hold for a
    // program that draws the same picture at every tick.
    EXPECT_FALSE(same(lastframe.get(), before.get()));
}

TEST_F(ShotCli, EndScreenOverTheFrame)
{
    // The two runs differ only in the last of the four numbers, which is expected back in the
    // printed newbesttime line.
    programresult r = shot(argv{"--end", "500,120,12345,0"} + outto("plain.bmp") + argv{dat});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("displayendmessage newbesttime: 0\n"), std::string::npos) << r.out;
    r = shot(argv{"--end", "500,120,12345,9"} + outto("record.bmp") + argv{dat});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("displayendmessage newbesttime: 9\n"), std::string::npos) << r.out;
    testart::surfaceptr plain = picture("plain.bmp"), record = picture("record.bmp");
    ASSERT_TRUE(plain && record);
    EXPECT_EQ(at(plain.get(), 45, 95), glyph('T'));
    // With a new record the text starts 40 pixels higher, at y 55 instead of 95, and the record
    // background appears further down.
    EXPECT_EQ(at(record.get(), 45, 55), glyph('T'));
    EXPECT_EQ(at(record.get(), 47, 142), bgcolour(BG_RECORD));
}

TEST_F(ShotCli, TheGameFoldersUnsolvableListMarksTheStartFrame)
{
    testlevels::loadedset set(dat, mv::GSF_NOSOLUTIONFILE);
    const mv::levelsetup* level = set.numbered(1);
    ASSERT_NE(level, nullptr) << set.err;
    char entry[64];
    // The entry identifies the level by its size in four hex digits and its hash in eight, both
    // taken from the loaded level so that they match what the program computes. A size of 26 is
    // written as 001A.
    std::snprintf(entry, sizeof entry, "1: %04X%08X: needs a key\n", unsigned(level->levelsize),
                  unsigned(level->levelhash));
    dir.write("res/unsolvable.txt", std::string("[set.dat]\n") + entry);
    // The rc file has to name the list, and both files must be in place before the first shot.
    dir.write("res/rc", "tileimages=tiles.bmp\nunsolvablelist=unsolvable.txt\n");
    ASSERT_EQ(shot(outto("start.bmp") + argv{dat}).status, 0);
    ASSERT_EQ(shot(argv{"--tick", "0"} + outto("tick0.bmp") + argv{dat}).status, 0);
    testart::surfaceptr start = picture("start.bmp"), tick0 = picture("tick0.bmp");
    ASSERT_TRUE(start && tick0);
    EXPECT_EQ(at(start.get(), 10, 10), glyph('T'));
    // Asking for tick 0 draws the running game, so the notice seen without --tick is absent at the
    // same pixel.
    EXPECT_NE(at(tick0.get(), 10, 10), glyph('T'));
}

// A configuration file names the data file, looked up in the data folder,
// and its ruleset wins over the header unless --ruleset is given: a key
// buried under a wall is refused by the Lynx rules alone, which shows.
TEST_F(ShotCli, TakesAConfigurationFileAsTheGameDoes)
{
    std::vector<uint8_t> data;
    std::string error;
    // The second map is the lower layer: its k sits in column 1, right under the wall beside the
    // hero.
    ASSERT_TRUE(mv::compilelevelset("ruleset ms\nlevel 1\nmap\n@#\nend\nlower\n k\nend\n",
                                    "buried", data, error))
        << error;
    std::filesystem::create_directory(dir.path / "data");
    std::string buried = dir.write("data/buried.dat", data);
    // The configuration lies outside the data folder, so buried.dat can be found only through
    // --data.
    std::string dac = dir.write("buried-lynx.dac", "file=buried.dat\nruleset=lynx\n");
    argv datadir = {"--data", dir.file("data")};

    ASSERT_EQ(shot(datadir + outto("dac.bmp") + argv{dac}).status, 0);
    ASSERT_EQ(shot(argv{"--ruleset", "lynx"} + outto("lynx.bmp") + argv{buried}).status, 0);
    ASSERT_EQ(shot(argv{"--ruleset", "ms"} + datadir + outto("ms.bmp") + argv{dac}).status, 0);
    ASSERT_EQ(shot(outto("header.bmp") + argv{buried}).status, 0);
    testart::surfaceptr fromdac = picture("dac.bmp"), lynx = picture("lynx.bmp"),
                        ms = picture("ms.bmp"), header = picture("header.bmp");
    ASSERT_TRUE(fromdac && lynx && ms && header);
    EXPECT_TRUE(same(fromdac.get(), lynx.get())) << "the configuration's ruleset";
    EXPECT_TRUE(same(ms.get(), header.get())) << "--ruleset over the configuration";
    // Without this difference the two equalities above would prove nothing, since a program that
    // ignored the ruleset would pass them as well.
    EXPECT_FALSE(same(fromdac.get(), ms.get())) << "the Lynx rules' notice shows";

    programresult r = shot(argv{"--data", dir.file("nodata")} + outto("x.bmp") + argv{dac});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("buried.dat"), std::string::npos) << r.err;
}

TEST_F(ShotCli, RefusesBadOptionsAndFilesInOneLineWithStatusTwo)
{
    dir.write("bad.txt", "0:Q\n");
    std::vector<uint8_t> data;
    std::string error;
    // The level compiles, yet the program is expected to refuse it when it loads the set, which
    // the last row checks.
    ASSERT_TRUE(mv::compilelevelset("level 1\ndetail 2\nmap\n@\nend\n", "bad", data, error));
    std::string undecodable = dir.write("undecodable.dat", data);
    const argv out = outto("x.bmp");
    // The message is searched for as a substring, so rows about files need only the file name and
    // not the temporary folder's path.
    struct row {
        argv args;
        std::string message;
    } rows[] = {
        {argv{"--bogus"} + out + argv{dat}, "unknown option --bogus"},
        {argv{"--tick", "-2"} + out + argv{dat}, "--tick: invalid value \"-2\""},
        {argv{"--tick", "3x"} + out + argv{dat}, "--tick: invalid value \"3x\""},
        {argv{"--end", "1,2,3"} + out + argv{dat}, "--end: invalid value \"1,2,3\""},
        {argv{"--end", "1,2,3,4,5"} + out + argv{dat}, "--end: invalid value \"1,2,3,4,5\""},
        {argv{"--end", "1,,3,4"} + out + argv{dat}, "--end: invalid value \"1,,3,4\""},
        {argv{"--slide", "Q"} + out + argv{dat}, "--slide: invalid value \"Q\""},
        {argv{"--ruleset", "dos"} + out + argv{dat}, "--ruleset: invalid value \"dos\""},
        {argv{"--stepping", "8"} + out + argv{dat}, "--stepping: invalid value \"8\""},
        {argv{dat}, "--out FILE must be given"},
        {out, "a data file must be given"},
        {out + argv{dat, dat}, "only one data file may be given"},
        {out + argv{dat, "--out"}, "--out: missing value"},
        {argv{"--level", "7"} + out + argv{dat}, "no level 7 in this level set"},
        {out + argv{dir.file("none.dat")}, "none.dat"},
        {argv{"--moves", dir.file("none.txt")} + out + argv{dat}, "none.txt"},
        {argv{"--moves", dir.file("bad.txt")} + out + argv{dat}, "bad.txt"},
        {argv{"--out", dir.file("no/such/dir/x.bmp"), dat}, "x.bmp"},
        {out + argv{undecodable}, "level 1: invalid data"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(shown(r.args));
        programresult res = shot(r.args);
        EXPECT_EQ(res.status, 2);
        EXPECT_EQ(std::count(res.err.begin(), res.err.end(), '\n'), 1) << res.err;
        // Searching backwards from position 0 can match only at the very start, so this asks
        // whether the text begins with the prefix.
        EXPECT_EQ(res.err.rfind("error: ", 0), 0u) << res.err;
        EXPECT_NE(res.err.find(r.message), std::string::npos) << res.err;
    }
    // Calls run() directly, because shot() would put the fixture's own --root in front.
    programresult noroot =
        run("morvane-shot", argv{"--root", dir.file("nowhere")} + out + argv{dat});
    EXPECT_EQ(noroot.status, 2);
    EXPECT_EQ(std::count(noroot.err.begin(), noroot.err.end(), '\n'), 1) << noroot.err;
    EXPECT_NE(noroot.err.find("nowhere"), std::string::npos) << noroot.err;
}

TEST_F(ShotCli, AGameFolderWithoutAnImageFailsAsTheGameDoes)
{
    std::filesystem::remove(dir.path / "res" / "hintbg.png");
    programresult r = shot(outto("x.bmp") + argv{dat});
    EXPECT_EQ(r.status, 2);
    // This failure is reported on standard output, with the path relative to the root, unlike the
    // one-line refusals on standard error.
    EXPECT_EQ(r.out, "res/hintbg.png IMG_Load error\n");
    EXPECT_FALSE(std::filesystem::exists(dir.path / "x.bmp"));
}

// A picture that cannot be written is cleaned up only when it is a plain
// file of its own: a name that stands for something else (here a link to a
// device that is always full) is left as it was.
TEST_F(ShotCli, AFailedWriteLeavesWhatTheNameStoodFor)
{
    // Opening /dev/full succeeds and every write to it fails for lack of space, so the program
    // gets past opening the file and fails while writing.
    std::filesystem::create_symlink("/dev/full", dir.path / "full.bmp");
    programresult r = shot(outto("full.bmp") + argv{dat});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("No space left on device"), std::string::npos) << r.err;
    // is_symlink looks at the link itself and does not follow it, so it fails if the program
    // removed the name or put a plain file there.
    EXPECT_TRUE(std::filesystem::is_symlink(dir.path / "full.bmp"));
}

} // namespace
