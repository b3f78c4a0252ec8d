// Sound effects, music and the output volume, through libmikmod. MikMod has
// no thread here: it mixes only inside _updatesound, which every wait of
// the program calls.
#include "sdlsfx.h"

#include "err.h"
#include "fileio.h"
#include "platform.h"
#include "sdlgen.h"
#include "sdlin.h"
#include "sdlpulse.h"
#include "seams.h"
#include "sdltimer.h"
#include "sdlwav.h"

#include <SDL.h>
#include <mikmod.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {
constexpr const char* errmodule = "sdlsfx";
}

namespace mv {

namespace {

constexpr int EFFECTCOUNT = 26;     // the effects of play, one bit each
constexpr int FIRSTCONTINUOUS = 18; // effects from here to the last loop while asked for
constexpr int SOUNDCOUNT = BELLSOUND + 1;
constexpr int SONGCOUNT = 5;
constexpr int SFXVOICES = 6;
constexpr int VOICESLOTS = 128; // MikMod numbers its voices with a signed byte

// The OSS mixer request that writes the PCM channel level.
constexpr unsigned long SOUND_MIXER_WRITE_PCM = 0xC0044D04;

// In the music folder.
const char* const songfiles[SONGCOUNT] = {"menu.s3m", "game1.mod", "game2.mod", "game3.mod",
                                          "game4.mod"};
const int songchannels[SONGCOUNT] = {8, 4, 4, 4, 4};
// The order position at which each song counts as finished.
const int songlengths[SONGCOUNT] = {10, 12, 22, 19, 23};

struct soundeffect {
    SAMPLE* sample = nullptr;
    int playing = 0; // continuous effects only
    int voice = -1;
};

int enabled = 0;
int hasaudio = 0;
int volume = 100;
int musicvolume = 20;
int music_enabled = 1;
int currentsong = 0;
int gamemusicplaying = 0;
MODULE* songs[SONGCOUNT] = {};
int musicavailable = 0; // all five songs loaded
soundeffect sounds[SOUNDCOUNT];
// The effect (index + 1, 0 none) that last started each voice: a one-shot
// asked for on several ticks rings on several voices, and every one of them
// must stop before its sample is freed.
int voiceowner[VOICESLOTS] = {};
int mikmodstarted = 0; // MikMod_Init succeeded; it is not run twice
// No output could start: every effect load would try again and print the
// same warning, 26 times at start-up on a machine without sound, so the
// attempt is made once per start-up.
int mikmodfailed = 0;


// A sound device takes a buffer only when it has room, which keeps the
// music at its speed. The file, no-sound and sound-server outputs take one
// at every update, so they are given one only as often as the clock says
// its sound has been played: 8,192 frames (a 32 KiB buffer of 16-bit
// stereo) at 22,050 frames a second. Otherwise the music would race ahead,
// a WAV file would hold far more than the game played, and the game would
// wait on the server.
constexpr unsigned PACEDFRAMES = 8192;
constexpr unsigned MIXFREQ = 22050;

// Audio outputs, as data: the handheld's OSS device first, then a desktop's
// PulseAudio server. MORVANE_AUDIO picks one entry by name ("wav:FILE"
// writes the mixed output to FILE). Only the drivers tried are registered,
// so MikMod never probes anything else (its ALSA driver ends the process on
// a machine without a sound card).
struct outputdriver {
    const char* name;
    MDRIVER* driver;
    const char* options; // handed to the driver before MikMod starts
    bool automatic;      // tried when no output is named
    bool paced;          // takes whatever is mixed at once: fed by the clock
};

const outputdriver outputdrivers[] = {
    {"oss", &drv_oss, "buffer=13,count=2", true, false},
    {"pulse", pulsedriver(PACEDFRAMES), "", true, true},
    {"none", &drv_nos, "", false, true},
    {"wav", &drv_wav, "", false, true},
};

bool outputpaced = false;
bool pacestarted = false;
unsigned pacestart = 0;    // the clock's reading at the first update
unsigned long long mixedframes = 0;

// MikMod counts its registered drivers from 1; md_device picks one.
int driverordinal(MDRIVER* driver)
{
    for (int i = 1;; ++i) {
        MDRIVER* d = MikMod_DriverByOrdinal(i);
        if (!d)
            return 0;
        if (d == driver)
            return i;
    }
}

int starton(const outputdriver& out, const std::string& options)
{
    int ordinal = driverordinal(out.driver);
    if (!ordinal) {
        MikMod_RegisterDriver(out.driver);
        ordinal = driverordinal(out.driver);
    }
    if (!ordinal)
        return 0;
    outputpaced = out.paced;
    pacestarted = false;
    md_device = static_cast<UWORD>(ordinal);
    md_mixfreq = MIXFREQ;
    md_mode = DMODE_16BITS | DMODE_STEREO | DMODE_SOFT_SNDFX | DMODE_SOFT_MUSIC;
    if (out.driver->CommandLine) {
        std::string copy = options; // MikMod takes a non-const text
        out.driver->CommandLine(copy.data());
    }
    return MikMod_Init("") == 0;
}

int startmikmod()
{
    // Registrations outlive MikMod_Exit, and registering a loader twice
    // links it to itself, so that a file no loader takes is tried forever.
    static bool loadersregistered = false;
    if (!loadersregistered) {
        MikMod_RegisterLoader(&load_mod);
        MikMod_RegisterLoader(&load_s3m);
        loadersregistered = true;
    }
    const char* choice = std::getenv("MORVANE_AUDIO");
    if (choice && *choice) {
        std::string name = choice;
        std::string options;
        if (name.rfind("wav:", 0) == 0) {
            options = "file=" + name.substr(4);
            name = "wav";
        }
        for (const auto& out : outputdrivers)
            if (name == out.name) {
                if (starton(out, options.empty() ? out.options : options))
                    return 1;
                WARN("Could not initialize libmikmod, reason: %s\n", MikMod_strerror(MikMod_errno));
                return 0;
            }
        WARN("unknown audio output \"%s\" (oss, pulse, none or wav:FILE)", choice);
    }
    for (const auto& out : outputdrivers)
        if (out.automatic && starton(out, out.options))
            return 1;
    WARN("Could not initialize libmikmod, reason: %s\n", MikMod_strerror(MikMod_errno));
    return 0;
}

// The music volume is MikMod's music volume, set when the output opens; the
// player itself plays at full volume, or the music would be turned down twice.
void startsong(int n)
{
    Player_Start(songs[n]);
    Player_SetVolume(128);
    Player_SetPosition(0);
}

// The player's volume goes to the mixer device; where there is none it
// scales MikMod's own output: 100 is full, 0 silence. MikMod gives a voice
// a whole-number volume, the output's level times the music's (a fifth)
// over 64 for a music voice at full, so the music has 50 levels above
// silence: each step of 2 down to 8 takes the next one down (the smallest
// output level that reaches it), or two steps would sound the same. Below
// that the music would fall silent, so the last steps keep the music's
// level 3 and lower the output a little each (the effects and the quieter
// music voices still follow).
void applyvolume()
{
    int level = 128;
    if (!gp2x_set_volume(volume, volume))
        level = volume >= 8 ? (volume * 64 + 49) / 50 : volume ? 7 + volume / 2 : 0;
    md_volume = static_cast<UBYTE>(level);
    // MikMod reads its volume when a voice's volume is set: the music does
    // so at every tick, a ringing effect only when it starts.
    if (mikmodstarted)
        for (int v = 0; v < VOICESLOTS; ++v)
            if (voiceowner[v] && !Voice_Stopped(static_cast<SBYTE>(v)))
                Voice_SetVolume(static_cast<SBYTE>(v), 256);
}

void freesongs()
{
    for (auto& song : songs) {
        if (song)
            Player_Free(song);
        song = nullptr;
    }
    musicavailable = 0;
}

void loadsongs()
{
    for (int i = 0; i < SONGCOUNT; ++i) {
        // Opened without blocking, as every file: the module's name goes
        // with the reason.
        std::string path = musicfile(songfiles[i]);
        fileinfo file;
        clearfileinfo(&file);
        const char* why = nullptr;
        bool reported = false;
        if (!fileopen(&file, path.c_str(), "rb", nullptr)) {
            // What is no regular file has had its report from the open.
            reported = errno == ENOTREGULAR;
            why = std::strerror(errno);
        } else {
            MikMod_errno = 0;
            songs[i] = Player_LoadFP(file.stream, songchannels[i], 0);
            if (!songs[i])
                why = MikMod_strerror(MikMod_errno);
        }
        fileclose(&file, nullptr);
        if (!songs[i]) {
            if (!reported)
                WARN("Could not initialize music, reason: %s: %s\n", path.c_str(), why);
            freesongs();
            return;
        }
        // The program restarts and rotates the songs itself.
        songs[i]->wrap = 0;
        songs[i]->loop = 0;
    }
    // Each load sets how many voices music has, so the four-channel game
    // songs would leave the menu song half of its eight. Music gets what
    // the largest song was loaded with; MikMod plays a song on no more
    // voices than it had at its load.
    int voices = 0;
    for (MODULE* song : songs)
        voices = std::max(voices, int(song->numvoices));
    MikMod_SetNumVoices(voices, -1);
    musicavailable = 1;
}

void stopvoice(soundeffect& e)
{
    if (e.voice >= 0)
        Voice_Stop(static_cast<SBYTE>(e.voice));
}

void playsample(int index, UBYTE flags)
{
    soundeffect& e = sounds[index];
    e.voice = Sample_Play(e.sample, 0, flags);
    if (e.voice < 0)
        return;
    voiceowner[e.voice] = index + 1;
    Voice_SetPanning(static_cast<SBYTE>(e.voice), 128);
    Voice_SetVolume(static_cast<SBYTE>(e.voice), 256);
}

} // namespace

int _sdlsfxinitialize(int silence)
{
    plat().resources.loadsfx = loadsfxfromfile;
    plat().resources.freesfx = freesfx;
    enabled = !silence;
    mikmodfailed = 0;
    // Loading a module needs a running MikMod (it crashes in the loader
    // otherwise), so without audio there is no music either.
    if (enabled && setaudiosystem(1))
        loadsongs();
    return 1;
}

int setaudiosystem(int on)
{
    if (!on) {
        if (hasaudio) {
            if (Player_Active())
                Player_Stop();
            MikMod_DisableOutput();
            gp2x_set_volume(70, 70);
            hasaudio = 0;
        }
        return 1;
    }
    if (!enabled)
        return 0;
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        // MikMod does the output; SDL's own audio only has to start, so it
        // is kept from probing the sound hardware unless a driver is named.
        if (!std::getenv("SDL_AUDIODRIVER"))
            setenv("SDL_AUDIODRIVER", "dummy", 0);
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0) {
            WARN("Cannot initialize audio output: %s", SDL_GetError());
            return 0;
        }
    }
    if (hasaudio)
        return 1;
    if (!mikmodstarted) {
        if (mikmodfailed)
            return 0;
        if (!startmikmod()) {
            mikmodfailed = 1;
            return 0;
        }
        mikmodstarted = 1;
        MikMod_SetNumVoices(-1, SFXVOICES);
        // A disk-writing output completes its file only when MikMod stops,
        // so it stops at the latest when the program ends.
        static bool closesatexit = false;
        if (!closesatexit)
            std::atexit(_sdlsfxshutdown);
        closesatexit = true;
    }
    MikMod_EnableOutput();
    hasaudio = 1;
    applyvolume();
    md_musicvolume = static_cast<UBYTE>(musicvolume * 128 / 100);
    return 1;
}

int loadsfxfromfile(int index, const char* filename)
{
    if (index < 0 || index >= SOUNDCOUNT)
        return 0;
    if (!filename) {
        freesfx(index);
        return 1;
    }
    if (!enabled)
        return 0;
    if (!hasaudio && !setaudiosystem(1))
        return 0;
    freesfx(index);
    SAMPLE* sample = loadwavsample(filename);
    if (!sample)
        return 0;
    if (index >= FIRSTCONTINUOUS && index < EFFECTCOUNT) {
        sample->flags |= SF_LOOP;
        sample->loopstart = 0;
        sample->loopend = sample->length - 1;
    }
    sounds[index].sample = sample;
    return 1;
}

void freesfx(int index)
{
    if (index < 0 || index >= SOUNDCOUNT)
        return;
    soundeffect& e = sounds[index];
    if (e.sample) {
        // No voice may go on reading a freed sample, even while the output
        // is off (it keeps its voices for when it comes back).
        for (int v = 0; v < VOICESLOTS; ++v)
            if (voiceowner[v] == index + 1) {
                if (mikmodstarted && !Voice_Stopped(static_cast<SBYTE>(v)))
                    Voice_Stop(static_cast<SBYTE>(v));
                voiceowner[v] = 0;
            }
        Sample_Free(e.sample);
    }
    e = soundeffect{};
}

void playsoundeffects(uint32_t bits)
{
    if (!hasaudio || !volume)
        return;
    for (int i = 0; i < EFFECTCOUNT; ++i) {
        soundeffect& e = sounds[i];
        bool asked = bits & (1u << i);
        if (i < FIRSTCONTINUOUS) {
            if (asked && e.sample)
                playsample(i, 0);
        } else if (asked && !e.playing) {
            if (e.sample) {
                e.playing = 1;
                playsample(i, SFX_CRITICAL);
            }
        } else if (!asked && e.playing) {
            stopvoice(e);
            e.playing = 0;
        }
    }
}

void ringbell()
{
    if (hasaudio && volume && sounds[BELLSOUND].sample)
        playsample(BELLSOUND, 0);
}

void setsoundeffects(int action)
{
    if (!hasaudio || !volume)
        return;
    if (action < 0) {
        for (int i = FIRSTCONTINUOUS; i < EFFECTCOUNT; ++i)
            if (sounds[i].playing) {
                stopvoice(sounds[i]);
                sounds[i].playing = 0;
            }
    } else if (action == 0) {
        if (music_enabled && !Player_Paused())
            Player_TogglePause();
    } else if (Player_Paused()) {
        Player_TogglePause();
    }
}

int setvolume(int v)
{
    if (!hasaudio)
        return 0;
    volume = v < 0 ? 0 : v > 100 ? 100 : v;
    applyvolume();
    return 1;
}

int changevolume(int delta, int display)
{
    (void)display;
    if (!hasaudio)
        return 1;
    setvolume(volume + delta);
    // Not leftover debugging: every volume step prints MikMod's three
    // settings and the two volumes on standard output (the last two without
    // a line end), as the game is specified to.
    std::printf("md_sndfxvolume: %d\n", md_sndfxvolume);
    std::printf("md_volume: %d\n", md_volume);
    std::printf("md_musicvolume: %d\n", md_musicvolume);
    std::printf("volume: %d", volume);
    std::printf("musicvolume: %d", musicvolume);
    std::fflush(stdout);
    return 1;
}

int getvolume() { return volume; }

void playmenusong()
{
    currentsong = 0;
    if (!hasaudio || !musicavailable || !music_enabled)
        return;
    gamemusicplaying = 0;
    startsong(0);
}

void playgamesongs()
{
    if (!hasaudio || !musicavailable || !music_enabled)
        return;
    if (currentsong == 0)
        currentsong = 1;
    if (!gamemusicplaying) {
        gamemusicplaying = 1;
        startsong(currentsong);
    }
}

void enablemusic()
{
    if (!hasaudio)
        return;
    music_enabled = 1;
    if (musicavailable) {
        // The player keeps the volume it last had.
        Player_Start(songs[currentsong]);
        Player_SetPosition(0);
    }
}

void disablemusic()
{
    if (!hasaudio)
        return;
    if (Player_Active())
        Player_Stop();
    music_enabled = 0;
}

int ismusicenabled() { return music_enabled; }

void advancegamesong() { currentsong = currentsong >= 4 ? 1 : currentsong + 1; }

int getcurrentsong() { return currentsong; }

void _updatesound()
{
    if (!hasaudio)
        return;
    if (outputpaced) {
        unsigned now = timernow();
        if (!pacestarted) {
            pacestarted = true;
            pacestart = now;
            mixedframes = 0;
        }
        if (mixedframes <= (unsigned long long)(now - pacestart) * MIXFREQ / 1000) {
            MikMod_Update();
            mixedframes += PACEDFRAMES;
        }
    } else {
        MikMod_Update();
    }
    if (!music_enabled || !musicavailable)
        return;
    if (songs[currentsong]->sngpos != songlengths[currentsong])
        return;
    if (currentsong != 0)
        advancegamesong();
    startsong(currentsong);
}

int gp2x_set_volume(int right, int left)
{
    const mixerdevice& mixer = seams().mixer;
    int fd = open(mixer.path.empty() ? "/dev/mixer" : mixer.path.c_str(), O_RDWR);
    if (fd < 0)
        return 0;
    int level = (left * 80 / 100) + 256 * (right * 80 / 100);
    int request = mixer.request ? mixer.request(fd, SOUND_MIXER_WRITE_PCM, &level)
                                : ioctl(fd, SOUND_MIXER_WRITE_PCM, &level);
    int written = request >= 0;
    close(fd);
    return written;
}

void _sdlsfxshutdown()
{
    for (int i = 0; i < SOUNDCOUNT; ++i)
        freesfx(i);
    if (hasaudio && Player_Active())
        Player_Stop();
    freesongs();
    setaudiosystem(0);
    if (mikmodstarted)
        MikMod_Exit();
    for (auto& owner : voiceowner)
        owner = 0;
    mikmodstarted = 0;
    enabled = 0;
    volume = 100;
    music_enabled = 1;
    currentsong = 0;
    gamemusicplaying = 0;
    plat().resources.loadsfx = resourceops{}.loadsfx;
    plat().resources.freesfx = resourceops{}.freesfx;
}

} // namespace mv
