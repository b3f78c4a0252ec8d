#include "sdlpulse.h"

#include "err.h"

#include <pulse/error.h>
#include <pulse/simple.h>

#include <vector>

namespace {
constexpr const char* errmodule = "sdlpulse";
}

namespace mv {

namespace {

pa_simple* stream = nullptr;
bool lost = false; // the server went away; nothing is written any more
unsigned chunkframes = 8192;
std::vector<SBYTE> chunk;

BOOL ispresent() { return 1; }

int openstream()
{
    pa_sample_spec spec{PA_SAMPLE_S16LE, md_mixfreq, 2};
    // Two chunks of buffer on the server: enough to ride over a late
    // update, little enough that a volume step is heard at once.
    pa_buffer_attr attr{};
    attr.maxlength = attr.prebuf = attr.minreq = attr.fragsize = uint32_t(-1);
    attr.tlength = 2 * chunkframes * 4;
    int error = 0;
    stream = pa_simple_new(nullptr, "Morvane2X", PA_STREAM_PLAYBACK, nullptr, "game", &spec, nullptr,
                           &attr, &error);
    if (!stream) {
        MikMod_errno = MMERR_OPENING_AUDIO;
        return 1;
    }
    lost = false;
    chunk.assign(size_t(chunkframes) * 4, 0);
    return VC_Init();
}

void closestream()
{
    VC_Exit();
    if (stream)
        pa_simple_free(stream);
    stream = nullptr;
}

int reset()
{
    closestream();
    return openstream();
}

// Fills a chunk (with the mix, or silence) and writes it to the server.
void send(ULONG (*fill)(SBYTE*, ULONG))
{
    if (!stream || lost)
        return;
    ULONG bytes = fill(chunk.data(), ULONG(chunk.size()));
    int error = 0;
    if (pa_simple_write(stream, chunk.data(), bytes, &error) < 0) {
        WARN("the sound server is gone (%s); the game goes on without sound", pa_strerror(error));
        lost = true;
    }
}

void update() { send(VC_WriteBytes); }
// While the player is held (a song being started), the stream is kept fed
// with silence.
void pause() { send(VC_SilenceBytes); }

MDRIVER driver = {
    nullptr, "PulseAudio", "Morvane2X PulseAudio output", 0, 255, "pulse", "",
    nullptr, ispresent, VC_SampleLoad, VC_SampleUnload, VC_SampleSpace, VC_SampleLength,
    openstream, closestream, reset, VC_SetNumVoices, VC_PlayStart, VC_PlayStop, update, pause,
    VC_VoiceSetVolume, VC_VoiceGetVolume, VC_VoiceSetFrequency, VC_VoiceGetFrequency,
    VC_VoiceSetPanning, VC_VoiceGetPanning, VC_VoicePlay, VC_VoiceStop, VC_VoiceStopped,
    VC_VoiceGetPosition, VC_VoiceRealVolume,
};

} // namespace

MDRIVER* pulsedriver(unsigned frames)
{
    chunkframes = frames;
    return &driver;
}

} // namespace mv
