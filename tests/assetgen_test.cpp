// The asset generator: the same bytes on every run, and files in the forms
// the game's loaders read (tile set layout, font strips, WAV, MOD, S3M, rc).
#include "platform.h"
#include "res.h"
#include "runprogram.h"
#include "settings.h"
#include "state.h"
#include "testdir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <cstring>
#include <unistd.h>
#include <zlib.h>

namespace fs = std::filesystem;

namespace {

programresult rungen(const std::vector<std::string>& args)
{
    return runprogram(toolpath("morvane-assetgen"), args);
}

// One generated folder shared by the tests that only read it.
class Assets : public ::testing::Test {
protected:
    static std::unique_ptr<testdir> dir;
    static fs::path out;
    static void SetUpTestSuite()
    {
        dir = std::make_unique<testdir>();
        out = dir->path / "assets";
        programresult r = rungen({out.string()});
        ASSERT_EQ(r.status, 0) << r.err;
    }
    static void TearDownTestSuite() { dir.reset(); }
    static std::string file(const std::string& rel) { return slurp(out / rel); }
};
std::unique_ptr<testdir> Assets::dir;
fs::path Assets::out;

unsigned u16le(const std::string& b, size_t at)
{
    return static_cast<uint8_t>(b.at(at)) | (static_cast<uint8_t>(b.at(at + 1)) << 8);
}
uint32_t u32le(const std::string& b, size_t at) { return u16le(b, at) | (u16le(b, at + 2) << 16); }
unsigned u16be(const std::string& b, size_t at)
{
    return (static_cast<uint8_t>(b.at(at)) << 8) | static_cast<uint8_t>(b.at(at + 1));
}
uint32_t u32be(const std::string& b, size_t at) { return (u16be(b, at) << 16) | u16be(b, at + 2); }

// The generator's PNGs: 8-bit RGB, every row with filter 0.
struct picture {
    int w = 0, h = 0;
    std::vector<uint32_t> px;
    uint32_t at(int x, int y) const { return px.at(static_cast<size_t>(y) * w + x); }
};

picture readpng(const std::string& b)
{
    picture p;
    EXPECT_EQ(b.substr(1, 3), "PNG");
    std::string idat;
    for (size_t at = 8; at + 8 <= b.size();) {
        uint32_t len = u32be(b, at);
        std::string type = b.substr(at + 4, 4);
        if (type == "IHDR") {
            p.w = static_cast<int>(u32be(b, at + 8));
            p.h = static_cast<int>(u32be(b, at + 12));
            EXPECT_EQ(b[at + 16], 8);
            EXPECT_EQ(b[at + 17], 2);
        } else if (type == "IDAT") {
            idat += b.substr(at + 8, len);
        }
        at += 12 + len;
    }
    uLongf rawlen = static_cast<uLongf>(p.h) * (p.w * 3 + 1);
    std::vector<uint8_t> raw(rawlen);
    EXPECT_EQ(uncompress(raw.data(), &rawlen, reinterpret_cast<const Bytef*>(idat.data()), idat.size()), Z_OK);
    for (int y = 0; y < p.h; ++y) {
        const uint8_t* row = raw.data() + static_cast<size_t>(y) * (p.w * 3 + 1);
        EXPECT_EQ(row[0], 0);
        for (int x = 0; x < p.w; ++x)
            p.px.push_back((row[1 + 3 * x] << 16) | (row[2 + 3 * x] << 8) | row[3 + 3 * x]);
    }
    return p;
}

std::map<std::string, std::string> tree(const fs::path& root)
{
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file())
            files[fs::relative(e.path(), root).string()] = slurp(e.path());
    return files;
}

TEST(AssetGenerator, TwoRunsWriteTheSameBytes)
{
    testdir dir;
    for (const char* run : {"one", "two"}) {
        programresult r = rungen({(dir.path / run).string()});
        ASSERT_EQ(r.status, 0) << r.err;
    }
    auto one = tree(dir.path / "one"), two = tree(dir.path / "two");
    EXPECT_GT(one.size(), 40u);
    ASSERT_EQ(one.size(), two.size());
    for (const auto& [name, bytes] : one) {
        ASSERT_TRUE(two.count(name)) << name;
        EXPECT_TRUE(bytes == two[name]) << name << " differs between runs";
    }
}

// A PC Screen Font version 2 header for `count` glyphs of 8x8, without a
// glyph table, followed by `glyphbytes` bytes of glyphs.
std::string psf2(uint32_t count, size_t glyphbytes)
{
    std::string b;
    for (uint32_t v : {0x864ab572u, 0u, 32u, 0u, count, 8u, 8u, 8u})
        for (int i = 0; i < 4; ++i)
            b += static_cast<char>(v >> (8 * i));
    return b + std::string(glyphbytes, '\x18');
}

TEST(AssetGenerator, BadFontStopsWithOneLineAndLeavesNoFolder)
{
    struct Case {
        const char* name;
        std::string bytes; // the first font file; none when empty
        const char* message;
    } cases[] = {
        {"missing", "", "cannot open font file"},
        {"not a font", "hello, world", "not a console font"},
        {"cut short", psf2(256, 100), "damaged console font"},
        {"too few glyphs", psf2(16, 16 * 8), "console font has no glyph for '!'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testdir dir;
        fs::create_directories(dir.path / "fonts");
        std::string font = (dir.path / "fonts" / "spleen-5x8.psfu.gz").string();
        if (!c.bytes.empty())
            std::ofstream(font, std::ios::binary) << c.bytes;
        programresult r =
            rungen({"--fonts", (dir.path / "fonts").string(), (dir.path / "out").string()});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, "morvane-assetgen: " + font + ": " + c.message + "\n");
        EXPECT_FALSE(fs::exists(dir.path / "out"));
        EXPECT_FALSE(fs::exists(dir.path / "out.partial"));
    }
}

// The resource file names the tile set and every sound in the common
// section (the 26 effects of play and the bell), each naming a file that
// was written.
const char* soundkeys[27] = {"lumodeathsound", "levelcompletesound", "lumodeathbytimesound", "ticksound",
                             "derezzsound", "blockedmovesound", "pickupchipsound", "pickuptoolsound",
                             "thiefsound", "teleportsound", "opendoorsound", "socketsound", "switchsound",
                             "tileemptiedsound", "wallcreatedsound", "trapenteredsound", "bombsound",
                             "splashsound", "blockmovingsound", "skatingforwardsound", "skatingturnsound",
                             "slidingsound", "slidewalkingsound", "icewalkingsound", "waterwalkingsound",
                             "firewalkingsound", "bellsound"};

// The place of a key in soundkeys; 27 for a key that names no sound.
size_t soundindex(const std::string& key)
{
    return std::find(std::begin(soundkeys), std::end(soundkeys), key) - std::begin(soundkeys);
}

std::map<std::string, std::map<std::string, std::string>> readrc(const std::string& text)
{
    std::map<std::string, std::map<std::string, std::string>> sections;
    std::string section = "all", line;
    std::istringstream in(text);
    while (std::getline(in, line)) {
        EXPECT_LE(line.size(), 254u);
        if (line.empty() || line[0] == '#')
            continue;
        if (line[0] == '[') {
            section = line.substr(1, line.find(']') - 1);
            EXPECT_TRUE(section == "all" || section == "ms" || section == "lynx") << line;
            continue;
        }
        size_t eq = line.find('=');
        EXPECT_NE(eq, std::string::npos) << line;
        EXPECT_EQ(line.find(' '), std::string::npos) << line;
        sections[section][line.substr(0, eq)] = line.substr(eq + 1);
    }
    return sections;
}

TEST_F(Assets, ResourceFileNamesEverySoundAndTheTileSet)
{
    auto rc = readrc(file("res/rc"));
    ASSERT_TRUE(rc.count("all"));
    EXPECT_TRUE(fs::is_regular_file(out / "res" / rc["all"]["tileimages"]));
    for (const char* key : soundkeys) {
        ASSERT_TRUE(rc["all"].count(key)) << key;
        EXPECT_TRUE(fs::is_regular_file(out / "res" / rc["all"][key])) << key;
    }
    size_t known = 27 + 1;
    EXPECT_EQ(rc["all"].size(), known);
    for (const auto& [section, keys] : rc)
        for (const auto& [name, value] : keys) {
            EXPECT_TRUE(name == "tileimages" || soundindex(name) < 27) << section << ": " << name;
            EXPECT_TRUE(fs::is_regular_file(out / "res" / value)) << section << ": " << value;
        }
}

TEST_F(Assets, SoundsAreMono16BitAndLoopsCloseAtZero)
{
    auto rc = readrc(file("res/rc"));
    for (const auto& [section, keys] : rc)
        for (const auto& [key, name] : keys) {
            if (key == "tileimages")
                continue;
            std::string b = file("res/" + name);
            SCOPED_TRACE(name);
            ASSERT_GE(b.size(), 44u);
            EXPECT_EQ(b.substr(0, 4), "RIFF");
            EXPECT_EQ(u32le(b, 4), b.size() - 8);
            EXPECT_EQ(b.substr(8, 8), "WAVEfmt ");
            EXPECT_EQ(u32le(b, 16), 16u);
            EXPECT_EQ(u16le(b, 20), 1u);     // PCM
            EXPECT_EQ(u16le(b, 22), 1u);     // mono
            EXPECT_EQ(u32le(b, 24), 22050u); // rate
            EXPECT_EQ(u32le(b, 28), 44100u); // bytes per second
            EXPECT_EQ(u16le(b, 32), 2u);
            EXPECT_EQ(u16le(b, 34), 16u);
            EXPECT_EQ(b.substr(36, 4), "data");
            ASSERT_EQ(u32le(b, 40), b.size() - 44);
            size_t n = (b.size() - 44) / 2;
            ASSERT_GT(n, 400u);
            auto s = [&](size_t i) { return static_cast<int16_t>(u16le(b, 44 + 2 * i)); };
            int peak = 0;
            for (size_t i = 0; i < n; ++i)
                peak = std::max(peak, std::abs(static_cast<int>(s(i))));
            EXPECT_GT(peak, 8000);
            EXPECT_LT(peak, 32767);
            if (soundindex(key) >= 18 && soundindex(key) < 26) {
                // the player loops over all but the last sample: it repeats the first
                EXPECT_EQ(s(0), s(n - 1));
                EXPECT_LT(std::abs(s(0)), peak / 20);
                // the step from the loop's end back to its start is no bigger than
                // the steps inside the sound: no click
                int maxstep = 0;
                for (size_t i = 0; i + 2 < n; ++i)
                    maxstep = std::max(maxstep, std::abs(s(i + 1) - s(i)));
                EXPECT_LE(std::abs(s(n - 2) - s(0)), maxstep);
            } else {
                EXPECT_LT(std::abs(s(0)), 200);
                EXPECT_LT(std::abs(s(n - 1)), 200);
            }
        }
}

// The game's resource reader takes the shipped rc without a warning, and
// every ruleset finds every sound and the tile set in res/.
std::vector<std::string> loads;
int recordtiles(const char* path, int)
{
    loads.push_back(path);
    return access(path, R_OK) == 0;
}
void freenothing() {}
int recordsfx(int, const char* path)
{
    loads.push_back(path);
    return access(path, R_OK) == 0;
}
void freesfxnothing(int) {}
int audioon(int) { return 1; }

TEST_F(Assets, GameResourceReaderLoadsEverythingForBothRulesets)
{
    std::string res = (out / "res").string();
    mv::resdir = strdup(res.c_str());
    testdir save;
    mv::savedir = strdup(save.path.c_str());
    mv::plat().resources = {recordtiles, freenothing, recordsfx, freesfxnothing};
    mv::plat().sound.setaudiosystem = audioon;
    testing::internal::CaptureStderr();
    EXPECT_EQ(mv::initresources(), 1);
    for (int ruleset : {mv::Ruleset_MS, mv::Ruleset_Lynx}) {
        loads.clear();
        EXPECT_EQ(mv::loadgameresources(ruleset), 1);
        size_t sounds = 0;
        for (const std::string& path : loads)
            if (path.ends_with(".wav")) {
                ++sounds;
                EXPECT_EQ(access(path.c_str(), R_OK), 0) << path;
            }
        EXPECT_EQ(sounds, 27u) << ruleset;
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_STREQ(mv::getresource(mv::Ruleset_MS, mv::RES_SOUNDS + int(mv::SND_SPLASH)), "splash.wav");
    EXPECT_STREQ(mv::getresource(mv::Ruleset_Lynx, mv::RES_SOUNDS + int(mv::SND_SPLASH)), "splash-lynx.wav");
    mv::freeallresources();
    mv::installplatform({});
    std::free(mv::resdir);
    std::free(mv::savedir);
    mv::resdir = mv::savedir = nullptr;
}

// Each song's order list runs past the position at which the game counts the
// song as ended, so that position is reached and the next song starts.
TEST_F(Assets, SongsRunPastTheirSongLengths)
{
    struct Song {
        const char* file;
        size_t songlength;
    } songs[] = {{"music/game1.mod", 12}, {"music/game2.mod", 22}, {"music/game3.mod", 19}, {"music/game4.mod", 23}};
    for (const Song& s : songs) {
        SCOPED_TRACE(s.file);
        std::string b = file(s.file);
        ASSERT_GT(b.size(), 1084u);
        EXPECT_EQ(b.substr(1080, 4), "M.K.");
        size_t orders = static_cast<uint8_t>(b[950]);
        EXPECT_GT(orders, s.songlength);
        int patterns = 0;
        for (size_t i = 0; i < 128; ++i)
            patterns = std::max(patterns, static_cast<uint8_t>(b[952 + i]) + 1);
        size_t samplebytes = 0;
        for (int i = 0; i < 31; ++i) {
            size_t at = 20 + 30 * i;
            // lengths in words
            size_t len = 2 * u16be(b, at + 22), loopstart = 2 * u16be(b, at + 26), looplen = 2 * u16be(b, at + 28);
            if (looplen > 2) {
                EXPECT_LE(loopstart + looplen, len) << "sample " << i;
            }
            EXPECT_LE(static_cast<uint8_t>(b[at + 25]), 64) << "sample " << i;
            samplebytes += len;
        }
        EXPECT_EQ(b.size(), 1084u + patterns * 1024u + samplebytes);
    }
    std::string m = file("music/menu.s3m");
    ASSERT_GT(m.size(), 0x60u);
    EXPECT_EQ(m.substr(0x2C, 4), "SCRM");
    size_t ordnum = u16le(m, 0x20), played = 0;
    while (played < ordnum && static_cast<uint8_t>(m[0x60 + played]) != 255)
        ++played;
    EXPECT_GT(played, 10u);
    int channels = 0;
    for (int c = 0; c < 32; ++c)
        channels += static_cast<uint8_t>(m[0x40 + c]) < 16;
    EXPECT_GE(channels, 4);
    EXPECT_LE(channels, 8);
}

// The tile set, walked the way the game's tile loader walks the separator
// layout: 75 pictures, each of the width its kind needs.
TEST_F(Assets, TileSetHoldsEveryPictureInTheSeparatorLayout)
{
    auto rc = readrc(file("res/rc"));
    picture p = readpng(file("res/" + rc["all"]["tileimages"]));
    ASSERT_EQ(p.w % 2, 1);
    uint32_t s = p.at(1, 0);
    int w = 2;
    while (w < p.w && p.at(w, 0) == s)
        ++w;
    int h = 1;
    while (h < p.h && p.at(0, h) == s)
        ++h;
    h -= 1;
    ASSERT_EQ(w, 24);
    ASSERT_EQ(h, 24);
    // layout codes in file order: 1 single, 2 opaque sequence, 3 transparent, 4 creature, 5 animation
    std::vector<int> codes = {1};
    codes.insert(codes.end(), 29 + 1 + 11, 2);
    codes.insert(codes.end(), 8, 3);
    codes.insert(codes.end(), 6 + 4, 1);
    codes.insert(codes.end(), 12, 4);
    codes.insert(codes.end(), 3, 5);
    ASSERT_EQ(codes.size(), 75u);
    int band = 0, m = 1, x = 0;
    for (size_t i = 0; i < codes.size(); ++i) {
        int n = 1;
        while (x + n * w < p.w && p.at(x + n * w, band) == s)
            ++n;
        if (x + n * w >= p.w) {
            band += m * h + 1;
            x = 0;
            ASSERT_LT(band, p.h) << "missing picture " << i;
            m = 1;
            while (band + 1 + m * h < p.h && p.at(0, band + 1 + m * h) == s)
                ++m;
            ASSERT_LT(band + 1 + m * h, p.h) << "missing picture " << i;
            n = 1;
            while (x + n * w < p.w && p.at(x + n * w, band) == s)
                ++n;
            ASSERT_LT(x + n * w, p.w) << "missing picture " << i;
        }
        SCOPED_TRACE("picture " + std::to_string(i));
        if (codes[i] == 4) {
            // one picture a direction, or four-cel steps in two rows
            EXPECT_TRUE((m == 1 && (n == 1 || n == 4)) || (m == 2 && (n == 1 || n == 8))) << n << "x" << m;
        } else {
            EXPECT_EQ(m, 1);
        }
        if (codes[i] == 1) {
            EXPECT_EQ(n, 1);
        } else if (codes[i] == 5) {
            EXPECT_LE(n, 12);
        }
        // opaque pictures use no separator colour (it would let the floor through)
        if (codes[i] <= 2) {
            for (int yy = band + 1; yy <= band + h; ++yy)
                for (int xx = x + 1; xx <= x + n * w; ++xx)
                    ASSERT_NE(p.at(xx, yy), s) << "at " << xx << "," << yy;
        }
        x += n * w;
    }
}

// Font strips: a marker run before every glyph of "!" to "~" and after the
// last, the key colour in the bottom-left corner and nowhere in the top row.
TEST_F(Assets, FontStripsHaveAMarkerRunAroundEveryGlyph)
{
    struct Font {
        const char* file;
        int maxheight;
    } fonts[] = {{"res/font_subatomic.png", 10},
                 {"res/font_geekabyte_small.png", 18},
                 {"res/font_geekabyte_big.png", 40},
                 {"res/font_led_big.png", 44}};
    for (const Font& f : fonts) {
        SCOPED_TRACE(f.file);
        picture p = readpng(file(f.file));
        std::vector<std::pair<int, int>> runs;
        for (int x = 0; x < p.w;) {
            if (p.at(x, 0) != 0xFF00FF) {
                ++x;
                continue;
            }
            int start = x;
            while (x < p.w && p.at(x, 0) == 0xFF00FF)
                ++x;
            runs.push_back({start, x});
            ++x;
        }
        ASSERT_EQ(runs.size(), 95u);
        EXPECT_LE(p.h - 1, f.maxheight);
        uint32_t key = p.at(0, p.h - 1);
        EXPECT_NE(key, 0xFF00FFu);
        for (size_t k = 1; k < runs.size(); ++k)
            EXPECT_GT(runs[k].first - runs[k - 1].second, 0);
        if (std::string(f.file) == "res/font_led_big.png") {
            // three digits from x 241 stay inside the screen, and a number
            // ends before the next one starts 45 pixels lower
            int digit = runs['0' - 33 + 1].first - runs['0' - 33].second;
            EXPECT_LE(241 + 3 * digit, 319);
            EXPECT_LE(p.h - 1, 45);
        }
    }
}

// Everything is drawn from one small palette (plus the layout colours:
// the tile set's separator and marker, magenta, and the fonts' black key).
TEST_F(Assets, PicturesShareOneSmallPalette)
{
    std::set<uint32_t> all;
    for (const auto& e : fs::directory_iterator(out / "res"))
        if (e.path().extension() == ".png") {
            picture p = readpng(slurp(e.path()));
            all.insert(p.px.begin(), p.px.end());
        }
    all.erase(0xFF00FF);
    all.erase(0x00FF00);
    all.erase(0x000000);
    EXPECT_LE(all.size(), 34u);
}

TEST_F(Assets, ScreensCoverWhatTheGameCopiesFromThem)
{
    for (const char* name : {"res/menubg.png", "res/playbg.png", "res/infobg.png", "res/hintbg.png", "res/oopsbg.png"}) {
        picture p = readpng(file(name));
        EXPECT_EQ(p.w, 320) << name;
        EXPECT_EQ(p.h, 240) << name;
    }
    picture s = readpng(file("res/sprites.png"));
    EXPECT_GE(s.w, 179 + 30);
    EXPECT_GE(s.h, 34);
    // the overlays are transparent outside their panels and not inside
    picture info = readpng(file("res/infobg.png"));
    EXPECT_EQ(info.at(0, 0), 0xFF00FFu);
    EXPECT_NE(info.at(100, 100), 0xFF00FFu);
    EXPECT_NE(info.at(100, 200), 0xFF00FFu);
    picture hint = readpng(file("res/hintbg.png"));
    EXPECT_NE(hint.at(160, 230), 0xFF00FFu);
}

} // namespace
