// The platform's seams: what the program reads from the machine directly
// rather than through events, for tests and benchmarks to put their own in
// its place. A member left empty is the machine's own; a test sets what it
// needs and puts back `platformseams{}` member by member when it is done.
#pragma once

#include <dirent.h>

#include <string>

namespace mv {

// The clock the tick timer reads and sleeps by: milliseconds since some
// fixed start. The machine's own is SDL's milliseconds and SDL_Delay;
// tests install a virtual clock.
struct timerclock {
    unsigned (*now)() = nullptr;
    void (*sleep)(unsigned ms) = nullptr;
};

// What the input layer reads from the devices directly. Pushed events do
// not change SDL's key state and a test machine has no joystick, so tests
// install their own.
struct inputdevices {
    int (*joystick)() = nullptr;          // what joystick 0 is (JOYSTICK_*)
    int (*button)(int button) = nullptr;  // 1 when button 0-18 is down now
    int (*keydown)(int symbol) = nullptr; // 1 when key symbol 0-322 is down now
};

// The handheld's mixer device, which the volume is written to: its path
// ("/dev/mixer") and the request that writes it (ioctl). Tests put a plain
// file and a request that records what it is asked there.
using mixerrequestfn = int (*)(int fd, unsigned long request, int* level);
struct mixerdevice {
    std::string path;
    mixerrequestfn request = nullptr;
};

struct platformseams {
    timerclock clock;
    inputdevices devices;
    mixerdevice mixer;
    // The directory read of the file layer's listings (libc's readdir):
    // a test makes the n-th read fail as a 32-bit build does on a large
    // file system.
    struct dirent* (*readdir)(DIR* dir) = nullptr;
};

platformseams& seams();

} // namespace mv
