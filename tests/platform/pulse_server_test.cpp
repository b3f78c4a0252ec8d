// The game's sound through a real PulseAudio server of the test's own: a
// null sink in a private runtime folder, its monitor recorded with parec
// while the real program plays the menu song on the splash screen (SDL's
// dummy video driver, so no display is needed). Under CI a server that
// cannot start fails the test; elsewhere it is skipped, saying why.
#include "gamefolder.h"
#include "runprogram.h"
#include "testdir.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// RMS in dBFS of 16-bit stereo PCM, after the first half second.
double rmsdbfs(const std::string& pcm)
{
    size_t from = 22050 * 4 / 2;
    double sum = 0;
    size_t n = 0;
    for (size_t at = from; at + 2 <= pcm.size(); at += 2) {
        auto v = int16_t(uint16_t(uint8_t(pcm[at]) | (uint8_t(pcm[at + 1]) << 8)));
        sum += double(v) * v;
        ++n;
    }
    return n && sum > 0 ? 20 * std::log10(std::sqrt(sum / double(n)) / 32768.0) : -200.0;
}

class PulseServer : public testing::Test {
  protected:
    testdir dir;  // the server's folders and the recordings
    testdir game; // the game folder
    process server;
    std::string runtime, socket;

    std::vector<std::string> clientenv() const
    {
        return {"PATH=/usr/bin:/bin", "XDG_RUNTIME_DIR=" + runtime, "HOME=" + dir.file("home"),
                "XDG_CONFIG_HOME=" + dir.file("config"), "PULSE_SERVER=unix:" + socket};
    }

    // Starts the server; "" when it runs, else why not.
    std::string startserver()
    {
        for (const char* tool : {"/usr/bin/pulseaudio", "/usr/bin/parec"})
            if (!fs::exists(tool))
                return std::string(tool) + " is missing (scripts/setup installs pulseaudio and pulseaudio-utils)";
        runtime = dir.file("runtime");
        socket = runtime + "/native";
        for (const char* d : {"runtime", "home", "config"})
            fs::create_directories(dir.path / d);
        fs::permissions(runtime, fs::perms::owner_all, fs::perm_options::replace);
        // As root the server warns but runs: a user daemon with its own
        // folders, no D-Bus, never ending while idle.
        server.start({"/usr/bin/pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1",
                      "--use-pid-file=no", "--log-target=stderr",
                      "--load=module-null-sink sink_name=morvane rate=22050",
                      "--load=module-native-protocol-unix auth-anonymous=1 socket=" + socket},
                     clientenv(), dir.path.string(), dir.file("server.out"), dir.file("server.err"));
        for (int i = 0; i < 100; ++i) {
            if (fs::exists(socket) && runprogram("/usr/bin/pactl", {"info"}, clientenv(), "", true).status == 0)
                return "";
            if (!server.running())
                break;
            std::this_thread::sleep_for(50ms);
        }
        return "the PulseAudio server did not start: " + slurp(dir.path / "server.err");
    }

    void SetUp() override
    {
        std::string why = startserver();
        if (!why.empty()) {
            if (std::getenv("CI"))
                FAIL() << why;
            GTEST_SKIP() << why;
        }
        // A level pack, and the generated art, sounds and songs.
        laygamefolder(game, {});
        programresult r = runprogram(toolpath("morvane-assetgen"), {dir.file("assets")});
        ASSERT_EQ(r.status, 0) << r.err;
        fs::remove_all(game.path / "res");
        fs::rename(dir.path / "assets/res", game.path / "res");
        fs::rename(dir.path / "assets/music", game.path / "music");
    }

    // The game started with `audio` (MORVANE_AUDIO, or none) and `args`.
    void startgame(process& program, const std::string& audio, const std::vector<std::string>& args)
    {
        std::vector<std::string> env = clientenv();
        env.push_back("SDL_VIDEODRIVER=dummy");
        if (!audio.empty())
            env.push_back("MORVANE_AUDIO=" + audio);
        std::vector<std::string> argv = {MORVANE_BIN};
        argv.insert(argv.end(), args.begin(), args.end());
        program.start(argv, env, game.path.string(), dir.file("game.out"), dir.file("game.err"));
    }
    // What the null sink plays for `seconds`, as 16-bit stereo at 22,050 Hz.
    std::string record(double seconds)
    {
        process rec;
        rec.start({"/usr/bin/parec", "--device=morvane.monitor", "--format=s16le", "--rate=22050",
                   "--channels=2", "--raw"},
                  clientenv(), dir.path.string(), dir.file("rec.pcm"), dir.file("rec.err"));
        std::this_thread::sleep_for(std::chrono::milliseconds(int(seconds * 1000)));
        rec.stop(SIGTERM);
        return slurp(dir.path / "rec.pcm");
    }
    // The menu song as played with these settings, in dBFS; the game is
    // ended by a termination signal, which SDL turns into its quit event.
    double playedlevel(const std::string& audio, const std::vector<std::string>& args)
    {
        process program;
        startgame(program, audio, args);
        std::this_thread::sleep_for(1000ms);
        double level = rmsdbfs(record(2.0));
        EXPECT_EQ(program.stop(SIGTERM), 0) << slurp(dir.path / "game.err");
        EXPECT_EQ(slurp(dir.path / "game.err"), "");
        return level;
    }
};

TEST_F(PulseServer, TheMusicIsHeardAndVolumeDownMakesItQuieter)
{
    double full = playedlevel("pulse", {});
    double automatic = playedlevel("", {});
    double half = playedlevel("pulse", {"-n", "50"});
    double none = playedlevel("pulse", {"-n", "0"});
    EXPECT_GT(full, -35.0) << "the menu song through the server";
    EXPECT_GT(automatic, -35.0) << "the automatic choice finds the server";
    EXPECT_LT(half, full - 3.0) << "volume 50";
    EXPECT_LT(none, -80.0) << "volume 0";
    std::printf("menu song through PulseAudio: %.1f dBFS (automatic %.1f), volume 50: %.1f, volume 0: %.1f\n",
                full, automatic, half, none);
}

// The server goes away mid-game: one warning line, the game goes on without
// sound and still ends normally.
TEST_F(PulseServer, AServerThatVanishesLeavesTheGameSilentWithOneWarning)
{
    process program;
    startgame(program, "pulse", {});
    std::this_thread::sleep_for(1500ms);
    EXPECT_GT(rmsdbfs(record(1.5)), -35.0);
    server.stop(SIGKILL);
    std::this_thread::sleep_for(1500ms);
    EXPECT_TRUE(program.running()) << slurp(dir.path / "game.err");
    EXPECT_EQ(program.stop(SIGTERM), 0);
    EXPECT_EQ(withoutlines(slurp(dir.path / "game.err")),
              "warning: [sdlpulse:N] the sound server is gone (Connection terminated); "
              "the game goes on without sound\n");
}

} // namespace
