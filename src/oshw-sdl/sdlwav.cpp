// A sound effect's WAV file, checked before MikMod reads it.
#include "sdlwav.h"

#include "err.h"
#include "fileio.h"

#include <mikmod.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <sys/stat.h>

namespace {
constexpr const char* errmodule = "sdlwav";

uint32_t le(const unsigned char* p, int n)
{
    uint32_t v = 0;
    for (int i = n - 1; i >= 0; --i)
        v = v << 8 | p[i];
    return v;
}

// The checks proper; the stream is at its start.
const char* problem(std::FILE* stream)
{
    struct stat st;
    if (fstat(fileno(stream), &st) != 0)
        return "its size cannot be read";
    const long long size = st.st_size;
    unsigned char head[16];
    if (std::fread(head, 1, 12, stream) != 12 || std::memcmp(head, "RIFF", 4) ||
        std::memcmp(head + 8, "WAVE", 4))
        return "not a WAV file";
    // MikMod's walk: chunk after chunk, each skipped by its length (no pad
    // byte), one format chunk, then the first data chunk is the sound.
    bool format = false;
    for (long long at = 12;;) {
        if (std::fseek(stream, long(at), SEEK_SET) != 0 || std::fread(head, 1, 8, stream) != 8)
            return format ? "no sound data in it" : "no format chunk in it";
        const uint32_t length = le(head + 4, 4);
        const long long start = at + 8, left = size - start;
        if (!std::memcmp(head, "fmt ", 4)) {
            if (format)
                return "two format chunks in it";
            if (length < 16 || left < 16 || std::fread(head, 1, 16, stream) != 16)
                return "its format chunk is cut short";
            const uint32_t tag = le(head, 2), channels = le(head + 2, 2), rate = le(head + 4, 4),
                           align = le(head + 12, 2), bits = le(head + 14, 2);
            if (tag != 1)
                return "not plain PCM sound";
            if (channels != 1)
                return "not mono sound";
            if (!((align == 1 && bits == 8) || (align == 2 && bits == 16)))
                return "neither 8-bit nor 16-bit samples";
            if (rate < 1000 || rate > 192000)
                return "a sample rate out of range";
            format = true;
        } else if (!std::memcmp(head, "data", 4)) {
            if (!format)
                return "sound data before its format";
            if (length == 0)
                return "no sound data in it";
            if (length > left)
                return "its sound data is cut short";
            return nullptr;
        }
        at = start + length;
    }
}

} // namespace

namespace mv {

const char* wavproblem(std::FILE* stream)
{
    std::rewind(stream);
    const char* why = problem(stream);
    std::rewind(stream);
    return why;
}

SAMPLE* loadwavsample(const char* filename)
{
    fileinfo file;
    clearfileinfo(&file);
    if (!fileopen(&file, filename, "rb", nullptr)) {
        // What is no regular file has had its report from the open.
        if (errno != ENOTREGULAR)
            WARN("can't load %s: %s", filename, std::strerror(errno));
        fileclose(&file, nullptr);
        return nullptr;
    }
    SAMPLE* sample = nullptr;
    if (const char* why = wavproblem(file.stream)) {
        WARN("can't load %s: %s", filename, why);
    } else {
        MikMod_errno = 0;
        sample = Sample_LoadFP(file.stream);
        // A sample the mixer could not take comes back without a handle,
        // and freeing it as a sample frees what was never allocated.
        if (sample && sample->handle < 0) {
            MikMod_free(sample);
            sample = nullptr;
        }
        if (!sample)
            WARN("can't load %s: %s (MikMod error number %d)", filename,
                 MikMod_errno ? MikMod_strerror(MikMod_errno) : "MikMod cannot read it",
                 MikMod_errno);
    }
    fileclose(&file, nullptr);
    return sample;
}

} // namespace mv
