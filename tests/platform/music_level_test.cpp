// The shipped songs and effects as the game mixes them at its default
// settings, measured in the WAV output: the music loud enough to be heard
// over the effects, the effects never clipping, and the volume steps acting
// on the output itself where no mixer device exists.
#include "runprogram.h"
#include "sdlsfx.h"
#include "soundfixture.h"
#include "soundtest.h"
#include "state.h"
#include "testdir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

namespace sf = soundfixture;

constexpr size_t BUFFERFRAMES = 8192;
constexpr int RATE = 22050;

double dbfs(double rms) { return rms > 0 ? 20 * std::log10(rms / 32768.0) : -200.0; }

class MusicLevel : public soundtest::soundtest {
  protected:
    static std::unique_ptr<testdir> assets;
    static void SetUpTestSuite()
    {
        assets = std::make_unique<testdir>();
        programresult r = runprogram(toolpath("morvane-assetgen"), {assets->path.string()});
        ASSERT_EQ(r.status, 0) << r.err;
    }
    static void TearDownTestSuite() { assets.reset(); }

    std::string wavpath;
    void SetUp() override
    {
        wavpath = assets->file("out.wav");
        // No mixer device, as on a desktop.
        enter(assets->path.string(), assets->file("no/mixer"), nullptr, "wav:" + wavpath);
        if (HasFatalFailure())
            return;
        startsound();
    }
    static void startsound()
    {
        testing::internal::CaptureStderr();
        EXPECT_EQ(mv::_sdlsfxinitialize(0), 1);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    }
    // Whole buffers: the frames that `seconds` of mixing write.
    static size_t framesin(double seconds) { return size_t(std::ceil(seconds * RATE / BUFFERFRAMES)) * BUFFERFRAMES; }
    static void mix(double seconds)
    {
        for (size_t i = 0; i < framesin(seconds) / BUFFERFRAMES; ++i)
            mv::_updatesound();
    }
    // Ends the output, which completes the file, and reads it.
    std::string finish()
    {
        mv::_sdlsfxshutdown();
        return slurp(wavpath);
    }
};
std::unique_ptr<testdir> MusicLevel::assets;

double peak(const std::string& wav)
{
    int top = 0;
    for (size_t at = 44; at + 2 <= wav.size(); at += 2)
        top = std::max(top, std::abs(int(int16_t(uint16_t(uint8_t(wav[at]) | (uint8_t(wav[at + 1]) << 8))))));
    return top;
}

TEST_F(MusicLevel, EverySongIsHeardAtTheDefaultVolume)
{
    // Song 0 is the menu song; the game songs follow with each advance.
    for (int song = 0; song < 5; ++song) {
        for (int i = 0; i < song; ++i)
            mv::advancegamesong();
        if (song == 0)
            mv::playmenusong();
        else
            mv::playgamesongs();
        ASSERT_EQ(mv::getcurrentsong(), song);
        mix(20);
        std::string wav = finish();
        double level = dbfs(sf::rms(wav, 0, framesin(20)));
        EXPECT_GE(level, -30.0) << "song " << song;
        EXPECT_LT(peak(wav), 32767) << "song " << song << " clips";
        std::printf("song %d: %.1f dBFS RMS over 20 s, peak %.0f\n", song, level, peak(wav));
        startsound();
    }
}

// Each effect rings out over the game music, at full voice volume: the sum
// stays below full scale.
TEST_F(MusicLevel, EffectsOverTheMusicDoNotClip)
{
    std::vector<std::string> samples;
    for (const auto& entry : std::filesystem::directory_iterator(assets->path / "res"))
        if (entry.path().extension() == ".wav")
            samples.push_back(entry.path().string());
    ASSERT_FALSE(samples.empty());
    // One-shot slots: the sample plays once where it is asked for.
    double loudest = 0;
    for (const std::string& file : samples) {
        ASSERT_EQ(mv::loadsfxfromfile(0, file.c_str()), 1) << file;
        mv::playgamesongs();
        mix(0.4);
        mv::playsoundeffects(1u);
        mix(1.5);
        std::string wav = finish();
        EXPECT_LT(peak(wav), 32767) << file << " clips over the music";
        loudest = std::max(loudest, peak(wav));
        startsound();
    }
    std::printf("the loudest effect over the music peaks at %.1f dBFS\n", dbfs(loudest));
}

// The same opening of the menu song at every volume from 100 down to 0, a
// step at a time.
TEST_F(MusicLevel, EveryVolumeStepDownIsQuieterAndZeroIsSilent)
{
    const double seconds = 20;
    const size_t frames = framesin(seconds);
    std::vector<double> levels;
    testing::internal::CaptureStdout();
    for (int volume = 100; volume >= 0; volume -= 2) {
        if (volume < 100)
            mv::changevolume(-2, 1);
        ASSERT_EQ(mv::getvolume(), volume);
        mv::playmenusong();
        mix(seconds);
    }
    testing::internal::GetCapturedStdout();
    std::string wav = finish();
    for (size_t i = 0; i <= 50; ++i)
        levels.push_back(dbfs(sf::rms(wav, i * frames, (i + 1) * frames)));
    // A step is taken by the output itself, not lost in the rounding of a
    // voice's volume: at least a tenth of a decibel quieter.
    for (size_t i = 1; i <= 50; ++i)
        EXPECT_LT(levels[i], levels[i - 1] - 0.1) << "volume " << 100 - 2 * i;
    EXPECT_LT(levels[50], -80.0) << "volume 0";
    for (size_t i = 0; i <= 50; ++i)
        std::printf("volume %zu: %.2f dBFS\n", 100 - 2 * i, levels[i]);
}

} // namespace
