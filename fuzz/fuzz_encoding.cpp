// Decodes arbitrary bytes as a level record. The record is copied into a
// buffer of exactly its size so that any read past its end is caught.
#include "encoding.h"

#include "quietstderr.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    quietstderr::init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static auto state = std::make_unique<mv::gamestate>();
    mv::levelsetup setup{};
    std::unique_ptr<uint8_t[]> record(size ? new uint8_t[size] : nullptr);
    if (size)
        std::memcpy(record.get(), data, size);
    setup.number = size >= 2 ? data[0] | data[1] << 8 : 0;
    setup.levelsize = int(size);
    setup.leveldata = record.get();
    state->setup = &setup;
    state->runflags = 0;
    int result;
    {
        quietstderr::muted quiet;
        result = mv::expandleveldata(state.get());
    }

    // Whatever the bytes, the decoder leaves the state within its bounds.
    if (result != 0 && result != 1)
        std::abort();
    if (state->trapcount > 256 || state->clonercount > 256 || state->crlistcount > 256)
        std::abort();
    if (!std::memchr(state->hintmessage, 0, sizeof state->hintmessage))
        std::abort();
    for (int i = 0; i < state->trapcount; ++i)
        if (state->traps[i].from < 0 || state->traps[i].from > mv::NOPOS
            || state->traps[i].to < 0 || state->traps[i].to > mv::NOPOS)
            std::abort();
    for (int i = 0; i < state->clonercount; ++i)
        if (state->cloners[i].from < 0 || state->cloners[i].from > mv::NOPOS
            || state->cloners[i].to < 0 || state->cloners[i].to > mv::NOPOS)
            std::abort();
    for (int i = 0; i < state->crlistcount; ++i)
        if (state->crlist[i] > mv::NOPOS)
            std::abort();
    for (const auto& sq : state->map)
        if (sq.top.id > 0x7F || sq.bottom.id > 0x7F || sq.top.state || sq.bottom.state)
            std::abort();
    return 0;
}
