#include "platform.h"
#include "sdlgen.h"
#include "sdlsfx.h"
#include "sdltimer.h"
#include "seams.h"
#include "soundfixture.h"
#include "soundtest.h"
#include "state.h"
#include "testdir.h"

#include <gtest/gtest.h>
#include <mikmod.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

namespace sf = soundfixture;

// The mixer stand-in: a plain file in place of the device, and a request
// that writes "request level" lines into it.
int recordrequest(int fd, unsigned long request, int* level)
{
    char line[64];
    int n = std::snprintf(line, sizeof line, "%lx %d\n", request, *level);
    lseek(fd, 0, SEEK_END);
    return write(fd, line, size_t(n)) == n ? 0 : -1;
}

// Songs whose order lists run two positions past where each counts as
// finished, so the playing song shows by its length.
const int songpositions[5] = {12, 14, 24, 21, 25};

class Sound : public soundtest::soundtest {
  protected:
    testdir dir;

    void SetUp() override
    {
        dir.write("mixer", "");
        enter(dir.path.string(), dir.file("mixer"), recordrequest, "none");
    }

    void writesongs()
    {
        std::filesystem::create_directory(dir.path / "music");
        dir.write("music/menu.s3m", sf::s3m(songpositions[0]));
        for (int i = 1; i < 5; ++i)
            dir.write("music/game" + std::to_string(i) + ".mod", sf::mod(songpositions[i]));
    }
    // Starts the sound module; returns what it reported.
    std::string start(int silence = 0)
    {
        testing::internal::CaptureStderr();
        EXPECT_EQ(mv::_sdlsfxinitialize(silence), 1);
        return testing::internal::GetCapturedStderr();
    }
    std::string lastmixerline()
    {
        std::ifstream in(dir.file("mixer"));
        std::string line, last;
        while (std::getline(in, line))
            last = line;
        return last;
    }
    // Voices not stopped, music and effects alike (MikMod counts a voice
    // number past the last as not stopped, the same on every call), so
    // tests compare counts with a baseline. MikMod's no-sound driver
    // reports every voice stopped, so these tests write a WAV instead.
    static int activevoices()
    {
        int n = 0;
        for (int v = 0; v < 32; ++v)
            n += !Voice_Stopped(SBYTE(v));
        return n;
    }
    void writetowav() { setenv("MORVANE_AUDIO", ("wav:" + dir.file("out.wav")).c_str(), 1); }
    static int playingsong() { return Player_GetModule() ? Player_GetModule()->numpos : -1; }
};

TEST_F(Sound, VolumeIsClampedAndWrittenToBothMixerChannels)
{
    start();
    EXPECT_EQ(lastmixerline(), "c0044d04 20560") << "opening writes the volume, 100%";
    struct {
        int asked, stored;
        const char* mixer;
    } cases[] = {{150, 100, "c0044d04 20560"}, {-5, 0, "c0044d04 0"}, {50, 50, "c0044d04 10280"}};
    for (auto c : cases) {
        EXPECT_EQ(mv::setvolume(c.asked), 1);
        EXPECT_EQ(mv::getvolume(), c.stored) << c.asked;
        EXPECT_EQ(lastmixerline(), c.mixer) << c.asked;
    }
    mv::setaudiosystem(0);
    EXPECT_EQ(lastmixerline(), "c0044d04 14392") << "closing leaves the mixer at 70%";
    EXPECT_EQ(mv::setvolume(80), 0) << "no audio, no volume";
    EXPECT_EQ(mv::getvolume(), 50);
}

TEST_F(Sound, MissingMixerDeviceIsIgnored)
{
    mv::seams().mixer = {dir.file("no/such/mixer").c_str(), recordrequest};
    start();
    EXPECT_EQ(mv::setvolume(30), 1);
    EXPECT_EQ(mv::getvolume(), 30);
}

TEST_F(Sound, ChangeVolumePrintsTheVolumeFigures)
{
    start();
    testing::internal::CaptureStdout();
    EXPECT_EQ(mv::changevolume(-2, 1), 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "md_sndfxvolume: 128\nmd_volume: 128\nmd_musicvolume: 25\nvolume: 98musicvolume: 20");
    EXPECT_EQ(lastmixerline(), "c0044d04 20046");
}

TEST_F(Sound, ContinuousEffectStartsOnceAndStopsWhenItsBitClears)
{
    writetowav();
    std::string err = start();
    EXPECT_NE(err.find("Could not initialize music"), std::string::npos) << err;
    const int idle = activevoices();
    dir.write("loop.wav", sf::wav8(4000));
    dir.write("shot.wav", sf::wav8(22050 * 4)); // longer than the ticks below mix
    ASSERT_EQ(mv::loadsfxfromfile(mv::SND_SLIDING, "loop.wav"), 1);
    ASSERT_EQ(mv::loadsfxfromfile(mv::SND_BOMB, "shot.wav"), 1);

    // One tick: the effects, then the mixing of the wait that follows
    // (a started voice counts as playing once it has been mixed).
    auto tick = [](uint32_t bits) {
        mv::playsoundeffects(bits);
        mv::_updatesound();
    };
    const uint32_t sliding = 1u << mv::SND_SLIDING, bomb = 1u << mv::SND_BOMB;
    for (int i = 0; i < 20; ++i)
        tick(sliding);
    EXPECT_EQ(activevoices(), idle + 1) << "the looping effect outlasts its sample, on one voice";
    tick(0);
    EXPECT_EQ(activevoices(), idle);

    // A one-shot effect starts again on every tick that asks for it.
    for (int i = 0; i < 3; ++i)
        tick(bomb);
    EXPECT_EQ(activevoices(), idle + 3);

    // Stopping the continuous effects leaves the one-shots playing.
    tick(sliding);
    EXPECT_EQ(activevoices(), idle + 4);
    mv::setsoundeffects(-1);
    EXPECT_EQ(activevoices(), idle + 3);
    tick(sliding);
    EXPECT_EQ(activevoices(), idle + 4) << "a stopped continuous effect starts again";
}

// A one-shot asked for on two ticks rings on two voices. Reloading its slot
// frees the old sample; a voice left on it would play the new, shorter
// sample's memory for the old length.
TEST_F(Sound, ReloadedOneShotStopsEveryVoiceOfItsOldSample)
{
    writetowav();
    start();
    const int idle = activevoices();
    dir.write("long.wav", sf::wav8(22050 * 4));
    dir.write("short.wav", sf::wav8(50));
    ASSERT_EQ(mv::loadsfxfromfile(mv::SND_BOMB, "long.wav"), 1);
    for (int i = 0; i < 2; ++i) {
        mv::playsoundeffects(1u << mv::SND_BOMB);
        mv::_updatesound();
    }
    ASSERT_EQ(activevoices(), idle + 2);
    ASSERT_EQ(mv::loadsfxfromfile(mv::SND_BOMB, "short.wav"), 1);
    mv::_updatesound();
    EXPECT_EQ(activevoices(), idle);
}

TEST_F(Sound, VolumeZeroStartsNothingAndDoesNotPauseTheMusic)
{
    writesongs();
    writetowav();
    std::string err = start();
    ASSERT_EQ(err, "");
    dir.write("shot.wav", sf::wav8(22050 * 2));
    ASSERT_EQ(mv::loadsfxfromfile(mv::SND_BOMB, "shot.wav"), 1);
    mv::playmenusong();
    ASSERT_TRUE(Player_Active());
    mv::_updatesound();
    const int before = activevoices();

    mv::setvolume(0);
    mv::playsoundeffects(1u << mv::SND_BOMB);
    mv::_updatesound();
    EXPECT_EQ(activevoices(), before);
    mv::setsoundeffects(0);
    EXPECT_FALSE(Player_Paused());

    mv::setvolume(40);
    mv::playsoundeffects(1u << mv::SND_BOMB);
    mv::_updatesound();
    EXPECT_EQ(activevoices(), before + 1);
    mv::setsoundeffects(0);
    EXPECT_TRUE(Player_Paused());
    mv::setsoundeffects(1);
    EXPECT_FALSE(Player_Paused());
}

// Jumps the playing song to the position where it counts as finished.
void finishsong()
{
    static const int ends[5] = {10, 12, 22, 19, 23};
    Player_SetPosition(UWORD(ends[mv::getcurrentsong()]));
    mv::_updatesound();
}

TEST_F(Sound, GameSongsRotateAndTheMenuResetsTheRotation)
{
    writesongs();
    ASSERT_EQ(start(), "");
    mv::playmenusong();
    EXPECT_EQ(playingsong(), songpositions[0]);
    finishsong();
    EXPECT_EQ(mv::getcurrentsong(), 0) << "the menu song starts again";
    EXPECT_EQ(Player_GetModule()->sngpos, 0);

    mv::playgamesongs();
    std::vector<int> order;
    for (int i = 0; i < 6; ++i) {
        order.push_back(mv::getcurrentsong());
        EXPECT_EQ(playingsong(), songpositions[mv::getcurrentsong()]);
        finishsong();
    }
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4, 1, 2}));

    mv::playgamesongs();
    EXPECT_EQ(mv::getcurrentsong(), 3) << "a game song already playing goes on";
    mv::playmenusong();
    EXPECT_EQ(playingsong(), songpositions[0]);
    mv::playgamesongs();
    EXPECT_EQ(mv::getcurrentsong(), 1);
    EXPECT_EQ(playingsong(), songpositions[1]);
}

// Each load sets how many voices music gets, and the four-channel game
// songs load after the menu song.
TEST_F(Sound, MenuSongPlaysAllEightChannelsAfterTheGameSongsLoaded)
{
    writesongs();
    dir.write("music/menu.s3m", sf::s3m(songpositions[0], 8));
    writetowav();
    ASSERT_EQ(start(), "");
    mv::playmenusong();
    for (int i = 0; i < 3; ++i)
        mv::_updatesound();
    int playing = 0;
    for (int v = 0; v < 8; ++v)
        playing += !Voice_Stopped(SBYTE(v));
    EXPECT_EQ(playing, 8);
}

TEST_F(Sound, MusicOffAndOnRestartsTheCurrentSong)
{
    writesongs();
    ASSERT_EQ(start(), "");
    mv::playgamesongs();
    finishsong();
    ASSERT_EQ(mv::getcurrentsong(), 2);
    Player_SetPosition(5);

    mv::disablemusic();
    EXPECT_FALSE(Player_Active());
    EXPECT_EQ(mv::ismusicenabled(), 0);
    mv::playmenusong();
    EXPECT_FALSE(Player_Active()) << "no song starts while music is off";
    EXPECT_EQ(mv::getcurrentsong(), 0);

    mv::playgamesongs();
    mv::advancegamesong();
    mv::advancegamesong();
    EXPECT_EQ(mv::getcurrentsong(), 2);
    mv::enablemusic();
    EXPECT_TRUE(Player_Active());
    EXPECT_EQ(playingsong(), songpositions[2]);
    EXPECT_EQ(Player_GetModule()->sngpos, 0);
}

TEST_F(Sound, SilenceInstallsTheHookButOpensNothing)
{
    writesongs();
    EXPECT_EQ(start(1), "");
    EXPECT_EQ(mv::gameplatform().sound.soundupdate, &mv::_updatesound);
    EXPECT_EQ(mv::plat().resources.loadsfx, &mv::loadsfxfromfile);
    dir.write("shot.wav", sf::wav8(100));
    EXPECT_EQ(mv::loadsfxfromfile(0, "shot.wav"), 0);
    EXPECT_EQ(mv::setaudiosystem(1), 0);
    EXPECT_EQ(mv::setaudiosystem(0), 1);
    EXPECT_EQ(mv::setvolume(10), 0);
    mv::playmenusong();
    mv::_updatesound();
    EXPECT_EQ(lastmixerline(), "");
}

TEST_F(Sound, OutputThatCannotStartLeavesTheProgramSilent)
{
    writesongs();
    setenv("MORVANE_AUDIO", ("wav:" + dir.file("no/such/dir/out.wav")).c_str(), 1);
    std::string err = start();
    dir.write("shot.wav", sf::wav8(100));
    testing::internal::CaptureStderr();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(mv::loadsfxfromfile(i, "shot.wav"), 0);
    err += testing::internal::GetCapturedStderr();
    // One warning: the effects do not try the output again. Its text ends
    // in a newline of its own, which leaves an empty line after it.
    const std::string warning = "Could not initialize libmikmod, reason: ";
    size_t at = err.find(warning);
    ASSERT_NE(at, std::string::npos) << err;
    EXPECT_EQ(err.find(warning, at + 1), std::string::npos) << err;
    EXPECT_EQ(err.substr(err.find('\n', at), 2), "\n\n") << err;
    EXPECT_EQ(mv::setvolume(10), 0);
    mv::playgamesongs();
    mv::_updatesound();
    EXPECT_FALSE(Player_Active());
}

// A WAV file with its 32-bit value at `offset` replaced.
std::string patched(std::string wav, size_t offset, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        wav[offset + size_t(i)] = char((value >> (8 * i)) & 0xFF);
    return wav;
}

TEST_F(Sound, DamagedSamplesAndModulesWarnAndStaySilent)
{
    std::string wav = sf::wav8(2000), big = sf::wav8(8000);
    std::string mod = sf::mod(14);
    std::string s3m = sf::s3m(12);
    // Each file that is no sample MikMod can play is refused with one line
    // saying why; a sound effect slot loaded twice (at start and at a level
    // start) and freed at the end must survive every one of them.
    struct {
        const char* name;
        std::string bytes;
        const char* why;
    } files[] = {
        {"empty", "", "not a WAV file"},
        {"nodata", sf::wav8(0), "no sound data in it"},
        {"garbage", std::string(300, '\x5A'), "not a WAV file"},
        {"wavheader", wav.substr(0, 30), "its format chunk is cut short"},
        {"wavfmtonly", wav.substr(0, 36), "no sound data in it"},
        {"wavhalf", wav.substr(0, 1000), "its sound data is cut short"},
        {"bighalf", big.substr(0, big.size() / 2), "its sound data is cut short"},
        {"bigmostly", big.substr(0, big.size() - 1), "its sound data is cut short"},
        {"bigquarter", big.substr(0, big.size() / 4), "its sound data is cut short"},
        {"hugedata", patched(wav, 40, 0x7FFFFFF0), "its sound data is cut short"},
        {"stereo", patched(wav, 22, 2), "not mono sound"},
        {"nochannels", patched(wav, 22, 0), "not mono sound"},
        {"rate0", patched(wav, 24, 0), "a sample rate out of range"},
        {"compressed", patched(wav, 20, 0x00010002), "not plain PCM sound"},
        {"modheader", mod.substr(0, 1084), "not a WAV file"},
        {"modhalf", mod.substr(0, mod.size() / 2), "not a WAV file"},
        {"s3mhalf", s3m.substr(0, s3m.size() / 2), "not a WAV file"},
        {"s3mhead", s3m.substr(0, 100), "not a WAV file"},
        {"riffgarbage", "RIFF" + std::string(200, '\xFF'), "not a WAV file"},
    };
    std::filesystem::create_directory(dir.path / "music");
    writetowav();
    start();
    for (auto& f : files) {
        dir.write(f.name, f.bytes);
        testing::internal::CaptureStderr();
        int ok = mv::loadsfxfromfile(mv::SND_SPLASH, f.name) |
                 mv::loadsfxfromfile(mv::SND_SPLASH, f.name) |
                 mv::loadsfxfromfile(mv::SND_SLIDING, f.name);
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(ok, 0) << f.name;
        std::string line = "warning: [sdlwav] can't load " + std::string(f.name) + ": " + f.why + "\n";
        EXPECT_EQ(std::regex_replace(err, std::regex(R"(\[sdlwav:[0-9]+\])"), "[sdlwav]"),
                  line + line + line);
        mv::playsoundeffects(1u << mv::SND_SPLASH | 1u << mv::SND_SLIDING);
        mv::_updatesound();
        mv::playsoundeffects(0);
    }
    // The whole file loads, and a missing one says so in words.
    dir.write("whole", big);
    EXPECT_EQ(mv::loadsfxfromfile(mv::SND_SPLASH, "whole"), 1);
    testing::internal::CaptureStderr();
    EXPECT_EQ(mv::loadsfxfromfile(mv::SND_SPLASH, "missing"), 0);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("] can't load missing: No such file or directory\n"), std::string::npos)
        << err;
    mv::_sdlsfxshutdown();

    // Each damaged file as the menu song: music is unavailable, effects go on.
    for (auto& f : files) {
        dir.write("music/menu.s3m", f.bytes);
        for (int i = 1; i < 5; ++i)
            dir.write("music/game" + std::to_string(i) + ".mod", mod);
        std::string err = start();
        EXPECT_NE(err.find("Could not initialize music, reason: music/menu.s3m: "),
                  std::string::npos)
            << f.name << ": " << err;
        mv::playmenusong();
        mv::_updatesound();
        EXPECT_FALSE(Player_Active()) << f.name;
        mv::_sdlsfxshutdown();
    }
}

// A song that is no regular file (a named pipe) is not waited on: its open
// refuses it in one line naming it, music is unavailable, and no second
// line repeats the cause.
TEST_F(Sound, ASongThatIsNoFileIsOneLine)
{
    writetowav();
    writesongs();
    std::filesystem::remove(dir.path / "music/game2.mod");
    ASSERT_EQ(mkfifo(dir.file("music/game2.mod").c_str(), 0600), 0);
    std::string err = start();
    EXPECT_EQ(std::regex_replace(err, std::regex(R"(\[fileio:[0-9]+\])"), "[fileio]"),
              "error: [fileio] music/game2.mod: a named pipe, not a regular file\n");
    mv::playmenusong();
    mv::_updatesound();
    EXPECT_FALSE(Player_Active());
    mv::_sdlsfxshutdown();
}

// The WAV writer records what the game played: the menu song throughout and
// a one-shot effect from the moment it was asked for.
TEST_F(Sound, WavOutputHoldsTheMusicAndTheEffectWhereItStarted)
{
    writesongs();
    std::string out = dir.file("out.wav");
    setenv("MORVANE_AUDIO", ("wav:" + out).c_str(), 1);
    ASSERT_EQ(start(), "");
    dir.write("shot.wav", sf::wav8(11025, 22050, 40, 120));
    ASSERT_EQ(mv::loadsfxfromfile(mv::SND_BOMB, "shot.wav"), 1);
    mv::playmenusong();
    const int before = 6, after = 6;
    for (int i = 0; i < before; ++i)
        mv::_updatesound();
    mv::playsoundeffects(1u << mv::SND_BOMB);
    for (int i = 0; i < after; ++i)
        mv::_updatesound();
    mv::_sdlsfxshutdown();

    std::ifstream in(out, std::ios::binary);
    std::string wav((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(wav.size(), 44u);
    size_t frames = (wav.size() - 44) / 4;
    size_t perupdate = frames / (before + after);
    size_t effectat = perupdate * before;
    double music = sf::rms(wav, perupdate, effectat);
    double effect = sf::rms(wav, effectat, effectat + 11025);
    double tail = sf::rms(wav, effectat + 11025 + 2000, frames);
    EXPECT_GT(music, 30.0) << "the menu song is heard";
    EXPECT_GT(effect, 4 * music) << "the effect is heard where it started";
    EXPECT_LT(tail, 2 * music) << "and is over half a second later";
}

// The bell rings once, however long the game then waits, and not at volume 0.
TEST_F(Sound, TheBellRingsOnceAndNotAtVolumeZero)
{
    writesongs();
    writetowav();
    ASSERT_EQ(start(), "");
    dir.write("bell.wav", sf::wav8(4000, 22050, 40, 120));
    ASSERT_EQ(mv::loadsfxfromfile(mv::BELLSOUND, "bell.wav"), 1);
    mv::ringbell();
    for (int i = 0; i < 4; ++i)
        mv::_updatesound();
    mv::setvolume(0);
    mv::ringbell();
    for (int i = 0; i < 2; ++i)
        mv::_updatesound();
    mv::_sdlsfxshutdown();
    std::string wav = slurp(dir.file("out.wav"));
    EXPECT_GT(sf::rms(wav, 0, 4000), 1000.0) << "the bell is heard";
    EXPECT_EQ(sf::rms(wav, 4400, 6 * 8192), 0.0) << "and is over: it does not loop";
}

// Updates come every 10 ms or so; the WAV output gets a buffer only as
// often as its length in time has passed, so the file holds what was played
// in real time and the music keeps its speed.
unsigned steadynow = 0;
unsigned steadyread() { return steadynow; }
void steadysleep(unsigned ms) { steadynow += ms; }
constexpr mv::timerclock steadyclock = {steadyread, steadysleep};

TEST_F(Sound, WavOutputIsFedAtThePaceOfTheClock)
{
    writesongs();
    std::string out = dir.file("paced.wav");
    setenv("MORVANE_AUDIO", ("wav:" + out).c_str(), 1);
    steadynow = 5000;
    mv::seams().clock = steadyclock;
    ASSERT_EQ(start(), "");
    mv::playmenusong();
    // A second of updates at 10 ms: 22,050 frames are due, which is three
    // buffers (at 0, 372 and 743 ms), not a hundred.
    for (int i = 0; i < 100; ++i) {
        mv::_updatesound();
        steadynow += 10;
    }
    mv::_sdlsfxshutdown();
    std::ifstream in(out, std::ios::binary);
    std::string wav((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(wav.size(), 44u);
    EXPECT_EQ((wav.size() - 44) / 4, 3u * 8192u);
}

} // namespace
