// The game's start-up refusals: without a display, and with a game folder
// that lacks its resource file, a font or an image. Each is reported and
// the program ends with status 1 before any menu is shown.
#include "gamefolder.h"
#include "runprogram.h"
#include "testdir.h"

#include <gtest/gtest.h>

namespace {

const std::string cannotstart =
    "error: [morvane:N] cannot initialize program due to previous errors\n";

// With neither a display nor a video driver named, SDL would fall back to
// drawing in the terminal; the game refuses instead.
TEST(GameStart, NoDisplayIsRefused)
{
    testdir dir;
    laygamefolder(dir, {});
    for (const std::vector<std::string>& env :
         {std::vector<std::string>{}, std::vector<std::string>{"DISPLAY=:999"}}) {
        programresult r = runprogram(MORVANE_BIN, {"-q"}, env, dir.path.string());
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(withoutlines(r.err),
                  "error: [sdloshw:N] Cannot initialize SDL system: no display found (run under "
                  "X, or set SDL_VIDEODRIVER)\n\n" +
                      cannotstart);
        EXPECT_EQ(r.status, 1);
    }
}

TEST(GameStart, MissingResourcesAreReported)
{
    const struct {
        const char* label;
        gamefolderparts parts;
        std::string out, err;
    } cases[] = {
        // The resource file is read first, before any window.
        {"no rc", {.without = "rc"}, "",
         "error: [fileio:N] ./res/rc: No such file or directory\n" + cannotstart},
        {"rc a directory", {.without = "rc", .rc = "directory"}, "",
         "error: [fileio:N] ./res/rc: a directory, not a regular file\n" + cannotstart},
        {"no small font", {.without = "font_geekabyte_small.png"},
         "showcursor disable\nfont_img_sur IMG_Load error\n",
         "error: [sdlout:N] ./res/font_geekabyte_small.png: cannot read image: No such file or "
         "directory\n" + cannotstart},
        {"no menu background", {.without = "menubg.png"},
         "showcursor disable\n./res/menubg.png IMG_Load error\n",
         "error: [sdlout:N] ./res/menubg.png: cannot read image: No such file or directory\n" +
             cannotstart},
        // An empty resource file names the default tile set, which is not there.
        {"empty rc",
         {.without = "", .rc = ""},
         "showcursor disable\nloading tile images..freeing fonts..\n",
         "error: [sdltile:N] ./res/atiles.png: cannot read bitmap: No such file or directory\n"
         "error: [res:N] ./res: no valid tilesets found\n" + cannotstart},
    };
    for (const auto& c : cases) {
        testdir dir;
        laygamefolder(dir, c.parts);
        if (c.parts.rc == "directory")
            std::filesystem::create_directory(dir.path / "res/rc");
        programresult r =
            runprogram(MORVANE_BIN, {"-q"}, {"SDL_VIDEODRIVER=dummy"}, dir.path.string());
        EXPECT_EQ(r.out, c.out) << c.label;
        EXPECT_EQ(withoutlines(r.err), c.err) << c.label;
        EXPECT_EQ(r.status, 1) << c.label;
        // The data folder was scanned before the platform started.
        EXPECT_EQ(slurp(dir.path / "sets/e2e-ms.dac"), "file=e2e.dat\nruleset=ms\n") << c.label;
    }
}

// A data or level set folder that is missing or a file is one line naming
// it, before the display is even looked for, and nothing is written in its
// stead.
TEST(GameStart, UnusableFoldersAreOneLineEach)
{
    const std::string nodisplay = "error: [sdloshw:N] Cannot initialize SDL system: no display "
                                  "found (run under X, or set SDL_VIDEODRIVER)\n\n";
    const struct {
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {{"-D", "nodir"}, "error: [morvane:N] nodir: read error in parsedatadir()\n\n"
                          "error: [morvane:N] ./sets: directory contains no data files\n"},
        {{"-D", "afile"}, "error: [morvane:N] afile: read error in parsedatadir()\n\n"
                          "error: [morvane:N] ./sets: directory contains no data files\n"},
        {{"-L", "afile"}, "error: [morvane:N] afile: can't access directory\n"},
    };
    for (const auto& c : cases) {
        testdir dir;
        laygamefolder(dir, {});
        dir.write("afile", std::string("x"));
        std::filesystem::create_directories(dir.path / "sets");
        std::vector<std::string> args = {"-q"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        programresult r = runprogram(MORVANE_BIN, args, {}, dir.path.string());
        std::string where = testing::PrintToString(c.args);
        EXPECT_EQ(withoutlines(r.err), c.err + nodisplay + cannotstart) << where;
        EXPECT_EQ(r.status, 1) << where;
        EXPECT_EQ(slurp(dir.path / "afile"), "x") << where;
        EXPECT_TRUE(std::filesystem::is_empty(dir.path / "sets")) << where;
        EXPECT_FALSE(std::filesystem::exists(dir.path / "nodir")) << where;
    }
}

} // namespace
