// Sound effects, music and the output volume (MikMod, polled).
#pragma once

#include <cstdint>

namespace mv {

// Fills in the sample loaders of the platform record's resource
// operations; unless `silence`, opens audio and loads the five songs from
// the music folder (musicdir). The output is MikMod's OSS driver, else its
// PulseAudio one; MORVANE_AUDIO=oss|pulse|none|wav:FILE picks one.
// Returns 1.
int _sdlsfxinitialize(int silence);

// Opens (1) or closes (0) the audio output. Opening returns 0 when sound is
// not wanted or the output cannot start; closing always returns 1.
int setaudiosystem(int on);

// The sample of the bell, after the 26 effects of play.
constexpr int BELLSOUND = 26;

// Loads the sample of effect `index` (0-25, or BELLSOUND) from a WAV file;
// a null `filename` frees it instead. Returns 1 or 0 (with its warning).
int loadsfxfromfile(int index, const char* filename);
void freesfx(int index);

// One tick of effects: bit n of `bits` asks for effect n.
void playsoundeffects(uint32_t bits);
// Plays the bell's sample once (nothing without audio or at volume 0).
void ringbell();
// -1 stops the continuous effects, 0 pauses the music, 1 resumes it.
void setsoundeffects(int action);

// Master volume in percent, clamped to 0-100 and written to the mixer.
int setvolume(int volume);
// setvolume(volume + delta), then the volume figures on standard output.
int changevolume(int delta, int display);
int getvolume();

void playmenusong();
void playgamesongs();
void enablemusic();
void disablemusic();
int ismusicenabled();
void advancegamesong();
int getcurrentsong();

// Lets MikMod mix and rotates the songs; every wait calls it.
void _updatesound();

// Writes the PCM level of the mixer device (percent per channel). Returns 1,
// or 0 when there is no mixer device or it refused the level. The device
// is the seam's (seams.h) when a test has set one.
int gp2x_set_volume(int right, int left);

// Frees the songs and samples and stops MikMod, back to the start values
// (sound not enabled, volume 100, music on). For the end of the program and
// for tests that start the sound module more than once.
void _sdlsfxshutdown();

} // namespace mv
