// Bad input makes the engine warn on almost every run. While a target runs
// the engine, standard error goes to /dev/null; sanitizer reports keep
// going to the real standard error.
#pragma once

#include <sanitizer/common_interface_defs.h>

#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace quietstderr {

inline int realstderr = -1;
inline int devnull = -1;

// Call once from LLVMFuzzerInitialize.
inline void init()
{
    realstderr = dup(2);
    devnull = open("/dev/null", O_WRONLY);
    if (realstderr < 0 || devnull < 0)
        std::abort();
    __sanitizer_set_report_fd(reinterpret_cast<void*>(intptr_t(realstderr)));
}

// Mutes standard error for the lifetime of the object.
struct muted {
    muted() { dup2(devnull, 2); }
    ~muted() { dup2(realstderr, 2); }
    muted(const muted&) = delete;
    muted& operator=(const muted&) = delete;
};

} // namespace quietstderr
