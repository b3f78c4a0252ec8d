// morvane-shot --movie: an animated GIF of a whole run, decoded here with
// giflib and compared with the single pictures the tool draws of the same
// run; its size, and its refusals.
#include "gifdecode.h"
#include "levelset_text.h"
#include "runprogram.h"
#include "testdir.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace {

using argv = std::vector<std::string>;

argv operator+(argv a, const argv& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The built game folder: the movies are drawn with the game's own art.
const std::string gamefolder = std::string(MORVANE_TOOLDIR) + "/game";
const std::string lumos = std::string(MORVANE_TOOLDIR) + "/lumos.dat";
const std::string solutions = std::string(MORVANE_SOURCE_DIR) + "/levels/solutions/";

// A picture as 0xRRGGBB pixels.
struct picture {
    int w = 0, h = 0;
    std::vector<uint32_t> pixels;
    bool operator==(const picture&) const = default;
};

// What a decoded movie shows: each frame composed over the ones before,
// and how long each stays.
struct movie {
    int w = 0, h = 0;
    std::vector<picture> frames;
    std::vector<int> delays;
};

bool decode(const std::string& path, movie& out)
{
    decodedgif gif;
    if (!decodegif(path, gif))
        return false;
    out.w = gif.w;
    out.h = gif.h;
    for (auto& pixels : gif.frames)
        out.frames.push_back(picture{gif.w, gif.h, std::move(pixels)});
    out.delays = gif.delays;
    return true;
}

picture readpicture(const std::string& path, int scale = 1)
{
    picture p;
    SDL_Surface* raw = IMG_Load(path.c_str());
    if (!raw)
        return p;
    p.w = raw->w * scale;
    p.h = raw->h * scale;
    SDL_LockSurface(raw);
    for (int y = 0; y < p.h; ++y) {
        for (int x = 0; x < p.w; ++x) {
            const uint8_t* at = static_cast<const uint8_t*>(raw->pixels) + (y / scale) * raw->pitch +
                                (x / scale) * raw->format->BytesPerPixel;
            Uint32 value = 0;
            std::memcpy(&value, at, raw->format->BytesPerPixel);
            Uint8 r, g, b;
            SDL_GetRGB(value, raw->format, &r, &g, &b);
            p.pixels.push_back(uint32_t(r) << 16 | uint32_t(g) << 8 | b);
        }
    }
    SDL_UnlockSurface(raw);
    SDL_FreeSurface(raw);
    return p;
}

struct MovieCli : ::testing::Test {
    testdir dir;

    programresult shot(const argv& args)
    {
        programresult r = runprogram(toolpath("morvane-shot"), argv{"--root", gamefolder} + args, {}, "",
                                     false, "/dev/null");
        r.err = withoutlines(r.err);
        return r;
    }
    programresult replay(const argv& args)
    {
        return runprogram(toolpath("morvane-replay"), args, {}, "", false, "/dev/null");
    }
    // The last tick of a completed run, from the runner's line.
    int finaltick(const argv& run)
    {
        programresult r = replay(run);
        std::smatch m;
        if (!std::regex_search(r.out, m, std::regex("completed tick ([0-9]+)")))
            return -1;
        return std::stoi(m[1]);
    }
    // The names in dir, to see that nothing was left behind.
    std::vector<std::string> files()
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(MovieCli, OneFrameATickAndTheLastHeldEqualToTheToolsPictures)
{
    struct runcase {
        const char* ruleset;
        int level;
        int scale;
    };
    for (runcase c : {runcase{"ms", 5, 1}, runcase{"lynx", 5, 1}, runcase{"lynx", 12, 2}}) {
        char name[16];
        std::snprintf(name, sizeof name, "%02d.moves", c.level);
        argv run{"--ruleset", c.ruleset, "--level", std::to_string(c.level), "--moves",
                 solutions + c.ruleset + "/" + name};
        SCOPED_TRACE(std::string(c.ruleset) + " level " + std::to_string(c.level));
        int last = finaltick(run + argv{lumos});
        ASSERT_GT(last, 0);

        programresult r = shot(run + argv{"--scale", std::to_string(c.scale), "--movie",
                                          dir.file("run.gif"), lumos});
        ASSERT_EQ(r.status, 0) << r.err;
        movie m;
        ASSERT_TRUE(decode(dir.file("run.gif"), m));
        EXPECT_EQ(m.w, 320 * c.scale);
        EXPECT_EQ(m.h, 240 * c.scale);
        ASSERT_EQ(m.frames.size(), size_t(last) + 2) << "ticks 0 to the last, and the held frame";
        for (size_t i = 0; i + 1 < m.delays.size(); ++i)
            ASSERT_EQ(m.delays[i], 5) << "frame " << i;
        EXPECT_EQ(m.delays.back(), 200);
        EXPECT_TRUE(m.frames.back() == m.frames[m.frames.size() - 2]);

        for (int tick : {0, last / 2, last}) {
            ASSERT_EQ(shot(run + argv{"--tick", std::to_string(tick), "--out", dir.file("f.bmp"), lumos}).status, 0);
            EXPECT_TRUE(m.frames[size_t(tick)] == readpicture(dir.file("f.bmp"), c.scale)) << "tick " << tick;
        }
    }
}

// The stored solution plays with its own seed, stepping and slide
// direction, and the solution file is only read.
TEST_F(MovieCli, StoredSolutionFilmsLikeItsScriptAndIsLeftAlone)
{
    argv run{"--ruleset", "lynx", "--level", "7"};
    std::string script = solutions + "lynx/07.moves";
    ASSERT_EQ(replay(run + argv{"--seed", "77", "--stepping", "3", "--moves", script, "--record",
                                dir.file("sol.mvs"), lumos}).status, 0);
    std::string stored = slurp(dir.file("sol.mvs"));
    ASSERT_FALSE(stored.empty());

    programresult r = shot(run + argv{"--solutions", dir.file("sol.mvs"), "--movie", dir.file("a.gif"), lumos});
    ASSERT_EQ(r.status, 0) << r.err;
    r = shot(run + argv{"--seed", "77", "--stepping", "3", "--moves", script, "--movie", dir.file("b.gif"), lumos});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(slurp(dir.file("a.gif")), slurp(dir.file("b.gif")));
    EXPECT_EQ(slurp(dir.file("sol.mvs")), stored);
}

// Thirty seconds of walking to and fro along a corridor past water and
// fire, under the MS rules, whose view moves a whole cell at a time. (Under
// Lynx the view scrolls a little on every tick, and a picture that moves
// as a whole has no small differences to store: the README gives its size.)
TEST_F(MovieCli, ThirtySecondsAtScaleOneStayUnderOneMegabyte)
{
    std::string map = "################################\n";
    map += "#" + std::string(30, ' ') + "#\n";
    map += "#@" + std::string(29, ' ') + "#\n";
    map += "#" + std::string(30, ' ') + "#\n";
    map += "#~~~~~~~~~~~~~~~##FFFFFFFFFFFFF#\n";
    map += "#  c  c  c  c  c##  c  c  c  c #\n";
    map += "################################\n";
    std::string script;
    for (int tick = 0, move = 0; tick < 600; tick += 4, ++move)
        script += std::to_string(tick) + (move / 29 % 2 ? ":W " : ":E ");
    dir.write("walk.moves", script);
    std::string error;
    ASSERT_TRUE(mv::writelevelset("ruleset ms\nlevel 1\nmap\n" + map + "end\n", dir.file("walk.dat"), error))
        << error;
    programresult r = shot({"--moves", dir.file("walk.moves"), "--tick", "599", "--movie",
                            dir.file("walk.gif"), dir.file("walk.dat")});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "") << "the tick asked for needs no note";
    movie m;
    ASSERT_TRUE(decode(dir.file("walk.gif"), m));
    EXPECT_EQ(m.frames.size(), 601u);
    EXPECT_LT(std::filesystem::file_size(dir.file("walk.gif")), 1000000u);
}

// A run that does not end is filmed to the run's usual last tick, with a
// note saying so.
TEST_F(MovieCli, ARunThatNeverEndsStopsAtTheTickLimitWithANote)
{
    std::string error;
    ASSERT_TRUE(mv::writelevelset("ruleset ms\nlevel 1\nmap\n####\n#@ #\n####\nend\n", dir.file("shut.dat"), error));
    programresult r = shot({"--movie", dir.file("shut.gif"), dir.file("shut.dat")});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "warning: [shot:N] level 1: the run has not ended by tick 20000; the movie stops there\n");
    movie m;
    ASSERT_TRUE(decode(dir.file("shut.gif"), m));
    EXPECT_EQ(m.frames.size(), 20002u);
}

// Refused: one line, status 2, and no file written or left half-written.
TEST_F(MovieCli, BadInputIsOneLineStatusTwoAndNothingWritten)
{
    std::string script = solutions + "ms/05.moves";
    argv run{"--ruleset", "ms", "--level", "5"};
    ASSERT_EQ(replay(run + argv{"--moves", script, "--record", dir.file("sol.mvs"), lumos}).status, 0);
    // The file: an 8-byte header, the set-name record, then level 5's, whose
    // bytes 12-15 hold its time. A time past any recordable tick is damage.
    std::string bytes = slurp(dir.file("sol.mvs"));
    ASSERT_GT(bytes.size(), 12u);
    size_t level = 8 + 4 + (uint8_t(bytes[8]) | uint8_t(bytes[9]) << 8) + 4;
    ASSERT_GT(bytes.size(), level + 16);
    for (size_t i = 0; i < 4; ++i)
        bytes[level + 12 + i] = char(i == 3 ? 0x7F : 0xFE);
    dir.write("damaged.mvs", bytes);
    std::filesystem::create_directory(dir.path / "taken.gif");
    // A name that is not a plain file stays what it is: the movie is not
    // renamed over a pipe (or a device).
    ASSERT_EQ(mkfifo(dir.file("pipe.gif").c_str(), 0600), 0);

    struct refusal {
        argv args;
        std::string line; // the report, with the file names as X
    };
    const std::vector<refusal> cases = {
        {run + argv{"--solutions", dir.file("damaged.mvs"), "--movie", dir.file("x.gif"), lumos},
         "error: [shot:N] X: the stored solution of level 5 is damaged\n"},
        {argv{"--ruleset", "ms", "--level", "6", "--solutions", dir.file("sol.mvs"), "--movie",
              dir.file("x.gif"), lumos},
         "error: [shot:N] X: no solution of level 6 is stored\n"},
        {run + argv{"--moves", script, "--movie", dir.file("no/such/folder/x.gif"), lumos},
         "error: [gifmovie:N] X: No such file or directory\n"},
        {run + argv{"--moves", script, "--movie", dir.file("taken.gif"), lumos},
         "error: [gifmovie:N] X: Is a directory\n"},
        {run + argv{"--moves", script, "--movie", dir.file("."), lumos},
         "error: [gifmovie:N] X: Is a directory\n"},
        {run + argv{"--moves", script, "--movie", dir.file("pipe.gif"), lumos},
         "error: [gifmovie:N] X: not a plain file\n"},
        {run + argv{"--moves", script, "--movie", dir.file("x.png"), lumos},
         "error: [shot:N] --movie writes an animated GIF, not a PNG or BMP picture: invalid value \"X\"\n"},
        {run + argv{"--moves", script, "--movie", dir.file("x.BMP"), lumos},
         "error: [shot:N] --movie writes an animated GIF, not a PNG or BMP picture: invalid value \"X\"\n"},
        {run + argv{"--moves", script, "--scale", "5", "--movie", dir.file("x.gif"), lumos},
         "error: [shot:N] --scale: invalid value \"5\"\n"},
        {run + argv{"--moves", script, "--scale", "2", "--out", dir.file("x.bmp"), lumos},
         "error: [shot:N] --scale enlarges a movie: it needs --movie\n"},
        {run + argv{"--moves", script, "--end", "1,2,3,4", "--movie", dir.file("x.gif"), lumos},
         "error: [shot:N] --end draws one picture: it takes no --movie\n"},
        {run + argv{"--moves", script, "--solutions", dir.file("sol.mvs"), "--movie", dir.file("x.gif"), lumos},
         "error: [shot:N] --solutions plays the stored moves: it takes no --moves\n"},
    };
    std::vector<std::string> before = files();
    for (const refusal& c : cases) {
        programresult r = shot(c.args);
        std::string err = std::regex_replace(r.err, std::regex("\\] /[^ :]*: "), "] X: ");
        err = std::regex_replace(err, std::regex("\"/[^\"]*\""), "\"X\"");
        EXPECT_EQ(r.status, 2) << c.line;
        EXPECT_EQ(err, c.line);
        EXPECT_EQ(files(), before) << c.line;
        EXPECT_TRUE(std::filesystem::is_fifo(dir.path / "pipe.gif")) << c.line;
    }
}

// A solution file cut short before the level's record: the reader names the
// damage, and the last line does not say that the level has no solution.
TEST_F(MovieCli, ASolutionFileCutShortSaysSoAndWritesNothing)
{
    argv run{"--ruleset", "ms", "--level", "5"};
    ASSERT_EQ(replay(run + argv{"--moves", solutions + "ms/05.moves", "--record", dir.file("sol.mvs"), lumos}).status, 0);
    std::string bytes = slurp(dir.file("sol.mvs"));
    ASSERT_GT(bytes.size(), 60u);
    dir.write("cut.mvs", bytes.substr(0, bytes.size() - 10));
    std::vector<std::string> before = files();
    programresult r = shot(run + argv{"--solutions", dir.file("cut.mvs"), "--movie", dir.file("x.gif"), lumos});
    EXPECT_EQ(r.status, 2);
    std::string last = std::regex_replace(r.err, std::regex("\\] /[^ :]*: "), "] X: ");
    last = last.substr(last.rfind("error: [shot"));
    EXPECT_EQ(last, "error: [shot:N] X: no solution of level 5 in the part of the file that could be read\n");
    EXPECT_EQ(files(), before);
}

// A name that is a link to a file: the file gets the movie and the link
// stays a link.
TEST_F(MovieCli, AMovieThroughALinkFillsTheFileItNames)
{
    dir.write("runs.gif", std::string("old"));
    std::filesystem::create_symlink("runs.gif", dir.path / "latest.gif");
    programresult r = shot({"--ruleset", "ms", "--level", "1", "--moves", solutions + "ms/01.moves", "--movie",
                            dir.file("latest.gif"), lumos});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(std::filesystem::is_symlink(dir.path / "latest.gif"));
    movie m;
    ASSERT_TRUE(decode(dir.file("runs.gif"), m));
    EXPECT_GT(m.frames.size(), 2u);
    EXPECT_EQ(files(), (std::vector<std::string>{"latest.gif", "runs.gif"}));
}

} // namespace
