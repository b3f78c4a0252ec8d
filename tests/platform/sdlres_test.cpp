// The resource file read by the engine, its files loaded by the platform:
// a drawn tile set and test-made samples, through the installed hooks.
#include "platform.h"
#include "res.h"
#include "sdlgen.h"
#include "sdlres.h"
#include "sdlsfx.h"
#include "seams.h"
#include "settings.h"
#include "soundfixture.h"
#include "state.h"
#include "testart.h"
#include "testdir.h"

#include <gtest/gtest.h>
#include <mikmod.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// One temporary directory serves as both resource and save directory, so a test decides which
// files exist. SetUp brings up video, the drawing surface and the platform hooks before the
// resource and sound modules; load() then writes an rc file and has it read through them.
class PlatformResources : public testing::Test {
  protected:
    testdir res;

    void SetUp() override
    {
        testart::startvideo();
        mv::sdlg.buffer = SDL_CreateRGBSurface(SDL_SWSURFACE, 320, 240, 16, 0xF800, 0x07E0, 0x001F, 0);
        // Heap copies, because TearDown releases both strings with free().
        mv::resdir = strdup(res.path.c_str());
        mv::savedir = strdup(res.path.c_str());
        setenv("MORVANE_AUDIO", "none", 1);
        mv::seams().mixer = {res.file("mixer").c_str(), nullptr};
        mv::installplatform(mv::gameplatform());
        EXPECT_EQ(mv::_sdlresinitialize(), 1);
        testing::internal::CaptureStderr();
        EXPECT_EQ(mv::_sdlsfxinitialize(0), 1);
        testing::internal::GetCapturedStderr(); // no music here
    }
    void TearDown() override
    {
        // Resources are released while the sound module and the installed hooks are still in
        // place; those are taken down afterwards.
        mv::freeallresources();
        mv::_sdlsfxshutdown();
        mv::installplatform({});
        mv::seams().mixer = {};
        unsetenv("MORVANE_AUDIO");
        SDL_FreeSurface(mv::sdlg.buffer);
        mv::sdlg.buffer = nullptr;
        std::free(mv::resdir);
        std::free(mv::savedir);
        mv::resdir = mv::savedir = nullptr;
    }

    // Loads the resources of `ruleset`; returns standard error.
    std::string load(const std::string& rc, int ruleset, int expect)
    {
        res.write("rc", rc);
        // Stdout is captured only to be dropped. Both captures must be ended before load()
        // returns, since Google Test aborts on a second capture of a stream already captured.
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        EXPECT_EQ(mv::initresources(), 1);
        EXPECT_EQ(mv::loadgameresources(ruleset), expect);
        std::string err = testing::internal::GetCapturedStderr();
        testing::internal::GetCapturedStdout();
        return err;
    }
};

TEST_F(PlatformResources, LoadsTheTileSetAndFallsBackToTheCommonSound)
{
    testart::tilesetart art = testart::drawtileset();
    ASSERT_TRUE(testart::savebmp(art.surface.get(), res.file("tiles.bmp")));
    res.write("tick.wav", soundfixture::wav8(1000));
    // The [ms] section names its own ticksound, a file that was not written, while the common one
    // exists. The load still returns 1: the missing file costs a warning and tick.wav takes its
    // place.
    std::string err = load("tileimages=tiles.bmp\nticksound=tick.wav\n[ms]\nticksound=gone.wav\n",
                           mv::Ruleset_MS, 1);
    EXPECT_NE(err.find("can't load " + res.file("gone.wav") + ": No such file or directory\n"),
              std::string::npos)
        << err;
    EXPECT_EQ(mv::sdlg.tilewidth, 8);
    EXPECT_EQ(mv::setvolume(50), 1) << "a sound loaded, so audio stays on";
}

TEST_F(PlatformResources, NoSoundSwitchesAudioOff)
{
    testart::tilesetart art = testart::drawtileset();
    ASSERT_TRUE(testart::savebmp(art.surface.get(), res.file("tiles.bmp")));
    // No sound is named at all. The load still succeeds, but setvolume() then returns 0, its
    // answer when audio is off.
    load("tileimages=tiles.bmp\n", 0, 1);
    EXPECT_EQ(mv::setvolume(50), 0);
}

TEST_F(PlatformResources, UnreadableTileSetStopsTheLevel)
{
    res.write("tiles.bmp", "not an image");
    std::string err = load("tileimages=tiles.bmp\n", mv::Ruleset_Lynx, 0);
    // Two reports are expected, one for the bitmap and one naming the directory without a usable
    // tile set. Unlike a missing sound, this makes loadgameresources() return 0.
    EXPECT_NE(err.find("cannot read bitmap"), std::string::npos) << err;
    EXPECT_NE(err.find(res.path.string() + ": no valid tilesets found"), std::string::npos) << err;
}

} // namespace
