/*
 * Checks how the rc file fills one block of resource values per ruleset and how loading picks tile
 * images and sounds from them, falling back to the common block. The platform's loaders are
 * replaced by fakes that append each request to the shared list calls and succeed just when the
 * named file is readable. The fixture points the module at temporary directories before a test and
 * undoes that afterwards. A typical test creates small files, calls readrc, then load, and
 * compares calls with the expected order.
 */
#include "platform.h"
#include "res.h"
#include "settings.h"
#include "state.h"
#include "testdir.h"
#include "unslist.h"

#include <gtest/gtest.h>

#include <regex>

#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// What the platform was asked to do, as "call arg" lines with paths made
// relative to the resource directory.
std::vector<std::string> calls;
// The resource directory with a closing slash, set by SetUp, so that expected calls do not depend
// on the temporary path.
std::string resprefix;

// rfind from position 0 can match only at the start, so this is a prefix test; a path outside the
// resource directory comes back whole.
std::string relative(const char* path)
{
    std::string p = path;
    return p.rfind(resprefix, 0) == 0 ? p.substr(resprefix.size()) : p;
}

// A file loads when it exists, as a real loader would find it.
int fakeloadtileset(const char* path, int complain)
{
    // An expected line without " quiet" also checks that the loader was told to complain.
    calls.push_back("tiles " + relative(path) + (complain ? "" : " quiet"));
    return access(path, R_OK) == 0;
}
void fakefreetileset() { calls.push_back("freetiles"); }
int fakeloadsfx(int n, const char* path)
{
    calls.push_back("sfx " + std::to_string(n) + " " + relative(path));
    return access(path, R_OK) == 0;
}
// Records the call for sound 0 alone, so freeing the whole range of sounds leaves one line in
// calls instead of one per sound.
void fakefreesfx(int n)
{
    if (n == 0)
        calls.push_back("freesfx");
}
int fakesetaudio(int on)
{
    calls.push_back("audio " + std::to_string(on));
    return 1;
}

class Resources : public testing::Test {
  protected:
    testdir res, save;

    void SetUp() override
    {
        // Heap copies, because TearDown releases both names with std::free.
        mv::resdir = strdup(res.path.c_str());
        mv::savedir = strdup(save.path.c_str());
        resprefix = res.path.string() + "/";
        mv::plat().resources = {fakeloadtileset, fakefreetileset, fakeloadsfx, fakefreesfx};
        mv::plat().sound.setaudiosystem = fakesetaudio;
        calls.clear();
    }
    void TearDown() override
    {
        // Freeing goes through the platform's functions, so it has to come before the platform is
        // reset, and both before the directory names are released.
        mv::freeallresources();
        mv::installplatform({});
        std::free(mv::resdir);
        std::free(mv::savedir);
        mv::resdir = mv::savedir = nullptr;
    }

    // Writes "rc", reads it and returns what went to standard error.
    std::string readrc(const std::string& text, int expect = 1)
    {
        res.write("rc", text);
        testing::internal::CaptureStderr();
        // A non-fatal check, so the capture begun above is still ended when the result is wrong.
        EXPECT_EQ(mv::initresources(), expect);
        return testing::internal::GetCapturedStderr();
    }

    // Loads the resources of a ruleset, recording the platform calls from
    // now on; returns what went to standard output and standard error.
    struct printed {
        std::string out, err;
    };
    printed load(int ruleset, int expect = 1)
    {
        // Drops what earlier loads recorded, so a test compares the calls of this load alone.
        calls.clear();
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        EXPECT_EQ(mv::loadgameresources(ruleset), expect);
        std::string err = testing::internal::GetCapturedStderr();
        return {testing::internal::GetCapturedStdout(), err};
    }
};

// Block numbers as getresource and loadgameresources take them: 0 for the common block, otherwise
// the ruleset's own number.
constexpr int Common = 0, Lynx = mv::Ruleset_Lynx, MS = mv::Ruleset_MS;
// Sound values are keyed from RES_SOUNDS upwards by sound number, so a sound's key is that base
// plus its number.
constexpr int Tick = mv::RES_SOUNDS + int(mv::SND_TICK);

// One rc text and what a single key must hold in each of the three blocks after reading it.
struct rccase {
    const char* name;
    const char* rc;
    int key;
    const char* common;
    const char* lynx;
    const char* ms;
    const char* warnings; // all of standard error
};

// A line past 254 characters is cut there and still counts as one line.
const std::string longvalue(254 - 10, 'a');
const std::string longlines = "ticksound=" + longvalue + "bbbbbbbbbb\nnonsense\n";

// WithParamInterface adds the parameter to the existing fixture; TestWithParam would bring in a
// second testing::Test base.
class RcReader : public Resources, public testing::WithParamInterface<rccase> {};

// Compares the whole of standard error, so a row with empty warnings also proves that nothing was
// reported.
TEST_P(RcReader, FillsBlocksAndWarnsWithLineNumbers)
{
    const rccase& c = GetParam();
    std::string err = readrc(c.rc);
    EXPECT_STREQ(mv::getresource(Common, c.key), c.common);
    EXPECT_STREQ(mv::getresource(Lynx, c.key), c.lynx);
    EXPECT_STREQ(mv::getresource(MS, c.key), c.ms);
    // The reporting line inside the module is no part of the behaviour.
    EXPECT_EQ(std::regex_replace(err, std::regex(R"(\[res:[0-9]+\] )"), ""), c.warnings);
}

// A value before any section or under [all] goes to all three blocks and replaces what a ruleset
// section set earlier; a ruleset section changes its own block alone. So [lynx] a.wav followed by
// [all] b.wav leaves b.wav everywhere, while b.wav followed by [ms] a.wav gives a.wav to MS only.
// A rejected line changes neither the current section nor earlier values, and a key nobody set
// keeps its default: atiles.png for the tiles, an empty text for the tick sound.
INSTANTIATE_TEST_SUITE_P(
    Cases, RcReader,
    testing::Values(
        rccase{"OnlyAComment", "# nothing here\n", mv::RES_TILEIMAGES, "atiles.png", "atiles.png",
               "atiles.png", ""},
        rccase{"DefaultsOfTheColours", "", mv::RES_DIMTEXTCOLOR, "C0C0C0", "C0C0C0", "C0C0C0", ""},
        rccase{"TilesUnderLynxSection", "[Lynx]\ntileimages=tiles.png\n", mv::RES_TILEIMAGES,
               "atiles.png", "tiles.png", "atiles.png", ""},
        rccase{"TilesBeforeAnySection", "tileimages=tiles.png\n[ms]\n", mv::RES_TILEIMAGES,
               "tiles.png", "tiles.png", "tiles.png", ""},
        rccase{"KeyInMixedCase", "TickSound=tick.wav\n", Tick, "tick.wav", "tick.wav", "tick.wav",
               ""},
        rccase{"ValueIsFirstWordOnly", "ticksound=tick.wav and more\n", Tick, "tick.wav",
               "tick.wav", "tick.wav", ""},
        rccase{"BlankBeforeEquals", "# one\nTickSound =tick.wav\n", Tick, "", "", "",
               "warning: rc:2: illegal resource name \"ticksound \"\n"},
        rccase{"BlankBeforeKey", " ticksound=tick.wav\n", Tick, "", "", "",
               "warning: rc:1: illegal resource name \" ticksound\"\n"},
        rccase{"UnknownSectionKeepsTheSection", "[MS]\n\n[dos]\nticksound=t.wav\n", Tick, "", "",
               "t.wav", "warning: rc:3: syntax error\n"},
        rccase{"CommonValueOverridesEarlierRulesetValue",
               "[lynx]\nticksound=a.wav\n[all]\nticksound=b.wav\n", Tick, "b.wav", "b.wav", "b.wav",
               ""},
        rccase{"RulesetValueAfterCommonOne", "ticksound=b.wav\n[ms]\nticksound=a.wav\n", Tick,
               "b.wav", "b.wav", "a.wav", ""},
        rccase{"MalformedLinesWarnAndReadingGoesOn",
               "#c\nnonsense\nticksound=\n=x.wav\nticksound=t.wav\n", Tick, "t.wav", "t.wav",
               "t.wav",
               "warning: rc:2: syntax error\n"
               "warning: rc:3: syntax error\n"
               "warning: rc:4: syntax error\n"},
        rccase{"CrLfLinesAndBlankLinesAreSkipped",
               "[MS]\r\n\r\n  \t\r\n \nticksound=t.wav\r\n\r\nnonsense\r\n", Tick, "", "",
               "t.wav", "warning: rc:7: syntax error\n"},
        rccase{"LongLineIsCutAndCountsOnce", longlines.c_str(), Tick, longvalue.c_str(),
               longvalue.c_str(), longvalue.c_str(), "warning: rc:2: syntax error\n"}),
    [](const testing::TestParamInfo<rccase>& info) { return std::string(info.param.name); });

// SetUp leaves the directory empty, so initresources finds no rc and returns 0.
TEST_F(Resources, MissingRcFailsWithItsPath)
{
    testing::internal::CaptureStderr();
    EXPECT_EQ(mv::initresources(), 0);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.rfind("error: ", 0), 0u) << err;
    EXPECT_NE(err.find(res.file("rc") + ": No such file or directory"), std::string::npos) << err;
}

// The list holds one malformed line, so reading it shows as its warning.
TEST_F(Resources, UnsolvableListReadOnlyFromCommonBlock)
{
    res.write("unsolvable", "1: 00100000000F\n");
    std::string err = readrc("unsolvablelist=unsolvable\n");
    EXPECT_NE(err.find("unsolvable:1: syntax error"), std::string::npos) << err;

    // Under [ms] the same key does not cause the list to be read, so its malformed line raises no
    // warning.
    err = readrc("[ms]\nunsolvablelist=unsolvable\n");
    EXPECT_EQ(err, "");
}

TEST_F(Resources, MissingRulesetSoundFallsBackToCommonOne)
{
    // The fake loaders look only at whether a file can be read, so any contents will do.
    res.write("common.wav", "x");
    res.write("tiles.png", "x");
    readrc("tileimages=tiles.png\nticksound=common.wav\n[ms]\nticksound=missing.wav\n");
    EXPECT_EQ(load(MS).out, "loading tile images..");
    EXPECT_EQ(calls, (std::vector<std::string>{"tiles tiles.png", "sfx 3 missing.wav",
                                                "sfx 3 common.wav"}));
    EXPECT_EQ(mv::getresourceruleset(), MS);
}

// With no sound named, no sound load is even tried, and audio is switched off right after the
// tiles.
TEST_F(Resources, NoSoundAtAllSwitchesAudioOff)
{
    res.write("tiles.png", "x");
    readrc("tileimages=tiles.png\n");
    load(Common);
    EXPECT_EQ(calls, (std::vector<std::string>{"tiles tiles.png", "audio 0"}));
}

TEST_F(Resources, SoundsThatAllFailSwitchAudioOff)
{
    res.write("tiles.png", "x");
    readrc("tileimages=tiles.png\nbombsound=gone.wav\n");
    load(Lynx);
    // The Lynx value is the common one, so the fallback tries it again.
    EXPECT_EQ(calls, (std::vector<std::string>{"tiles tiles.png", "sfx 16 gone.wav",
                                                "sfx 16 gone.wav", "audio 0"}));
}

// lynx.png does not exist, so the Lynx load falls back to common.png. The MS block holds
// common.png too, which is loaded by then, so the second load repeats the sound but neither the
// tiles nor the message.
TEST_F(Resources, TileImagesFallBackToCommonAndLoadOnce)
{
    res.write("common.png", "x");
    res.write("bomb.wav", "x");
    readrc("tileimages=common.png\nbombsound=bomb.wav\n[lynx]\ntileimages=lynx.png\n");
    calls.clear();
    testing::internal::CaptureStdout();
    EXPECT_EQ(mv::loadgameresources(Lynx), 1);
    EXPECT_EQ(mv::loadgameresources(MS), 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "loading tile images..");
    EXPECT_EQ(calls, (std::vector<std::string>{"tiles lynx.png", "tiles common.png",
                                                "sfx 16 bomb.wav", "sfx 16 bomb.wav"}));
    calls.clear();
    // Freed here to see the calls; TearDown then frees a second time, when nothing is left to
    // check.
    mv::freeallresources();
    EXPECT_EQ(calls, (std::vector<std::string>{"freetiles", "freesfx"}));
}

TEST_F(Resources, NoTileImagesIsAnErrorNamingTheResourceDirectory)
{
    // No image file is created: the Lynx value fails first, then the common block's default
    // atiles.png.
    readrc("[lynx]\ntileimages=lynx.png\n");
    std::string err = load(Lynx, 0).err;
    EXPECT_EQ(calls, (std::vector<std::string>{"tiles lynx.png", "tiles atiles.png"}));
    EXPECT_NE(err.find(res.path.string() + ": no valid tilesets found"), std::string::npos) << err;

    // With the common block no other value is tried, and nothing counts as loaded.
    load(Common, 0);
    EXPECT_EQ(calls, (std::vector<std::string>{"tiles atiles.png"}));
    calls.clear();
    mv::freeallresources();
    EXPECT_EQ(calls, (std::vector<std::string>{"freesfx"}));
}

} // namespace
