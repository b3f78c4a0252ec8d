// Reading a sound effect's WAV file for MikMod. MikMod's own reader trusts
// the file: a data chunk longer than the file hands back a sample it cannot
// free, and no channels divides by zero. So the file is checked first, by
// the same walk over its chunks that MikMod makes. SDL-free.
#pragma once

#include <cstdio>

struct SAMPLE;

namespace mv {

// Why MikMod cannot be given the WAV file open in `stream`, in words, or
// null when it holds mono 8-bit unsigned or 16-bit signed PCM sound that
// the file holds in full. The stream is rewound either way.
const char* wavproblem(std::FILE* stream);

// Loads the WAV file `filename` as a sample; null after one warning that
// names the file and says why.
SAMPLE* loadwavsample(const char* filename);

} // namespace mv
